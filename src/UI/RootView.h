#pragma once

#include <QPointer>
#include <QUuid>
#include <QWidget>

class QFileDialog;
class QLabel;
class QListWidget;
class QMessageBox;
class QProgressBar;
class QPushButton;

namespace Lumio {

class AppModel;
namespace Kit {
class ToastPresenter;
}

// The main window's content: the shown period's records with their text and
// name candidates, the running import, the model's alert and toast. Dropped
// files and the file chooser go to the model's import; nothing is decided here.
class RootView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RootView)

public:
    explicit RootView(AppModel &model, QWidget *parent = nullptr);
    ~RootView() override;

protected:
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void reloadRecords();
    // Asks for the record's activity name (its candidates offered) and renames its file.
    void askForName(const QUuid &id);
    void showProgress();
    void showAlert();
    void showToast();
    void presentImporter();
    void presentSetup();
    void syncCalendar();

    AppModel &m_model;
    QLabel *m_header = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QListWidget *m_list = nullptr;
    Kit::ToastPresenter *m_toasts = nullptr;
    QPointer<QMessageBox> m_alertBox;
    QPointer<QFileDialog> m_importer;
    QPointer<QFileDialog> m_setup;
    bool m_started = false;
};

} // namespace Lumio
