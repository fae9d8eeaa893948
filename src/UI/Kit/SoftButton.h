#pragma once

#include <optional>

#include <QAbstractButton>

#include "Theme/SurfaceStyle.h"
#include "UI/Kit/SurfaceGround.h"

namespace Lumio::Kit {

// The button of most pages: a title with an optional symbol on a glass
// capsule, or, when prominent or destructive and enabled, on a filled
// gradient capsule with highlight, rim and a coloured shadow. Pressing
// dims it to 80 % and shrinks it to 98 %.
class SoftButton : public QAbstractButton, public SurfaceGround
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SoftButton)

public:
    explicit SoftButton(const QString &title, const std::optional<QString> &icon = std::nullopt,
                        QWidget *parent = nullptr);
    ~SoftButton() override;

    // The symbol before the title; none shows the title alone.
    void setSymbol(const std::optional<QString> &icon);
    const std::optional<QString> &symbol() const { return m_icon; }
    void setProminent(bool prominent);
    void setDestructive(bool destructive);
    // The large control size: headline text, insets 26 by 13.
    void setLarge(bool large);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The capsule within the widget (the rest is room for the shadow).
    QRectF capsuleRect() const;
    static QMargins shadowRoom();

    // The capsule where its label stands.
    QColor groundOver(const QColor &under) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont labelFont() const;
    // Where the label's capitals start, as a share of the capsule's height.
    double labelTop() const;
    // The filled look's tint, settled under its label on ground under.
    QColor filledTint(const SoftButtonLook &look, const QColor &under) const;
    QMargins insets() const;

    std::optional<QString> m_icon;
    bool m_prominent = false;
    bool m_destructive = false;
    bool m_large = false;
};

} // namespace Lumio::Kit
