#pragma once

#include <QPointer>
#include <QWidget>

namespace Lumio {

class AppSettings;
class AttendanceService;
class TalentaOnboardingSheet;

// The dashboard's invitation to link the HR service. Shown while no link
// exists and the user has not declined it ("Nanti saja", kept in the
// settings); it hides itself otherwise, and its sheet goes with it.
class TalentaInviteCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TalentaInviteCard)

public:
    TalentaInviteCard(AttendanceService &attendance, AppSettings &settings, QWidget *parent = nullptr);
    ~TalentaInviteCard() override;

    // The open onboarding sheet, if any.
    TalentaOnboardingSheet *sheet() const;

private:
    void refresh();
    void openSheet();

    AttendanceService &m_attendance;
    AppSettings &m_settings;
    QPointer<TalentaOnboardingSheet> m_sheet;
};

} // namespace Lumio
