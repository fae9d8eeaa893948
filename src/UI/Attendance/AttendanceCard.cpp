/*
 * Shows today's attendance as a card with a title row, a row of status pills, a row of action
 * buttons and a "…" menu. Every input is gathered by inputsOf into a TodayInputs, and
 * AttendanceCardRules::today turns it into a TodayView that decides what to show; the card only
 * turns that view into widgets. refresh runs on any attendance, Talenta, settings, day or palette
 * change and rebuilds the pill and button rows only when their content differs. The menu is built
 * afresh from the same view each time it opens.
 */
#include "UI/Attendance/AttendanceCard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Attendance/AttendanceService.h"
#include "Pages/Attendance/AttendanceCardRules.h"
#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Theme/Palette.h"
#include "UI/Attendance/AttendanceKit.h"
#include "UI/Dashboard/ToneColor.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/ColumnLayout.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/KitMenu.h"
#include "UI/Kit/Pill.h"
#include "UI/Kit/PlainButton.h"
#include "UI/Kit/SoftButton.h"

namespace Lumio {

namespace {

using namespace AttendanceCardRules;

// Keeps only the time and whether it came from Talenta; no record gives nullopt.
std::optional<RecordedTime> recordedTime(const AttendanceService &attendance, AttendanceKind kind)
{
    if (const auto recorded = attendance.recorded(kind))
        return RecordedTime{recorded->time, recorded->fromTalenta};
    return std::nullopt;
}

// Gathers every value the card rules depend on in one place, so refresh and openMoreMenu derive
// their views from identical reads.
TodayInputs inputsOf(const AttendanceService &attendance, const AppSettings &settings)
{
    const TalentaConnector &talenta = attendance.talenta();
    TodayInputs in;
    in.day = attendance.today();
    in.workday = attendance.isWorkdayToday();
    // Linked means the Talenta snapshot carries an employee ID.
    in.linked = talenta.snapshot().employeeID.has_value();
    in.syncing = talenta.state() == TalentaConnector::State::syncing;
    in.remindersEnabled = settings.attendanceRemindersEnabled();
    in.reminderProblem = attendance.reminderProblem();
    in.plannedIn = attendance.plannedMinutes(AttendanceKind::clockIn);
    in.plannedOut = attendance.plannedMinutes(AttendanceKind::clockOut);
    in.recordedIn = recordedTime(attendance, AttendanceKind::clockIn);
    in.recordedOut = recordedTime(attendance, AttendanceKind::clockOut);
    // timeOffCode keeps its default when Talenta has no entry for today.
    if (const auto hrDay = attendance.talentaToday())
        in.timeOffCode = hrDay->timeOffCode;
    in.nextKind = attendance.nextKind();
    in.syncedAt = talenta.snapshot().syncedAt;
    in.zone = attendance.zone();
    in.hasTalentaURL = settings.talentaURL().has_value();
    in.noBrowser = talenta.webUnavailableReason();
    return in;
}

} // namespace

AttendanceCard::AttendanceCard(AppModel &model, bool compact, QWidget *parent)
    : QWidget(parent), m_model(model), m_compact(compact)
{
    // Called first, before the refresh at the end builds any pills or buttons.
    AttendanceKit::registerIcons();
    setObjectName(QStringLiteral("attendanceCard"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new Kit::Card(this, 24);
    outer->addWidget(card);
    QVBoxLayout *stack = card->contentLayout();
    stack->setSpacing(16);

    // The title on the left and the note at the right edge; the note goes
    // under the title where the card is too narrow for both, so that it is
    // read whole (shortened in the middle only when even that is too narrow).
    auto *titleHost = new QWidget;
    auto *titleBox = new QHBoxLayout(titleHost);
    titleBox->setContentsMargins(0, 0, 0, 0);
    titleBox->setSpacing(8);
    m_icon = new QLabel(titleHost);
    titleBox->addWidget(m_icon);
    m_title = new QLabel(titleHost);
    m_title->setObjectName(QStringLiteral("attendanceTitle"));
    m_title->setFont(Kit::font(21, QFont::Bold, -0.3));
    titleBox->addWidget(m_title);
    m_subtitle = new AttendanceKit::MiddleElidedLabel;
    m_subtitle->setObjectName(QStringLiteral("attendanceSubtitle"));
    m_subtitle->setFont(Kit::calloutFont());
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);
    m_header = new AttendanceKit::SplitRow(titleHost, m_subtitle, 12, card);
    m_header->setTrailingAtBottom(true);
    stack->addWidget(m_header);

    // The status on the left, the actions on the right; stacked when the
    // page is too narrow for both.
    auto *statusHost = new QWidget;
    m_status = new QHBoxLayout(statusHost);
    m_status->setContentsMargins(0, 0, 0, 0);
    m_status->setSpacing(12);
    auto *actionsHost = new QWidget;
    auto *actions = new QHBoxLayout(actionsHost);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(12);
    // m_actions is an inner layout that refresh clears and refills; the "…" button sits in the
    // outer layout after it, so clearing never removes that button and it stays last.
    m_actions = new QHBoxLayout;
    m_actions->setSpacing(12);
    actions->addLayout(m_actions);

    // The kit's "…" in the accent colour, opening the kit's menu.
    m_more = new Kit::PlainButton(QString(), QStringLiteral("ellipsis"), Kit::title3Font(),
                                  AdaptiveColor{Theme::accent(), Theme::accent()}, actionsHost);
    m_more->setObjectName(QStringLiteral("attendanceMore"));
    m_more->setIconSize(20);
    m_more->setToolTip(QStringLiteral("Lainnya"));
    connect(m_more, &QAbstractButton::clicked, this, &AttendanceCard::openMoreMenu);
    actions->addWidget(m_more);
    // Stacked under the status, the first capsule starts at the card's edge.
    Kit::setSurfaceRoom(actionsHost, QMargins(Kit::SoftButton::shadowRoom().left(), 0, 0, 0));
    m_row = new AttendanceKit::SplitRow(statusHost, actionsHost, 24, card);
    stack->addItem(Kit::outset(m_row, m_row->reach(), {}));

    AttendanceService &attendance = model.attendance();
    TalentaConnector &talenta = attendance.talenta();
    // Each of these sources can change the view, and all of them lead to refresh, which skips
    // rebuilding when nothing shown changed, so repeated signals cost little.
    connect(&attendance, &AttendanceService::daysChanged, this, &AttendanceCard::refresh);
    connect(&attendance, &AttendanceService::talentaChanged, this, &AttendanceCard::refresh);
    connect(&attendance, &AttendanceService::remindersChanged, this, &AttendanceCard::refresh);
    connect(&attendance, &AttendanceService::notificationsAllowedChanged, this, &AttendanceCard::refresh);
    connect(&talenta, &TalentaConnector::stateChanged, this, &AttendanceCard::refresh);
    connect(&talenta, &TalentaConnector::snapshotChanged, this, &AttendanceCard::refresh);
    connect(&model.settings(), &AppSettings::changed, this, &AttendanceCard::refresh);
    connect(&model, &AppModel::dayChanged, this, &AttendanceCard::refresh);
    // Until this first refresh, the title, subtitle and both rows are empty.
    refresh();
}

AttendanceCard::~AttendanceCard() = default;

QString AttendanceCard::title() const
{
    return m_title->text();
}

QString AttendanceCard::subtitle() const
{
    // Returns the whole subtitle, not the middle-elided text the label may be showing.
    return m_subtitle->fullText();
}

bool AttendanceCard::isStacked() const
{
    return m_row->isStacked();
}

void AttendanceCard::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A palette change alters the icon colour and the pill tones, so it triggers a refresh;
    // m_refreshing stops a palette change raised by refresh's own widget changes from re-entering
    // it.
    if (event->type() == QEvent::PaletteChange && !m_refreshing)
        refresh();
}

void AttendanceCard::refresh()
{
    m_refreshing = true;
    AttendanceService &attendance = m_model.attendance();
    const TodayView view = today(inputsOf(attendance, m_model.settings()), m_compact);
    // The dark flag comes from this widget's own look; it chooses the pill tones and is part of
    // the row signature.
    const bool dark = Kit::isDark(this);

    const double ratio = devicePixelRatioF();
    // The icon is drawn in the current window text colour at the device pixel ratio, so it is
    // redrawn on every refresh, even when the rows are not.
    QPixmap icon = Kit::icon(QStringLiteral("person.badge.clock"), 22, palette().color(QPalette::WindowText), ratio);
    m_icon->setPixmap(icon);
    // If Kit::icon gives a null pixmap, the label is hidden.
    m_icon->setVisible(!icon.isNull());
    m_title->setText(view.title);
    m_subtitle->setFullText(view.subtitle);

    // The row is rebuilt only when something shown changed: new widgets
    // lay the whole page out again.
    QStringList shown{view.markTitle, view.markToolTip, view.refreshToolTip};
    for (const PillLook &look : view.pills)
        shown << look.text << look.icon << QString::number(int(look.tint));
    // The five flags are joined as digits, for example "11010"; their count is fixed, so each
    // position identifies one flag.
    shown << QString::number(view.liveEnabled) + QString::number(view.showRefresh) + QString::number(view.refreshEnabled)
              + QString::number(view.showOpenPage) + QString::number(dark);
    if (shown == m_rowShown) {
        // m_refreshing must also be reset on this early return, or palette changes would no longer
        // refresh the card.
        m_refreshing = false;
        return;
    }
    m_rowShown = shown;

    // Both rows are emptied before being refilled, so each rebuild starts from nothing.
    Kit::clearLayout(m_status);
    for (const PillLook &look : view.pills) {
        auto *pill = new Kit::Pill(look.text, AttendanceKit::pillSymbol(look.icon), toneColor(look.tint, dark), true);
        pill->setObjectName(QStringLiteral("attendancePill"));
        pill->setAccessibleName(look.text);
        m_status->addWidget(pill);
    }

    Kit::clearLayout(m_actions);
    // The Live attendance button is always present; only its enabled state follows the view.
    auto *live = new Kit::SoftButton(QStringLiteral("Live attendance"), symbol(QStringLiteral("arrow.up.forward.app")));
    live->setObjectName(QStringLiteral("liveAttendance"));
    live->setEnabled(view.liveEnabled);
    live->setToolTip(QStringLiteral("Buka Live attendance di Talenta web, lalu clock-in/out sendiri"));
    connect(live, &Kit::SoftButton::clicked, this,
            [this]() { m_model.attendance().openPage(AttendanceService::TalentaPage::liveAttendance); });
    m_actions->addWidget(live);
    // The mark button exists only when the view names a kind; that kind is captured by value, so
    // the button marks the kind it was built for.
    if (view.markKind) {
        auto *mark = new Kit::SoftButton(view.markTitle, symbol(QStringLiteral("checkmark")));
        mark->setObjectName(QStringLiteral("markAttendance"));
        mark->setProminent(true);
        mark->setToolTip(view.markToolTip);
        const AttendanceKind kind = *view.markKind;
        connect(mark, &Kit::SoftButton::clicked, this, [this, kind]() { m_model.attendance().mark(kind); });
        m_actions->addWidget(mark);
    }
    if (view.showRefresh) {
        auto *sync = new Kit::SoftButton(QStringLiteral("Perbarui"), symbol(QStringLiteral("arrow.clockwise")));
        sync->setObjectName(QStringLiteral("refreshAttendance"));
        sync->setEnabled(view.refreshEnabled);
        sync->setToolTip(view.refreshToolTip);
        connect(sync, &Kit::SoftButton::clicked, this, [this]() { m_model.attendance().talenta().sync(); });
        m_actions->addWidget(sync);
    }
    if (view.showOpenPage) {
        auto *open = new Kit::SoftButton(QStringLiteral("Lihat Absensi"), symbol(QStringLiteral("person.badge.clock")));
        open->setObjectName(QStringLiteral("openAttendancePage"));
        open->setProminent(true);
        // This switches the app's own page rather than opening Talenta.
        connect(open, &Kit::SoftButton::clicked, this, [this]() { m_model.setPage(AppPage::attendance); });
        m_actions->addWidget(open);
    }

    m_refreshing = false;
}

QAbstractButton *AttendanceCard::moreButton() const
{
    return m_more;
}

Kit::KitMenu *AttendanceCard::openMoreMenu()
{
    // Made afresh for today as it is now.
    auto *menu = new Kit::KitMenu(m_more);
    menu->setObjectName(QStringLiteral("attendanceMenu"));
    AttendanceService &attendance = m_model.attendance();
    const TodayView view = today(inputsOf(attendance, m_model.settings()), m_compact);
    // Separator entries become menu separators; every other entry becomes an item whose action
    // runs when it is pressed.
    for (const MenuEntry &entry : view.menu) {
        if (entry.action == MenuEntry::Action::separator) {
            menu->addSeparator();
            continue;
        }
        // The entry is captured by copy, so the item keeps its action and leave value after view
        // goes out of scope.
        menu->addItem(entry.title, std::nullopt, [this, entry]() {
            AttendanceService &service = m_model.attendance();
            // Today as the service's clock has it at the moment of the press.
            const QDate today = service.now().toTimeZone(service.zone()).date();
            switch (entry.action) {
            case MenuEntry::Action::dashboard:
                service.openPage(AttendanceService::TalentaPage::dashboard);
                break;
            case MenuEntry::Action::attendanceLogs:
                service.openPage(AttendanceService::TalentaPage::attendanceLogs);
                break;
            case MenuEntry::Action::unmarkIn:
                service.unmark(AttendanceKind::clockIn);
                break;
            case MenuEntry::Action::unmarkOut:
                service.unmark(AttendanceKind::clockOut);
                break;
            case MenuEntry::Action::leave:
                // Leave covers only that one date, starting and ending today; a menu opened before
                // midnight and used after it acts on the new day.
                service.setLeave(entry.leave, today, today);
                break;
            case MenuEntry::Action::clearLeave:
                service.setLeave(std::nullopt, today, today);
                break;
            // Separator entries never get an item because of the continue above; this case keeps
            // the switch covering every action.
            case MenuEntry::Action::separator:
                break;
            }
        });
    }
    // The menu opens under the "…" button and is returned to the caller already open.
    menu->openBelow(m_more);
    return menu;
}

} // namespace Lumio
