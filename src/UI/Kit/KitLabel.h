#pragma once

#include <QLabel>

#include "Theme/Palette.h"

namespace Lumio::Kit {

// A label whose text colour is an adaptive colour, resolved again whenever
// the inherited appearance changes.
class KitLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KitLabel)

public:
    KitLabel(const QString &text, const QFont &font, AdaptiveColor color, QWidget *parent = nullptr);
    ~KitLabel() override;

    void setColor(const AdaptiveColor &color);

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyColor();

    AdaptiveColor m_color;
    bool m_applying = false;
};

} // namespace Lumio::Kit
