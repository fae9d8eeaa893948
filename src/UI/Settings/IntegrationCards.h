#pragma once

#include "UI/Calendar/GoogleCalendarSignIn.h"
#include "UI/Kit/Card.h"

namespace Lumio {

class AppModel;
class StepperControl;
class SymbolLine;
namespace Kit {
class KitLabel;
class SoftButton;
}

// The calendar card: where the agenda comes from, whether the program may
// read the calendars, the calendar page and the desktop's online accounts.
class CalendarCard : public Kit::Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalendarCard)

public:
    explicit CalendarCard(AppModel &model, QWidget *parent = nullptr);
    ~CalendarCard() override;

    QString statusText() const;
    // "Sign-in Google…", as on the calendar page.
    void openOnlineAccounts();
    GoogleCalendarSignIn &googleSignIn() { return m_signIn; }

private:
    void refresh();

    AppModel &m_model;
    Kit::KitLabel *m_status = nullptr;
    GoogleCalendarSignIn m_signIn;
};

// The privacy and diagnostics card: what stays on this computer and what
// leaves it, and the redacted diagnostics archive.
class PrivacyCard : public Kit::Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PrivacyCard)

public:
    explicit PrivacyCard(AppModel &model, QWidget *parent = nullptr);
    ~PrivacyCard() override;

    QString privacyText() const;
    Kit::SoftButton *diagnosticsButton() const { return m_diagnostics; }

private:
    void refresh();

    AppModel &m_model;
    Kit::KitLabel *m_text = nullptr;
    Kit::SoftButton *m_diagnostics = nullptr;
};

// The master folder with its chooser, the naming note and the daily target.
class FolderCard : public Kit::Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FolderCard)

public:
    explicit FolderCard(AppModel &model, QWidget *parent = nullptr);
    ~FolderCard() override;

    QString shownFolder() const;
    StepperControl *dailyTarget() const { return m_target; }
    Kit::SoftButton *chooseButton() const { return m_choose; }

private:
    void refresh();

    AppModel &m_model;
    SymbolLine *m_folder = nullptr;
    Kit::SoftButton *m_choose = nullptr;
    StepperControl *m_target = nullptr;
};

} // namespace Lumio
