#pragma once

#include <QDialog>
#include <QPointer>

namespace Lumio {

class AppSettings;
class AttendanceService;
class TalentaConnectStep;
namespace Kit {
class SoftButton;
}

// The connect step in a window-modal sheet with its closing button
// ("Tutup", or "Selesai" once linked), which Return also presses.
class TalentaOnboardingSheet final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TalentaOnboardingSheet)

public:
    TalentaOnboardingSheet(AttendanceService &attendance, AppSettings &settings, QWidget *parent = nullptr);
    ~TalentaOnboardingSheet() override;

    // Opens the sheet over window into sheet, or raises the one sheet
    // already holds.
    static void openOnce(QPointer<TalentaOnboardingSheet> &sheet, AttendanceService &attendance, AppSettings &settings,
                         QWidget *window);

    TalentaConnectStep *step() const { return m_step; }
    Kit::SoftButton *closeButton() const { return m_close; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();
    void fitHeight();

    AttendanceService &m_attendance;
    TalentaConnectStep *m_step = nullptr;
    Kit::SoftButton *m_close = nullptr;
};

} // namespace Lumio
