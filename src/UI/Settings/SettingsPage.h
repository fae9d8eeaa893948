#pragma once

#include <QWidget>

namespace Lumio {

class AppModel;
class AppearanceCard;
class AttendanceSettingsCard;
class CalendarCard;
class FolderCard;
class GoogleAccountCard;
class LocalLogSettingsCard;
class PrivacyCard;
class ProfileCard;
class ProjectsCard;
class RecommendationCard;
namespace Kit {
class ColumnLayout;
class PageScroll;
}

// The one page of every setting: the log card, the Google account card,
// then the integrations in rows of two cards, the attendance reminders and
// the project categories. The main window's settings page and the content
// of the settings window; every card follows the model and the settings as
// they change, so two pages open at once always agree.
class SettingsPage : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsPage)

public:
    explicit SettingsPage(AppModel &model, QWidget *parent = nullptr);
    ~SettingsPage() override;

    Kit::PageScroll *scroll() const { return m_scroll; }
    LocalLogSettingsCard *localLogCard() const { return m_localLog; }
    GoogleAccountCard *googleCard() const { return m_google; }
    CalendarCard *calendarCard() const { return m_calendar; }
    PrivacyCard *privacyCard() const { return m_privacy; }
    ProfileCard *profileCard() const { return m_profile; }
    FolderCard *folderCard() const { return m_folder; }
    RecommendationCard *recommendationCard() const { return m_recommendation; }
    AppearanceCard *appearanceCard() const { return m_appearance; }
    AttendanceSettingsCard *attendanceCard() const { return m_attendance; }
    ProjectsCard *projectsCard() const { return m_projects; }
    // The cards in page order.
    QList<QWidget *> cards() const;

private:
    Kit::ColumnLayout *m_stack = nullptr;
    Kit::PageScroll *m_scroll = nullptr;
    LocalLogSettingsCard *m_localLog = nullptr;
    GoogleAccountCard *m_google = nullptr;
    CalendarCard *m_calendar = nullptr;
    PrivacyCard *m_privacy = nullptr;
    ProfileCard *m_profile = nullptr;
    FolderCard *m_folder = nullptr;
    RecommendationCard *m_recommendation = nullptr;
    AppearanceCard *m_appearance = nullptr;
    ProjectsCard *m_projects = nullptr;
    AttendanceSettingsCard *m_attendance = nullptr;
};

} // namespace Lumio
