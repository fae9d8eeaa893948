#pragma once

#include <QHash>
#include <QLayout>
#include <QList>
#include <QMargins>

namespace Lumio::Kit {

// The room around a widget's visible surface that is only its shadow: a
// card's own room, the room of the one card a wrapper widget holds edge to
// edge, or what setSurfaceRoom() gave a row that holds cards side by side.
QMargins surfaceRoom(const QWidget *widget);
void setSurfaceRoom(QWidget *widget, const QMargins &room);

// widget as an item of any layout that reaches room beyond the place the
// layout gives it (a link whose ring's room lies outside the column, so
// that its title starts where the text above it does). At the widget's
// own width, on the left unless alignment says otherwise.
QLayoutItem *outset(QWidget *widget, const QMargins &room, Qt::Alignment alignment = Qt::AlignLeft);

// One column of a page: rows one below the other whose visible surfaces
// line up on the left and right edges of the column and stand gap apart,
// whatever shadow each casts. A row's shadow room lies outside the column,
// in the page's margins and under its neighbours; later rows are drawn over
// earlier ones, as a card is over the shadow of the card above.
class ColumnLayout : public QLayout
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColumnLayout)

public:
    explicit ColumnLayout(QWidget *parent = nullptr, int gap = 0);
    ~ColumnLayout() override;

    void setGap(int gap);
    int gap() const { return m_gap; }
    void addWidget(QWidget *widget) { QLayout::addWidget(widget); }
    void insertWidget(int index, QWidget *widget);
    // A row of its own layout; room is how far its items reach beyond the
    // column (a row of soft buttons whose capsules are to line up with it).
    void addLayout(QLayout *layout, const QMargins &room = {});

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;
    void invalidate() override;

private:
    // Lays the rows out in rect (the whole layout's rect); answers the
    // height used, margins included.
    int arrange(const QRect &rect, bool apply) const;

    QMargins roomOf(QLayoutItem *item) const;

    QList<QLayoutItem *> m_items;
    QHash<const QLayoutItem *, QMargins> m_layoutRoom;
    int m_gap;
    mutable int m_cachedWidth = -1;
    mutable int m_cachedHeight = -1;
    mutable QList<QWidget *> m_stacked;
};

} // namespace Lumio::Kit
