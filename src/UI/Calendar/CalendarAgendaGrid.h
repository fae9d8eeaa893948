#pragma once

#include <optional>

#include <QDate>
#include <QWidget>

namespace Lumio {

class AppModel;
namespace Kit {
class GlassTile;
class MonthTileGrid;
}

// The shown month as day tiles from Monday: each day's timed agenda entries
// and screenshots, weekends grey, the chosen day marked. A click on a day
// chooses it; the page keeps the choice.
class CalendarAgendaGrid final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalendarAgendaGrid)

public:
    explicit CalendarAgendaGrid(AppModel &model, QWidget *parent = nullptr);
    ~CalendarAgendaGrid() override;

    void setSelectedDay(const std::optional<QDate> &day);
    Kit::GlassTile *dayTile(int day) const;
    // The texts of a day's tile: agenda, then screenshots when shown.
    QStringList tileTexts(int day) const;
    // Empty places before the 1st.
    int leadingBlanks() const;
    void clickDay(int day);

Q_SIGNALS:
    void dayChosen(const QDate &day);

protected:
    void changeEvent(QEvent *event) override;

private:
    void rebuild();
    void refresh();
    void showSelection();

    AppModel &m_model;
    Kit::MonthTileGrid *m_sheet = nullptr;
    std::optional<QDate> m_selected;
    bool m_refreshing = false;
};

} // namespace Lumio
