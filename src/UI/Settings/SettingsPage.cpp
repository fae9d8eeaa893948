#include "UI/Settings/SettingsPage.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Pages/Settings/SettingsPageRules.h"
#include "UI/Attendance/AttendanceSettingsCard.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/PageHeader.h"
#include "UI/Kit/PageScroll.h"
#include "UI/Settings/AppearanceCards.h"
#include "UI/Settings/GoogleAccountCard.h"
#include "UI/Settings/IntegrationCards.h"
#include "UI/Settings/LocalLogSettingsCard.h"
#include "UI/Settings/ProfileCards.h"
#include "UI/Settings/SettingsParts.h"

namespace Lumio {

namespace {

// Two cards side by side, top-aligned, each as tall as it needs.
QHBoxLayout *pair(QWidget *left, QWidget *right)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(22);
    row->addWidget(left, 1, Qt::AlignTop);
    row->addWidget(right, 1, Qt::AlignTop);
    return row;
}

} // namespace

SettingsPage::SettingsPage(AppModel &model, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("settingsPage"));
    SettingsParts::registerIcons();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("settingsContent"));
    m_stack = new QVBoxLayout(content);
    m_stack->setContentsMargins(40, 34, 40, 34);
    m_stack->setSpacing(26);

    auto *header = new Kit::PageHeader(SettingsPageRules::crumb(), SettingsPageRules::title(),
                                       SettingsPageRules::subtitle(), nullptr, content);
    header->setObjectName(QStringLiteral("pageHeader"));
    m_stack->addWidget(header);
    m_localLog = new LocalLogSettingsCard(model, content);
    m_stack->addWidget(m_localLog);
    m_google = new GoogleAccountCard(model, content);
    m_stack->addWidget(m_google);
    auto *section = new Kit::KitLabel(SettingsPageRules::integrationTitle(), Kit::font(20, QFont::Bold),
                                      Theme::primary(), content);
    section->setObjectName(QStringLiteral("integrationTitle"));
    m_stack->addWidget(section);

    m_calendar = new CalendarCard(model, content);
    m_privacy = new PrivacyCard(model, content);
    m_stack->addLayout(pair(m_calendar, m_privacy));
    m_profile = new ProfileCard(model, content);
    m_folder = new FolderCard(model, content);
    m_stack->addLayout(pair(m_profile, m_folder));
    m_recommendation = new RecommendationCard(model, content);
    m_appearance = new AppearanceCard(model.settings(), content);
    m_stack->addLayout(pair(m_recommendation, m_appearance));

    m_attendance = new AttendanceSettingsCard(model.attendance(), model.settings(), content);
    m_stack->addWidget(m_attendance);

    m_projects = new ProjectsCard(model.settings(), content);
    m_stack->addWidget(m_projects);
    m_stack->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new Kit::PageScroll(content, this);
    // The scroll area fills what it holds; the window's background shows.
    content->setAutoFillBackground(false);
    layout->addWidget(m_scroll);
}

SettingsPage::~SettingsPage() = default;

QList<QWidget *> SettingsPage::cards() const
{
    return {m_localLog, m_google,         m_calendar,   m_privacy,    m_profile,
            m_folder,   m_recommendation, m_appearance, m_attendance, m_projects};
}

} // namespace Lumio
