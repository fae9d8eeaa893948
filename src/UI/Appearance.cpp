/*
 * Maps an appearance mode to a QPalette and installs it application-wide. paletteFor picks one of
 * two fixed colour sets, built through paletteOf, or returns the platform palette unchanged.
 * applyAppearance first resolves system to light or dark, then sets the palette and repolishes the
 * widgets that have style sheets.
 */
#include "UI/Appearance.h"

#include <optional>

#include <QApplication>
#include <QWidget>

#include "UI/Kit/ReadableTextStyle.h"

namespace Lumio {

namespace {

// The brace lists in paletteFor fill these fields by position, so their order here must match the
// order of the colours there.
struct Colors
{
    QColor window, windowText, base, alternateBase, text, button, buttonText, highlight, highlightedText, link,
        toolTipBase, toolTipText, placeholder, disabledText;
};

QPalette paletteOf(const Colors &c)
{
    QPalette palette;
    palette.setColor(QPalette::Window, c.window);
    palette.setColor(QPalette::WindowText, c.windowText);
    palette.setColor(QPalette::Base, c.base);
    palette.setColor(QPalette::AlternateBase, c.alternateBase);
    palette.setColor(QPalette::Text, c.text);
    palette.setColor(QPalette::Button, c.button);
    palette.setColor(QPalette::ButtonText, c.buttonText);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Highlight, c.highlight);
    palette.setColor(QPalette::HighlightedText, c.highlightedText);
    palette.setColor(QPalette::Link, c.link);
    palette.setColor(QPalette::ToolTipBase, c.toolTipBase);
    palette.setColor(QPalette::ToolTipText, c.toolTipText);
    palette.setColor(QPalette::PlaceholderText, c.placeholder);
    // The unqualified setColor calls above set each role in every colour group; this loop then
    // overrides only the disabled group of the three text roles, so it must come after them.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, c.disabledText);
    return palette;
}

} // namespace

QPalette paletteFor(AppearanceMode mode, const QPalette &platform)
{
    switch (mode) {
    case AppearanceMode::light:
        return paletteOf({QColor(0xf5, 0xf5, 0xf7), QColor(0x1d, 0x1d, 0x1f), Qt::white, QColor(0xf0, 0xf0, 0xf2),
                          QColor(0x1d, 0x1d, 0x1f), QColor(0xe8, 0xe8, 0xed), QColor(0x1d, 0x1d, 0x1f),
                          QColor(0x0a, 0x84, 0xff), Qt::white, QColor(0x00, 0x66, 0xcc), QColor(0xff, 0xff, 0xe1),
                          QColor(0x1d, 0x1d, 0x1f), QColor(0x8e, 0x8e, 0x93), QColor(0xa0, 0xa0, 0xa5)});
    case AppearanceMode::dark:
        return paletteOf({QColor(0x1e, 0x1e, 0x20), QColor(0xf2, 0xf2, 0xf7), QColor(0x2c, 0x2c, 0x2e),
                          QColor(0x33, 0x33, 0x36), QColor(0xf2, 0xf2, 0xf7), QColor(0x3a, 0x3a, 0x3c),
                          QColor(0xf2, 0xf2, 0xf7), QColor(0x0a, 0x84, 0xff), Qt::white, QColor(0x64, 0xd2, 0xff),
                          QColor(0x3a, 0x3a, 0x3c), QColor(0xf2, 0xf2, 0xf7), QColor(0x8e, 0x8e, 0x93),
                          QColor(0x6e, 0x6e, 0x73)});
    case AppearanceMode::system:
        break;
    }
    // For system, the caller's platform palette is returned unchanged.
    return platform;
}

void applyAppearance(AppearanceMode mode, bool desktopPrefersDark)
{
    // Every label's text is settled against the ground under it in the look
    // it is drawn in.
    Kit::installReadableText();
    if (mode == AppearanceMode::system)
        mode = desktopPrefersDark ? AppearanceMode::dark : AppearanceMode::light;
    const QPalette wanted = paletteFor(mode, QApplication::palette());
    // Returning when the palette already matches avoids repolishing every styled widget on a
    // repeated call.
    if (wanted == QApplication::palette())
        return;
    QApplication::setPalette(wanted);
    // A widget with a style sheet keeps the palette it was polished with:
    // setting its sheet again polishes it with the new colours.
    const QWidgetList widgets = QApplication::allWidgets();
    // Only widgets with a non-empty sheet are touched; setting the same sheet text again makes Qt
    // repolish them with the new palette.
    for (QWidget *widget : widgets) {
        if (!widget->styleSheet().isEmpty())
            widget->setStyleSheet(widget->styleSheet());
    }
}

} // namespace Lumio
