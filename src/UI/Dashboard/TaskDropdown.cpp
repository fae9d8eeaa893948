/*
 * Implements a task picker for one record. TaskButton shows the chosen title, or a prompt, inside
 * a glass capsule. TaskDropdown puts a caption beside that button, and a click opens a KitPopup
 * holding a search field and a scrolling list of TaskRow widgets. refresh reads the record's
 * chosen task from AppModel and hands its title to the button. open ranks the tasks once, each
 * edit of the search field stores m_query and rebuilds the rows through fillList, and clicking a
 * row clears the query, closes the popup and calls selectLogTask. Both button types wrap text
 * through layoutLines, so measuring and painting break lines in the same places.
 */
#include "UI/Dashboard/TaskDropdown.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Theme/Palette.h"
#include "UI/Kit/GlassField.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KeyboardNavigation.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SurfaceGround.h"
#include "UI/Kit/KitPopup.h"
#include "UI/Kit/ScrollBars.h"

namespace Lumio {

namespace {

// TaskButton's geometry in pixels: padding inside the capsule, the leading icon, the gap after the
// icon and before the chevron, and the chevron. textWidth, sizeHint, minimumSizeHint and
// paintEvent all use these values, so changing one moves text, icons and measured size together.
constexpr double padX = 16;
constexpr double padY = 8;
constexpr double iconSide = 16;
constexpr double gap = 10;
constexpr double chevronSide = 11;

// The lines text takes in font at width, wrapped between words (and within
// a word longer than a line).
QList<QTextLine> layoutLines(QTextLayout &layout, double width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QTextLine> lines;
    double y = 0;
    // createLine returns an invalid line once all the text is placed, which ends the loop.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width is clamped to one pixel because callers can pass zero or less. For example,
        // TaskRow at width 40 gives 40 - 44 = -4.
        line.setLineWidth(std::max(1.0, width));
        // Lines are stacked from y = 0, so callers find the block's height by summing the line
        // heights.
        line.setPosition(QPointF(0, y));
        y += line.height();
        lines.append(line);
    }
    // The returned QTextLine handles belong to layout, so the caller's QTextLayout must outlive
    // the list.
    layout.endLayout();
    return lines;
}

// One task of the open list: its marker and its title, wrapping onto as
// many lines as it needs; accent behind the chosen one, a faint wash under
// the pointer and while pressed.
class TaskRow : public QAbstractButton
{
public:
    // The row expands sideways and reports height-for-width. The list's vertical layout can then
    // give each row the height its wrapped title needs at the width the row actually gets.
    TaskRow(const QString &title, TaskChoice::Marker marker, QWidget *parent) : QAbstractButton(parent), m_marker(marker)
    {
        setText(title);
        setObjectName(QStringLiteral("taskRow"));
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    QSize sizeHint() const override { return {360, heightForWidth(360)}; }
    QSize minimumSizeHint() const override { return {120, heightForWidth(120)}; }
    bool hasHeightForWidth() const override { return true; }
    // The height is the wrapped title's lines, at least 16, plus 14 for the margins above and
    // below (the text is drawn from y = 7). For example, two 18 px lines at width 360 give 36 + 14
    // = 50.
    int heightForWidth(int width) const override
    {
        QTextLayout layout(text(), titleFont());
        const QList<QTextLine> lines = layoutLines(layout, textWidth(width));
        double height = 0;
        for (const QTextLine &line : lines)
            height += line.height();
        return qCeil(std::max(height, 16.0) + 14);
    }

protected:
    void enterEvent(QEnterEvent *event) override
    {
        QAbstractButton::enterEvent(event);
        m_hover = true;
        update();
    }
    void leaveEvent(QEvent *event) override
    {
        QAbstractButton::leaveEvent(event);
        m_hover = false;
        update();
    }
    // Fills are stacked in order: first the press/hover/focus wash, then the accent for the chosen
    // row. After each fill, ground is updated with seenOver, so the marker icon and the text
    // colour are chosen against the colour actually seen.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = Kit::isDark(this);
        const QRectF r = rect();
        QColor ground = Kit::groundOf(this);
        const QColor primary = Theme::primary().resolve(dark);
        // The row with the keyboard is lit as under the pointer, as in the
        // kit's menus.
        if (isDown() || m_hover || hasFocus()) {
            // Pressed rows get 0.12 opacity of the primary colour; hovered or focused rows get
            // 0.07.
            painter.fillPath(Kit::roundedPath(r, 8), Theme::withOpacity(primary, isDown() ? 0.12 : 0.07));
            ground = Theme::seenOver(Theme::withOpacity(primary, isDown() ? 0.12 : 0.07), ground);
        }
        if (m_marker == TaskChoice::Marker::chosen) {
            painter.fillPath(Kit::roundedPath(r, 8), Theme::withOpacity(Theme::accent(), 0.16));
            ground = Theme::seenOver(Theme::withOpacity(Theme::accent(), 0.16), ground);
        }
        if (Kit::showsFocus(this))
            Kit::paintFocusRing(painter, r.adjusted(3, 3, -3, -3), 6, dark);
        const QString symbol = m_marker == TaskChoice::Marker::chosen    ? QStringLiteral("checkmark")
                               : m_marker == TaskChoice::Marker::starred ? QStringLiteral("star.fill")
                                                                         : QStringLiteral("circle");
        const QColor markerColor = m_marker == TaskChoice::Marker::chosen    ? Theme::accent()
                                   : m_marker == TaskChoice::Marker::starred ? QColor(0xf5, 0xb8, 0x00)
                                                                             : Theme::withOpacity(Theme::secondary().resolve(dark), 0.5);
        // The marker sits at x = 10 in a 12 px square. The text starts at x = 10 + 16 + 8 = 34,
        // which is the left part of what textWidth subtracts.
        Kit::paintIcon(painter, symbol, QRectF(10, 9, 12, 12), markerColor, ground);
        QTextLayout layout(text(), titleFont());
        layoutLines(layout, textWidth(width()));
        painter.setPen(Kit::settledOn(ground, primary, titleFont()));
        layout.draw(&painter, QPointF(10 + 16 + 8, 7));
    }

private:
    QFont titleFont() const
    {
        // The chosen task's title is set demi-bold. A different font wraps differently, so
        // heightForWidth and paintEvent both take it from here.
        return Kit::font(13, m_marker == TaskChoice::Marker::chosen ? QFont::DemiBold : QFont::Normal);
    }
    // Subtracts 44 px: a 10 px left margin, a 16 px marker slot, an 8 px gap and a 10 px right
    // margin. For example, width 360 leaves 316 for the title.
    static double textWidth(int width) { return width - 10 - 16 - 8 - 10; }

