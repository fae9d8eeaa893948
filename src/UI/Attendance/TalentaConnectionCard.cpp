#include "UI/Attendance/TalentaConnectionCard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "Attendance/AttendanceService.h"
#include "Pages/Attendance/TalentaConnectionRules.h"
#include "UI/Attendance/AttendanceKit.h"
#include "UI/Attendance/TalentaOnboardingSheet.h"
#include "UI/Dashboard/ToneColor.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SoftButton.h"

namespace Lumio {

TalentaConnectionCard::TalentaConnectionCard(AttendanceService &attendance, AppSettings &settings, QWidget *parent)
    : QWidget(parent), m_attendance(attendance), m_settings(settings)
{
    AttendanceKit::registerIcons();
    setObjectName(QStringLiteral("talentaConnectionCard"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new Kit::Card(this, 22);
    outer->addWidget(card);

    auto *row = new QHBoxLayout;
    row->setSpacing(18);
    m_icon = new QLabel(card);
    m_icon->setFixedSize(26, 26);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = new QLabel(card);
    m_title->setObjectName(QStringLiteral("connectionTitle"));
    QFont titleFont = Kit::title3Font();
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    m_title->setTextFormat(Qt::PlainText);
    texts->addWidget(m_title);
    m_detail = new QLabel(card);
    m_detail->setObjectName(QStringLiteral("connectionDetail"));
    m_detail->setFont(Kit::calloutFont());
    m_detail->setForegroundRole(QPalette::PlaceholderText);
    m_detail->setWordWrap(true);
    m_detail->setTextFormat(Qt::PlainText);
    texts->addWidget(m_detail);
    row->addLayout(texts, 1);
    row->addSpacing(12);

    m_spinner = new QProgressBar(card);
    m_spinner->setObjectName(QStringLiteral("connectionSpinner"));
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setFixedSize(44, 6);
    row->addWidget(m_spinner);

    m_sync = new Kit::SoftButton(QStringLiteral("Sinkronkan"), symbol(QStringLiteral("arrow.clockwise")), card);
    m_sync->setObjectName(QStringLiteral("syncTalenta"));
    m_sync->setProminent(true);
    connect(m_sync, &Kit::SoftButton::clicked, &attendance.talenta(), &TalentaConnector::sync);
    row->addWidget(m_sync);
    m_disconnect = new Kit::SoftButton(QStringLiteral("Putuskan"), symbol(QStringLiteral("xmark.circle")), card);
    m_disconnect->setObjectName(QStringLiteral("disconnectTalenta"));
    m_disconnect->setDestructive(true);
    connect(m_disconnect, &Kit::SoftButton::clicked, this, &TalentaConnectionCard::confirmDisconnect);
    row->addWidget(m_disconnect);
    m_connect = new Kit::SoftButton(QString(), symbol(QStringLiteral("person.badge.key")), card);
    m_connect->setObjectName(QStringLiteral("connectTalenta"));
    m_connect->setProminent(true);
    connect(m_connect, &Kit::SoftButton::clicked, this, &TalentaConnectionCard::connectOrLogin);
    row->addWidget(m_connect);
    card->contentLayout()->addLayout(row);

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

QMessageBox *TalentaConnectionCard::confirmation() const
{
    return m_confirm;
}

TalentaOnboardingSheet *TalentaConnectionCard::sheet() const
{
    return m_sheet;
}

bool TalentaConnectionCard::isSpinning() const
{
    return !m_spinner->isHidden();
}

void TalentaConnectionCard::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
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
    in.zone = m_attendance.zone();
    in.noBrowser = talenta.webUnavailableReason();
    const auto view = TalentaConnectionRules::view(in);

    const QColor tint = toneColor(view.tint, Kit::isDark(this));
    // Two-layer symbols put a white glyph on their coloured shape.
    const bool layered = view.icon.endsWith(u".circle.fill") || view.icon == u"exclamationmark.triangle.fill";
    QPixmap icon = Kit::paletteIcon(view.icon, 24, layered ? QColor(Qt::white) : tint, tint, devicePixelRatioF());
    m_icon->setPixmap(icon);
    m_title->setText(view.title);
    m_detail->setText(view.detail);
    m_spinner->setVisible(view.spinner);
    m_sync->setVisible(view.showSyncAndDisconnect);
    m_sync->setEnabled(view.syncEnabled);
    m_sync->setToolTip(view.blockedReason);
    m_disconnect->setVisible(view.showSyncAndDisconnect);
    using Connect = TalentaConnectionRules::View::Connect;
    m_connect->setVisible(view.connect != Connect::none);
    m_connect->setText(view.connectTitle);
    m_connect->setEnabled(view.connectEnabled);
    m_connect->setToolTip(view.connectEnabled ? QString() : view.blockedReason);
    m_connect->updateGeometry();
    m_relogin = view.connect == Connect::relogin;
    m_refreshing = false;
}

void TalentaConnectionCard::connectOrLogin()
{
    if (m_relogin) {
        m_attendance.talenta().showLogin();
        return;
    }
    if (m_sheet) {
        m_sheet->raise();
        return;
    }
    auto *sheet = new TalentaOnboardingSheet(m_attendance, m_settings, window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    sheet->open();
}

void TalentaConnectionCard::confirmDisconnect()
{
    if (m_confirm)
        return;
    auto *box = new QMessageBox(QMessageBox::Warning, TalentaConnectionRules::confirmTitle(),
                                TalentaConnectionRules::confirmMessage(), QMessageBox::NoButton, window());
    box->setObjectName(QStringLiteral("disconnectConfirmation"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    QPushButton *confirm = box->addButton(TalentaConnectionRules::confirmAction(), QMessageBox::DestructiveRole);
    confirm->setObjectName(QStringLiteral("confirmDisconnect"));
    box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Cancel);
    connect(box, &QMessageBox::buttonClicked, this, [this, confirm](QAbstractButton *pressed) {
        if (pressed == confirm)
            m_attendance.talenta().disconnect();
    });
    m_confirm = box;
    box->open();
}

} // namespace Lumio
