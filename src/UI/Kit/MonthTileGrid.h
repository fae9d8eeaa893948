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
// on a tile answers its day.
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

Q_SIGNALS:
    void dayClicked(int day);
    // A tile took a new size: its content may fit itself to it.
    void tileResized(Lumio::Kit::GlassTile *tile);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_minimumGlassHeight;
    Fill m_fill;
    QGridLayout *m_grid = nullptr;
    QHash<int, GlassTile *> m_tiles;
    int m_leading = 0;
};

} // namespace Lumio::Kit
