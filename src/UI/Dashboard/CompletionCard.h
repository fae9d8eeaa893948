#pragma once

#include <QWidget>

#include "Core/CompletionProgress.h"
#include "UI/Kit/SurfaceGround.h"

namespace Lumio {

// "Progres Penyelesaian": collected and reported screenshots against the
// month's quota, as two bars.
class CompletionCard : public QWidget, public Kit::SurfaceGround
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CompletionCard)

public:
    CompletionCard(const CompletionProgress &progress, const QString &reportedLabel, QWidget *parent = nullptr);
    ~CompletionCard() override;

    // The card's glass within the widget, and the room around it that is
    // only its shadow (the same as a figure tile's).
    QRectF surfaceRect() const;
    static QMargins shadowRoom();

    QColor groundOver(const QColor &under) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CompletionProgress m_progress;
    QString m_reportedLabel;
};

} // namespace Lumio
