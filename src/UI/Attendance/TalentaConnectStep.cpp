/*
 * Builds the connect step as one vertical stack: a title and intro, then a card with the login row
 * (button, busy bar, status icon and status text) and the optional reminder switch with its
 * warning, then a read-only promise line. Two redraw paths keep it current. refresh() turns the
 * connector's state, state text, employee ID and browser-unavailable reason into a view through
 * TalentaOnboardingRules::connectStep and applies it; the connector's state and snapshot signals
 * and palette changes trigger it. showReminderSetting() copies the stored reminder flag and the
 * service's reminder problem onto the switch and warning, on switch clicks, settings changes and
 * the service's reminder and notification signals. Both run once at the end of the constructor,
 * after every widget they touch exists.
 */
#include "UI/Attendance/TalentaConnectStep.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "Attendance/AttendanceService.h"
#include "Pages/Attendance/TalentaOnboardingRules.h"
#include "Core/AppSettings.h"
#include "Theme/Palette.h"
#include "UI/Attendance/AttendanceKit.h"
#include "UI/Dashboard/ToneColor.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/Divider.h"
#include "UI/Kit/GlassSwitch.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SoftButton.h"

namespace Lumio {

namespace {

// In the kit's secondary colour, which keeps its contrast in both looks.
QLabel *secondaryText(const QString &text, const QFont &font, QWidget *parent)
{
    // Every secondary text wraps, so its height follows the width the layout gives it rather than
    // the length of the string.
    auto *label = new Kit::KitLabel(text, font, Theme::secondary(), parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

TalentaConnectStep::TalentaConnectStep(AttendanceService &attendance, AppSettings &settings, QWidget *parent)
    : QWidget(parent), m_attendance(attendance), m_settings(settings)
{
    // Registers the attendance icons before any symbol name below is turned into an image;
    // refresh() calls it again before it draws its status icon.
    AttendanceKit::registerIcons();
    setObjectName(QStringLiteral("talentaConnectStep"));
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(18);

    auto *title = new QLabel(QStringLiteral("Hubungkan Talenta."), this);
    title->setFont(Kit::font(40, QFont::Bold, -1));
    stack->addWidget(title);
    stack->addWidget(secondaryText(
        QStringLiteral("Lihat clock-in/out, jadwal, saldo cuti, dan log presensi dari Talenta langsung di aplikasi, "
                       "serta dapatkan pengingat bila belum absen. Langkah ini bisa dilewati dan diatur nanti di tab "
                       "Absensi."),
        Kit::title3Font(), this));

    auto *card = new Kit::Card(this, 22);
    QVBoxLayout *inner = card->contentLayout();
    inner->setSpacing(14);
    auto *login = new QLabel(QStringLiteral("1. Login ke Talenta"), card);
    login->setFont(Kit::headlineFont());
    inner->addWidget(login);
    inner->addWidget(secondaryText(
        QStringLiteral("Jendela Talenta terbuka di dalam aplikasi. Login sendiri seperti biasa (email & kata sandi atau "
                       "SSO kantor). Jendela tertutup otomatis setelah dashboard Talenta tampil. Anda tetap login walau "
                       "aplikasi ditutup; login ulang hanya bila sesi Talenta habis (mis. komputer mati semalaman)."),
        Kit::calloutFont(), card));

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    // The title starts empty; refresh() sets it, together with the enabled state and tooltip, from
    // the view.
    m_connect = new Kit::SoftButton(QString(), symbol(QStringLiteral("person.badge.key")), card);
    m_connect->setObjectName(QStringLiteral("connectTalenta"));
    m_connect->setProminent(true);
    // The click goes straight to the connector's login window, so whether it can happen at all is
    // decided only by view.buttonEnabled in refresh().
    connect(m_connect, &Kit::SoftButton::clicked, &attendance.talenta(), &TalentaConnector::showLogin);
    row->addWidget(m_connect);
    m_spinner = new QProgressBar(card);
    m_spinner->setObjectName(QStringLiteral("connectSpinner"));
    // A 0 to 0 range makes QProgressBar show an endless busy animation instead of a percentage;
    // refresh() only toggles its visibility.
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setFixedSize(44, 6);
    row->addWidget(m_spinner);
    m_statusIcon = new QLabel(card);
    row->addWidget(m_statusIcon);
    m_status = new QLabel(card);
    m_status->setObjectName(QStringLiteral("connectStatus"));
    m_status->setFont(Kit::calloutFont());
    m_status->setWordWrap(true);
    // Stretch 10 against the trailing stretch of 1 gives the status text most of the spare width,
    // so long messages wrap instead of widening the row.
    row->addWidget(m_status, 10);
    row->addStretch(1);
    inner->addLayout(row);

    auto *rule = new Kit::Divider(card);
    inner->addWidget(rule);
    auto *reminders = new QLabel(QStringLiteral("2. Pengingat absen (opsional)"), card);
    reminders->setFont(Kit::headlineFont());
    inner->addWidget(reminders);
    m_reminders = new Kit::GlassSwitch(QStringLiteral("Ingatkan clock-in & clock-out sesuai jadwal shift Talenta"), card);
    m_reminders->setObjectName(QStringLiteral("reminderSwitch"));
    m_reminders->setCheckable(true);
    inner->addWidget(m_reminders, 0, Qt::AlignLeft);
    inner->addWidget(secondaryText(
        QStringLiteral("Pengingat tampil sebagai notifikasi desktop. Pengingat muncul 10 menit sebelum jadwal masuk dan saat "
                       "jadwal pulang, dan tidak muncul bila Talenta sudah mencatat absen Anda."),
        Kit::captionFont(), card));
    m_reminderWarning = new QLabel(card);
    m_reminderWarning->setObjectName(QStringLiteral("reminderWarning"));
    m_reminderWarning->setFont(Kit::captionFont());
    m_reminderWarning->setWordWrap(true);
    m_reminderWarning->setStyleSheet(QStringLiteral("color:%1").arg(Theme::warning().name()));
    inner->addWidget(m_reminderWarning);
    stack->addWidget(card);

    auto *promise = new QHBoxLayout;
    promise->setSpacing(8);
    promise->addWidget(AttendanceKit::symbolLabel(QStringLiteral("lock.shield"), 16,
                                                  Theme::secondary().resolve(Kit::isDark(this)), this),
                       0, Qt::AlignTop);
    promise->addWidget(secondaryText(
                           QStringLiteral("Aplikasi hanya membaca data presensi Anda. Kata sandi tidak dibaca atau "
                                          "disimpan, dan aplikasi tidak pernah clock-in, mengajukan cuti, atau mengubah "
                                          "data Talenta."),
                           Kit::calloutFont(), this),
                       1);
    stack->addLayout(promise);

    // The switch shows the stored value; the service stores the new one
    // once the permission question is answered.
    connect(m_reminders, &QAbstractButton::clicked, this, [this](bool wanted) {
        // Resetting the knob before the service is told means a refused or still-pending request
        // leaves it on the stored value; when the service does store the new value, the settings
        // or reminders signal moves it.
        showReminderSetting();
        m_attendance.setRemindersEnabled(wanted);
    });
    connect(&settings, &AppSettings::changed, this, [this](const QString &key) {
        // Other keys of the shared settings pass through without a redraw.
        if (key == u"attendanceRemindersEnabled")
            showReminderSetting();
    });
    // Each of these re-reads both the stored flag and reminderProblem(), so switch and warning
    // always change together.
    connect(&attendance, &AttendanceService::remindersChanged, this, &TalentaConnectStep::showReminderSetting);
    connect(&attendance, &AttendanceService::notificationsAllowedChanged, this,
            &TalentaConnectStep::showReminderSetting);
    TalentaConnector &talenta = attendance.talenta();
    // State and snapshot both feed refresh(): the state and its text, and the snapshot's employee
    // ID, are inputs to the view.
    connect(&talenta, &TalentaConnector::stateChanged, this, &TalentaConnectStep::refresh);
    connect(&talenta, &TalentaConnector::snapshotChanged, this, &TalentaConnectStep::refresh);
    // Initial draw, placed after every widget exists because both methods touch them.
    showReminderSetting();
    refresh();
}

TalentaConnectStep::~TalentaConnectStep() = default;

QString TalentaConnectStep::statusText() const
{
    // isHidden() reads only this label's own hidden flag, so the text is reported even while the
    // whole step is off screen, and a label hidden by refresh() reads as empty although it keeps
    // its last text.
    return m_status->isHidden() ? QString() : m_status->text();
}

bool TalentaConnectStep::isSpinning() const
{
    return !m_spinner->isHidden();
}

QString TalentaConnectStep::reminderWarning() const
{
    return m_reminderWarning->isHidden() ? QString() : m_reminderWarning->text();
}

void TalentaConnectStep::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // refresh() resolves colours for the current light or dark look, so a palette change must
    // redraw; the flag skips changes that arrive while refresh() is still running, so one redraw
    // never starts inside another.
    if (event->type() == QEvent::PaletteChange && !m_refreshing)
        refresh();
}

void TalentaConnectStep::showReminderSetting()
{
    // Only a click acts: the stored value moves the knob alone (a blocked
    // switch would keep its knob where the click left it).
    m_reminders->setChecked(m_settings.attendanceRemindersEnabled());
    // An empty problem hides the warning; any other text is shown as it is.
    const QString problem = m_attendance.reminderProblem();
    m_reminderWarning->setText(problem);
    m_reminderWarning->setVisible(!problem.isEmpty());
}

void TalentaConnectStep::refresh()
{
    // Raised for the whole method so changeEvent ignores palette changes this redraw causes.
    m_refreshing = true;
    const TalentaConnector &talenta = m_attendance.talenta();
    // The view depends only on these four values, so anything new the button or status should
    // react to has to be added to ConnectInputs and read here.
    const TalentaOnboardingRules::ConnectInputs in{talenta.state(), talenta.stateText(), talenta.snapshot().employeeID,
                                                   talenta.webUnavailableReason()};
    const auto view = TalentaOnboardingRules::connectStep(in);
    m_connect->setText(view.buttonTitle);
    m_connect->setEnabled(view.buttonEnabled);
    m_connect->setToolTip(view.buttonToolTip);
    // The title's length can change, so the row is told to re-read the button's size hint.
    m_connect->updateGeometry();
    m_spinner->setVisible(view.spinner);

    using Kind = TalentaOnboardingRules::StatusLook::Kind;
    const auto &status = view.status;
    const bool dark = Kit::isDark(this);
    // The tint is resolved for the current look, which is why a palette change reruns this method.
    const QColor color = toneColor(status.tint, dark);
    m_status->setVisible(status.kind != Kind::none);
    m_status->setText(status.text);
    // The full text goes into the tooltip only when the label is capped in lines, because a capped
    // label can cut it off.
    m_status->setToolTip(status.maxLines > 0 ? status.text : QString());
    // Only the label kind gets the tinted colour; every other kind clears the stylesheet and falls
    // back to the placeholder-text role set next.
    m_status->setStyleSheet(status.kind == Kind::label ? QStringLiteral("color:%1").arg(color.name()) : QString());
    m_status->setForegroundRole(QPalette::PlaceholderText);
    const int line = m_status->fontMetrics().lineSpacing();
    // The cap is maxLines lines plus 2 pixels: maxLines 2 with a 17-pixel line spacing gives 36;
    // zero or less removes the cap.
    m_status->setMaximumHeight(status.maxLines > 0 ? status.maxLines * line + 2 : QWIDGETSIZE_MAX);
    QPixmap icon;
    if (status.icon) {
        AttendanceKit::registerIcons();
        // Names ending in ".triangle.fill" draw their inner layer in white on the tint; every
        // other icon uses the tint for both layers.
        const bool layered = status.icon->endsWith(u".triangle.fill");
        icon = Kit::paletteIcon(*status.icon, 16, layered ? QColor(Qt::white) : color, color, devicePixelRatioF());
    }
    // A null pixmap clears any earlier icon when the status has none.
    m_statusIcon->setPixmap(icon);
    // The icon shows only beside a label-kind status, even when a pixmap was drawn.
    m_statusIcon->setVisible(!icon.isNull() && status.kind == Kind::label);
    m_refreshing = false;
}

} // namespace Lumio
