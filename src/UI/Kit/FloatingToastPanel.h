#pragma once

#include <optional>

#include <QPointer>
#include <QWidget>

#include "Core/AppTypes.h"

namespace Lumio::Kit {

class ToastView;

// A small frameless tool window that floats above the application near the
// main window's top-right corner and shows the current toast. It never takes
// the focus or activates the application.
class FloatingToastPanel : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FloatingToastPanel)

public:
    static constexpr int padding = 24;

    // anchor is the main window; when it is hidden or minimised the panel
    // goes to the top-right of the screen's available area.
    explicit FloatingToastPanel(QWidget *anchor);
    ~FloatingToastPanel() override;

    // Whether this window system lets a program place its own windows.
    static bool isSupported();

    // A fresh card for toast, placed and shown; the previous card goes.
    ToastView *showToast(const AppToast &toast);
    void hideToast();
    ToastView *card() const { return m_card; }
    // The card's glass within the panel.
    QRectF cardArea() const;
    // Lays the card exactly over the window's own copy of the notice (its
    // glass at globalCard, in screen coordinates), so that the user sees one
    // notice; none puts it at the window's or the screen's corner.
    void setCover(const std::optional<QRect> &globalCard);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    void updateMask();

    QPointer<QWidget> m_anchor;
    std::optional<QRect> m_cover;
    QPointer<ToastView> m_card;
};

} // namespace Lumio::Kit
