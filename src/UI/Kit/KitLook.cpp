#include "UI/Kit/KitLook.h"

#include <QLayout>
#include <QPalette>
#include <QWidget>

namespace Lumio::Kit {

namespace {

GlassMode &currentMode()
{
    static GlassMode mode = GlassMode::automatic;
    return mode;
}

} // namespace

GlassMode glassMode()
{
    return currentMode();
}

void setGlassMode(GlassMode mode)
{
    currentMode() = mode;
}

bool isDark(const QWidget *widget)
{
    const QPalette palette = widget ? widget->palette() : QPalette();
    return palette.color(QPalette::Window).lightness() < 128;
}

QFont font(double pixelSize, QFont::Weight weight, double letterSpacing)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setWeight(weight);
    if (letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont bodyFont(QFont::Weight weight) { return Kit::font(13, weight); }
QFont calloutFont(QFont::Weight weight) { return Kit::font(12, weight); }
QFont captionFont(QFont::Weight weight) { return Kit::font(10, weight); }
QFont headlineFont() { return Kit::font(13, QFont::Bold); }
QFont title3Font() { return Kit::font(15); }
QFont sidebarLabelFont() { return Kit::font(15, QFont::Medium); }
QFont sidebarSectionFont() { return Kit::font(13, QFont::Bold); }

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

} // namespace Lumio::Kit
