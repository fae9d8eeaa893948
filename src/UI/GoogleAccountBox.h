#pragma once

#include <QGroupBox>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Lumio {

class AppModel;

// The Google account row of the settings: sign-in and sign-out, the shown
// month's folder and sheet with its sync, and the master-task sheet.
class GoogleAccountBox : public QGroupBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GoogleAccountBox)

public:
    explicit GoogleAccountBox(AppModel &model, QWidget *parent = nullptr);
    ~GoogleAccountBox() override;

private:
    void refresh();

    AppModel &m_model;
    QLabel *m_account = nullptr;
    QLabel *m_month = nullptr;
    QPushButton *m_signIn = nullptr;
    QPushButton *m_signOut = nullptr;
    QPushButton *m_choose = nullptr;
    QPushButton *m_sync = nullptr;
    QLineEdit *m_masterLink = nullptr;
};

} // namespace Lumio
