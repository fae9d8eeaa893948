/*
 * Builds the guide step: an optional title, the intro, a card of numbered how-it-works points and
 * a card of check rows. The checks are computed from the client path and the cloud storage folder.
 * They run once at construction, again on each show, and every recheckInterval while the step is
 * shown. The check card is rebuilt only when new results differ from the stored ones, and hiding
 * stops the timer.
 */
#include "UI/Setup/DriveDesktopStep.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "LocalLog/DriveLocator.h"
#include "UI/Kit/ColumnLayout.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Setup/CheckRow.h"
#include "UI/Setup/GuideParts.h"
#include "UI/Setup/NumberedStep.h"

namespace Lumio {

DriveDesktopStep::DriveDesktopStep(bool showTitle, QWidget *parent)
    : QWidget(parent), m_appPath(DriveLocator::appURL().toLocalFile())
{
    // Cards and buttons line up with the text by their glass, not their shadow.
    auto *column = new Kit::ColumnLayout(this, 16);
    if (showTitle)
        column->addWidget(GuideParts::largeTitle(DriveSetupTexts::desktopTitle(), this));
    column->addWidget(GuideParts::intro(DriveSetupTexts::desktopIntro(), this));

    auto *how = GuideParts::card(this, 10);
    how->contentLayout()->addWidget(
        new Kit::KitLabel(DriveSetupTexts::howItWorksHeading(), Kit::headlineFont(), Theme::primary(), how));
    int number = 0;
    // Points are numbered from 1 in the order the texts give them.
    for (const QString &point : DriveSetupTexts::howItWorks())
        how->contentLayout()->addWidget(new NumberedStep(++number, point, how));
    column->addWidget(how);

    auto *checks = GuideParts::card(this, 12);
    checks->setObjectName(QStringLiteral("desktopChecks"));
    m_checkCard = checks;
    m_checkColumn = checks->contentLayout();
    column->addWidget(checks);

    m_recheck.setInterval(recheckInterval);
    connect(&m_recheck, &QTimer::timeout, this, &DriveDesktopStep::recheck);
    // Computed once here so checks() has content before the first show; showEvent runs them again.
    m_checks = DriveSetupTexts::desktopChecks(m_appPath, DriveLocator::cloudStorageFolder());
    showChecks();
}

DriveDesktopStep::~DriveDesktopStep() = default;

void DriveDesktopStep::setAppPath(const QString &path)
{
    m_appPath = path;
    recheck();
}

void DriveDesktopStep::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Checks at once on show instead of waiting a full interval for the timer's first tick.
    recheck();
    m_recheck.start();
}

void DriveDesktopStep::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_recheck.stop();
}

void DriveDesktopStep::recheck()
{
    const auto checks = DriveSetupTexts::desktopChecks(m_appPath, DriveLocator::cloudStorageFolder());
    // Equal results leave the card alone, so the periodic poll does not tear down and rebuild
    // unchanged rows.
    if (checks == m_checks)
        return;
    m_checks = checks;
    showChecks();
}

void DriveDesktopStep::showChecks()
{
    // Every call starts from an empty column; the rows and notes below are made anew from
    // m_checks.
    Kit::clearLayout(m_checkColumn);
    auto addRow = [this](const DriveSetupTexts::Check &check, const QString &name, bool offer, const QString &title,
                         const QString &icon, const QUrl &target) {
        auto *row = new QHBoxLayout;
        auto *checkRow = new CheckRow(check, m_checkCard);
        checkRow->setObjectName(name);
        row->addWidget(checkRow, 1, Qt::AlignVCenter);
        if (offer) {
            auto *button = GuideParts::button(title, icon, m_checkCard, true);
            button->setObjectName(name + QStringLiteral("Button"));
            // The target URL is copied into the lambda, so the button opens the folder as it was
            // named when the row was built.
            connect(button, &Kit::SoftButton::clicked, this, [target]() { QDesktopServices::openUrl(target); });
            row->addWidget(button, 0, Qt::AlignVCenter);
        }
        m_checkColumn->addLayout(row);
    };
    // No client to download here: the synced folder is the user's to set up.
    addRow(m_checks.client, QStringLiteral("clientCheck"), false, QString(), QString(), QUrl());
    // The account row offers to open the cloud storage folder only when offerOpen is set.
    addRow(m_checks.account, QStringLiteral("accountCheck"), m_checks.offerOpen, QStringLiteral("Buka Folder"),
           QStringLiteral("folder"), QUrl::fromLocalFile(DriveLocator::cloudStorageFolder()));
    if (m_checks.showAfterDownloadNote) {
        auto *note = GuideParts::wrapped(DriveSetupTexts::afterDownloadNote(), Kit::calloutFont(), Theme::secondary(),
                                         m_checkCard);
        note->setObjectName(QStringLiteral("afterDownloadNote"));
        m_checkColumn->addWidget(note);
    }
    // A failed account check adds a note that names the folder that was looked at.
    if (!m_checks.account.ok) {
        auto *note = GuideParts::wrapped(DriveSetupTexts::cloudFolderNote(DriveLocator::cloudStorageFolder()),
                                         Kit::calloutFont(), Theme::secondary(), m_checkCard);
        note->setObjectName(QStringLiteral("cloudFolderNote"));
        m_checkColumn->addWidget(note);
    }
}

} // namespace Lumio
