/*
 * Shows the HR link's state in a notice row and offers the actions that fit it. refresh() copies
 * the connector's state, text and snapshot fields, the service's zone and the browser-unavailable
 * reason into TalentaConnectionRules::Inputs, then applies the returned view to the icon, texts,
 * busy bar and three buttons. It runs on construction, on the connector's state and snapshot
 * signals, and on palette changes. The connect button leads either to the connector's login window
 * or to the onboarding sheet, chosen by the m_relogin flag that refresh() leaves behind.
 * Disconnect first opens a confirmation sheet, and a second one never opens while the first is
 * still alive.
 */
#include "UI/Attendance/TalentaConnectionCard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "Attendance/AttendanceService.h"
#include "Pages/Attendance/TalentaConnectionRules.h"
#include "UI/Attendance/AttendanceKit.h"
#include "UI/Attendance/TalentaOnboardingSheet.h"
#include "UI/Dashboard/ToneColor.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/QuestionSheet.h"
#include "UI/Kit/SoftButton.h"

namespace Lumio {

TalentaConnectionCard::TalentaConnectionCard(AttendanceService &attendance, AppSettings &settings, QWidget *parent)
    : QWidget(parent), m_attendance(attendance), m_settings(settings)
{
    AttendanceKit::registerIcons();
    setObjectName(QStringLiteral("talentaConnectionCard"));
    m_icon = new QLabel;
    // refresh() fills this fixed 26-pixel box with a 24-pixel symbol in the view's tint.
    m_icon->setFixedSize(26, 26);
    const AttendanceKit::NoticeRow notice = AttendanceKit::noticeRow(this, m_icon);
    Kit::Card *card = notice.card;
    QHBoxLayout *row = notice.row;
    m_title = notice.title;
    m_title->setObjectName(QStringLiteral("connectionTitle"));
    m_detail = notice.detail;
    m_detail->setObjectName(QStringLiteral("connectionDetail"));

    m_spinner = new QProgressBar(card);
    m_spinner->setObjectName(QStringLiteral("connectionSpinner"));
    // A 0 to 0 range shows an endless busy animation; refresh() only toggles its visibility.
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setFixedSize(44, 6);
    row->addWidget(m_spinner);

    m_sync = new Kit::SoftButton(QStringLiteral("Sinkronkan"), symbol(QStringLiteral("arrow.clockwise")), card);
    m_sync->setObjectName(QStringLiteral("syncTalenta"));
    m_sync->setProminent(true);
    // Sync goes straight to the connector; its visibility and enabled state come from the view in
    // refresh().
    connect(m_sync, &Kit::SoftButton::clicked, &attendance.talenta(), &TalentaConnector::sync);
    row->addWidget(m_sync);
    m_disconnect = new Kit::SoftButton(QStringLiteral("Putuskan"), symbol(QStringLiteral("xmark.circle")), card);
    m_disconnect->setObjectName(QStringLiteral("disconnectTalenta"));
    m_disconnect->setDestructive(true);
    // Disconnect never reaches the connector directly; it goes through the confirmation sheet.
    connect(m_disconnect, &Kit::SoftButton::clicked, this, &TalentaConnectionCard::confirmDisconnect);
    row->addWidget(m_disconnect);
    // The title starts empty; refresh() sets it from view.connectTitle.
    m_connect = new Kit::SoftButton(QString(), symbol(QStringLiteral("person.badge.key")), card);
    m_connect->setObjectName(QStringLiteral("connectTalenta"));
    m_connect->setProminent(true);
    connect(m_connect, &Kit::SoftButton::clicked, this, &TalentaConnectionCard::connectOrLogin);
    row->addWidget(m_connect);

    TalentaConnector &talenta = attendance.talenta();
    connect(&talenta, &TalentaConnector::stateChanged, this, &TalentaConnectionCard::refresh);
    connect(&talenta, &TalentaConnector::snapshotChanged, this, &TalentaConnectionCard::refresh);
    refresh();
}

TalentaConnectionCard::~TalentaConnectionCard() = default;

QString TalentaConnectionCard::title() const
{
    return m_title->text();
}

QString TalentaConnectionCard::detail() const
{
    return m_detail->text();
}

Kit::QuestionSheet *TalentaConnectionCard::confirmation() const
{
    return m_confirm;
}

TalentaOnboardingSheet *TalentaConnectionCard::sheet() const
{
    return m_sheet;
}

bool TalentaConnectionCard::isSpinning() const
{
    // Reads the spinner's own hidden flag, so it stays true while the card itself is off screen.
    return !m_spinner->isHidden();
}

void TalentaConnectionCard::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Tint and icon are resolved for the current light or dark look; the flag ignores palette
    // changes caused while refresh() is running.
    if (event->type() == QEvent::PaletteChange && !m_refreshing)
        refresh();
}

