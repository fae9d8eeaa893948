/*
 * Shared building blocks for the settings cards: a card with top-aligned content, titles,
 * captions, wrapped labels, buttons, value rows, dividers, a flowing row of buttons and a
 * margin-free horizontal layout. ToneSymbol paints a named kit icon in a tone colour and shrinks
 * to nothing when the name is unknown. SymbolLine pairs such a symbol with a label and can shorten
 * and wrap its text to a line limit. The builders that draw icons call registerIcons first, so
 * they work in any call order.
 */
#include "UI/Settings/SettingsParts.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "UI/Attendance/AttendanceKit.h"
#include "UI/Dashboard/ToneColor.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/Divider.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Kit/TextFit.h"
#include "UI/Settings/FlowRow.h"

// Q_INIT_RESOURCE must be called outside any namespace, so it sits in a file-level static
// function.
static void initSettingsIcons()
{
    Q_INIT_RESOURCE(settings_icons);
}

namespace Lumio {

namespace SettingsParts {

void registerIcons()
{
    // A function-local static is initialised once, so the comma expression runs both registrations
    // on the first call only and later calls do nothing.
    static const bool done = (initSettingsIcons(), AttendanceKit::registerIcons(), true);
    Q_UNUSED(done)
}

Kit::Card *card(QWidget *parent, int spacing)
{
    registerIcons();
    auto *card = new Kit::Card(parent, 26);
    card->contentLayout()->setSpacing(spacing);
    // Keeps the content at the top when the card is taller than its contents.
    card->contentLayout()->setAlignment(Qt::AlignTop);
    return card;
}

QWidget *cardTitle(const QString &text, const QString &icon, QWidget *parent)
{
    registerIcons();
    auto *title = new QWidget(parent);
    title->setObjectName(QStringLiteral("cardTitle"));
    // row(8) returns a layout with no parent, which then becomes the title's layout.
    auto *layout = row(8);
    title->setLayout(layout);
    layout->addWidget(new ToneSymbol(icon, 18, Tone::accent, title), 0, Qt::AlignVCenter);
    auto *label = new Kit::KitLabel(text, Kit::font(15, QFont::DemiBold), Theme::primary(), title);
    label->setObjectName(QStringLiteral("cardTitleText"));
    // The title wraps and takes the stretch, so a long title grows downward beside the symbol.
    label->setWordWrap(true);
    layout->addWidget(label, 1);
    return title;
}

Kit::KitLabel *caption(const QString &text, QWidget *parent)
{
    return wrapped(text, Kit::captionFont(), Theme::secondary(), parent);
}

Kit::KitLabel *wrapped(const QString &text, const QFont &font, const AdaptiveColor &color, QWidget *parent)
{
    auto *label = new Kit::KitLabel(text, font, color, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

Kit::KitLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new Kit::KitLabel(text, Kit::calloutFont(QFont::DemiBold), Theme::primary(), parent);
    label->setWordWrap(true);
    return label;
}

Kit::SoftButton *button(const QString &title, const QString &icon, QWidget *parent, bool prominent)
{
    registerIcons();
    // An icon name the kit does not know becomes no icon, so the button shows its title alone.
    auto *button = new Kit::SoftButton(title, Kit::hasIcon(icon) ? std::optional(icon) : std::nullopt, parent);
    button->setProminent(prominent);
    return button;
}

QWidget *valueRow(const QString &label, Kit::KitLabel **value, QWidget *parent)
{
    auto *pair = new QWidget(parent);
    auto *column = new QVBoxLayout(pair);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(new Kit::KitLabel(label, Kit::captionFont(), Theme::secondary(), pair));
    // The value label starts empty, and callers fill it through value; a null value is allowed,
    // and the label is then simply not handed back.
    auto *shown = new Kit::KitLabel(QString(), Kit::bodyFont(QFont::Medium), Theme::primary(), pair);
    shown->setWordWrap(true);
    column->addWidget(shown);
    if (value)
        *value = shown;
    return pair;
}

AdaptiveColor fixed(const QColor &color)
{
    // Uses color for both of AdaptiveColor's entries, so the result does not change between them.
    return AdaptiveColor{color, color};
}

QWidget *divider(QWidget *parent, int padding, int indent)
{
    return new Kit::Divider(parent, padding, indent);
}

QWidget *buttonRow(QWidget *parent, const QList<QWidget *> &buttons, int spacing)
{
    auto *host = new QWidget(parent);
    auto *flow = new FlowRow(host, spacing);
    for (QWidget *button : buttons) {
        // Each button is moved into host before FlowRow lays it out.
        button->setParent(host);
        flow->addWidget(button);
    }
    return host;
}

QHBoxLayout *row(int spacing)
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    // A negative spacing leaves the layout's default spacing.
    if (spacing >= 0)
        layout->setSpacing(spacing);
    return layout;
}

} // namespace SettingsParts

ToneSymbol::ToneSymbol(const QString &name, int size, Tone tone, QWidget *parent)
    : QWidget(parent), m_size(size), m_tone(tone)
{
    SettingsParts::registerIcons();
    // The symbol ignores the mouse, so clicks reach the row or button beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSymbol(name, tone);
}

ToneSymbol::~ToneSymbol() = default;

void ToneSymbol::setSymbol(const QString &name, Tone tone)
{
    m_name = name;
    m_tone = tone;
    const bool known = Kit::hasIcon(name);
    // An unknown name gives a 0×0 fixed size and a hidden widget, so it takes no room in a row.
    setFixedSize(known ? QSize(m_size, m_size) : QSize(0, 0));
    setVisible(known);
    update();
}

void ToneSymbol::paintEvent(QPaintEvent *)
{
    // The kit's two-layer symbols put a white glyph on the coloured shape.
    QPainter painter(this);
    // The tone colour is chosen for the widget's current light or dark look at each paint.
    Kit::paintIcon(painter, m_name, QRectF(0, 0, m_size, m_size), toneColor(m_tone, Kit::isDark(this)));
}

SymbolLine::SymbolLine(const QString &text, const QString &icon, Tone tone, const QFont &font, QWidget *parent,
                       int maxLines)
    : QWidget(parent), m_full(text), m_maxLines(maxLines), m_tone(tone)
{
    auto *layout = SettingsParts::row(6);
    setLayout(layout);
    // The symbol is one line of the font tall and top-aligned, so it sits beside the first line
    // when the text wraps.
    const int size = QFontMetrics(font).height();
    m_symbol = new ToneSymbol(icon, size, tone, this);
    layout->addWidget(m_symbol, 0, Qt::AlignTop);
    m_label = new Kit::KitLabel(text, font, Theme::primary(), this);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With a line limit, fitText makes the lines itself; the Ignored width policy keeps long text
    // from widening the row.
    if (maxLines > 0) {
        // The lines are made here; the label's width follows the row.
        m_label->setWordWrap(false);
        m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    layout->addWidget(m_label, 1);
    applyTextColor();
    fitText();
}

SymbolLine::~SymbolLine() = default;

void SymbolLine::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitText();
}

void SymbolLine::fitText()
{
    if (m_maxLines <= 0) {
        m_label->setText(m_full);
        return;
    }
    // A long name is shortened in its middle to the lines it may take, and
    // broken anywhere within a word too long for a line (a folder path).
    const int width = std::max(m_label->width(), 120);
    const QString shown = Kit::elideMiddleToLines(m_label->font(), m_full, width, m_maxLines);
    const QString lines = Kit::wrapAnywhere(m_label->font(), shown, width).join(QLatin1Char('\n'));
    // Skipping an unchanged text avoids setting the label again on every resize.
    if (m_label->text() != lines)
        m_label->setText(lines);
    // The tooltip carries the full text only when the shown text was shortened.
    m_label->setToolTip(shown == m_full ? QString() : m_full);
}

void SymbolLine::set(const QString &text, const QString &icon, Tone tone)
{
    m_full = text;
    fitText();
    m_tone = tone;
    m_symbol->setSymbol(icon, tone);
    applyTextColor();
}

void SymbolLine::setTextTone(std::optional<Tone> tone)
{
    // Turns off the link to the symbol's tone for good; a nullopt tone puts the text back to
    // primary.
    m_textInTone = false;
    m_textTone = tone;
    applyTextColor();
}

QString SymbolLine::text() const
{
    return m_full;
}

void SymbolLine::applyTextColor()
{
    // The text takes the symbol's tone while m_textInTone holds, otherwise m_textTone; with
    // neither, it is primary.
    const std::optional<Tone> tone = m_textInTone ? std::optional(m_tone) : m_textTone;
    if (!tone) {
        m_label->setColor(Theme::primary());
        return;
    }
    switch (*tone) {
    case Tone::secondary:
        m_label->setColor(Theme::secondary());
        break;
    case Tone::sentText:
        m_label->setColor(Theme::sentText());
        break;
    default:
        // Other tones use toneColor with false as its second argument, fixed for both entries of
        // the colour.
        m_label->setColor(SettingsParts::fixed(toneColor(*tone, false)));
        break;
    }
}

} // namespace Lumio
