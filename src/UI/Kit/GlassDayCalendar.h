#pragma once

#include <optional>

#include <QDate>
#include <QWidget>

namespace Lumio::Kit {

// A month sheet to pick a day from: the month title, the weekday headers
// from Monday and round 36 px day buttons, weekends dimmed, the chosen day
// on an accent circle, a faint circle under the pointer. The keyboard comes
// into it as it shows, on the chosen day: it moves as on the kit's month
// grid (see dayAfterKey), a ring marks its day, Return or Space picks that
// day as a click does, and Escape closes the popup around it.
class GlassDayCalendar : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlassDayCalendar)

public:
    static constexpr int cellSize = 36;
    static constexpr int spacing = 6;
    static constexpr int padding = 18;

    GlassDayCalendar(const QDate &month, std::optional<int> selectedDay, QWidget *parent = nullptr);
    ~GlassDayCalendar() override;

    // Where day's button lies; empty for a day the month does not have.
    QRect dayRect(int day) const;
    std::optional<int> hoveredDay() const { return m_hovered; }
    // The day the keyboard is on: the last one moved to, else the chosen
    // day, else the 1st.
    int currentDay() const;
    QSize sizeHint() const override;

Q_SIGNALS:
    void picked(int day);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    std::optional<int> dayAt(const QPoint &pos) const;
    int gridTop() const;

    QDate m_month;
    std::optional<int> m_selected;
    std::optional<int> m_hovered;
    std::optional<int> m_current;
};

} // namespace Lumio::Kit
