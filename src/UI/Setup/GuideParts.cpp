/*
 * Helpers that build the setup guides' titles, wrapped labels, buttons and cards with the same
 * fonts, colours, wrapping and spacing. The pages call them instead of setting these up each time.
 */
#include "UI/Setup/GuideParts.h"

#include <QVBoxLayout>

#include "Pages/Setup/DriveSetupTexts.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SoftButton.h"

namespace Lumio::GuideParts {

Kit::KitLabel *largeTitle(const QString &text, QWidget *parent)
{
    auto *label = new Kit::KitLabel(text, Kit::font(34, QFont::Bold, -1), Theme::primary(), parent);
    label->setWordWrap(true);
    return label;
}

Kit::KitLabel *intro(const QString &text, QWidget *parent)
{
    return wrapped(text, Kit::title3Font(), Theme::secondary(), parent, true);
}

Kit::KitLabel *wrapped(const QString &text, const QFont &font, const AdaptiveColor &color, QWidget *parent, bool markup)
{
    // The label starts empty so the text format is set before any text; with markup the text goes
    // through boldMarkup() as rich text.
    auto *label = new Kit::KitLabel(QString(), font, color, parent);
    if (markup) {
        label->setTextFormat(Qt::RichText);
        label->setText(DriveSetupTexts::boldMarkup(text));
    } else {
        label->setText(text);
    }
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Guide labels take no focus, selection or link clicks.
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

AdaptiveColor fixed(const QColor &color)
{
    // The same colour is used for the light and dark looks, so it does not change with the
    // appearance.
    return AdaptiveColor{color, color};
}

Kit::SoftButton *button(const QString &title, const QString &icon, QWidget *parent, bool prominent)
{
    // An icon name the kit does not know gives a button without an icon instead of a missing
    // image.
    auto *button = new Kit::SoftButton(title, Kit::hasIcon(icon) ? std::optional(icon) : std::nullopt, parent);
    button->setProminent(prominent);
    return button;
}

Kit::Card *card(QWidget *parent, int spacing)
{
    auto *card = new Kit::Card(parent, 22);
    card->contentLayout()->setSpacing(spacing);
    // Content stays at the top when the card is taller than it.
    card->contentLayout()->setAlignment(Qt::AlignTop);
    return card;
}

} // namespace Lumio::GuideParts
