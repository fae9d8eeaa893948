#pragma once

#include <QPointer>
#include <QWidget>

#include "UI/Kit/QuestionSheet.h"

class QLabel;
class QProgressBar;

namespace Lumio {

class AppSettings;
class AttendanceService;
class TalentaOnboardingSheet;
namespace Kit {
class SoftButton;
}

// The state of the link to the HR service with the actions that change it:
// connecting (through the onboarding sheet), logging in again, syncing, and
// disconnecting after a confirmation. Redraws whenever the connector
// announces a new state or snapshot.
class TalentaConnectionCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TalentaConnectionCard)

public:
    TalentaConnectionCard(AttendanceService &attendance, AppSettings &settings, QWidget *parent = nullptr);
    ~TalentaConnectionCard() override;

    QString title() const;
    QString detail() const;
    bool isSpinning() const;
    Kit::SoftButton *syncButton() const { return m_sync; }
    Kit::SoftButton *disconnectButton() const { return m_disconnect; }
    Kit::SoftButton *connectButton() const { return m_connect; }
    // The disconnect confirmation while it is open.
    Kit::QuestionSheet *confirmation() const;
    TalentaOnboardingSheet *sheet() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void refresh();
    void confirmDisconnect();
    void connectOrLogin();

    AttendanceService &m_attendance;
    AppSettings &m_settings;
    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_detail = nullptr;
    QProgressBar *m_spinner = nullptr;
    Kit::SoftButton *m_sync = nullptr;
    Kit::SoftButton *m_disconnect = nullptr;
    Kit::SoftButton *m_connect = nullptr;
    bool m_relogin = false;
    QPointer<Kit::QuestionSheet> m_confirm;
    QPointer<TalentaOnboardingSheet> m_sheet;
    bool m_refreshing = false;
};

} // namespace Lumio