    TaskChoice::Marker m_marker;
    bool m_hover = false;
};

} // namespace

// TabFocus means a mouse click does not take the keyboard focus. The last call sets the prompt
// text, which is needed because m_chosen starts empty and setChosen returns early only when text
// is already set.
TaskButton::TaskButton(int maxWidth, QWidget *parent) : QAbstractButton(parent), m_maxWidth(maxWidth)
{
    setObjectName(QStringLiteral("taskButton"));
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMaximumWidth(maxWidth);
    setChosen(std::nullopt);
}

TaskButton::~TaskButton() = default;

void TaskButton::setChosen(const std::optional<QString> &title)
{
    // Skips the work when the title is unchanged. The empty-text check lets the constructor's
    // first call through even though both sides are nullopt.
    if (title == m_chosen && !text().isEmpty())
        return;
    m_chosen = title;
    setText(TaskChoice::buttonText(title));
    setToolTip(TaskChoice::buttonTooltip(title));
    // A new title changes sizeHint and heightForWidth, so the layout has to be told.
    updateGeometry();
    update();
}

QFont TaskButton::titleFont() const
{
    // The prompt is drawn in Medium weight; a chosen title is drawn in Normal.
    return Kit::font(14, m_chosen ? QFont::Normal : QFont::Medium);
}

double TaskButton::textWidth(int width) const
{
    // Takes off the focus room on both sides, the padding on both sides, the icon, the gap after
    // it, the gap before the chevron, and the chevron itself.
    return width - 2 * Kit::focusRoom - 2 * padX - iconSide - gap - gap - chevronSide;
}

