/*
 * Builds the settings page as one scrolling column. The column holds the header, the log and
 * Google cards at full width, the integrations title, three rows of paired cards, then the
 * attendance and projects cards. pair wraps two cards in a row widget whose CardPair layout sets
 * them side by side at equal width; the row is as tall as the taller card. The content column is
 * placed in a PageScroll that fills the page.
 */
#include "UI/Settings/SettingsPage.h"

#include <algorithm>

#include <QLayout>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Pages/Settings/SettingsPageRules.h"
#include "UI/Attendance/AttendanceSettingsCard.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/ColumnLayout.h"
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

// Two cards side by side, their glass 22 apart and each half the column
// wide, top-aligned, each as tall as it needs. The row's widget spans the
// cards' shadow room beyond the column.
class CardPair final : public QLayout
{
public:
    CardPair(QWidget *parent, QWidget *left, QWidget *right) : QLayout(parent)
    {
        setContentsMargins(0, 0, 0, 0);
        for (QWidget *widget : {left, right}) {
            addChildWidget(widget);
            m_items.append(new QWidgetItem(widget));
        }
    }
    ~CardPair() override { qDeleteAll(m_items); }

    // Items added after the first two are kept, but arrange reads only items 0 and 1.
    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override
    {
        // An index out of range yields nullptr; a taken item passes to the caller, so the
        // destructor no longer deletes it.
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    // The preferred size assumes a row 900 wide, with the height arrange gives for that width.
    QSize sizeHint() const override { return {900, heightForWidth(900)}; }
    QSize minimumSize() const override
    {
        // The minimum width is the two cards' minimums plus the gap; the minimum height is 0
        // because heights come from heightForWidth.
        int width = gap;
        for (QLayoutItem *item : m_items)
            width += item->minimumSize().width();
        return {width, 0};
    }
    bool hasHeightForWidth() const override { return true; }
    // Runs the same arrange without placing anything, so the height reported and the geometry
    // later set always agree.
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }

private:
    static constexpr int gap = 22;

    // Returns the taller card's height, or 0 when fewer than two items exist.
    int arrange(const QRect &rect, bool apply) const
    {
        QLayoutItem *left = m_items.value(0);
        QLayoutItem *right = m_items.value(1);
        if (!left || !right)
            return 0;
        // rect holds the shadow room on both sides; so does each card.
        const QMargins room = Kit::Card::shadowRoom();
        // Example with 20 of room on each side: a rect 920 wide gives glass (920 − 40 − 22) / 2 =
        // 429, so each card is 469 wide. The right card starts at 451, and the glass edges at 449
        // and 471 stand 22 apart. For 921 the division drops the half, so the gap becomes 23.
        const int glass = (rect.width() - room.left() - room.right() - gap) / 2;
        const int width = glass + room.left() + room.right();
        const auto heightOf = [width](QLayoutItem *item) {
            // Cards that wrap text report a height for this width; others fall back to their size
            // hint.
            return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
        };
        const int leftHeight = heightOf(left);
        const int rightHeight = heightOf(right);
        if (apply) {
            left->setGeometry(QRect(rect.left(), rect.top(), width, leftHeight));
            // rect.right() + 1 is one past the last column, so the right card ends flush with the
            // rect's right edge.
            right->setGeometry(QRect(rect.right() + 1 - width, rect.top(), width, rightHeight));
        }
        return std::max(leftHeight, rightHeight);
    }

    QList<QLayoutItem *> m_items;
};

// Moves both cards into a new row widget; the CardPair built with row as its parent becomes row's
// layout.
QWidget *pair(QWidget *parent, QWidget *left, QWidget *right)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("cardPair"));
    // Gives the row the cards' shadow room, matching the room arrange expects on both sides of
    // rect.
    Kit::setSurfaceRoom(row, Kit::Card::shadowRoom());
    left->setParent(row);
    right->setParent(row);
    new CardPair(row, left, right);
    return row;
}

} // namespace

SettingsPage::SettingsPage(AppModel &model, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("settingsPage"));
    SettingsParts::registerIcons();
    // content is created without a parent and handed to the PageScroll at the end.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("settingsContent"));
    // One column, as on the other pages: the header's text, the titles and
    // the glass of the cards line up on both sides and stand 26 apart.
    m_stack = new Kit::ColumnLayout(content, 26);
    m_stack->setContentsMargins(40, 34, 40, 34);

    auto *header = new Kit::PageHeader(SettingsPageRules::crumb(), SettingsPageRules::title(),
                                       SettingsPageRules::subtitle(), nullptr, content);
    header->setObjectName(QStringLiteral("pageHeader"));
    m_stack->addWidget(header);
    // The order of addWidget calls is the page's top-to-bottom order; cards() lists the same order
    // by hand and must be kept in step.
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
    // Each card is first made with content as its parent, then pair moves it into its row.
    m_stack->addWidget(pair(content, m_calendar, m_privacy));
    m_profile = new ProfileCard(model, content);
    m_folder = new FolderCard(model, content);
    m_stack->addWidget(pair(content, m_profile, m_folder));
    m_recommendation = new RecommendationCard(model, content);
    m_appearance = new AppearanceCard(model.settings(), content);
    m_stack->addWidget(pair(content, m_recommendation, m_appearance));

    m_attendance = new AttendanceSettingsCard(model.attendance(), model.settings(), content);
    m_stack->addWidget(m_attendance);

    m_projects = new ProjectsCard(model.settings(), content);
    m_stack->addWidget(m_projects);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new Kit::PageScroll(content, this);
    layout->addWidget(m_scroll);
}

SettingsPage::~SettingsPage() = default;

QList<QWidget *> SettingsPage::cards() const
{
    // The order here matches the order of the addWidget and pair calls in the constructor.
    return {m_localLog, m_google,         m_calendar,   m_privacy,    m_profile,
            m_folder,   m_recommendation, m_appearance, m_attendance, m_projects};
}

} // namespace Lumio
