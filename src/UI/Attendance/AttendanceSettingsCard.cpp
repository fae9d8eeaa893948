/*
 * Builds the reminder settings card from Kit widgets over an AttendanceService and AppSettings.
 * Controls write straight to the settings or call the service. The card then listens for
 * AppSettings::changed, the service's reminder and notification signals, and the connector's
 * snapshot. On any of these, refresh packs the current state into AttendanceSettingsRules::Inputs
 * and copies the resulting view onto the widgets' checked, enabled, visible and text states.
 * showTimes shows the stored clock-in and clock-out minutes in the two time fields. The
 * constructor ends with showTimes and then refresh, so the first paint already matches what is
 * stored.
 */
#include "UI/Attendance/AttendanceSettingsCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "Attendance/AttendanceService.h"
#include "Core/AppSettings.h"
#include "Pages/Attendance/AttendanceSettingsRules.h"
#include "Platform/DesktopPanes.h"
#include "Theme/Palette.h"
#include "UI/Attendance/AttendanceKit.h"
#include "UI/Dashboard/ToneColor.h"
#include "UI/Kit/PlainButton.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/Divider.h"
#include "UI/Kit/GlassField.h"
#include "UI/Kit/GlassSwitch.h"
#include "UI/Kit/GlassTimeField.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SoftButton.h"

