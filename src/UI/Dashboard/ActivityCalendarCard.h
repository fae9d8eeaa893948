#pragma once

#include <QWidget>

class QLabel;

namespace Lumio {

class AppModel;
namespace Kit {
class GlassTile;
class MonthTileGrid;
class SoftButton;
}

// The shown month as a grid of days coloured by their screenshots against
// the daily target; a click on a day filters the evidence list to it.
class ActivityCalendarCard : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ActivityCalendarCard)

public:
    explicit ActivityCalendarCard(AppModel &model, QWidget *parent = nullptr);
    ~ActivityCalendarCard() override;

    Kit::GlassTile *dayCell(int day) const;
    Kit::SoftButton *resetButton() const { return m_reset; }
    void clickDay(int day);

protected:
    void changeEvent(QEvent *event) override;

private:
    void rebuild();
    void refresh();
    // Pads a day's tile for its column's width and makes it tall enough for
    // its caption.
    void fitTile(Kit::GlassTile *tile);

    AppModel &m_model;
    QLabel *m_subtitle = nullptr;
    Kit::SoftButton *m_reset = nullptr;
    Kit::MonthTileGrid *m_sheet = nullptr;
    bool m_refreshing = false;
};

} // namespace Lumio
