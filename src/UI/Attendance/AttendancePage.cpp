/*
 * Builds the attendance page as one scrolling column: the page header with the month controls,
 * then the HR connection card, today's card, the leave-balance card, the attendance log card and a
 * footnote. The page only creates and places these cards; each card reads the AppModel or its
 * attendance service and settings itself. The four card pointers are kept so the header's
 * accessors can hand them out.
 */
#include "UI/Attendance/AttendancePage.h"

#include <QLabel>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "UI/Attendance/AttendanceCard.h"
#include "UI/Attendance/AttendanceLogCard.h"
#include "UI/Attendance/LeaveQuotaCard.h"
#include "UI/Attendance/TalentaConnectionCard.h"
#include "UI/Dashboard/PeriodControls.h"
#include "UI/Kit/ColumnLayout.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/PageHeader.h"
#include "UI/Kit/PageScroll.h"

namespace Lumio {

AttendancePage::AttendancePage(AppModel &model, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("attendancePage"));
    auto *content = new QWidget;
    // One column, as on the dashboard: the header's text, the glass of the
    // cards and the footnote line up on both sides and stand 26 apart.
    auto *stack = new Kit::ColumnLayout(content, 26);
    // The side margins match the header text and card edges, so the whole column shares one inset.
    stack->setContentsMargins(40, 34, 40, 34);

    // The header's trailing control is a PeriodControls built on the same model; the page keeps no
    // pointer to it and lets the header own it.
    auto *header = new Kit::PageHeader(QStringLiteral("Absensi"), QStringLiteral("Absensi Talenta."),
                                       QStringLiteral("Clock-in/out, saldo cuti, dan log presensi. Clock-in/out tetap Anda "
                                                      "lakukan sendiri di Talenta."),
                                       new PeriodControls(model), content);
    header->setObjectName(QStringLiteral("pageHeader"));
    stack->addWidget(header);
    // The connection and quota cards share this one service reference and the model's settings,
    // while today's card and the log card are given the whole model.
    AttendanceService &attendance = model.attendance();
    m_connection = new TalentaConnectionCard(attendance, model.settings(), content);
    stack->addWidget(m_connection);
    m_today = new AttendanceCard(model, false, content);
    stack->addWidget(m_today);
    m_quota = new LeaveQuotaCard(attendance, model.settings(), content);
    // The balances count the current year.
    connect(&model, &AppModel::dayChanged, m_quota, &LeaveQuotaCard::refresh);
    stack->addWidget(m_quota);
    m_log = new AttendanceLogCard(model, content);
    stack->addWidget(m_log);
    auto *footnote = new QLabel(QStringLiteral("Jam pengingat, jadwal Talenta, dan alamat Talenta diatur di Pengaturan "
                                               "\u203a Absensi Talenta."),
                                content);
    footnote->setObjectName(QStringLiteral("attendanceFootnote"));
    footnote->setFont(Kit::captionFont());
    // The placeholder role dims the footnote below normal text without a fixed colour, so it
    // follows the palette in either look.
    footnote->setForegroundRole(QPalette::PlaceholderText);
    footnote->setWordWrap(true);
    stack->addWidget(footnote);

    // The outer layout has no margins, so the scroll area fills the page and the column's own
    // margins provide all the spacing.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Only the scroll area holds the content widget; the page itself adds nothing else to its
    // layout.
    layout->addWidget(new Kit::PageScroll(content, this));
}

AttendancePage::~AttendancePage() = default;

} // namespace Lumio
