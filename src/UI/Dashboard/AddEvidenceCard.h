#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace Lumio {

class AppModel;

// Takes new screenshots by drop or through the file chooser, and shows the
// running import.
class AddEvidenceCard : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddEvidenceCard)

public:
    explicit AddEvidenceCard(AppModel &model, QWidget *parent = nullptr);
    ~AddEvidenceCard() override;

    bool isTargeted() const { return m_targeted; }
    QWidget *dropOutline() const { return m_outline; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showProgress();
    void setTargeted(bool targeted);

    AppModel &m_model;
    bool m_targeted = false;
    QProgressBar *m_bar = nullptr;
    QLabel *m_progressText = nullptr;
    QWidget *m_outline = nullptr;
};

// Local paths of the dropped files and folders, in the order given.
QStringList droppedPaths(const QList<QUrl> &urls);

} // namespace Lumio
