#include "UI/Attendance/AttendanceKit.h"

#include <QLayout>

#include "UI/Kit/KitIcons.h"

static void initAttendanceIcons()
{
    Q_INIT_RESOURCE(attendance_icons);
}

namespace Lumio::AttendanceKit {

void registerIcons()
{
    static const bool done = (initAttendanceIcons(), true);
    Q_UNUSED(done)
}

void clearLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        } else if (QLayout *inner = item->layout()) {
            clearLayout(inner);
        }
        delete item;
    }
}

QLabel *symbolLabel(const QString &name, double size, const QColor &color, QWidget *parent)
{
    registerIcons();
    auto *label = new QLabel(parent);
    const double ratio = parent ? parent->devicePixelRatioF() : 1.0;
    // Two-layer symbols put a white glyph on their coloured shape.
    const bool layered = name.endsWith(u".circle.fill") || name == u"exclamationmark.triangle.fill";
    QPixmap pixmap = Kit::paletteIcon(name, size, layered ? QColor(Qt::white) : color, color, ratio);
    if (!pixmap.isNull()) {
        pixmap.setDevicePixelRatio(ratio);
        label->setPixmap(pixmap);
    }
    label->setFixedSize(qCeil(size), qCeil(size));
    return label;
}

MiddleElidedLabel::MiddleElidedLabel(QWidget *parent) : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

MiddleElidedLabel::~MiddleElidedLabel() = default;

void MiddleElidedLabel::setFullText(const QString &text)
{
    m_text = text;
    setToolTip(text);
    elide();
    updateGeometry();
}

QSize MiddleElidedLabel::minimumSizeHint() const
{
    return {0, fontMetrics().height()};
}

QSize MiddleElidedLabel::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(m_text) + 2, fontMetrics().height()};
}

void MiddleElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void MiddleElidedLabel::elide()
{
    setText(fontMetrics().elidedText(m_text, Qt::ElideMiddle, width()));
}

} // namespace Lumio::AttendanceKit
