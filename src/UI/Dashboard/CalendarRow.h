#pragma once

#include <QLayout>
#include <QList>

namespace Lumio {

// The calendar card and the add-evidence card, their glass lined up with the
// page's column: side by side (the add-evidence card at its own width, 22
// apart) while the calendar's glass keeps minimumCalendarWidth, else the
// add-evidence card under the calendar, 26 below it, as wide as the column.
// Each card's shadow room lies outside the column.
class CalendarRow final : public QLayout
{
public:
    CalendarRow(QWidget *parent, QWidget *calendar, QWidget *add, int minimumCalendarWidth);
    ~CalendarRow() override;

    // Whether a row this wide (shadow room included) puts the cards one
    // under the other.
    bool stacks(int width) const;

    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override { return {900, heightForWidth(900)}; }
    QSize minimumSize() const override { return {400, 0}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect &rect) override;

private:
    static constexpr int besideGap = 22;
    static constexpr int underGap = 26;

    int addGlassWidth() const;
    // rect is the row's widget, shadow room included; answers its height.
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_minimumCalendarWidth;
};

} // namespace Lumio