QSize TaskButton::sizeHint() const
{
    const double natural = QFontMetricsF(titleFont()).horizontalAdvance(text());
    // Uses the title's width on a single line, plus all the chrome and 2 px, capped at m_maxWidth.
    // When the cap applies, heightForWidth wraps the title onto further lines instead of cutting
    // it.
    const int width = std::min(m_maxWidth, qCeil(natural + 2 * Kit::focusRoom + 2 * padX + iconSide + 2 * gap + chevronSide + 2));
    return {width, heightForWidth(width)};
}

QSize TaskButton::minimumSizeHint() const
{
    // Leaves 80 px for the title beyond the chrome.
    const int width = qCeil(2 * Kit::focusRoom + 2 * padX + iconSide + 2 * gap + chevronSide + 80);
    return {width, heightForWidth(width)};
}

int TaskButton::heightForWidth(int width) const
{
    QTextLayout layout(text(), titleFont());
    const QList<QTextLine> lines = layoutLines(layout, textWidth(width));
    double height = 0;
    for (const QTextLine &line : lines)
        height += line.height();
    // The height is the wrapped lines plus padY above and below, at least 36, plus the focus room
    // on both sides. For example, one 18 px line gives max(36, 34) = 36 before the focus room is
    // added.
    return qCeil(std::max(36.0, height + 2 * padY) + 2 * Kit::focusRoom);
}

int TaskButton::titleLines() const
{
    QTextLayout layout(text(), titleFont());
    return int(layoutLines(layout, textWidth(width())).size());
}

void TaskButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    m_hover = true;
    update();
}

void TaskButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_hover = false;
    update();
}

void TaskButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = Kit::isDark(this);
    // The capsule is inset by Kit::focusRoom on every side, leaving room outside it for the focus
    // ring.
    const QRectF shape = QRectF(rect()).adjusted(Kit::focusRoom, Kit::focusRoom, -Kit::focusRoom, -Kit::focusRoom);
    // A capsule while it is one line; a rounded box when the title wraps.
    const double radius = std::min(shape.height() / 2, 18.0);
    if (Kit::showsFocus(this))
        Kit::paintFocusRing(painter, shape, radius, dark);
    const std::optional<QColor> tint =
        m_hover ? std::optional(Theme::withOpacity(Theme::accent(), 0.18)) : std::nullopt;
    Kit::paintGlass(painter, shape, radius, surfaceLayers(Kit::glassMode(), dark, {tint, false, 1}), [&]() {
        // The title reads on the capsule at rest; the pointer only tints it.
        const QColor ground = Kit::glassGround(this, {std::nullopt, false, 1}, Kit::groundOf(this));
        const QColor primary = Kit::settledOn(ground, Theme::primary().resolve(dark), titleFont());
        const QColor secondary = Kit::settledOn(ground, Theme::secondary().resolve(dark), titleFont());
        // The icon is centred within the top 36 px of the capsule rather than its full height, so
        // a wrapped title keeps the icon and chevron level with its first line. A 36 px shape
        // gives top + 18 - 8 = top + 10, and an 80 px shape gives the same.
        const double iconTop = shape.top() + std::min(shape.height() / 2, 18.0) - iconSide / 2;
        if (m_chosen) {
            Kit::paintIcon(painter, QStringLiteral("checkmark.circle.fill"),
                           QRectF(shape.left() + padX, iconTop, iconSide, iconSide), Theme::success(), ground);
        } else {
            Kit::paintIcon(painter, QStringLiteral("list.bullet.rectangle"),
                           QRectF(shape.left() + padX, iconTop, iconSide, iconSide), Theme::accent(), ground);
        }
        QTextLayout layout(text(), titleFont());
        const QList<QTextLine> lines = layoutLines(layout, textWidth(width()));
        double height = 0;
        for (const QTextLine &line : lines)
            height += line.height();
        painter.setPen(m_chosen ? primary : secondary);
        // The whole block of title lines is centred vertically in the shape.
        layout.draw(&painter, QPointF(shape.left() + padX + iconSide + gap, shape.center().y() - height / 2));
        // The chevron is centred on the icon's line, offset by (16 - 11) / 2 = 2.5 px.
        Kit::paintIcon(painter, QStringLiteral("chevron.up.chevron.down"),
                       QRectF(shape.right() - padX - chevronSide, iconTop + (iconSide - chevronSide) / 2, chevronSide,
                              chevronSide),
                       secondary, ground);
    });
    // The border: accent while nothing is chosen, faint once a task is.
    const QColor border = m_chosen ? Theme::withOpacity(Theme::primary().resolve(dark), 0.14)
                                   : Theme::withOpacity(Theme::accent(), 0.55);
    // The border is 1.2 px wide while nothing is chosen and 0.8 px once a task is chosen.
    Kit::strokeInside(painter, shape, radius, m_chosen ? 0.8 : 1.2, border);
}

