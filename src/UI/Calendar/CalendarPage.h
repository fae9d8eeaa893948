#pragma once

#include <optional>

#include <QDate>
#include <QWidget>

class QLayout;
class QLabel;

namespace Lumio {

class AddEvidenceCard;
class AppModel;
class CalendarAgendaGrid;
class MeetingPlanCard;

// "Kalender": the shown month's days with their agenda and screenshots
// beside the add-evidence card, and under them the agenda of the chosen day
// (today while none is chosen). The chosen day lives as long as the page.
class CalendarPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalendarPage)

public:
    explicit CalendarPage(AppModel &model, QWidget *parent = nullptr);
    ~CalendarPage() override;

    const std::optional<QDate> &selectedDay() const { return m_selected; }
    CalendarAgendaGrid *grid() const { return m_grid; }
    MeetingPlanCard *meetingPlan() const { return m_plan; }
    QString cardSubtitle() const;
    // The add-evidence card stands under the calendar, not beside it.
    bool isStacked() const;

private:
    void refreshHeader();
    void refreshSubtitle();
    void choose(const QDate &day);

    AppModel &m_model;
    std::optional<QDate> m_selected;
    QWidget *m_headerHost = nullptr;
    QLabel *m_subtitle = nullptr;
    QLayout *m_row = nullptr;
    AddEvidenceCard *m_add = nullptr;
    CalendarAgendaGrid *m_grid = nullptr;
    MeetingPlanCard *m_plan = nullptr;
};

} // namespace Lumio
