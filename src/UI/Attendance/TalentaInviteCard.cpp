/*
 * Builds the invitation notice with a dismiss button and a link button, and keeps its visibility
 * in step with two inputs: whether the connector's snapshot holds an employee ID, and the
 * talentaInviteDismissed setting. refresh() asks TalentaOnboardingRules::inviteVisible for the
 * answer and runs on construction, when that setting changes and on each new snapshot. While
 * hidden the card also closes any onboarding sheet it opened, and openSheet reuses a sheet that is
 * still open.
 */
#include "UI/Attendance/TalentaInviteCard.h"

#include <QHBoxLayout>

#include "Attendance/AttendanceService.h"
#include "Pages/Attendance/TalentaOnboardingRules.h"
#include "Core/AppSettings.h"
#include "Theme/Palette.h"
#include "UI/Attendance/AttendanceKit.h"
#include "UI/Attendance/TalentaOnboardingSheet.h"
#include "UI/Dashboard/ToneColor.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SoftButton.h"

namespace Lumio {

TalentaInviteCard::TalentaInviteCard(AttendanceService &attendance, AppSettings &settings, QWidget *parent)
    : QWidget(parent), m_attendance(attendance), m_settings(settings)
{
    AttendanceKit::registerIcons();
    setObjectName(QStringLiteral("talentaInvite"));
    const AttendanceKit::NoticeRow notice = AttendanceKit::noticeRow(
        this, AttendanceKit::symbolLabel(QStringLiteral("person.badge.clock"), 28, Theme::accent(), this));
    Kit::Card *card = notice.card;
    QHBoxLayout *row = notice.row;
    notice.title->setText(QStringLiteral("Baru: hubungkan Talenta"));
    notice.detail->setText(
        QStringLiteral("Clock-in/out, saldo cuti, log presensi, dan pengingat absen langsung di aplikasi."));
    auto *later = new Kit::SoftButton(QStringLiteral("Nanti saja"), std::nullopt, card);
    later->setObjectName(QStringLiteral("dismissInvite"));
    // Only stores the setting; the card hides when the settings' changed signal reports this key.
    connect(later, &Kit::SoftButton::clicked, this, [this]() { m_settings.setTalentaInviteDismissed(true); });
    row->addWidget(later);
    auto *link = new Kit::SoftButton(QStringLiteral("Hubungkan Talenta"), std::nullopt, card);
    link->setObjectName(QStringLiteral("openOnboarding"));
    link->setProminent(true);
    connect(link, &Kit::SoftButton::clicked, this, &TalentaInviteCard::openSheet);
    row->addWidget(link);

    connect(&settings, &AppSettings::changed, this, [this](const QString &key) {
        // Other keys of the shared settings do not touch the card.
        if (key == u"talentaInviteDismissed")
            refresh();
    });
    connect(&attendance.talenta(), &TalentaConnector::snapshotChanged, this, &TalentaInviteCard::refresh);
    refresh();
}

TalentaInviteCard::~TalentaInviteCard() = default;

TalentaOnboardingSheet *TalentaInviteCard::sheet() const
{
    return m_sheet;
}

void TalentaInviteCard::refresh()
{
    // Both inputs are re-read on every call, so the result never depends on which signal arrived.
    const bool shown = TalentaOnboardingRules::inviteVisible(m_attendance.talenta().snapshot().employeeID.has_value(),
                                                             m_settings.talentaInviteDismissed());
    // A card without a parent stays hidden until its owner shows it.
    if (!shown)
        hide();
    else if (parentWidget())
        show();
    // Closing a sheet set to delete on close also clears m_sheet, as it is a QPointer.
    if (!shown && m_sheet)
        m_sheet->close();
}

void TalentaInviteCard::openSheet()
{
    // Opens over the top-level window, not over the card; openOnce raises an open sheet instead of
    // making a second.
    TalentaOnboardingSheet::openOnce(m_sheet, m_attendance, m_settings, window());
}

} // namespace Lumio
