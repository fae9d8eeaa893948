#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace Lumio {

class AppModel;
namespace Kit {
class Card;
class Transition;
}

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
    // How far the drop feedback (outline, card and tile tints) has come:
    // 0 without a drag over the card, 1 with one.
    double dropHighlight() const;

    // Its width beside the calendar.
    QSize sizeHint() const override;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showProgress();
    void setTargeted(bool targeted);
    void applyHighlight(double highlight);

    AppModel &m_model;
    bool m_targeted = false;
    QProgressBar *m_bar = nullptr;
    QLabel *m_progressText = nullptr;
    Kit::Card *m_card = nullptr;
    QWidget *m_tile = nullptr;
    QWidget *m_outline = nullptr;
    Kit::Transition *m_highlight = nullptr;
};

// Local paths of the dropped files and folders, in the order given.
QStringList droppedPaths(const QList<QUrl> &urls);

} // namespace Lumio
