#pragma once

#include <optional>

#include <QAbstractButton>

#include "Theme/Palette.h"

namespace Lumio::Kit {

// A borderless button: an optional symbol and a title in one colour, no
// surface of its own (a link-like "Ukuran penuh", the "…" of a card's
// menu). The pointer over it brightens it a little; the keyboard's focus
// draws the kit's ring around it.
class PlainButton : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlainButton)

public:
    PlainButton(const QString &title, const std::optional<QString> &icon, const QFont &font, AdaptiveColor color,
                QWidget *parent = nullptr);
    ~PlainButton() override;

    void setColor(const AdaptiveColor &color);
    // The symbol's side; the font's height unless set.
    void setIconSize(double side);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The content (symbol and title) within the widget.
    QRectF contentRect() const;
    // Where the symbol or the title starts, from the widget's left edge.
    double textLeft() const;
    // How far the title of a button at its own width starts inside it: a
    // row of text lines up with it when the button stands this far out.
    static int textInset();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    double iconSide() const;
    QSizeF contentSize() const;

    std::optional<QString> m_icon;
    AdaptiveColor m_color;
    std::optional<double> m_iconSide;
    bool m_hover = false;
};

} // namespace Lumio::Kit
