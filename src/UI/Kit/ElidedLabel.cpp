/*
 * The whole text is kept in m_full, and only a shortened copy goes into QLabel's text. elide()
 * recomputes that copy whenever the text, the size or the font changes. One line uses QFontMetrics
 * eliding. More lines wrap through wrapped() and cut the last line to fit. heightForWidth wraps
 * the same way, so the height a layout grants matches what elide() shows.
 */
#include "UI/Kit/ElidedLabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include "UI/Kit/TextFit.h"

namespace Lumio::Kit {

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, int maxLines, QWidget *parent)
    : QLabel(parent), m_mode(mode), m_maxLines(std::max(1, maxLines))
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // An Ignored width lets the row hand it less than sizeHint. Height-for-width matters only when
    // the text can wrap.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(m_maxLines > 1);
    setSizePolicy(policy);
}

ElidedLabel::~ElidedLabel() = default;

void ElidedLabel::setFullText(const QString &text)
{
    // The call is skipped only when the text is unchanged and something is already shown, so a
    // label still showing nothing is elided again.
    if (text == m_full && !this->text().isEmpty())
        return;
    m_full = text;
    setToolTip(text);
    elide();
    updateGeometry();
}

QSize ElidedLabel::sizeHint() const
{
    // The whole text on one line, plus 2 px of slack.
    const QMargins m = contentsMargins();
    return {fontMetrics().horizontalAdvance(m_full) + 2 + m.left() + m.right(),
            fontMetrics().height() + m.top() + m.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    // "M…M" is room for one character on each side of the ellipsis.
    return {fontMetrics().horizontalAdvance(QStringLiteral("M\u2026M")) + m.left() + m.right(),
            fontMetrics().height() + m.top() + m.bottom()};
}

QStringList ElidedLabel::wrapped(int width) const
{
    // A name shortened in the middle breaks anywhere (a path has no spaces).
    if (m_mode == Qt::ElideMiddle)
        return wrapAnywhere(font(), m_full, std::max(1, width));
    // QTextLayout word wrap splits the text into lines of the given width.
    QTextLayout layout(m_full, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Clamped to 1 px, so a zero or negative width still lays out.
        line.setLineWidth(std::max(1, width));
        lines.append(m_full.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return lines;
}

int ElidedLabel::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    // Reports at least one line, even for empty text, and at most m_maxLines. Text that wraps to 5
    // lines with maxLines 3 reports 3 × lineSpacing plus the margins.
    const int lines = std::clamp(int(wrapped(width - m.left() - m.right()).size()), 1, m_maxLines);
    return lines * fontMetrics().lineSpacing() + m.top() + m.bottom();
}

void ElidedLabel::elide()
{
    const int width = contentsRect().width();
    QString shown;
    if (m_maxLines == 1) {
        shown = fontMetrics().elidedText(m_full, m_mode, std::max(1, width));
        m_elided = shown != m_full;
    } else if (m_mode == Qt::ElideMiddle) {
        const QString fitted = elideMiddleToLines(font(), m_full, std::max(1, width), m_maxLines);
        m_elided = fitted != m_full;
        shown = wrapAnywhere(font(), fitted, std::max(1, width)).join(u'\n');
    } else {
        // The word-wrapped lines keep their trailing spaces, so joining the overflow with no
        // separator puts the words back together.
        QStringList lines = wrapped(width);
        m_elided = lines.size() > m_maxLines;
        if (m_elided) {
            QStringList kept = lines.mid(0, m_maxLines - 1);
            const QString rest = lines.mid(m_maxLines - 1).join(QString());
            kept.append(fontMetrics().elidedText(rest, Qt::ElideRight, std::max(1, width)));
            lines = kept;
        }
        // This drops the spaces that word wrap leaves at the line ends.
        for (QString &line : lines)
            line = line.trimmed();
        shown = lines.join(u'\n');
    }
    // Setting the text only when it differs spares QLabel an update for identical text.
    if (shown != text())
        QLabel::setText(shown);
}

void ElidedLabel::paintEvent(QPaintEvent *event)
{
    // A selectable label draws through its text control, in its palette's
    // colour as it is; while nothing is selected it draws its text as a
    // plain label does, through the style, which settles the colour on the
    // ground under it.
    if (!(textInteractionFlags() & Qt::TextSelectableByMouse) || hasSelectedText()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), text(), foregroundRole());
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // This runs after the base class, so contentsRect() already has the new size.
    elide();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        elide();
        // The size hints are measured with the font, so the layout must ask again.
        updateGeometry();
    }
}

} // namespace Lumio::Kit
