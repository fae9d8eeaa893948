#pragma once

#include "UI/Kit/Card.h"

namespace Lumio {

class AppModel;
class GoogleMonthRow;
class MasterTaskGoogleRow;
class SymbolLine;
namespace Kit {
class KitLabel;
class SoftButton;
}

// Reporting through the Google account: sign-in once, then the shown
// month's folder and sheet and the master-task sheet; sign-out. Takes no
// room without a Google client configuration.
class GoogleAccountCard : public Kit::Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GoogleAccountCard)

public:
    explicit GoogleAccountCard(AppModel &model, QWidget *parent = nullptr);
    ~GoogleAccountCard() override;

    Kit::SoftButton *signInButton() const { return m_signIn; }
    Kit::SoftButton *signOutButton() const { return m_signOut; }
    GoogleMonthRow *monthRow() const { return m_month; }
    MasterTaskGoogleRow *masterRow() const { return m_master; }
    QString accountText() const;

public Q_SLOTS:
    void refresh();

private:
    AppModel &m_model;
    QWidget *m_signedOut = nullptr;
    QWidget *m_signedIn = nullptr;
    Kit::SoftButton *m_signIn = nullptr;
    Kit::SoftButton *m_signOut = nullptr;
    SymbolLine *m_account = nullptr;
    GoogleMonthRow *m_month = nullptr;
    MasterTaskGoogleRow *m_master = nullptr;
};

} // namespace Lumio
