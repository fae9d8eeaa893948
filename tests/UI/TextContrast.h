#pragma once

#include <algorithm>
#include <optional>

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
#include "UI/Kit/KitIcons.h"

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

// A kit mark a window draws (a symbol that carries meaning, not a
// decoration): the widget that drew it, its symbol, its box on the window,
// the picture drawn there and the colour of its shape in that picture.
struct DrawnMark
{
    QPointer<QWidget> widget;
    QString name;
    QRect box;
    QImage image;
    QColor shape;
};

// A paint device that draws nothing and notes every text and every kit mark
// drawn on it, with the widget whose painter draws it: whatever a widget
// paints text with (a label, a style, its own paint event) ends in the
// engine's drawTextItem, a mark (painted, or a label's or a button's
// picture) in its drawPixmap.
class TextRecorder : public QPaintDevice
{
public:
    explicit TextRecorder(QSize size) : m_size(size) {}

    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QList<DrawnText> &texts() const { return m_engine.texts; }
    const QList<DrawnMark> &marks() const { return m_engine.marks; }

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
        QList<DrawnMark> marks;

        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState &changed) override
        {
            if (changed.state() & DirtyTransform)
                m_transform = changed.transform();
        }
        void drawPixmap(const QRectF &rect, const QPixmap &pixmap, const QRectF &source) override
        {
            const auto symbol = Kit::symbolOf(pixmap);
            if (!symbol || symbol->role != Kit::SymbolRole::mark || source.size() != QSizeF(pixmap.size()))
                return;
            auto *widget = painter() ? dynamic_cast<QWidget *>(painter()->device()) : nullptr;
            // Drawn at whole pixels, as the raster engine places a picture.
            const QRectF mapped = m_transform.mapRect(rect);
            const QRect box(mapped.topLeft().toPoint(), mapped.size().toSize());
            QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
            if (image.size() != box.size())
                image = image.scaled(box.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            marks.append({widget, symbol->name, box, image, symbol->color});
        }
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

// Whether what widget drew in box (on window) shows there: all of it within
// the part of widget in view, and under no other widget (a page under the
// wizard).
inline bool showsWhole(QWidget *window, QWidget *widget, const QRect &box)
{
    if (!widget || !widget->isVisible() || box.isEmpty())
        return false;
    const QRegion visible = widget->visibleRegion().translated(widget->mapTo(window, QPoint(0, 0)));
    if (!QRegion(box).subtracted(visible).isEmpty())
        return false;
    QWidget *top = window->childAt(box.center());
    return !top || top == widget || widget->isAncestorOf(top) || top->isAncestorOf(widget);
}

// The texts and the marks window draws where they show.
struct Drawn
{
    QList<DrawnText> texts;
    QList<DrawnMark> marks;
};

inline Drawn drawnOn(QWidget *window)
{
    TextRecorder recorder(window->size());
    window->render(&recorder);
    Drawn shown;
    // Only a line shown whole is judged: a sliver at the edge of a scrolled
    // view shows too little of its strokes.
    for (const DrawnText &text : recorder.texts()) {
        if (!text.text.trimmed().isEmpty() && !text.box.isEmpty()
            && showsWhole(window, text.widget, text.box.adjusted(1, 1, -1, -1)))
            shown.texts.append(text);
    }
    for (const DrawnMark &mark : recorder.marks()) {
        if (showsWhole(window, mark.widget, mark.box))
            shown.marks.append(mark);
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

// Whether a pixel of a mark's picture is of its shape's colour (or edges
// it): a two-layer mark's glyph is of another.
inline bool isShapePixel(const DrawnMark &mark, QRgb pixel)
{
    const auto near = [](int a, int b) { return std::abs(a - b) <= 24; };
    return qAlpha(pixel) > 0 && near(qRed(pixel), mark.shape.red()) && near(qGreen(pixel), mark.shape.green())
        && near(qBlue(pixel), mark.shape.blue());
}

// Whether a pixel of a mark's picture is of its glyph: as opaque as the
// shape under it (which may be see-through) and of another colour.
inline bool isGlyphPixel(const DrawnMark &mark, QRgb pixel)
{
    return qAlpha(pixel) >= qRound(mark.shape.alpha() * 0.98) && !isShapePixel(mark, pixel);
}

// How a drawn mark reads in the window's picture: the pixel of its shape
// that stands out most against the ground beside the mark on the same row;
// a mark needs 3:1. A two-layer symbol is judged by its shape, away from
// the glyph on it (which reads against the shape, not the ground).
inline TextReading readMark(const QImage &picture, const DrawnMark &mark, const QRegion &others)
{
    TextReading reading{{mark.widget, mark.name, mark.box, {}}, {}, {}, 1, 3.0};
    const QImage &image = mark.image;
    const auto isShape = [&](int x, int y) {
        return image.rect().contains(x, y) && isShapePixel(mark, image.pixel(x, y));
    };
    // Whether the picture holds a glyph of another colour.
    bool layered = false;
    for (int y = 0; y < image.height() && !layered; ++y) {
        for (int x = 0; x < image.width() && !layered; ++x)
            layered = isGlyphPixel(mark, image.pixel(x, y));
    }
    QRegion besides = others;
    besides -= mark.box;
    for (int y = 0; y < image.height(); ++y) {
        const int row = mark.box.top() + y;
        if (row < 0 || row >= picture.height())
            continue;
        QColor ground;
        for (int x = 0; x < image.width(); ++x) {
            const int column = mark.box.left() + x;
            if (column < 0 || column >= picture.width())
                continue;
            // Away from the glyph: every neighbour is the shape too. (A
            // one-layer symbol, turned as a chevron is, is looked at whole.)
            if (layered
                && !(isShape(x, y) && isShape(x - 1, y) && isShape(x + 1, y) && isShape(x, y - 1) && isShape(x, y + 1)))
                continue;
            if (!ground.isValid())
                ground = rowGround(picture, mark.box, row, besides);
            const QColor pixel = QColor::fromRgb(picture.pixel(column, row));
            const double ratio = contrast(pixel, ground);
            if (!reading.ink.isValid() || ratio > reading.ratio) {
                reading.ratio = ratio;
                reading.ink = pixel;
                reading.ground = ground;
            }
        }
    }
    return reading;
}

// How the glyph of a two-layer mark reads on its shape (shapeInk, the shape
// as the picture shows it): the glyph's pixel that stands out most, 3:1;
// none for a one-layer mark.
inline std::optional<TextReading> readGlyph(const QImage &picture, const DrawnMark &mark, const QColor &shapeInk)
{
    TextReading reading{{mark.widget, mark.name + QStringLiteral(" glyph"), mark.box, {}}, {}, shapeInk, 1, 3.0};
    bool found = false;
    for (int y = 0; y < mark.image.height(); ++y) {
        for (int x = 0; x < mark.image.width(); ++x) {
            const QPoint at = mark.box.topLeft() + QPoint(x, y);
            const QRgb own = mark.image.pixel(x, y);
            if (!isGlyphPixel(mark, own) || !picture.rect().contains(at))
                continue;
            found = true;
            const QColor pixel = QColor::fromRgb(picture.pixel(at));
            if (contrast(pixel, shapeInk) >= reading.ratio) {
                reading.ratio = contrast(pixel, shapeInk);
                reading.ink = pixel;
            }
        }
    }
    return found ? std::optional(reading) : std::nullopt;
}

} // namespace Lumio::Test
