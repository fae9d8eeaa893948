#pragma once

#include <optional>

#include <QString>
#include <QWidget>

#include "Pages/Dashboard/Tone.h"
#include "Theme/Palette.h"

class QFont;
class QHBoxLayout;

namespace Lumio {

namespace Kit {
class Card;
class KitLabel;
class SoftButton;
}

// What the settings page's cards are made of: the card itself (padding 26
// around a column), its title with a symbol, captions, symbol lines and
// the label-and-value row. Every text is shown as written.
namespace SettingsParts {

// Makes the symbols of the settings and setup pages known to the kit. Call
// before the first symbol is looked up (the kit remembers a missing one).
void registerIcons();

// Padding 26, no tint; its column has the given spacing.
Kit::Card *card(QWidget *parent, int spacing = 14);
// The card's title: the symbol and the text in title 3, semibold.
QWidget *cardTitle(const QString &text, const QString &icon, QWidget *parent);
// Caption, secondary, wrapped over as many lines as it needs.
Kit::KitLabel *caption(const QString &text, QWidget *parent);
// A wrapped label in font and colour.
Kit::KitLabel *wrapped(const QString &text, const QFont &font, const AdaptiveColor &color, QWidget *parent);
// A heading in callout, semibold.
Kit::KitLabel *heading(const QString &text, QWidget *parent);
// A title-and-symbol button (a symbol the kit lacks is left out).
Kit::SoftButton *button(const QString &title, const QString &icon, QWidget *parent, bool prominent = false);
// The label above its value: caption secondary over body medium.
QWidget *valueRow(const QString &label, Kit::KitLabel **value, QWidget *parent);
// A fixed colour for both appearances.
AdaptiveColor fixed(const QColor &color);
// A thin rule between parts of a card, in both looks.
QWidget *divider(QWidget *parent, int padding = 2, int indent = 0);
// A row of buttons that starts a new line when the card is too narrow for
// all of them, so that none of them is ever cut; the host holds them.
QWidget *buttonRow(QWidget *parent, const QList<QWidget *> &buttons, int spacing = 8);
// A horizontal row without margins.
QHBoxLayout *row(int spacing = -1);

} // namespace SettingsParts

// A symbol of the kit drawn in the colour of a tone, resolved for the
// appearance at each paint. Takes no room for a symbol the kit lacks.
class ToneSymbol : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ToneSymbol)

public:
    ToneSymbol(const QString &name, int size, Tone tone, QWidget *parent = nullptr);
    ~ToneSymbol() override;

    void setSymbol(const QString &name, Tone tone);
    QString name() const { return m_name; }
    Tone tone() const { return m_tone; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    int m_size;
    Tone m_tone;
};

// A line of text after a symbol, in one tone (the text in the primary
// colour for the secondary tone's symbol when asked). The text wraps, or
// stops after maxLines lines with an ellipsis in the middle of the last.
class SymbolLine : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SymbolLine)

public:
    SymbolLine(const QString &text, const QString &icon, Tone tone, const QFont &font, QWidget *parent = nullptr,
               int maxLines = 0);
    ~SymbolLine() override;

    void set(const QString &text, const QString &icon, Tone tone);
    // Text of the tone's colour, or the primary colour.
    void setTextTone(std::optional<Tone> tone);
    QString text() const;
    Kit::KitLabel *label() const { return m_label; }
    ToneSymbol *symbol() const { return m_symbol; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyTextColor();
    void fitText();

    QString m_full;
    int m_maxLines;
    ToneSymbol *m_symbol;
    Kit::KitLabel *m_label;
    Tone m_tone;
    std::optional<Tone> m_textTone;
    bool m_textInTone = true;
};

} // namespace Lumio
