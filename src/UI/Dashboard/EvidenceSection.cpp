/*
 * Builds the dashboard's evidence section: a title with the record count, a month log button with
 * its caption, a search field with expand-all and collapse-all buttons, an empty-month card, a
 * no-results line and the EvidenceList of day headers and cards. relayout turns the model's day
 * groups into the list's rows each time records, filters, the period, two settings or the palette
 * change, counting on the way the records ready to be logged for the day and month buttons. Day
 * headers are made once per group id, kept across relayouts and restyled only when a key of what
 * they show changes. Reading-notice and task-draft signals pass only the record ids whose state
 * came, went or changed to the list. Both log buttons ask first in a confirmation sheet whose
 * accept answer hands the ready ids to the model's logAll.
 */
#include "UI/Dashboard/EvidenceSection.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Platform/Clock.h"
#include "Core/AppSettings.h"
#include "Pages/Dashboard/DashboardTexts.h"
#include "Pages/Dashboard/EvidenceStatus.h"
#include "Theme/Palette.h"
#include "UI/Dashboard/EvidenceCard.h"
#include "UI/Dashboard/EvidenceList.h"
#include "UI/Dashboard/ToneColor.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/ColumnLayout.h"
#include "UI/Kit/GlassField.h"
#include "UI/Kit/KeyboardNavigation.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/QuestionSheet.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Kit/SurfaceGround.h"
#include "Utils/Formatters.h"

namespace Lumio {

namespace {

// An empty group is never fully recorded, so a day without records keeps its log button and never
// shows the sent banner.
bool fullyRecorded(const RecordList &records)
{
    return !records.isEmpty()
        && std::all_of(records.begin(), records.end(), [](const ActivityRecord &r) { return r.isLocallyLogged(); });
}

// Style sheets are costly to apply: only a changed one is.
void setStyleIfChanged(QWidget *widget, const QString &style)
{
    // Comparing first skips re-polishing a widget whose sheet would come out the same after a
    // relayout.
    if (widget->styleSheet() != style)
        widget->setStyleSheet(style);
}

// A day's header: its wash (the style sheet paints it) is the ground of
// its texts.
class EvidenceDayHeader final : public QWidget, public Kit::SurfaceGround
{
public:
    using QWidget::QWidget;

    void setWash(const QColor &wash) { m_wash = wash; }
    // Texts on the header read against the wash composed over whatever lies under the header.
    QColor groundOver(const QColor &under) const override { return Theme::seenOver(m_wash, under); }

private:
    QColor m_wash = Qt::transparent;
};

// The day's fold toggle: the header's date as a flat button that shows the
// kit's ring when the keyboard reaches it.
class FoldToggle final : public QPushButton
{
public:
    // Shared with the header's margins and with foldStyle, so the room the button keeps for its
    // focus ring is taken out of the header's padding.
    static constexpr int padX = 8;
    static constexpr int padY = 6;

