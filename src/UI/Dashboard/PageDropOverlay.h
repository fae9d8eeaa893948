#pragma once

#include <QWidget>

namespace Lumio {

namespace Kit {
class Transition;
}

// The large hint over the dashboard while files are dragged over it: let
// go to add screenshots. It fades in and out and never takes part in the
// drop (clicks and drops pass through to the page).
class PageDropOverlay : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageDropOverlay)

public:
    explicit PageDropOverlay(QWidget *parent = nullptr);
    ~PageDropOverlay() override;

    // Fades to fully shown or fully hidden; once hidden it is not drawn.
    void setShown(bool shown);
    bool isShown() const;
    double opacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyOpacity(double opacity);

    Kit::Transition *m_fade;
    double m_opacity = 0;
};

} // namespace Lumio
