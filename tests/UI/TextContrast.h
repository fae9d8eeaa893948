#pragma once

#include <algorithm>

#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include "Support/ColorContrast.h"

namespace Lumio::Test {

// A text a window draws: the widget that drew it, the text, the box of its
// line on the window (its advance by the font's ascent and descent) and its
// font.
struct DrawnText
{
    QPointer<QWidget> widget;
    QString text;
    QRect box;
    QFont font;
};

// A paint device that draws nothing and notes every text drawn on it, with
// the widget whose painter draws it: whatever a widget paints text with
// (a label, a style, its own paint event) ends in the engine's drawTextItem.
class TextRecorder : public QPaintDevice
{
public:
    explicit TextRecorder(QSize size) : m_size(size) {}

    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QList<DrawnText> &texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmWidthMM:
            return m_size.width();
        case PdmHeight:
        case PdmHeightMM:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        Engine() : QPaintEngine(AllFeatures) {}

        QList<DrawnText> texts;

        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState &changed) override
        {
            if (changed.state() & DirtyTransform)
                m_transform = changed.transform();
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
        void drawTextItem(const QPointF &point, const QTextItem &item) override
        {
            // A widget's painter names the widget as its device, wherever
            // the painting goes.
            auto *widget = painter() ? dynamic_cast<QWidget *>(painter()->device()) : nullptr;
            const QRectF line(point.x(), point.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            texts.append({widget, item.text(), m_transform.mapRect(line).toAlignedRect(), item.font()});
        }

    private:
        QTransform m_transform;
    };

    QSize m_size;
    mutable Engine m_engine;
};

// The texts window draws where they show: each line clipped to what of its
// widget is visible in the window.
inline QList<DrawnText> drawnTexts(QWidget *window)
{
    TextRecorder recorder(window->size());
    window->render(&recorder);
    QList<DrawnText> shown;
    for (DrawnText text : recorder.texts()) {
        if (!text.widget || !text.widget->isVisible() || text.text.trimmed().isEmpty())
            continue;
        const QRegion visible = text.widget->visibleRegion().translated(text.widget->mapTo(window, QPoint(0, 0)));
        // Only a line shown whole is judged: a sliver at the edge of a
        // scrolled view shows too little of its strokes.
        if (text.box.isEmpty() || !QRegion(text.box.adjusted(1, 1, -1, -1)).subtracted(visible).isEmpty())
            continue;
        // Nor one that another widget covers (a page under the wizard).
        QWidget *top = window->childAt(text.box.center());
        if (top && top != text.widget && !text.widget->isAncestorOf(top) && !top->isAncestorOf(text.widget))
            continue;
        shown.append(text);
    }
    return shown;
}

// How a drawn text reads in the window's picture: its ink at the glyphs'
// cores (the pixel that stands out most) against the ground beside the
// glyphs on the same row (a glossy surface darkens from top to foot), and
// what it needs: 4.5:1, or 3:1 for large text (24 px, or 18.66 px bold), a
// mark without letters or digits, and the text of a disabled control.
struct TextReading
{
    DrawnText text;
    QColor ink;
    QColor ground;
    double ratio = 1;
    double needed = 4.5;
};

// The ground of a row of a line of text: the middle (by lightness) of the
// three pixels nearest left of its box and the three nearest right of it
// that no other text's box covers (a bold word written next to it).
inline QColor rowGround(const QImage &picture, const QRect &box, int y, const QRegion &others)
{
    QList<QColor> beside;
    for (const int step : {-1, 1}) {
        int found = 0;
        const int farthest = box.width() / 2 + 24;
        for (int x = step < 0 ? box.left() - 1 : box.right() + 1; found < 3 && std::abs(x - box.center().x()) < farthest;
             x += step) {
            if (picture.rect().contains(x, y) && !others.contains(QPoint(x, y))) {
                beside.append(QColor::fromRgb(picture.pixel(x, y)));
                ++found;
            }
        }
    }
    if (beside.isEmpty())
        return Qt::white;
    std::sort(beside.begin(), beside.end(),
              [](const QColor &a, const QColor &b) { return a.lightnessF() < b.lightnessF(); });
    return beside.at(beside.size() / 2);
}

inline TextReading readText(const QImage &picture, const DrawnText &text, const QList<DrawnText> &all)
{
    TextReading reading{text, {}, {}, 1, 4.5};
    const QRect box = text.box & picture.rect();
    QRegion others;
    for (const DrawnText &other : all) {
        if (other.box != text.box)
            others += other.box;
    }
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const QColor ground = rowGround(picture, box, y, others);
        if (!reading.ground.isValid())
            reading.ground = reading.ink = ground;
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor pixel = QColor::fromRgb(picture.pixel(x, y));
            const double ratio = contrast(pixel, ground);
            if (ratio > reading.ratio) {
                reading.ratio = ratio;
                reading.ink = pixel;
                reading.ground = ground;
            }
        }
    }
    const double pixels = text.font.pixelSize() > 0 ? text.font.pixelSize() : text.font.pointSizeF() * 96 / 72;
    const bool large = pixels >= 24 || (text.font.weight() >= QFont::Bold && pixels >= 18.66);
    const bool mark = std::none_of(text.text.cbegin(), text.text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
    if (large || mark || (text.widget && !text.widget->isEnabled()))
        reading.needed = 3.0;
    return reading;
}

} // namespace Lumio::Test
