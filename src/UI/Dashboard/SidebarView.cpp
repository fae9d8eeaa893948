#include "UI/Dashboard/SidebarView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Dashboard/DashboardTexts.h"
#include "Theme/Palette.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/KitLook.h"

namespace Lumio {

namespace {

struct PageRow
{
    AppPage page;
    const char16_t *title;
};

constexpr PageRow pageRows[] = {
    {AppPage::dashboard, u"Dashboard"}, {AppPage::rename, u"Rename"},        {AppPage::calendar, u"Kalender"},
    {AppPage::attendance, u"Absensi"},  {AppPage::settings, u"Pengaturan"},
};

QLabel *label(const QString &text, const QFont &font, QWidget *parent, bool secondary = false)
{
    auto *l = new QLabel(text, parent);
    l->setFont(font);
    if (secondary)
        l->setForegroundRole(QPalette::PlaceholderText);
    return l;
}

} // namespace

SidebarView::SidebarView(AppModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setFixedWidth(270 + 24);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    auto *panel = new Kit::Card(this, 18);
    outer->addWidget(panel);
    QVBoxLayout *layout = panel->contentLayout();
    layout->setSpacing(0);

    layout->addSpacing(18);
    layout->addWidget(label(QStringLiteral("Duradu Divudoduv"), Kit::font(17, QFont::Bold), panel));
    layout->addSpacing(30);
    auto *section = label(QStringLiteral("Workspace"), Kit::font(13, QFont::Bold), panel, true);
    section->setContentsMargins(4, 0, 0, 0);
    layout->addWidget(section);
    layout->addSpacing(9);

    for (const PageRow &row : pageRows) {
        auto *button = new QPushButton(QString::fromUtf16(row.title), panel);
        button->setObjectName(QStringLiteral("page-") + appPageToString(row.page));
        button->setCheckable(true);
        button->setFlat(true);
        button->setFixedHeight(36);
        button->setFont(Kit::font(15, QFont::Medium));
        button->setStyleSheet(QStringLiteral("QPushButton{text-align:left;padding-left:8px;border:none;border-radius:8px}"
                                             "QPushButton:checked{background:rgba(10,132,255,190);color:white}"));
        const AppPage page = row.page;
        connect(button, &QPushButton::clicked, this, [this, page]() { m_model.setPage(page); });
        if (page == AppPage::rename) {
            auto *rowLayout = new QHBoxLayout(button);
            rowLayout->setContentsMargins(0, 0, 10, 0);
            rowLayout->addStretch();
            m_badge = label(QStringLiteral("0"), Kit::font(13, QFont::Medium), button, true);
            m_badge->setObjectName(QStringLiteral("renameBadge"));
            rowLayout->addWidget(m_badge);
        }
        m_rows.insert(page, button);
        layout->addWidget(button);
    }
    layout->addStretch(1);

    m_profile = label(QString(), Kit::font(15, QFont::DemiBold), panel);
    m_profile->setObjectName(QStringLiteral("profileName"));
    layout->addWidget(m_profile);
    layout->addSpacing(4);
    m_tribes = label(QString(), Kit::bodyFont(), panel, true);
    layout->addWidget(m_tribes);
    layout->addSpacing(16);

    m_folderCard = new QWidget(panel);
    m_folderCard->setObjectName(QStringLiteral("masterFolderCard"));
    m_folderCard->setCursor(Qt::PointingHandCursor);
    m_folderCard->installEventFilter(this);
    auto *card = new QVBoxLayout(m_folderCard);
    card->setContentsMargins(14, 14, 14, 14);
    card->setSpacing(8);
    card->addWidget(label(QStringLiteral("Folder induk"), Kit::headlineFont(), m_folderCard));
    m_folderPath = label(QString(), Kit::calloutFont(), m_folderCard, true);
    m_folderPath->setWordWrap(true);
    m_folderPath->setObjectName(QStringLiteral("masterFolderPath"));
    card->addWidget(m_folderPath);
    auto *note = label(QStringLiteral("Folder bulanan dibaca otomatis dari direktori ini."), Kit::captionFont(),
                       m_folderCard, true);
    note->setWordWrap(true);
    card->addWidget(note);
    layout->addWidget(m_folderCard);

    layout->addSpacing(18);
    auto *connection = new QHBoxLayout;
    connection->setSpacing(8);
    m_dot = new QLabel(panel);
    m_dot->setFixedSize(8, 8);
    connection->addWidget(m_dot);
    m_connection = label(QString(), Kit::calloutFont(), panel);
    m_connection->setObjectName(QStringLiteral("folderConnection"));
    connection->addWidget(m_connection, 1);
    layout->addLayout(connection);
    layout->addSpacing(18);
    auto *version = label(DashboardTexts::versionLine(QCoreApplication::applicationVersion()),
                          Kit::font(10, QFont::Medium, 1.5), panel, true);
    layout->addWidget(version);
    layout->addSpacing(20);

    connect(&m_model, &AppModel::pageChanged, this, &SidebarView::refresh);
    connect(&m_model, &AppModel::recordsChanged, this, &SidebarView::refresh);
    connect(&m_model, &AppModel::periodChanged, this, &SidebarView::refresh);
    connect(&m_model.settings(), &AppSettings::changed, this, &SidebarView::refresh);
    refresh();
}

SidebarView::~SidebarView() = default;

bool SidebarView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_folderCard && event->type() == QEvent::MouseButtonRelease) {
        m_model.setPage(AppPage::settings);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SidebarView::refresh()
{
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        it.value()->setChecked(it.key() == m_model.page());
    m_badge->setText(QString::number(m_model.periodRecords().size()));
    const AppSettings &settings = m_model.settings();
    const QString name = settings.profileName();
    m_profile->setText(name.isEmpty() ? QStringLiteral("Profil belum diisi") : name);
    const auto tribes = DashboardTexts::tribeLine(settings.profileTribes());
    m_tribes->setVisible(tribes.has_value());
    m_tribes->setText(tribes.value_or(QString()));
    const auto master = settings.masterDirectoryPath();
    m_folderPath->setText(master.value_or(QStringLiteral("Belum dipilih")));
    m_connection->setText(master ? QStringLiteral("Folder terhubung") : QStringLiteral("Folder belum dipilih"));
    const QColor dot = master ? Theme::success() : Theme::warning();
    m_dot->setStyleSheet(QStringLiteral("background:%1;border-radius:4px").arg(dot.name()));
}

} // namespace Lumio
