#include "UI/Dashboard/TaskDropdown.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Theme/Palette.h"
#include "UI/Kit/GlassField.h"
#include "UI/Kit/KitLook.h"

namespace Lumio {

TaskDropdown::TaskDropdown(AppModel &model, const QUuid &recordID, int width, QWidget *parent)
    : QWidget(parent), m_model(model), m_recordID(recordID), m_width(width)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    m_caption = new QLabel(QStringLiteral("Task"), this);
    m_caption->setFont(Kit::calloutFont(QFont::DemiBold));
    layout->addWidget(m_caption);
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("taskButton"));
    m_button->setMinimumHeight(36);
    m_button->setMaximumWidth(width);
    connect(m_button, &QPushButton::clicked, this, [this]() {
        if (m_popup)
            m_popup->close();
        else
            open();
    });
    layout->addWidget(m_button, 1);
    refresh();
}

TaskDropdown::~TaskDropdown()
{
    delete m_popup;
}

void TaskDropdown::setRecordID(const QUuid &recordID)
{
    if (recordID == m_recordID)
        return;
    if (m_popup)
        m_popup->close();
    m_recordID = recordID;
    m_query.clear();
}

void TaskDropdown::refresh()
{
    const auto record = m_model.record(m_recordID);
    const auto chosen = record ? m_model.chosenLogTask(*record) : std::nullopt;
    const std::optional<QString> title = chosen ? std::optional(chosen->task) : std::nullopt;
    const QString captionStyle = title ? QString() : QStringLiteral("color:%1").arg(Theme::warning().name());
    if (m_caption->styleSheet() != captionStyle)
        m_caption->setStyleSheet(captionStyle);
    m_button->setText((title ? QStringLiteral("\u2714  ") : QStringLiteral("\u2630  ")) + TaskChoice::buttonText(title));
    m_button->setToolTip(TaskChoice::buttonTooltip(title));
    const QString buttonStyle =
        QStringLiteral("QPushButton{text-align:left;padding:8px 16px;border-radius:18px;border:%1}")
            .arg(title ? QStringLiteral("0.8px solid rgba(127,127,127,36)")
                       : QStringLiteral("1.2px solid rgba(10,132,255,140)"));
    if (m_button->styleSheet() != buttonStyle)
        m_button->setStyleSheet(buttonStyle);
}

void TaskDropdown::open()
{
    const auto record = m_model.record(m_recordID);
    if (!record)
        return;
    // Ranked once for this opening; the query only filters.
    m_ranked.clear();
    for (const AppModel::RankedTask &entry : m_model.rankedTasks(*record))
        m_ranked.append({entry.task, entry.score});
    m_folded = TaskChoice::foldedTitles(m_ranked);
    m_starred = TaskChoice::starredTitles(m_ranked);

    auto *popup = new QWidget(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setObjectName(QStringLiteral("taskPopup"));
    popup->resize(std::max(560, m_width), 440);
    auto *layout = new QVBoxLayout(popup);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);
    m_search = new Kit::GlassField(popup, 16);
    m_search->setPlaceholderText(QStringLiteral("Cari task"));
    m_search->setAcceptDrops(false);
    m_search->setText(m_query);
    layout->addWidget(m_search);
    auto *scroll = new QScrollArea(popup);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_listHost = new QWidget;
    new QVBoxLayout(m_listHost);
    scroll->setWidget(m_listHost);
    layout->addWidget(scroll, 1);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_query = text;
        fillList();
    });
    fillList();
    m_popup = popup;
    popup->move(m_button->mapToGlobal(QPoint(0, m_button->height())));
    popup->show();
    m_search->setFocus();
}

void TaskDropdown::fillList()
{
    auto *layout = static_cast<QVBoxLayout *>(m_listHost->layout());
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    layout->setSpacing(4);
    const auto record = m_model.record(m_recordID);
    const auto chosen = record ? m_model.chosenLogTask(*record) : std::nullopt;
    const std::optional<QString> chosenTitle = chosen ? std::optional(chosen->task) : std::nullopt;
    const QList<AppModel::TaskGroup> groups = m_model.taskGroups(TaskChoice::filterFolded(m_ranked, m_folded, m_query));
    if (groups.isEmpty()) {
        auto *empty = new QLabel(TaskChoice::emptyListText(!m_ranked.isEmpty()), m_listHost);
        empty->setObjectName(QStringLiteral("emptyTasks"));
        empty->setContentsMargins(12, 12, 12, 12);
        layout->addWidget(empty);
    }
    for (const AppModel::TaskGroup &group : groups) {
        auto *heading = new QLabel(group.title, m_listHost);
        heading->setFont(Kit::captionFont(QFont::Bold));
        heading->setContentsMargins(10, 8, 0, 0);
        layout->addWidget(heading);
        for (const PlanTask &task : group.tasks) {
            const auto marker = TaskChoice::marker(task.task, chosenTitle, m_starred);
            const QString mark = marker == TaskChoice::Marker::chosen    ? QStringLiteral("\u2713")
                                 : marker == TaskChoice::Marker::starred ? QStringLiteral("\u2605")
                                                                         : QStringLiteral("\u25cb");
            auto *row = new QPushButton(mark + QStringLiteral("  ") + task.task, m_listHost);
            row->setObjectName(QStringLiteral("taskRow"));
            row->setFlat(true);
            row->setStyleSheet(QStringLiteral("QPushButton{text-align:left;padding:7px 10px;border-radius:8px}"
                                              "QPushButton:hover{background:rgba(127,127,127,30)}"));
            connect(row, &QPushButton::clicked, this, [this, task]() {
                m_query.clear();
                if (m_popup)
                    m_popup->close();
                m_model.selectLogTask(m_recordID, task);
            });
            layout->addWidget(row);
        }
    }
    layout->addStretch(1);
}

} // namespace Lumio
