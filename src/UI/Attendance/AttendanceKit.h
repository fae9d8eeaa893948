#pragma once

#include <optional>

#include <QLabel>
#include <QPixmap>

class QHBoxLayout;

#include "Pages/Dashboard/Tone.h"

namespace Lumio {
namespace Kit {
class Card;
}
}

namespace Lumio::AttendanceKit {

// Makes the attendance symbols known to the kit (":/kit/icons/…").
void registerIcons();
// The symbol a pill draws for name: the kit's pills paint in one colour,
// so a two-layer symbol gives its glyph alone; none when the kit lacks it.
std::optional<QString> pillSymbol(const QString &name);
// A symbol drawn at size in colour (a two-layer symbol's glyph white on its
// coloured shape); null when the kit lacks it.
QPixmap symbolPixmap(const QString &name, double size, const QColor &color, qreal ratio);
// The same as a label; empty when the kit lacks it.
QLabel *symbolLabel(const QString &name, double size, const QColor &color, QWidget *parent);

// The HR connection's notice cards: in a card filling owner, the symbol, a
// title over its wrapped detail, and the card's buttons, which the caller
// adds to row at the trailing edge.
struct NoticeRow
{
    Kit::Card *card = nullptr;
    QHBoxLayout *row = nullptr;
    QLabel *title = nullptr;
    QLabel *detail = nullptr;
};
NoticeRow noticeRow(QWidget *owner, QWidget *symbol);

// A one-line label that elides its text in the middle instead of growing.
class MiddleElidedLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MiddleElidedLabel)

public:
    explicit MiddleElidedLabel(QWidget *parent = nullptr);
    ~MiddleElidedLabel() override;

    void setFullText(const QString &text);
    const QString &fullText() const { return m_text; }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();

    QString m_text;
};

// Two parts of a row side by side, the second at the trailing edge, while
// both fit in the width; else the second below the first, at the leading
// edge. Its narrowest width is that of the wider part, so a narrow page
// stacks the row instead of growing; a part that may be shortened (one
// whose width ignores its size hint) counts with its narrowest width.
// Stacked, the second part's surface (a button's capsule, not the room for
// its shadow and focus ring) starts at the row's edge: the row reaches that
// room beyond its place, and is laid out as Kit::outset(row, row->reach()),
// so that nothing cuts off what is drawn there.
class SplitRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SplitRow)

public:
    SplitRow(QWidget *leading, QWidget *trailing, int spacing, QWidget *parent = nullptr);
    ~SplitRow() override;

    bool isStacked() const { return !fits(width() - reach().left()); }
    // How far the row reaches beyond the place its owner gives it.
    QMargins reach() const;
    // Side by side, the second part sits at the row's bottom instead of its
    // middle (a note beside a larger title).
    void setTrailingAtBottom(bool bottom) { m_bottom = bottom; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool fits(int width) const;
    void place();

    QWidget *m_leading;
    QWidget *m_trailing;
    int m_spacing;
    bool m_bottom = false;
};

} // namespace Lumio::AttendanceKit
