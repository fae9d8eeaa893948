#pragma once

#include <QColor>
#include <QWidget>

#include "UI/Kit/SurfaceGround.h"

namespace Lumio::Kit {

// A tile of one figure: icon, title (up to 3 lines, down to 80 %), the
// value (one line, down to 60 %) and a caption (2 lines, down to 85 %), on
// a raised glass panel exactly 200 px high with corner radius 18. The
// figure stands on one baseline whatever its caption's lines and size, and
// tiles of one row take one title size (shareTitleSize), so a row reads
// level.
class StatCard : public QWidget, public SurfaceGround
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatCard)

public:
    StatCard(const QString &title, const QString &value, const QString &caption, const QString &icon,
             const QColor &tint, QWidget *parent = nullptr);
    ~StatCard() override;

    void setValue(const QString &value);
    QRectF surfaceRect() const;
    // The title's font at the tile's present width: its own fitted size,
    // or the row's where that is smaller.
    QFont titleFont() const;
    // The figure's baseline, in the tile's coordinates.
    double valueBaseline() const;
    // Gives every tile the smallest of their titles' fitted sizes; called
    // again whenever the tiles change width.
    static void shareTitleSize(const QList<StatCard *> &tiles);
    // The room a tile keeps around its panel for the shadow.
    static QMargins shadowRoom();

    QColor groundOver(const QColor &under) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The text area inside the glass.
    QRectF textArea() const;
    QFont ownTitleFont() const;

    QString m_title;
    QString m_value;
    QString m_caption;
    QString m_icon;
    QColor m_tint;
    int m_sharedTitleSize = 0;
};

} // namespace Lumio::Kit
