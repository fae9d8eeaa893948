#pragma once

#include <QColor>
#include <QWidget>

#include "UI/Kit/SurfaceGround.h"

namespace Lumio::Kit {

// The smallest status label: caption text in its colour on a capsule of the
// same colour at 0.12, padded 6 by 2.
class StatusChip : public QWidget, public SurfaceGround
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatusChip)

public:
    StatusChip(const QString &text, const QColor &tint, QWidget *parent = nullptr);
    ~StatusChip() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QColor groundOver(const QColor &under) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_tint;
};

} // namespace Lumio::Kit