TaskDropdown::TaskDropdown(AppModel &model, const QUuid &recordID, int width, QWidget *parent)
    : QWidget(parent), m_model(model), m_recordID(recordID), m_width(width)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The button's capsule is drawn inset by focusRoom, so this spacing leaves a visible 10 px
    // between the caption and the capsule.
    layout->setSpacing(10 - Kit::focusRoom);
    m_caption = new QLabel(QStringLiteral("Task"), this);
    m_caption->setFont(Kit::calloutFont(QFont::DemiBold));
    layout->addWidget(m_caption, 0, Qt::AlignTop);
    m_button = new TaskButton(width, this);
    // The same click closes an open popup or opens a new one. The popup is built fresh on each
    // opening.
    connect(m_button, &QAbstractButton::clicked, this, [this]() {
        if (m_popup)
            m_popup->close();
        else
            open();
    });
    layout->addWidget(m_button, 1, Qt::AlignLeft);
    refresh();
}

TaskDropdown::~TaskDropdown()
{
    // m_popup becomes null once the popup is destroyed, so this deletes only a popup that still
    // exists. Deleting a null pointer does nothing.
    delete m_popup;
}

QWidget *TaskDropdown::popup() const
{
    return m_popup.data();
}

void TaskDropdown::setRecordID(const QUuid &recordID)
{
    if (recordID == m_recordID)
        return;
    // The open list belongs to the old record, so it is closed. The query is cleared so the next
    // opening starts unfiltered. The button keeps showing the previous record's task until refresh
    // is called.
    if (m_popup)
        m_popup->close();
    m_recordID = recordID;
    m_query.clear();
}

void TaskDropdown::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The caption's colour is the look's of the moment.
    if (event->type() == QEvent::PaletteChange)
        refresh();
}

void TaskDropdown::refresh()
{
    const auto record = m_model.record(m_recordID);
    const auto chosen = record ? m_model.chosenLogTask(*record) : std::nullopt;
    const std::optional<QString> title = chosen ? std::optional(chosen->task) : std::nullopt;
    // The caption is drawn in the warning colour while no task is chosen, and in the secondary
    // colour once one is.
    const QString captionStyle = QStringLiteral("color:%1").arg(
        title ? Theme::secondary().resolve(Kit::isDark(this)).name(QColor::HexArgb) : Theme::warning().name());
    // The style sheet is set only when it changes, which avoids re-polishing the label on every
    // refresh.
    if (m_caption->styleSheet() != captionStyle)
        m_caption->setStyleSheet(captionStyle);
    // The caption stands level with the button's first line.
    m_caption->setContentsMargins(0, Kit::focusRoom + 9, 0, 0);
    m_button->setChosen(title);
}

