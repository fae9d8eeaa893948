#pragma once

#include <functional>

#include <QHash>
#include <QWidget>

class QGridLayout;
class QVBoxLayout;

namespace Lumio::Kit {

class GlassTile;

// A month's sheet from Monday: the weekday headers over the glass of the
// tiles, then one glass tile per day in seven equal columns. The tiles keep
// room around them for their lift, so their glass stands 2 × room apart and
// lines up with the headers. The caller fills each tile's content; a click
// on a tile answers its day. Tab reaches the sheet as one stop: the arrows
// move a ring from day to day (a week up and down), Home and End to the
// month's first and last, and Space or Return answers the ringed day as a
// click does.
class MonthTileGrid final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonthTileGrid)

public:
    // Fills a new day's tile: its content layout already stands within the
    // glass.
    using Fill = std::function<void(GlassTile *tile, QVBoxLayout *content, int day)>;

    // minimumGlassHeight is the least height of a tile's glass.
    MonthTileGrid(int minimumGlassHeight, Fill fill, QWidget *parent = nullptr);
    ~MonthTileGrid() override;

    // Builds the sheet of the month anew.
    void showMonth(int year, int month);
    GlassTile *tile(int day) const { return m_tiles.value(day); }
    const QHash<int, GlassTile *> &tiles() const { return m_tiles; }
    // Empty places before the 1st.
    int leadingBlanks() const { return m_leading; }
    // The day the keyboard is on: the last one clicked or moved to, else
    // the chosen day, else the 1st.
    int currentDay() const;

Q_SIGNALS:
    void dayClicked(int day);
    // A tile took a new size: its content may fit itself to it.
    void tileResized(Lumio::Kit::GlassTile *tile);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void moveTo(int day);
    void showRing();

    int m_minimumGlassHeight;
    Fill m_fill;
    QGridLayout *m_grid = nullptr;
    QHash<int, GlassTile *> m_tiles;
    int m_leading = 0;
    int m_current = 0; // none yet
};

} // namespace Lumio::Kit