    explicit FoldToggle(QWidget *parent) : QPushButton(parent)
    {
        setObjectName(QStringLiteral("foldToggle"));
        // Space and Return fold it.
        Kit::pressOnReturn(this);
        setFlat(true);
        setFont(Kit::font(15, QFont::DemiBold));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPushButton::paintEvent(event);
        // The ring is drawn only when the kit says this button shows focus, on top of the normal
        // button painting.
        if (!Kit::showsFocus(this))
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double room = Kit::focusRoom;
        // The ring is inset by the kit's focus room on each side so it stays inside the padding
        // the style sheet leaves, with corner radius 8.
        Kit::paintFocusRing(painter, QRectF(rect()).adjusted(room, room, -room, -room), 8, Kit::isDark(this));
    }
};

QString foldStyle(const QColor &text)
{
    return QStringLiteral("QPushButton{text-align:left;border:none;padding:%1px %2px;color:%3}")
        .arg(FoldToggle::padY)
        .arg(FoldToggle::padX)
        .arg(text.name());
}

QList<QUuid> idsOf(const RecordList &records)
{
    QList<QUuid> ids;
    ids.reserve(records.size());
    for (const ActivityRecord &record : records)
        ids.append(record.id);
    return ids;
}

} // namespace

EvidenceSection::EvidenceSection(AppModel &model, ThumbnailLoader &thumbnails, QWidget *parent)
    : QWidget(parent), m_model(model), m_thumbnails(thumbnails)
{
    // The cards' shadows reach beyond the page's column: the section takes
    // that room on both sides and keeps its own rows within the column.
    const QMargins cardRoom = Kit::Card::shadowRoom();
    // Only the left and right shadow room is taken; the section adds no room above or below.
    const QMargins sides(cardRoom.left(), 0, cardRoom.right(), 0);
    Kit::setSurfaceRoom(this, sides);
    auto *layout = new Kit::ColumnLayout(this, 16);
    layout->setContentsMargins(sides);
    const QMargins buttonRoom = Kit::SoftButton::shadowRoom();
    const QMargins buttonSides(buttonRoom.left(), 0, buttonRoom.right(), 0);

    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto *title = new QLabel(QStringLiteral("Bukti aktivitas"), this);
    title->setFont(Kit::font(30, QFont::Bold, -0.8));
    titles->addWidget(title);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("evidenceCount"));
    m_count->setForegroundRole(QPalette::PlaceholderText);
    titles->addWidget(m_count);
    header->addLayout(titles);
    header->addStretch(1);
    auto *logColumn = new QVBoxLayout;
    logColumn->setSpacing(4);
    m_monthLog = new Kit::SoftButton(QString(), symbol(QStringLiteral("tablecells.badge.ellipsis")), this);
    m_monthLog->setObjectName(QStringLiteral("monthLogButton"));
    m_monthLog->setProminent(true);
    m_monthLog->setToolTip(QStringLiteral("Catat ke Log Excel semua aktivitas yang task-nya sudah dipilih"));
    connect(m_monthLog, &Kit::SoftButton::clicked, this, &EvidenceSection::confirmMonthLog);
    logColumn->addWidget(m_monthLog, 0, Qt::AlignRight);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("logCaption"));
    m_caption->setFont(Kit::captionFont());
    m_caption->setForegroundRole(QPalette::PlaceholderText);
    // The caption ends where the button's capsule does, on the column's edge.
    m_caption->setContentsMargins(0, 0, buttonRoom.right(), 0);
    logColumn->addWidget(m_caption, 0, Qt::AlignRight);
    header->addLayout(logColumn);
    // The header row keeps an extra right margin the size of the soft button's right shadow room,
    // so the month button's shadow stays inside the section.
    layout->addLayout(header, QMargins(0, 0, buttonSides.right(), 0));

    auto *searchRow = new QHBoxLayout;
    searchRow->setSpacing(12);
    m_search = new Kit::GlassField(this, 20);
    m_search->setObjectName(QStringLiteral("evidenceSearch"));
    m_search->setPlaceholderText(QStringLiteral("Cari aktivitas atau nama file"));
    m_search->setClearButtonEnabled(true);
    // A file dragged onto the field is for the page's import, never text.
    m_search->setAcceptDrops(false);
    // The field starts from the model's search text, so a newly built section shows the search
    // already in force; every edit is written back to the model.
    m_search->setText(m_model.searchText());
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { m_model.setSearchText(text); });
    searchRow->addWidget(m_search, 1);
    m_expand = new Kit::SoftButton(QStringLiteral("Buka Semua"), symbol(QStringLiteral("rectangle.expand.vertical")), this);
    m_expand->setToolTip(QStringLiteral("Tampilkan semua screenshot di setiap tanggal"));
    connect(m_expand, &Kit::SoftButton::clicked, this, [this]() {
        // Expanding everything is an empty fold set.
        m_collapsed.clear();
        relayout();
    });
    searchRow->addWidget(m_expand);
    m_collapse = new Kit::SoftButton(QStringLiteral("Lipat Semua"), symbol(QStringLiteral("rectangle.compress.vertical")), this);
    m_collapse->setToolTip(QStringLiteral("Sembunyikan isi semua tanggal, hanya judul tanggal yang terlihat"));
    connect(m_collapse, &Kit::SoftButton::clicked, this, [this]() {
        // Collapsing everything folds the groups listed now; a group that appears later starts
        // expanded.
        m_collapsed.clear();
        for (const DayGroup &group : m_model.dayGroups())
            m_collapsed.insert(group.id());
        relayout();
    });
    searchRow->addWidget(m_collapse);
    layout->addLayout(searchRow, QMargins(0, 0, buttonSides.right(), 0));

    m_emptyCard = new Kit::Card(this, 22);
    m_emptyCard->contentLayout()->setContentsMargins(30, 30, 30, 30);
    m_emptyTitle = new QLabel(m_emptyCard);
    m_emptyTitle->setObjectName(QStringLiteral("emptyTitle"));
    m_emptyTitle->setFont(Kit::font(15, QFont::DemiBold));
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    m_emptyCard->contentLayout()->addWidget(m_emptyTitle);
    auto *emptyDetail = new QLabel(m_emptyCard);
    emptyDetail->setAlignment(Qt::AlignCenter);
    emptyDetail->setForegroundRole(QPalette::PlaceholderText);
    emptyDetail->setText(QStringLiteral("Tarik screenshot ke halaman ini atau gunakan Pilih Screenshot."));
    m_emptyCard->contentLayout()->addWidget(emptyDetail);
    layout->addWidget(m_emptyCard);
    m_noResults = new QLabel(this);
    m_noResults->setObjectName(QStringLiteral("noResults"));
    m_noResults->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(m_noResults);

    m_list = new EvidenceList(m_model, m_thumbnails, this);
    m_list->setObjectName(QStringLiteral("evidenceList"));
    m_list->setHeading(m_search);
    Kit::setSurfaceRoom(m_list, sides);
    layout->addWidget(m_list);

    connect(&m_model, &AppModel::recordsChanged, this, &EvidenceSection::onRecordsChanged);
    connect(&m_model, &AppModel::filtersChanged, this, &EvidenceSection::relayout);
    connect(&m_model, &AppModel::ocrInProgressChanged, this, [this]() {
        // Only the cards whose reading notice comes or goes.
        const QSet<QUuid> &reading = m_model.ocrInProgress();
        // The symmetric difference of the old and new sets: with A and B read before and B and C
        // now, only A and C change.
        const QSet<QUuid> changed = (reading - m_reading) + (m_reading - reading);
        m_reading = reading;
        // A card that grows or shrinks with the notice moves what lies below.
        m_list->updateRecords(changed.values());
    });
    // A task picked in a card's list is a draft of the model, not a change
    // of the record: the cards whose draft came, went or changed follow it,
    // and the log buttons count it.
    m_taskDrafts = m_model.logTaskDrafts();
    connect(&m_model, &AppModel::logTaskDraftsChanged, this, [this]() {
        const QHash<QUuid, QString> &drafts = m_model.logTaskDrafts();
        QList<QUuid> changed;
        for (auto it = drafts.cbegin(); it != drafts.cend(); ++it) {
            // value() yields an empty string for a missing key, so the contains check is what
            // catches a draft newly added with an empty task.
            if (m_taskDrafts.value(it.key()) != it.value() || !m_taskDrafts.contains(it.key()))
                changed.append(it.key());
        }
        for (auto it = m_taskDrafts.cbegin(); it != m_taskDrafts.cend(); ++it) {
            if (!drafts.contains(it.key()))
                changed.append(it.key());
        }
        m_taskDrafts = drafts;
        // A draft goes as its activity is recorded: the recording, announced
        // next, brings the card and the log buttons up to date together.
        changed.removeIf([this](const QUuid &id) {
            const auto record = m_model.record(id);
            return record && record->isLocallyLogged();
        });
        // No card and no count changed, so neither the list nor the headers are touched.
        if (changed.isEmpty())
            return;
        m_list->updateRecords(changed);
        relayout();
    });
    connect(&m_model, &AppModel::periodChanged, this, [this]() {
        // Another month: none of the cards belongs to it.
        m_list->clearCards();
        relayout();
    });
    connect(&m_model.settings(), &AppSettings::changed, this, [this](const QString &key) {
        // Only the daily target and the master directory path feed relayout's texts; other keys
        // are ignored.
        if (key == u"dailyTarget" || key == u"masterDirectoryPath")
            relayout();
    });
    // The first rows and texts are built here, before any model signal arrives.
    relayout();
}

