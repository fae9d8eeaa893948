#pragma once

#include <optional>

#include <QColor>
#include <QWidget>

#include "UI/Kit/SurfaceGround.h"

namespace Lumio::Kit {

// A one-line coloured label in a capsule: the tint at 0.14 behind, a rim
// from 0.45 to 0.12, text in the tint (darkened in light appearance). Never
// truncated or wrapped.
class Pill : public QWidget, public SurfaceGround
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Pill)

public:
    Pill(const QString &text, const std::optional<QString> &icon, const QColor &tint, bool large = false,
         QWidget *parent = nullptr);
    ~Pill() override;

    void setText(const QString &text);
    void setTint(const QColor &tint);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Where the text is drawn: its advance and the font's line height.
    QRectF textRect() const;

    QColor groundOver(const QColor &under) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont pillFont() const;
    QMargins insets() const;
    bool hasIcon() const { return m_icon && !m_icon->isEmpty(); }

    QString m_text;
    std::optional<QString> m_icon;
    QColor m_tint;
    bool m_large;
};

} // namespace Lumio::Kit
