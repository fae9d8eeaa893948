#pragma once

#include <QString>

#include "Theme/Palette.h"

class QFont;
class QWidget;

namespace Lumio {

namespace Kit {
class Card;
class KitLabel;
class SoftButton;
}

// The pieces every setup guide page is made of: the large title, the
// introduction, wrapped notes and the untinted guide card.
namespace GuideParts {

// System font 34, bold, tracking -1.
Kit::KitLabel *largeTitle(const QString &text, QWidget *parent);
// Title 3, secondary, wrapped; "**" marks bold words.
Kit::KitLabel *intro(const QString &text, QWidget *parent);
// A wrapped label; with markup, "**" marks bold words.
Kit::KitLabel *wrapped(const QString &text, const QFont &font, const AdaptiveColor &color, QWidget *parent,
                       bool markup = false);
// A fixed colour for both appearances.
AdaptiveColor fixed(const QColor &color);
// A title-and-symbol button; a symbol the kit lacks is left out.
Kit::SoftButton *button(const QString &title, const QString &icon, QWidget *parent, bool prominent = false);
// Padding 22, no tint; its column has the given spacing.
Kit::Card *card(QWidget *parent, int spacing);

} // namespace GuideParts

} // namespace Lumio
