/*
 * Works out the colour that text lands on by walking from a widget up to its window and collecting
 * each ancestor that paints a surface. It then composites those surfaces from the window's
 * background downwards. The contrast a font needs and its stroke coverage are passed with that
 * ground to the theme's readableOn rule, which picks the text colour.
 */
#include "UI/Kit/SurfaceGround.h"

#include <QFont>
#include <QFontInfo>
#include <QPalette>
#include <QVarLengthArray>
#include <QWidget>

#include "Theme/Palette.h"
#include "UI/Kit/KitLook.h"

namespace Lumio::Kit {

QColor groundOf(const QWidget *widget)
{
    // Without a widget, the default palette's window colour is the ground.
    if (!widget)
        return QPalette().color(QPalette::Window);
    QVarLengthArray<const SurfaceGround *, 16> surfaces;
    // The walk stops at the first widget that is a window, so an owner's surfaces are never
    // stacked under a separate window's.
    for (const QWidget *up = widget; up; up = up->isWindow() ? nullptr : up->parentWidget()) {
        if (const auto *surface = dynamic_cast<const SurfaceGround *>(up))
            surfaces.append(surface);
    }
    // Under everything, the window's own background colour.
    QColor ground = widget->window()->palette().color(QPalette::Window);
    // Walks backwards because the list was collected from the widget upwards: the outermost
    // surface is composited first.
    for (qsizetype i = surfaces.size() - 1; i >= 0; --i)
        ground = surfaces.at(i)->groundOver(ground);
    return ground;
}

QColor glassGround(const QWidget *widget, const GlassRequest &request, const QColor &under)
{
    const bool dark = isDark(widget);
    return surfaceGround(surfaceLayers(glassMode(), dark, request), under, dark);
}

namespace {

double pixelSize(const QFont &font)
{
    // A font sized in points reports -1 as its pixelSize, so the resolved size is taken from
    // QFontInfo instead.
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

} // namespace

double neededContrast(const QFont &font, bool enabled)
{
    // A disabled control needs only the large-text contrast, whatever its font.
    if (!enabled)
        return Theme::largeContrast;
    return Theme::isLargeText(pixelSize(font), font.weight() >= QFont::Bold) ? Theme::largeContrast
                                                                              : Theme::textContrast;
}

double strokeCore(const QFont &font)
{
    // As measured on the kit's font, antialiased without hinting, at the
    // worst of its positions on the pixel grid.
    if (font.weight() >= QFont::DemiBold)
        return 1.0;
    const double pixels = pixelSize(font);
    if (pixels >= 13)
        return 1.0;
    if (pixels >= 12)
        return 0.95;
    return pixels >= 10 ? 0.84 : 0.78;
}

QColor readableColor(const QWidget *widget, const QColor &color, double ratio)
{
    return Theme::readableOn(color, groundOf(widget), ratio);
}

QColor settledOn(const QColor &ground, const QColor &color, const QFont &font, bool enabled)
{
    return Theme::readableOn(color, ground, neededContrast(font, enabled), strokeCore(font));
}

QColor readableColor(const QWidget *widget, const QColor &color, const QFont &font)
{
    // A null widget counts as enabled.
    return settledOn(groundOf(widget), color, font, !widget || widget->isEnabled());
}

} // namespace Lumio::Kit
