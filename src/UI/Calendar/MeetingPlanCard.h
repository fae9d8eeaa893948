#pragma once

#include <optional>

#include <QDate>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <QCoro/QCoroTask>

#include "UI/Calendar/GoogleCalendarSignIn.h"

class QLabel;
class QVBoxLayout;

namespace Lumio {

class AgendaRowView;
class AppModel;
namespace Kit {
class KitMenu;
class SoftButton;
}

// "Meeting plan.": one day's agenda from the chosen calendars with a join
// button for video meetings, the calendar picker, and the way to calendar
// access (adding a calendar, the program's own consent). Only reads.
class MeetingPlanCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MeetingPlanCard)

public:
    explicit MeetingPlanCard(AppModel &model, QWidget *parent = nullptr);
    ~MeetingPlanCard() override;

    // The day to show; none is today.
    void setDay(const std::optional<QDate> &day);
    QDate shownDay() const;
    QString heading() const;
    // Per agenda row: time, title and calendar, joined by " | ".
    QStringList rowTexts() const;
    // The join buttons, row by row (none for a row without a link).
    QList<Kit::SoftButton *> joinButtons() const;
    // Opens the calendar picker's menu, made afresh.
    Kit::KitMenu *openPicker();
    QString pickerLabel() const;
    Kit::SoftButton *accessButton() const { return m_access; }
    Kit::SoftButton *signInButton() const { return m_signIn; }
    QString statusLine() const;
    QString requestMessage() const;
    // The explanation of how a calendar comes in, while it is open.
    Kit::QuestionSheet *addCalendarDialog() const;
    GoogleCalendarSignIn &googleSignIn() { return m_signInFlow; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void refresh();
    void showAgenda();
    void signIn();
    QCoro::Task<> askForAccess();

    AppModel &m_model;
    std::optional<QDate> m_day;
    std::optional<QString> m_requestMessage;
    Kit::SoftButton *m_signIn = nullptr;
    Kit::SoftButton *m_access = nullptr;
    QLabel *m_statusIcon = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_request = nullptr;
    QLabel *m_steps = nullptr;
    QLabel *m_explanation = nullptr;
    QWidget *m_agendaPart = nullptr;
    Kit::SoftButton *m_picker = nullptr;
    QLabel *m_heading = nullptr;
    QLabel *m_empty = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QStringList m_rowTexts;
    QList<Kit::SoftButton *> m_joins;
    QList<std::optional<QUrl>> m_links;
    QList<AgendaRowView *> m_rowViews;
    GoogleCalendarSignIn m_signInFlow;
    bool m_refreshing = false;
};

} // namespace Lumio