void TaskDropdown::open()
{
    const auto record = m_model.record(m_recordID);
    // Without a record, clicking the button opens nothing.
    if (!record)
        return;
    // Ranked once for this opening; the query only filters.
    m_ranked.clear();
    for (const AppModel::RankedTask &entry : m_model.rankedTasks(*record))
        m_ranked.append({entry.task, entry.score});
    // The folded titles and the starred set come from this ranking. fillList uses them to filter
    // and to mark rows until the next opening.
    m_folded = TaskChoice::foldedTitles(m_ranked);
    m_starred = TaskChoice::starredTitles(m_ranked);

    // The popup is parented to the button. m_popup is assigned only after the list is filled.
    auto *popup = new Kit::KitPopup(m_button);
    popup->setObjectName(QStringLiteral("taskPopup"));
    auto *layout = new QVBoxLayout(popup);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);
    m_search = new Kit::GlassField(popup, 16);
    m_search->setPlaceholderText(QStringLiteral("Cari task"));
    m_search->setAcceptDrops(false);
    // The last query is restored, so reopening for the same record keeps its filter. The query is
    // cleared when a task is picked or the record changes.
    m_search->setText(m_query);
    layout->addWidget(m_search);
    auto *scroll = new QScrollArea(popup);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    Kit::useKitScrollBars(scroll);
    // The host has no parent until setWidget hands it to the scroll area.
    m_listHost = new QWidget;
    m_listHost->setAutoFillBackground(false);
    new QVBoxLayout(m_listHost);
    m_listHost->layout()->setContentsMargins(0, 0, 6, 6);
    scroll->setWidget(m_listHost);
    layout->addWidget(scroll, 1);
    // The search field is filtered so that Down can leave it for the first row.
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_query = text;
        fillList();
    });
    fillList();
    m_popup = popup;
    // The popup is at least 560 wide and 440 tall, plus the arrow's height.
    popup->resize(std::max(560, m_width), 440 + Kit::KitPopup::arrowHeight);
    popup->openBelow(m_button);
    // Focus goes to the search field, so typing filters the list at once.
    m_search->setFocus();
}

void TaskDropdown::fillList()
{
    auto *layout = static_cast<QVBoxLayout *>(m_listHost->layout());
    // Removes the earlier rows and labels, deleting each widget and then its layout item.
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    layout->setSpacing(4);
    // m_rows must not keep the deleted rows, because eventFilter and takeRowKey walk this list.
    m_rows.clear();
    const auto record = m_model.record(m_recordID);
    const auto chosen = record ? m_model.chosenLogTask(*record) : std::nullopt;
    const std::optional<QString> chosenTitle = chosen ? std::optional(chosen->task) : std::nullopt;
    // The ranking is filtered by the folded titles and the query, then grouped by the model into
    // headed sections.
    const QList<AppModel::TaskGroup> groups = m_model.taskGroups(TaskChoice::filterFolded(m_ranked, m_folded, m_query));
    const bool dark = Kit::isDark(this);
    const QString secondary = QStringLiteral("color:%1").arg(Theme::secondary().resolve(dark).name(QColor::HexArgb));
    if (groups.isEmpty()) {
        // The label's text depends on whether the ranking had any task at all.
        auto *empty = new QLabel(TaskChoice::emptyListText(!m_ranked.isEmpty()), m_listHost);
        empty->setObjectName(QStringLiteral("emptyTasks"));
        empty->setContentsMargins(12, 12, 12, 12);
        empty->setWordWrap(true);
        empty->setStyleSheet(secondary);
        layout->addWidget(empty);
    }
    for (const AppModel::TaskGroup &group : groups) {
        auto *heading = new QLabel(group.title, m_listHost);
        heading->setObjectName(QStringLiteral("taskGroup"));
        heading->setFont(Kit::captionFont(QFont::Bold));
        heading->setContentsMargins(10, 8, 0, 0);
        heading->setStyleSheet(secondary);
        layout->addWidget(heading);
        for (const PlanTask &task : group.tasks) {
            auto *row = new TaskRow(task.task, TaskChoice::marker(task.task, chosenTitle, m_starred), m_listHost);
            // task is captured by value, since the rows and the loop's data are rebuilt on every
            // edit. The query is cleared before the popup closes, so the next opening starts
            // unfiltered.
            connect(row, &QAbstractButton::clicked, this, [this, task]() {
                m_query.clear();
                if (m_popup)
                    m_popup->close();
                m_model.selectLogTask(m_recordID, task);
            });
            // Each row is filtered so that arrows, Return, Space and Escape reach takeRowKey.
            row->installEventFilter(this);
            layout->addWidget(row);
            m_rows.append(row);
        }
    }
    // The stretch keeps a short list packed at the top of the scroll area.
    layout->addStretch(1);
}

bool TaskDropdown::eventFilter(QObject *watched, QEvent *event)
{
    // Before the list's scroll area takes the arrows for itself.
    if (event->type() == QEvent::KeyPress
        && (watched == m_search || m_rows.contains(qobject_cast<QAbstractButton *>(watched))))
        return Kit::takeRowKey(m_rows, static_cast<QKeyEvent *>(event));
    return QWidget::eventFilter(watched, event);
}

} // namespace Lumio