namespace Lumio {

namespace {

// The kit's caption: its size and secondary colour.
QLabel *caption(const QString &text, QWidget *parent)
{
    // Word wrap is on so long captions fold within the card's width instead of widening it.
    auto *label = new Kit::KitLabel(text, Kit::captionFont(), Theme::secondary(), parent);
    label->setWordWrap(true);
    return label;
}

QLabel *reminderHeadline(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(Kit::headlineFont());
    return label;
}

// Starts empty; the stylesheet colour overrides the caption's secondary colour. It is used for the
// notification warning and the address error, whose texts refresh fills in.
QLabel *coloured(const QColor &color, QWidget *parent)
{
    auto *label = caption(QString(), parent);
    label->setForegroundRole(QPalette::WindowText);
    label->setStyleSheet(QStringLiteral("color:%1").arg(color.name()));
    return label;
}

} // namespace

AttendanceSettingsCard::AttendanceSettingsCard(AttendanceService &attendance, AppSettings &settings, QWidget *parent)
    : QWidget(parent), m_attendance(attendance), m_settings(settings)
{
    // Called before any symbol label below is built.
    AttendanceKit::registerIcons();
    setObjectName(QStringLiteral("attendanceSettingsCard"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new Kit::Card(this, 26);
    outer->addWidget(card);
    QVBoxLayout *stack = card->contentLayout();
    stack->setSpacing(14);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    // In the accent, as on the settings page's other cards: the picture is
    // drawn once and must read in both looks.
    header->addWidget(AttendanceKit::symbolLabel(QStringLiteral("person.badge.clock"), 18, Theme::accent(), card));
    auto *title = new QLabel(QStringLiteral("Absensi Talenta"), card);
    QFont titleFont = Kit::title3Font();
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    header->addWidget(title);
    header->addStretch(1);
    stack->addLayout(header);

    m_reminders = new Kit::GlassSwitch(QStringLiteral("Ingatkan clock-in & clock-out (Senin\u2013Jumat)"), card);
    m_reminders->setObjectName(QStringLiteral("remindersSwitch"));
    stack->addWidget(m_reminders, 0, Qt::AlignLeft);
    m_schedule = new Kit::GlassSwitch(
        QStringLiteral("Ikuti jadwal shift Talenta (clock-in diingatkan 10 menit sebelum jadwal)"), card);
    m_schedule->setObjectName(QStringLiteral("scheduleSwitch"));
    stack->addWidget(m_schedule, 0, Qt::AlignLeft);
    // Left empty here; refresh sets its text from view.timeCaption.
    m_timeCaption = caption(QString(), card);
    stack->addWidget(m_timeCaption);

    // One container holds both time pairs, so refresh can enable or disable them together through
    // m_times.
    m_times = new QWidget(card);
    auto *times = new QHBoxLayout(m_times);
    times->setContentsMargins(0, 0, 0, 0);
    times->setSpacing(20);
    // Builds the two label-and-field pairs in order: true gives the clock-in pair, false the
    // clock-out pair. The conditional lvalue below stores each field in its member.
    for (const bool in : {true, false}) {
        auto *pair = new QHBoxLayout;
        pair->setSpacing(8);
        pair->addWidget(new QLabel(in ? QStringLiteral("Clock-in") : QStringLiteral("Clock-out"), m_times));
        auto *edit = new Kit::GlassTimeField(m_times);
        edit->setObjectName(in ? QStringLiteral("clockInTime") : QStringLiteral("clockOutTime"));
        pair->addWidget(edit);
        times->addLayout(pair);
        (in ? m_clockIn : m_clockOut) = edit;
        // The picker writes the setting; the setting's change re-plans.
        connect(edit, &QTimeEdit::timeChanged, this, [this, in](const QTime &time) {
            // Fires both for a user's edit and for setTime. showTimes blocks signals around its
            // own setTime, so only edits the user makes reach the settings.
            const qint64 minutes = AttendanceSettingsRules::minutesOf(time);
            if (in)
                m_settings.setClockInMinutes(minutes);
            else
                m_settings.setClockOutMinutes(minutes);
        });
    }
    times->addStretch(1);
    stack->addWidget(m_times);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_test = new Kit::SoftButton(QStringLiteral("Uji Pengingat"), symbol(QStringLiteral("bell")), card);
    m_test->setObjectName(QStringLiteral("testReminder"));
    // Runs regardless of the reminder switch; refresh enables or disables the button from
    // view.testEnabled.
    connect(m_test, &Kit::SoftButton::clicked, this, [this]() { m_attendance.notifier().sendTest(); });
    buttons->addWidget(m_test);
    m_allow = new Kit::SoftButton(QStringLiteral("Izinkan Notifikasi"), symbol(QStringLiteral("bell.badge")), card);
    m_allow->setObjectName(QStringLiteral("allowNotifications"));
    connect(m_allow, &Kit::SoftButton::clicked, this,
            []() { DesktopPanes::open(DesktopPanes::Pane::notifications); });
    buttons->addWidget(m_allow);
    buttons->addStretch(1);
    stack->addLayout(buttons);
    m_warning = coloured(Theme::warning(), card);
    m_warning->setObjectName(QStringLiteral("notificationWarning"));
    stack->addWidget(m_warning);
    stack->addWidget(caption(
        QStringLiteral("Pengingat muncul tepat waktu dan sekali lagi 30 menit kemudian bila belum ditandai."), card));

    auto *rule = new Kit::Divider(card);
    stack->addWidget(rule);
    stack->addWidget(reminderHeadline(QStringLiteral("Alamat Talenta web"), card));
    // The connector's configured origin, with the path and trailing slash removed, is shown as the
    // placeholder, so an empty field still shows the default address.
    const QString origin = attendance.talenta().config().origin.toString(QUrl::RemovePath | QUrl::StripTrailingSlash);
    m_address = new Kit::GlassField(card, 10);
    m_address->setObjectName(QStringLiteral("talentaAddress"));
    m_address->setPlaceholderText(origin);
    m_address->setText(settings.talentaURLString());
    // textEdited fires only on user input, not on the setText above, so filling the field from the
    // settings never writes the same value back.
    connect(m_address, &QLineEdit::textEdited, this, [this](const QString &text) { m_settings.setTalentaURLString(text); });
    stack->addWidget(m_address);
    m_addressError = coloured(Theme::danger(), card);
    m_addressError->setObjectName(QStringLiteral("addressError"));
    stack->addWidget(m_addressError);

    auto *links = new QHBoxLayout;
    links->setSpacing(16);
    // One link per entry in linkRow. Each entry's page is copied into the lambda, so every button
    // opens its own page through the service.
    for (const auto &link : AttendanceSettingsRules::linkRow()) {
        // A link of the kit: the keyboard's focus shows its ring.
        auto *button = new Kit::PlainButton(link.title, std::nullopt, Kit::captionFont(), Theme::accentText(), card);
        button->setObjectName(QStringLiteral("pageLink"));
        const auto page = link.page;
        connect(button, &QAbstractButton::clicked, this, [this, page]() { m_attendance.openPage(page); });
        links->addWidget(button);
    }
    links->addStretch(1);
    stack->addLayout(links);

    // The note and the log section are never visible together: refresh shows the note exactly when
    // view.showLogAddress hides the section.
    m_logNote = caption(QStringLiteral(""), card);
    m_logNote->setObjectName(QStringLiteral("logAddressNote"));
    stack->addWidget(m_logNote);
    m_logSection = new QWidget(card);
    auto *logSection = new QVBoxLayout(m_logSection);
    logSection->setContentsMargins(0, 0, 0, 0);
    logSection->setSpacing(14);
    logSection->addWidget(reminderHeadline(QStringLiteral("Tautan My Attendance Logs"), m_logSection));
    m_logAddress = new Kit::GlassField(m_logSection, 10);
    m_logAddress->setObjectName(QStringLiteral("logAddress"));
    m_logAddress->setText(settings.talentaAttendanceLogURLString());
    // As with the main address, only user edits are written, not the initial text.
    connect(m_logAddress, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_settings.setTalentaAttendanceLogURLString(text); });
    logSection->addWidget(m_logAddress);
    logSection->addWidget(caption(QStringLiteral("Buka My Attendance Logs di Talenta web, salin alamat dari browser, lalu "
                                                 "tempel di sini \u2014 atau hubungkan Talenta di tab Absensi agar terisi "
                                                 "otomatis."),
                                  m_logSection));
    stack->addWidget(m_logSection);

    // The switch shows what is stored; the service stores the new value
    // once the question about notifications is answered.
    connect(m_reminders, &QAbstractButton::clicked, this, [this](bool wanted) {
        // refresh first puts the switch back to the stored value; it moves only once the service's
        // change comes back through the settings or remindersChanged.
        refresh();
        m_attendance.setRemindersEnabled(wanted);
    });
    // The schedule switch writes directly; the settings handler below then re-plans and refreshes.
    connect(m_schedule, &QAbstractButton::clicked, this, [this](bool on) { m_settings.setUseTalentaSchedule(on); });
    // A stored time or the schedule flag changing re-shows the times and asks the service to
    // reschedule. Changes to the reminders flag, the schedule flag or the address re-run refresh.
    // useTalentaSchedule matches both tests, so it does both.
    connect(&settings, &AppSettings::changed, this, [this](const QString &key) {
        if (key == u"clockInMinutes" || key == u"clockOutMinutes" || key == u"useTalentaSchedule") {
            showTimes();
            m_attendance.reschedule();
        }
        if (key == u"attendanceRemindersEnabled" || key == u"useTalentaSchedule" || key == u"talentaURL")
            refresh();
    });
    // Any of these three sources may change the warning, the enabled states or whether the log
    // address section shows, so each re-runs refresh.
    connect(&attendance, &AttendanceService::remindersChanged, this, &AttendanceSettingsCard::refresh);
    connect(&attendance, &AttendanceService::notificationsAllowedChanged, this, &AttendanceSettingsCard::refresh);
    connect(&attendance.talenta(), &TalentaConnector::snapshotChanged, this, &AttendanceSettingsCard::refresh);
    showTimes();
    refresh();
}

AttendanceSettingsCard::~AttendanceSettingsCard() = default;

QString AttendanceSettingsCard::warning() const
{
    return m_warning->isHidden() ? QString() : m_warning->text();
}

QString AttendanceSettingsCard::addressError() const
{
    return m_addressError->isHidden() ? QString() : m_addressError->text();
}

void AttendanceSettingsCard::showEvent(QShowEvent *event)
{
    // refresh runs afterwards only through notificationsAllowedChanged, which the constructor
    // connects.
    QWidget::showEvent(event);
    // Whether notifications reach the user may have changed meanwhile.
    m_attendance.refreshNotificationsAllowed();
}

void AttendanceSettingsCard::showTimes()
{
    // Each field takes its stored minutes. When timeOf gives no time for them, the field shows the
    // current time instead. The field is set only when its time differs, under a signal blocker.
    // Without the blocker, the fallback time would fire timeChanged and be written into the
    // settings as a real choice.
    for (Kit::GlassTimeField *edit : {m_clockIn, m_clockOut}) {
        const qint64 minutes = edit == m_clockIn ? m_settings.clockInMinutes() : m_settings.clockOutMinutes();
        const QTime time = AttendanceSettingsRules::timeOf(minutes).value_or(QTime::currentTime());
        if (edit->time() != time) {
            const QSignalBlocker quiet(edit);
            edit->setTime(time);
        }
    }
}

void AttendanceSettingsCard::refresh()
{
    AttendanceSettingsRules::Inputs in;
    in.remindersEnabled = m_settings.attendanceRemindersEnabled();
    in.useTalentaSchedule = m_settings.useTalentaSchedule();
    in.reminderProblem = m_attendance.reminderProblem();
    // True when DesktopPanes has a command for the notifications pane on this platform; the rules
    // use it to decide whether the allow button shows.
    in.notificationSettings = DesktopPanes::command(DesktopPanes::Pane::notifications).has_value();
    // The account counts as linked once the connector's snapshot carries an employee ID.
    in.linked = m_attendance.talenta().snapshot().employeeID.has_value();
    in.origin = m_attendance.talenta().config().origin.toString(QUrl::RemovePath | QUrl::StripTrailingSlash);
    // Everything below is copied from this view or from settings; refresh makes no decisions of
    // its own except the address check.
    const auto view = AttendanceSettingsRules::view(in);

    // Only a click acts; showing the stored values moves the knobs alone.
    m_reminders->setChecked(in.remindersEnabled);
    m_schedule->setChecked(in.useTalentaSchedule);
    m_schedule->setEnabled(view.scheduleEnabled);
    m_timeCaption->setText(view.timeCaption);
    m_times->setEnabled(view.timesEnabled);
    m_test->setEnabled(view.testEnabled);
    m_allow->setVisible(view.showAllowButton);
    m_warning->setText(view.warning);
    m_warning->setVisible(!view.warning.isEmpty());
    // The address error is computed apart from the view, from the stored URL. The label shows only
    // when the check returns a message.
    const auto error = AttendanceSettingsRules::addressError(m_settings.talentaURL());
    m_addressError->setText(error.value_or(QString()));
    m_addressError->setVisible(error.has_value());
    m_logNote->setText(view.logNote);
    m_logNote->setVisible(!view.showLogAddress);
    m_logSection->setVisible(view.showLogAddress);
    // The placeholder for the log address comes from the view even while the section is hidden, so
    // it is already current when the section appears.
    m_logAddress->setPlaceholderText(view.logPlaceholder);
}

} // namespace Lumio
