/*
 * Builds the local-log settings card. A title and description sit above two columns: the identity
 * section on the left, and on the right the sprint section above one of two groups. The first
 * group holds the report folder, evidence links and master tasks; the second is a one-line master
 * summary. Changes to the Google account's email or to the task catalog call refresh. Refresh
 * picks the title, description and which group shows from whether an account is signed in, and
 * rewrites the summary from the catalog. Showing the card also restarts the master-task fields
 * from the catalog.
 */
#include "UI/Settings/LocalLogSettingsCard.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Google/GoogleAuth.h"
#include "LocalLog/TaskCatalogStore.h"
#include "Pages/Settings/LocalLogCardRules.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Settings/LocalLogSections.h"
#include "UI/Settings/SettingsParts.h"

namespace Lumio {

LocalLogSettingsCard::LocalLogSettingsCard(AppModel &model, QWidget *parent) : Kit::Card(parent, 26), m_model(model)
{
    setObjectName(QStringLiteral("localLogCard"));
    SettingsParts::registerIcons();
    QVBoxLayout *column = contentLayout();
    column->setSpacing(14);
    column->setAlignment(Qt::AlignTop);
    QWidget *title = SettingsParts::cardTitle(QString(), QStringLiteral("tablecells"), this);
    // The title is built empty, and its label is fetched by object name so that refresh can set
    // text that matches the sign-in state.
    m_title = title->findChild<Kit::KitLabel *>(QStringLiteral("cardTitleText"));
    column->addWidget(title);
    m_description = SettingsParts::wrapped(QString(), Kit::bodyFont(), Theme::secondary(), this);
    m_description->setObjectName(QStringLiteral("localLogDescription"));
    column->addWidget(m_description);

    auto *columns = SettingsParts::row(22);
    m_identity = new IdentitySection(m_model, this);
    columns->addWidget(m_identity, 1, Qt::AlignTop);
    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(14);
    right->setAlignment(Qt::AlignTop);
    m_sprint = new SprintSection(m_model, this);
    right->addWidget(m_sprint);
    // The report-folder, evidence and master sections share one container, so a single setVisible
    // in refresh hides or shows all three together.
    m_signedOut = new QWidget(this);
    auto *signedOut = new QVBoxLayout(m_signedOut);
    signedOut->setContentsMargins(0, 0, 0, 0);
    signedOut->setSpacing(14);
    m_reportFolder = new ReportFolderSection(m_model, m_signedOut);
    signedOut->addWidget(m_reportFolder);
    m_evidence = new EvidenceLinkSection(m_model, m_signedOut);
    signedOut->addWidget(m_evidence);
    m_master = new MasterTaskSection(m_model, m_signedOut);
    signedOut->addWidget(m_master);
    right->addWidget(m_signedOut);
    m_summary = new QWidget(this);
    auto *summary = new QVBoxLayout(m_summary);
    summary->setContentsMargins(0, 0, 0, 0);
    summary->setSpacing(6);
    summary->addWidget(SettingsParts::heading(QStringLiteral("Master task"), m_summary));
    m_summaryLine = SettingsParts::caption(QString(), m_summary);
    m_summaryLine->setObjectName(QStringLiteral("masterSummaryLine"));
    summary->addWidget(m_summaryLine);
    right->addWidget(m_summary);
    columns->addLayout(right, 1);
    column->addLayout(columns);

    connect(&m_model.google(), &GoogleAuth::emailChanged, this, &LocalLogSettingsCard::refresh);
    connect(&m_model.taskCatalog(), &TaskCatalogStore::catalogChanged, this, &LocalLogSettingsCard::refresh);
    // Runs once here so the first paint already matches the current sign-in state and catalog,
    // before either signal fires.
    refresh();
}

LocalLogSettingsCard::~LocalLogSettingsCard() = default;

void LocalLogSettingsCard::showEvent(QShowEvent *event)
{
    // The base class handles the event first. Qt marks shows that come from the window system,
    // such as restoring a minimized window, as spontaneous, and those leave the master fields as
    // they are.
    Kit::Card::showEvent(event);
    // Each showing starts the master-task fields from the catalog in use.
    if (!event->spontaneous())
        m_master->startFromCatalog();
}

QString LocalLogSettingsCard::titleText() const
{
    return m_title->text();
}

QString LocalLogSettingsCard::descriptionText() const
{
    return m_description->text();
}

QString LocalLogSettingsCard::masterSummaryText() const
{
    // isVisibleTo(this) looks only at hidden flags between the summary and this card. So the line
    // is returned while signed in even when the card itself is off screen.
    return m_summary->isVisibleTo(this) ? m_summaryLine->text() : QString();
}

void LocalLogSettingsCard::refresh()
{
    const bool signedIn = m_model.google().isSignedIn();
    m_title->setText(LocalLogCardRules::title(signedIn));
    m_description->setText(LocalLogCardRules::description(signedIn));
    m_signedOut->setVisible(!signedIn);
    m_summary->setVisible(signedIn);
    // The summary is rewritten even while hidden, so it is already current when sign-in reveals
    // it.
    m_summaryLine->setText(LocalLogCardRules::masterSummary(m_model.taskCatalog().catalog()));
}

} // namespace Lumio
