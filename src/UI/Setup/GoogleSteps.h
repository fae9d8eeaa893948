#pragma once

#include <QWidget>

#include "Models/ReportPeriod.h"

namespace Lumio {

class AppModel;
class GoogleMonthRow;
class MasterTaskGoogleRow;
class SymbolLine;
namespace Kit {
class SoftButton;
}

// The wizard's Google sign-in page: how reporting through the account
// works, and the sign-in with its state.
class GoogleSignInStep : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GoogleSignInStep)

public:
    explicit GoogleSignInStep(AppModel &model, QWidget *parent = nullptr);
    ~GoogleSignInStep() override;

    Kit::SoftButton *signInButton() const { return m_signIn; }
    QString connectedText() const;

public Q_SLOTS:
    void refresh();

private:
    AppModel &m_model;
    QWidget *m_signedOut = nullptr;
    Kit::SoftButton *m_signIn = nullptr;
    SymbolLine *m_connected = nullptr;
};

// The wizard's page that picks the month's Drive folder and Google Sheet
// and connects the master-task sheet; a warning alone while signed out.
class GoogleReportStep : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GoogleReportStep)

public:
    GoogleReportStep(AppModel &model, const ReportPeriod &period, QWidget *parent = nullptr);
    ~GoogleReportStep() override;

    GoogleMonthRow *monthRow() const { return m_month; }
    MasterTaskGoogleRow *masterRow() const { return m_master; }
    bool showsWarning() const;

public Q_SLOTS:
    void refresh();

private:
    AppModel &m_model;
    SymbolLine *m_warning = nullptr;
    QWidget *m_signedIn = nullptr;
    GoogleMonthRow *m_month = nullptr;
    MasterTaskGoogleRow *m_master = nullptr;
};

} // namespace Lumio
