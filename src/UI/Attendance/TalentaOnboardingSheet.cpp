/*
 * Wraps a TalentaConnectStep in a fixed-width, window-modal dialog with one closing button that
 * accepts it. refresh() asks TalentaOnboardingRules::sheet for the button's title and prominence,
 * using only whether the snapshot holds an employee ID, and reruns on each snapshot change.
 * openOnce keeps at most one sheet per QPointer the caller holds.
 */
#include "UI/Attendance/TalentaOnboardingSheet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "Attendance/AttendanceService.h"
#include "Pages/Attendance/TalentaOnboardingRules.h"
#include "UI/Attendance/TalentaConnectStep.h"
#include "UI/Kit/SoftButton.h"

namespace Lumio {

TalentaOnboardingSheet::TalentaOnboardingSheet(AttendanceService &attendance, AppSettings &settings, QWidget *parent)
    : QDialog(parent), m_attendance(attendance)
{
    setObjectName(QStringLiteral("talentaOnboardingSheet"));
    setWindowTitle(QStringLiteral("Hubungkan Talenta"));
    // Blocks input only to the parent window, not to the whole program.
    setWindowModality(Qt::WindowModal);
    setFixedWidth(720);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(36, 36, 36, 36);
    stack->setSpacing(24);
    m_step = new TalentaConnectStep(attendance, settings, this);
    stack->addWidget(m_step);
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    m_close = new Kit::SoftButton(QString(), std::nullopt, this);
    m_close->setObjectName(QStringLiteral("closeOnboarding"));
    // Accepting is the only way this button closes the sheet.
    connect(m_close, &Kit::SoftButton::clicked, this, &QDialog::accept);
    bar->addWidget(m_close);
    stack->addLayout(bar);

    connect(&attendance.talenta(), &TalentaConnector::snapshotChanged, this, &TalentaOnboardingSheet::refresh);
    refresh();
    // Runs after every child exists and the button has its text, so the layout's height for the
    // fixed width counts every row.
    fitHeight();
}

TalentaOnboardingSheet::~TalentaOnboardingSheet() = default;

void TalentaOnboardingSheet::openOnce(QPointer<TalentaOnboardingSheet> &sheet, AttendanceService &attendance,
                                      AppSettings &settings, QWidget *window)
{
    if (sheet) {
        sheet->raise();
        return;
    }
    sheet = new TalentaOnboardingSheet(attendance, settings, window);
    // Deleted on close, which leaves the caller's QPointer null so the next call builds a new
    // sheet.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // open() shows the dialog window-modal and returns at once, without running a local event
    // loop.
    sheet->open();
}

void TalentaOnboardingSheet::keyPressEvent(QKeyEvent *event)
{
    // The closing button is the sheet's default action.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // click() emits clicked, so Return accepts just as the button does instead of going
        // through QDialog's default-button handling.
        m_close->click();
        return;
    }
    // Every other key, Escape included, keeps QDialog's own handling.
    QDialog::keyPressEvent(event);
}

void TalentaOnboardingSheet::fitHeight()
{
    // The width is fixed; the wrapped texts decide the height.
    resize(width(), layout()->totalHeightForWidth(width()));
}

void TalentaOnboardingSheet::refresh()
{
    // The closing button depends only on whether an employee ID exists.
    const auto view = TalentaOnboardingRules::sheet(m_attendance.talenta().snapshot().employeeID.has_value());
    m_close->setText(view.closeTitle);
    m_close->setProminent(view.closeProminent);
    m_close->updateGeometry();
}

} // namespace Lumio