void TalentaConnectionCard::refresh()
{
    m_refreshing = true;
    const TalentaConnector &talenta = m_attendance.talenta();
    const TalentaSnapshot &snapshot = talenta.snapshot();
    TalentaConnectionRules::Inputs in;
    in.state = talenta.state();
    in.message = talenta.stateText();
    in.employeeID = snapshot.employeeID;
    in.companyName = snapshot.companyName;
    in.syncedAt = snapshot.syncedAt;
    // The zone is the one input taken from the service rather than from the connector.
    in.zone = m_attendance.zone();
    in.noBrowser = talenta.webUnavailableReason();
    const auto view = TalentaConnectionRules::view(in);

    const QColor tint = toneColor(view.tint, Kit::isDark(this));
    m_icon->setPixmap(AttendanceKit::symbolPixmap(view.icon, 24, tint, devicePixelRatioF()));
    m_title->setText(view.title);
    m_detail->setText(view.detail);
    m_spinner->setVisible(view.spinner);
    m_sync->setVisible(view.showSyncAndDisconnect);
    m_sync->setEnabled(view.syncEnabled);
    // The sync tooltip is always view.blockedReason, whereas the connect tooltip below shows it
    // only while that button is disabled.
    m_sync->setToolTip(view.blockedReason);
    m_disconnect->setVisible(view.showSyncAndDisconnect);
    using Connect = TalentaConnectionRules::View::Connect;
    // Connect::none hides the button; both other kinds show it, and relogin also changes what a
    // click does.
    m_connect->setVisible(view.connect != Connect::none);
    m_connect->setText(view.connectTitle);
    m_connect->setEnabled(view.connectEnabled);
    m_connect->setToolTip(view.connectEnabled ? QString() : view.blockedReason);
    m_connect->updateGeometry();
    // Kept for connectOrLogin, so a click acts on the view last drawn instead of asking the rules
    // again.
    m_relogin = view.connect == Connect::relogin;
    m_refreshing = false;
}

void TalentaConnectionCard::connectOrLogin()
{
    // After a lost session the login window opens directly, with no sheet.
    if (m_relogin) {
        m_attendance.talenta().showLogin();
        return;
    }
    // openOnce raises a sheet that is still open instead of making a second; m_sheet is a
    // QPointer, so it clears itself once that sheet is deleted.
    TalentaOnboardingSheet::openOnce(m_sheet, m_attendance, m_settings, window());
}

void TalentaConnectionCard::confirmDisconnect()
{
    // A confirmation is already open: the click does nothing. m_confirm is a QPointer and clears
    // itself when the sheet, deleted on close, goes away.
    if (m_confirm)
        return;
    auto *box = new Kit::QuestionSheet(TalentaConnectionRules::confirmTitle(), TalentaConnectionRules::confirmMessage(),
                                       QStringLiteral("exclamationmark"), window());
    box->setObjectName(QStringLiteral("disconnectConfirmation"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Removing the session and its data is never the answer Return gives.
    Kit::SoftButton *cancel = box->addAnswer(QStringLiteral("Batal"), Kit::QuestionSheet::Role::reject);
    cancel->setObjectName(QStringLiteral("cancelDisconnect"));
    Kit::SoftButton *confirm =
        box->addAnswer(TalentaConnectionRules::confirmAction(), Kit::QuestionSheet::Role::destructive);
    confirm->setObjectName(QStringLiteral("confirmDisconnect"));
    box->setDefaultAnswer(cancel);
    // Only the destructive answer is connected to disconnect(); no other answer calls it.
    connect(confirm, &Kit::SoftButton::clicked, this, [this]() { m_attendance.talenta().disconnect(); });
    // Stored before open() so the guard above already sees this sheet.
    m_confirm = box;
    box->open();
}

} // namespace Lumio