EvidenceSection::~EvidenceSection() = default;

void EvidenceSection::onRecordsChanged(const QList<QUuid> &ids)
{
    // The list updates the built cards of these records, dropping those whose record is gone,
    // before relayout sets the new rows and counts.
    m_list->updateRecords(ids);
    relayout();
}

void EvidenceSection::toggle(const QString &groupID)
{
    // remove returns false when the id was not folded, so one call flips the state: folded becomes
    // unfolded and unfolded becomes folded.
    if (!m_collapsed.remove(groupID))
        m_collapsed.insert(groupID);
    relayout();
}

// A header is built once per group id with the list as parent and reused afterwards; the index
// argument is not used.
QWidget *EvidenceSection::headerFor(const QString &groupID, int)
{
    if (QWidget *existing = m_headers.value(groupID))
        return existing;
    auto *header = new EvidenceDayHeader(m_list);
    header->setObjectName(QStringLiteral("dayHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(header);
    // The toggle's padding (room for its ring) comes out of the header's.
    row->setContentsMargins(22 - FoldToggle::padX, 14 - FoldToggle::padY, 22, 14 - FoldToggle::padY);
    row->setSpacing(12);
    auto *toggleButton = new FoldToggle(header);
    // An initial colour only; relayout sets the sent or plain colour when it first styles this
    // header.
    toggleButton->setStyleSheet(foldStyle(Theme::headerText().resolve(Kit::isDark(this))));
    connect(toggleButton, &QPushButton::clicked, this, [this, groupID]() { toggle(groupID); });
    row->addWidget(toggleButton, 1);
    auto *banner = new QLabel(QStringLiteral("\u2714 Seluruh aktivitas telah berhasil dijadikan laporan"), header);
    banner->setObjectName(QStringLiteral("sentBanner"));
    banner->setFont(Kit::calloutFont(QFont::DemiBold));
    row->addWidget(banner);
    auto *count = new QLabel(header);
    count->setObjectName(QStringLiteral("dayCount"));
    count->setFont(Kit::calloutFont(QFont::DemiBold));
    row->addWidget(count);
    auto *log = new Kit::SoftButton(QString(), symbol(QStringLiteral("tablecells.badge.ellipsis")), header);
    log->setObjectName(QStringLiteral("dayLogButton"));
    log->setProminent(true);
    connect(log, &Kit::SoftButton::clicked, this, [this, groupID]() { confirmDayLog(groupID); });
    row->addWidget(log);
    m_headers.insert(groupID, header);
    m_dayLogs.insert(groupID, log);
    return header;
}

void EvidenceSection::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The day headers' colours are the look's of the moment.
    if (event->type() == QEvent::PaletteChange && !m_restyling) {
        m_restyling = true;
        relayout();
        m_restyling = false;
    }
}

void EvidenceSection::relayout()
{
    const bool dark = Kit::isDark(this);
    const RecordList &filtered = m_model.filteredRecords();
    const QList<DayGroup> &groups = m_model.dayGroups();
    const qint64 target = m_model.settings().dailyTarget();

    m_count->setText(DashboardTexts::countLine(filtered.size()));
    const auto state = DashboardTexts::stateLine(m_model.periodRecords().isEmpty(), filtered.isEmpty(),
                                                 m_model.settings().masterDirectoryPath().has_value(), m_model.period());
    m_emptyCard->setVisible(state.kind == DashboardTexts::StateLine::Kind::emptyMonth);
    m_emptyTitle->setText(state.title);
    m_noResults->setVisible(state.kind == DashboardTexts::StateLine::Kind::noResults);
    m_noResults->setText(state.title);

    // Records being read get a notice on their card, and so a different height kind below.
    const QSet<QUuid> &reading = m_model.ocrInProgress();
    // Each listed record is looked at once for the log buttons: ready to be
    // recorded with the others, or only missing its task.
    qint64 monthReady = 0;
    qint64 monthMissing = 0;
    QList<EvidenceList::Row> rows;
    rows.reserve(filtered.size() + groups.size());
    QSet<QString> listedGroups;
    int index = 0;
    for (const DayGroup &group : groups) {
        const QString id = group.id();
        listedGroups.insert(id);
        QWidget *header = headerFor(id, index);
        const bool allLogged = fullyRecorded(group.records);
        const bool sent = group.day && allLogged;
        const bool expanded = !m_collapsed.contains(id);
        const qint64 dayCount = group.day ? m_model.dailyCount(*group.day) : 0;
        qint64 ready = 0;
        for (const ActivityRecord &record : group.records) {
            // Logged records and records the model blocks count neither as ready nor as missing a
            // task.
            if (record.isLocallyLogged() || m_model.logBlocker(record))
                continue;
            if (m_model.chosenLogTask(record))
                ++ready;
            else
                ++monthMissing;
        }
        monthReady += ready;
        // A header is only touched when what it shows changed.
        const QString shown = QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                                  .arg(expanded)
                                  .arg(allLogged)
                                  .arg(dark)
                                  .arg(group.day ? group.day->toSecsSinceEpoch() : -1)
                                  .arg(dayCount)
                                  .arg(target)
                                  .arg(ready);
        if (m_headerShown.value(id) != shown) {
            m_headerShown.insert(id, shown);
            const QColor text = sent ? Theme::sentText().resolve(dark) : Theme::headerText().resolve(dark);
            auto *toggleButton = header->findChild<QPushButton *>(QStringLiteral("foldToggle"));
            toggleButton->setText((expanded ? QStringLiteral("\u25be  ") : QStringLiteral("\u25b8  "))
                                  + (group.day ? Formatters::longDate(*group.day) : QStringLiteral("Tanggal belum dikenali")));
            setStyleIfChanged(toggleButton, foldStyle(text));
            // A sent day uses the sent glass colour; any other day uses the accent at 10 percent
            // opacity, as the header's wash and its style sheet background.
            const QColor wash = sent ? Theme::sentGlass().resolve(dark) : Theme::withOpacity(Theme::accent(), 0.1);
            static_cast<EvidenceDayHeader *>(header)->setWash(wash);
            setStyleIfChanged(header, QStringLiteral("#dayHeader{border-radius:20px;background:%1}")
                                          .arg(wash.name(QColor::HexArgb)));
            header->findChild<QLabel *>(QStringLiteral("sentBanner"))->setVisible(sent);
            auto *count = header->findChild<QLabel *>(QStringLiteral("dayCount"));
            count->setVisible(group.day.has_value());
            if (group.day) {
                count->setText(DashboardTexts::dayCountText(dayCount, target));
                setStyleIfChanged(count, QStringLiteral("color:%1").arg(
                                             toneColor(DashboardTexts::dayCountTone(dayCount, target, sent), dark).name()));
            }
            Kit::SoftButton *log = m_dayLogs.value(id);
            // A day recorded by its own button: the keyboard goes on to the
            // day's first card, else to the day's title.
            if (allLogged && !group.records.isEmpty())
                Kit::handOffFocus(log, {m_list->builtCard(group.records.constFirst().id), toggleButton});
            log->setVisible(!allLogged);
            if (!allLogged) {
                log->setText(DashboardTexts::dayLogTitle(ready));
                log->setEnabled(ready > 0);
                log->setToolTip(DashboardTexts::dayLogHelp(ready));
            }
        }
        // A header row has no record and kind 0.
        rows.append(EvidenceList::Row{header, {}, 0});
        if (expanded) {
            for (const ActivityRecord &record : group.records) {
                // Two bits make the kind: renamed adds 1 and being read adds 2, so a renamed card
                // being read is kind 3 and shares its height guess only with cards of kind 3.
                const int kind = (record.renameStatus == RenameStatus::renamed ? 1 : 0)
                                 | (reading.contains(record.id) ? 2 : 0);
                rows.append(EvidenceList::Row{nullptr, record.id, kind});
            }
        }
        ++index;
    }
    // Headers of days no longer listed go; their folded state stays.
    for (auto it = m_headers.begin(); it != m_headers.end();) {
        if (!listedGroups.contains(it.key())) {
            m_dayLogs.remove(it.key());
            m_headerShown.remove(it.key());
            // Its log button may be the one whose press led here.
            Kit::handOffFocus(it.value(), {m_search});
            // Hidden at once so it leaves the list; deleted later because its own click handler
            // may still be running.
            it.value()->hide();
            it.value()->deleteLater();
            it = m_headers.erase(it);
        } else {
            ++it;
        }
    }
    // Rows are handed over only after all headers are restyled and unlisted ones removed.
    m_list->setRows(rows);
    refreshButtons(monthReady, monthMissing);
}

EvidenceCard *EvidenceSection::cardFor(const QUuid &id)
{
    // The list builds the card when it was not built and keeps it while the record stays in the
    // month.
    return m_list->holdCard(id);
}

int EvidenceSection::builtCards() const
{
    return m_list->liveCards();
}

void EvidenceSection::refreshButtons(qint64 ready, qint64 missing)
{
    m_monthLog->setText(DashboardTexts::monthLogTitle(ready));
    // Logging the month also needs a master directory path to be set.
    m_monthLog->setEnabled(ready > 0 && m_model.settings().masterDirectoryPath().has_value());
    m_caption->setText(EvidenceStatus::logCaption(ready, missing));
    // Every current group id, for deciding whether any of them is still unfolded.
    QStringList groupIDs;
    for (const DayGroup &group : m_model.dayGroups())
        groupIDs.append(group.id());
    m_expand->setEnabled(DashboardTexts::canExpandAll(m_collapsed));
    m_collapse->setEnabled(DashboardTexts::canCollapseAll(groupIDs, m_collapsed));
}

namespace {

// Asks before logging; the sheet deletes itself on close, and the ids are the ones ready when the
// sheet opened.
void askToLog(QWidget *parent, AppModel &model, const DashboardTexts::LogDialog &texts, const QList<QUuid> &ids)
{
    auto *sheet = new Kit::QuestionSheet(texts.title, texts.message, QStringLiteral("tablecells"), parent);
    sheet->setObjectName(QStringLiteral("logConfirmation"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->addAnswer(QStringLiteral("Batal"), Kit::QuestionSheet::Role::reject);
    Kit::SoftButton *action = sheet->addAnswer(texts.action, Kit::QuestionSheet::Role::accept);
    action->setObjectName(QStringLiteral("confirmLog"));
    sheet->setDefaultAnswer(action);
    // The model is reached through a guard, so a click after it is destroyed logs nothing; the
    // parent as context drops the connection when the section goes.
    QPointer<AppModel> guard(&model);
    QObject::connect(action, &Kit::SoftButton::clicked, parent, [guard, ids]() {
        if (guard)
            guard->logAll(ids, guard->clock().now());
    });
    sheet->open();
}

} // namespace

void EvidenceSection::confirmMonthLog()
{
    const RecordList &filtered = m_model.filteredRecords();
    // The dialog counts what is loggable among the filtered records and, separately, the filtered
    // records still missing a task choice.
    const RecordList ready = m_model.batchLoggable(filtered);
    // Nothing to log: no sheet is shown.
    if (ready.isEmpty())
        return;
    askToLog(this, m_model, DashboardTexts::monthLogDialog(ready.size(), m_model.missingTaskChoice(filtered).size()),
             idsOf(ready));
}

void EvidenceSection::confirmDayLog(const QString &groupID)
{
    // Finds the group by id; an id no longer listed does nothing.
    for (const DayGroup &group : m_model.dayGroups()) {
        if (group.id() != groupID)
            continue;
        const RecordList ready = m_model.batchLoggable(group.records);
        if (ready.isEmpty())
            return;
        askToLog(this, m_model,
                 DashboardTexts::dayLogDialog(ready.size(), m_model.missingTaskChoice(group.records).size()),
                 idsOf(ready));
        return;
    }
}

} // namespace Lumio
