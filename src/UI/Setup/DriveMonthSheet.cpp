/*
 * Lays out a fixed-size dialog for one month's desktop-Drive preparation. A header holds the title
 * and a "Selesai" button, and below a divider a scroll area holds three sections, each a heading
 * over an embedded step: desktop client, folder link and import script. refreshSections() asks
 * MonthlyPreparation which sections apply, given whether any account folder is found. It shows or
 * hides the desktop section, fills all headings, and runs at construction and on every settings
 * change. headings() reads back what is shown.
 */
#include "UI/Setup/DriveMonthSheet.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "LocalLog/DriveLocator.h"
#include "Pages/Setup/MonthlyPreparation.h"
#include "UI/Kit/Divider.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/ScrollBars.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Setup/DriveDesktopStep.h"
#include "UI/Setup/DriveLinkStep.h"
#include "UI/Setup/SheetScriptStep.h"

namespace Lumio {

namespace {

// A heading ("Langkah 2 · …", title 2 semibold) over the embedded step.
QWidget *section(QWidget *step, QLabel **heading, QWidget *parent)
{
    // The step is moved into a box with no margins under an empty heading, and the heading's
    // pointer goes back to the caller so refreshSections() can set its text.
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    *heading = new Kit::KitLabel(QString(), Kit::font(17, QFont::DemiBold), Theme::primary(), box);
    column->addWidget(*heading);
    // The steps are built without a parent; reparenting here gives the box ownership of them.
    step->setParent(box);
    column->addWidget(step);
    return box;
}

} // namespace

DriveMonthSheet::DriveMonthSheet(AppModel &model, const ReportPeriod &period, QWidget *parent)
    : QDialog(parent), m_model(model), m_period(period)
{
    setObjectName(QStringLiteral("driveMonthSheet"));
    setWindowTitle(MonthlyPreparation::sheetTitle(period));
    // The size never changes, so taller content scrolls inside the area below the divider.
    setFixedSize(760, 680);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(28, 28, 28, 28);
    header->addWidget(new Kit::KitLabel(MonthlyPreparation::sheetTitle(period), Kit::font(22, QFont::Bold),
                                        Theme::primary(), this));
    header->addStretch(1);
    auto *done = new Kit::SoftButton(QStringLiteral("Selesai"), std::nullopt, this);
    done->setObjectName(QStringLiteral("doneButton"));
    done->setProminent(true);
    connect(done, &Kit::SoftButton::clicked, this, &QDialog::accept);
    header->addWidget(done);
    layout->addLayout(header);
    auto *rule = new Kit::Divider(this);
    layout->addWidget(rule);

    // No parent yet; scroll->setWidget() takes ownership of it further down.
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(30);
    // The desktop step is kept for desktopStep(), while its section box is what refreshSections()
    // hides.
    m_desktopStep = new DriveDesktopStep(false);
    m_desktopSection = section(m_desktopStep, &m_desktopHeading, content);
    column->addWidget(m_desktopSection);
    // Both steps are built without their own titles, since the section heading stands in for them.
    column->addWidget(section(new DriveLinkStep(model, period, false), &m_linkHeading, content));
    column->addWidget(section(new SheetScriptStep(model, period, false), &m_scriptHeading, content));
    column->addStretch(1);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sheetScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width and horizontal scrolling is off, so long texts wrap
    // instead of widening the page.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->viewport()->setAutoFillBackground(false);
    Kit::useKitScrollBars(scroll);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);

    connect(&m_model.settings(), &AppSettings::changed, this, &DriveMonthSheet::refreshSections);
    refreshSections();
}

DriveMonthSheet::~DriveMonthSheet() = default;

void DriveMonthSheet::refreshSections()
{
    const auto sections = MonthlyPreparation::sections(m_period, !DriveLocator::accountFolders().isEmpty());
    // sections() must return at least one entry; the desktop section is shown only when the first
    // entry is the desktop kind.
    m_desktopSection->setVisible(sections.first().kind == MonthlyPreparation::Section::Kind::desktop);
    // Headings are matched by kind, not position; a kind left out of the list keeps its earlier
    // heading.
    for (const auto &section : sections) {
        switch (section.kind) {
        case MonthlyPreparation::Section::Kind::desktop:
            m_desktopHeading->setText(section.heading);
            break;
        case MonthlyPreparation::Section::Kind::link:
            m_linkHeading->setText(section.heading);
            break;
        case MonthlyPreparation::Section::Kind::script:
            m_scriptHeading->setText(section.heading);
            break;
        }
    }
}

QStringList DriveMonthSheet::headings() const
{
    QStringList shown;
    // isHidden() reflects the section's own flag, so the list is right even before the dialog is
    // shown.
    if (!m_desktopSection->isHidden())
        shown.append(m_desktopHeading->text());
    // The link and script headings are always listed, in that order.
    shown << m_linkHeading->text() << m_scriptHeading->text();
    return shown;
}

void DriveMonthSheet::keyPressEvent(QKeyEvent *event)
{
    // Return typed in the link field is consumed by that step's filter and never reaches here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    // Other keys, including Escape, get QDialog's handling.
    QDialog::keyPressEvent(event);
}

} // namespace Lumio
