#pragma once

#include "UI/Kit/Card.h"

class QMessageBox;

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
    // "Sign-in Google…": the desktop's online-accounts settings, or the
    // explanation of how a calendar file reaches the program.
    void openOnlineAccounts();
    // How a start of the online-accounts settings is tried; by default the
    // desktop's own. False when there are none.
    void setAccountsOpener(std::function<bool()> opener) { m_openAccounts = std::move(opener); }

private:
    void refresh();

    AppModel &m_model;
    Kit::KitLabel *m_status = nullptr;
    std::function<bool()> m_openAccounts;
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

private:
    void refresh();

    AppModel &m_model;
    Kit::KitLabel *m_text = nullptr;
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
