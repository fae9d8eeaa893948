#pragma once

#include <QProxyStyle>

namespace Lumio::Kit {

// The application's style, but every item text a widget draws through it (a
// label's, a standard button's) in its colour settled against the ground
// under the widget (readableColor), and every kit mark it draws (a label's
// symbol, a button's icon) likewise: a text or a mark reads in either look
// wherever it is placed.
class ReadableTextStyle final : public QProxyStyle
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReadableTextStyle)

public:
    explicit ReadableTextStyle(QStyle *base);
    ~ReadableTextStyle() override;

    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole textRole) const override;
    void drawItemPixmap(QPainter *painter, const QRect &rect, int alignment, const QPixmap &pixmap) const override;
};

// Makes the application's style a ReadableTextStyle over it, once.
void installReadableText();

} // namespace Lumio::Kit
