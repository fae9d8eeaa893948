#include "UI/Rename/RenamePage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Pages/Rename/RenameApplyQueue.h"
#include "Pages/Rename/RenamePageState.h"
#include "Theme/Palette.h"
#include "UI/Dashboard/PeriodControls.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/ColumnLayout.h"
#include "UI/Kit/DisclosureChevron.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/GlassSwitch.h"
#include "UI/Kit/KeyboardNavigation.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SurfaceGround.h"
#include "UI/Kit/PageHeader.h"
#include "UI/Kit/PageScroll.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Kit/GlassField.h"
#include "UI/Kit/QuestionSheet.h"
#include "UI/Kit/ScrollBars.h"
#include "UI/Rename/ActivityNameField.h"
#include "UI/Rename/RenameCard.h"

namespace Lumio {

namespace {

constexpr int placeholderHeight = 300;

QLabel *tintedLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
    return label;
}

// A glass strip behind its children: the day headers and the bottom bar.
class GlassStrip : public QWidget, public Kit::SurfaceGround
{
public:
    GlassStrip(double radius, std::optional<QColor> tint, bool raised, double boost, QWidget *parent)
        : QWidget(parent), m_radius(radius), m_tint(std::move(tint)), m_raised(raised), m_boost(boost)
    {
    }

    QColor groundOver(const QColor &under) const override
    {
        return Kit::glassGround(this, {m_tint, m_raised, m_boost}, under);
    }
    // The control whose keyboard focus the strip rings, within its glass.
    void ringFocusOf(QWidget *control) { m_ringed = control; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const bool dark = Kit::isDark(this);
        const SurfaceLayers layers = surfaceLayers(Kit::glassMode(), dark, {m_tint, m_raised, m_boost});
        Kit::paintGlass(painter, QRectF(rect()).adjusted(1, 1, -1, -1), m_radius, layers);
        if (m_ringed && Kit::showsFocus(m_ringed)) {
            const double inset = 1 + Kit::focusRoom;
            Kit::paintFocusRing(painter, QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_radius - inset, dark);
        }
    }

private:
    QWidget *m_ringed = nullptr;
    double m_radius;
    std::optional<QColor> m_tint;
    bool m_raised;
    double m_boost;
};

// The header of one day: chevron, date and the day's tally; a click folds,
// and so do Space and Return once Tab reaches it (its strip shows the ring).
class DayHeader : public QAbstractButton, public Kit::SurfaceGround
{
public:
    DayHeader(const QString &groupID, const QString &title, const std::optional<RenamePageState::Tally> &tally,
              bool expanded, QWidget *parent)
        : QAbstractButton(parent), m_day(groupID),
          m_strip(new GlassStrip(20, Theme::withOpacity(Theme::accent(), 0.1), false, 4.0, this))
    {
        setObjectName(QStringLiteral("dayHeader"));
        // As the kit's controls: Tab reaches it, a click leaves the keyboard
        // where it was.
        setFocusPolicy(Qt::TabFocus);
        Kit::pressOnReturn(this);
        m_strip->ringFocusOf(this);
        setCursor(Qt::PointingHandCursor);
        setText(title);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(18, 10, 18, 10);
        m_chevron = new Kit::DisclosureChevron(expanded, Theme::primary().resolve(Kit::isDark(this)), this);
        m_chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(m_chevron);
        auto *day = new Kit::KitLabel(title, Kit::headlineFont(), Theme::headerText(), this);
        day->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(day);
        row->addStretch(1);
        if (tally) {
            auto *count = tintedLabel(tally->text, Kit::calloutFont(QFont::DemiBold),
                                      tally->met ? Theme::success() : Theme::warning(), this);
            count->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addWidget(count);
        }
        m_strip->lower();
    }

    QString day() const { return m_day; }
    QSize sizeHint() const override { return layout()->sizeHint(); }
    // Its strip, under its texts.
    QColor groundOver(const QColor &under) const override { return m_strip->groundOver(under); }

protected:
    void resizeEvent(QResizeEvent *) override { m_strip->setGeometry(rect()); }
    void paintEvent(QPaintEvent *) override {}
    // The chevron takes the colour of the look of the moment; the strip and
    // the title follow it themselves.
    void changeEvent(QEvent *event) override
    {
        QAbstractButton::changeEvent(event);
        if (event->type() == QEvent::PaletteChange && m_chevron)
            m_chevron->setTint(Theme::primary().resolve(Kit::isDark(this)));
    }

private:
    QString m_day;
    GlassStrip *m_strip;
    Kit::DisclosureChevron *m_chevron = nullptr;
};

} // namespace

RenamePage::RenamePage(AppModel &model, ThumbnailLoader &thumbnails, QWidget *parent)
    : QWidget(parent), m_model(model), m_thumbnails(thumbnails), m_state(new RenamePageState(model, this)),
      m_queue(new RenameApplyQueue(model, this))
{
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    m_content = new QWidget;
    // One column: the text rows, the day headers' strips and the cards'
    // glass line up on both sides and stand 14 apart.
    m_contentLayout = new Kit::ColumnLayout(m_content, 14);
    // The margins of every page: the column and its title stay put between pages.
    m_contentLayout->setContentsMargins(40, 34, 40, 34);
    const QMargins cardRoom = Kit::Card::shadowRoom();
    const QMargins sides(cardRoom.left(), 0, cardRoom.right(), 0);
    m_scroll = new Kit::PageScroll(m_content, this);
    page->addWidget(m_scroll, 1);

    auto *header = new Kit::PageHeader(QStringLiteral("Rename"), QStringLiteral("Rename."), std::nullopt,
                                       new PeriodControls(m_model), m_content);
    m_contentLayout->addWidget(header);
    m_subtitle = new Kit::KitLabel(m_state->subtitle(), Kit::title3Font(), Theme::secondary(), m_content);
    m_contentLayout->addWidget(m_subtitle);
    m_contentLayout->addWidget(new Kit::KitLabel(
        QStringLiteral("Ketik nama aktivitas — saran muncul otomatis (Tab/↓ untuk memilih). Konfirmasi rename per file."),
        Kit::bodyFont(), Theme::secondary(), m_content));

    auto *controls = new QHBoxLayout;
    controls->addWidget(new Kit::KitLabel(QStringLiteral("Dikelompokkan per tanggal"), Kit::calloutFont(),
                                          Theme::secondary(), m_content));
    controls->addStretch(1);
    m_switch = new Kit::GlassSwitch(QString(), m_content, 54, 24);
    m_switch->setToolTip(QStringLiteral("Sembunyikan screenshot yang namanya sudah sesuai format"));
    m_switch->setChecked(m_state->onlyPending());
    connect(m_switch, &QAbstractButton::toggled, m_state, &RenamePageState::setOnlyPending);
    controls->addWidget(m_switch);
    controls->addSpacing(8);
    auto *unfold = new Kit::SoftButton(QStringLiteral("Buka Semua"), QStringLiteral("rectangle.expand.vertical"), m_content);
    connect(unfold, &QAbstractButton::clicked, m_state, &RenamePageState::unfoldAll);
    controls->addWidget(unfold);
    auto *fold = new Kit::SoftButton(QStringLiteral("Lipat Semua"), QStringLiteral("rectangle.compress.vertical"), m_content);
    connect(fold, &QAbstractButton::clicked, m_state, &RenamePageState::foldAll);
    controls->addWidget(fold);
    m_contentLayout->addLayout(controls, QMargins(0, 0, Kit::SoftButton::shadowRoom().right(), 0));

    m_errors = new QWidget(m_content);
    new QVBoxLayout(m_errors);
    m_errors->layout()->setContentsMargins(0, 0, 0, 0);
    m_errors->hide();
    m_contentLayout->addWidget(m_errors);

    auto *empty = new Kit::Card(m_content, 22);
    empty->contentLayout()->addWidget(tintedLabel(
        QStringLiteral("✔ Semua screenshot bulan ini sudah di-rename. Matikan “Hanya yang perlu rename” untuk melihat semuanya."),
        Kit::bodyFont(), Theme::success(), empty));
    m_empty = empty;
    m_empty->hide();
    m_contentLayout->addWidget(m_empty);

    // A month without screenshots says so, as the dashboard does.
    auto *noShots = new Kit::Card(m_content, 22);
    m_noShots = noShots;
    m_noShots->setObjectName(QStringLiteral("emptyMonth"));
    noShots->contentLayout()->setContentsMargins(30, 30, 30, 30);
    m_noShotsTitle = new QLabel(m_noShots);
    m_noShotsTitle->setObjectName(QStringLiteral("emptyTitle"));
    m_noShotsTitle->setFont(Kit::font(15, QFont::DemiBold));
    m_noShotsTitle->setAlignment(Qt::AlignCenter);
    m_noShotsTitle->setTextFormat(Qt::PlainText);
    noShots->contentLayout()->addWidget(m_noShotsTitle);
    m_noShotsHint = new QLabel(m_noShots);
    m_noShotsHint->setAlignment(Qt::AlignCenter);
    m_noShotsHint->setForegroundRole(QPalette::PlaceholderText);
    m_noShotsHint->setWordWrap(true);
    noShots->contentLayout()->addWidget(m_noShotsHint);
    m_noShots->hide();
    m_contentLayout->addWidget(m_noShots);

    m_shelf = new QWidget(this);
    m_shelf->hide();
    m_sections = new QWidget(m_content);
    // The cards' shadows take the room beyond the column on both sides.
    Kit::setSurfaceRoom(m_sections, sides);
    m_sectionsLayout = new Kit::ColumnLayout(m_sections, 14);
    m_sectionsLayout->setContentsMargins(sides);
    m_contentLayout->addWidget(m_sections);

    // The bar of the apply queue, always in view below the list.
    auto *barRoom = new QWidget(this);
    auto *barOuter = new QHBoxLayout(barRoom);
    // Its glass spans the page's column, which ends at the scroll bar.
    barOuter->setContentsMargins(40, 4, 40 + Kit::scrollBarExtent(), 14);
    auto *bar = new GlassStrip(26, std::nullopt, true, 1.0, barRoom);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(24, 12, 24, 12);
    m_barText = new Kit::KitLabel(QString(), Kit::bodyFont(), Theme::secondary(), bar);
    barRow->addWidget(m_barText);
    barRow->addStretch(1);
    m_apply = new Kit::SoftButton(QString(), QStringLiteral("checkmark.circle"), bar);
    m_apply->setProminent(true);
    m_apply->setToolTip(QStringLiteral("Setiap file tetap dikonfirmasi satu per satu."));
    connect(m_apply, &QAbstractButton::clicked, this, [this]() { m_queue->start(m_state->pendingIDs()); });
    barRow->addWidget(m_apply);
    barOuter->addWidget(bar);
    page->addWidget(barRoom);

    connect(m_state, &RenamePageState::changed, this, &RenamePage::rebuild);
    connect(m_state, &RenamePageState::recordsTouched, this, [this](const QList<QUuid> &ids) {
        QList<QUuid> touched = ids;
        // A title taken or freed elsewhere changes the cards being edited.
        for (auto it = m_model.renameDrafts().cbegin(); it != m_model.renameDrafts().cend(); ++it)
            touched.append(it.key());
        refreshCards(touched);
    });
    const auto followSet = [this](const QSet<QUuid> &now, QSet<QUuid> &shown) {
        const QSet<QUuid> changed = (now - shown) + (shown - now);
        shown = now;
        refreshCards(QList<QUuid>(changed.cbegin(), changed.cend()));
    };
    connect(&m_model, &AppModel::ocrInProgressChanged, this, [this, followSet]() { followSet(m_model.ocrInProgress(), m_ocrShown); });
    connect(&m_model, &AppModel::aiStateChanged, this, [this, followSet]() { followSet(m_model.aiInProgress(), m_aiShown); });
    connect(&m_model, &AppModel::ocrQueueDrained, this, [this]() { refreshCards(m_cards.keys()); });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &RenamePage::buildVisibleCards);
    connect(m_queue, &RenameApplyQueue::questionReady, this, &RenamePage::askQueue);
    connect(m_queue, &RenameApplyQueue::errorsChanged, this, &RenamePage::showErrors);
    rebuild();
}

RenamePage::~RenamePage()
{
    if (m_question)
        m_question->disconnect(this);
}

QString RenamePage::structureKey()
{
    QString key = m_state->onlyPending() ? QStringLiteral("p") : QStringLiteral("a");
    for (const DayGroup &group : m_state->listedGroups()) {
        key += u'|' + group.id() + (m_state->isCollapsed(group.id()) ? u'-' : u'+');
        if (const auto tally = m_state->tally(group))
            key += tally->text;
        for (const ActivityRecord &record : group.records)
            key += u',' + record.id.toString();
    }
    return key;
}

void RenamePage::rebuild()
{
    m_subtitle->setText(m_state->subtitle());
    m_switch->setText(QStringLiteral("Hanya yang perlu rename (%1)").arg(m_state->pendingCount()));
    const QString key = structureKey();
    if (key == m_structure) {
        refreshBar();
        return;
    }
    m_structure = key;

    // The records listed from now on, in order.
    const QList<DayGroup> groups = m_state->listedGroups();
    QList<QUuid> listed;
    for (const DayGroup &group : groups) {
        if (!m_state->isCollapsed(group.id())) {
            for (const ActivityRecord &record : group.records)
                listed.append(record.id);
        }
    }
    const QSet<QUuid> staying(listed.cbegin(), listed.cend());
    // Cards are built into the placeholders of the list as it stands: not
    // while it is taken apart and put together again (a scroll on the way,
    // as the keyboard moves, builds them afterwards).
    const QScopedValueRollback rebuilding(m_rebuilding, true);
    bool handedOff = false;
    for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it) {
        if (!staying.contains(it.key()) && it.value()->parentWidget() == m_sections)
            handedOff = handOffFocus(it.key(), staying) || handedOff;
    }
    FocusAnchor anchor = anchorFocus(handedOff);
    // A day header with the keyboard is built anew: the keyboard stays on
    // the new header of its day.
    const auto *focusedHeader = dynamic_cast<const DayHeader *>(window()->focusWidget());
    const QString focusedDay =
        focusedHeader && m_sections->isAncestorOf(focusedHeader) ? focusedHeader->day() : QString();
    const bool headerAnchored = focusedHeader && anchor.widget == focusedHeader;

    // Cards are kept (on a hidden shelf while not listed); a card that stays
    // listed stays where it is, shown, and keeps the keyboard if it has it.
    // Only headers and placeholders are made afresh.
    while (QLayoutItem *item = m_sectionsLayout->takeAt(0)) {
        QWidget *widget = item->widget();
        delete item;
        if (!qobject_cast<RenameCard *>(widget))
            delete widget;
    }
    m_placeholders.clear();
    for (const DayGroup &group : groups) {
        const QString id = group.id();
        const bool folded = m_state->isCollapsed(id);
        auto *header = new DayHeader(id, RenamePageState::dayTitle(group), m_state->tally(group), !folded, m_sections);
        connect(header, &QAbstractButton::clicked, m_state, [this, id]() { m_state->toggle(id); });
        m_sectionsLayout->addWidget(header);
        // Shown now, not on the next turn: the list is laid out at once.
        header->show();
        if (!focusedDay.isEmpty() && id == focusedDay) {
            header->setFocus(Qt::OtherFocusReason);
            if (headerAnchored)
                anchor.widget = header;
        }
        if (folded)
            continue;
        for (const ActivityRecord &record : group.records) {
            if (RenameCard *card = m_cards.value(record.id)) {
                if (card->parentWidget() != m_sections)
                    card->setParent(m_sections);
                m_sectionsLayout->addWidget(card);
                card->show();
                card->refresh();
                continue;
            }
            auto *placeholder = new QWidget(m_sections);
            placeholder->setFixedHeight(placeholderHeight);
            m_sectionsLayout->addWidget(placeholder);
            placeholder->show();
            m_placeholders.append({placeholder, record.id});
        }
    }
    // Cards whose record left the month or the model go; folded and
    // filtered ones wait on the shelf.
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        RenameCard *card = it.value();
        if (staying.contains(it.key())) {
            ++it;
        } else if (!m_model.record(it.key())) {
            card->hide();
            card->deleteLater();
            it = m_cards.erase(it);
        } else {
            if (card->parentWidget() != m_shelf)
                card->setParent(m_shelf);
            ++it;
        }
    }
    m_listed = listed;
    const auto noShots = m_state->emptyMonth();
    m_noShots->setVisible(noShots.has_value());
    if (noShots) {
        m_noShotsTitle->setText(noShots->title);
        m_noShotsHint->setText(noShots->hint);
    }
    m_empty->setVisible(m_state->onlyPending() && groups.isEmpty() && !noShots);
    refreshBar();
    keepInPlace(anchor);
    queueBuild();
}

RenamePage::FocusAnchor RenamePage::anchorFocus(bool bringIntoSight) const
{
    QWidget *focused = window()->focusWidget();
    if (!focused || !m_sections->isAncestorOf(focused))
        return {};
    // A widget the user scrolled away from is left where it is.
    const QRect place(focused->mapTo(m_scroll->viewport(), QPoint()), focused->size());
    if (!bringIntoSight && !m_scroll->viewport()->rect().intersects(place))
        return {};
    return {focused, place.y(), bringIntoSight};
}

void RenamePage::keepInPlace(const FocusAnchor &anchor)
{
    // The widget with the keyboard stays where it stands on screen, whatever
    // comes, goes or grows above it (a rescan's new screenshot, cards built
    // in place of their placeholders); one the keyboard was just handed to
    // comes into sight.
    if (!anchor.widget || !m_sections->isAncestorOf(anchor.widget))
        return;
    layOut();
    QWidget *viewport = m_scroll->viewport();
    int wanted = anchor.y;
    if (anchor.intoSight) {
        constexpr int margin = 50;
        wanted = std::clamp(wanted, margin, std::max(margin, viewport->height() - anchor.widget->height() - margin));
    }
    QScrollBar *bar = m_scroll->verticalScrollBar();
    bar->setValue(bar->value() + anchor.widget->mapTo(viewport, QPoint()).y() - wanted);
}

bool RenamePage::handOffFocus(const QUuid &from, const QSet<QUuid> &listed)
{
    RenameCard *leaving = m_cards.value(from);
    if (!Kit::holdsFocus(leaving))
        return false;
    // The next card that stays listed, else the previous one, else the
    // switch heading the list; in a card its name field, where typing goes
    // on (a card already sent has none to offer).
    QList<QWidget *> neighbours;
    const qsizetype at = m_listed.indexOf(from);
    const auto staying = [&](qsizetype i) {
        RenameCard *card = m_cards.value(m_listed.at(i));
        if (card && card != leaving && listed.contains(m_listed.at(i)))
            neighbours << card->nameField() << card;
    };
    for (qsizetype i = at + 1; at >= 0 && i < m_listed.size(); ++i)
        staying(i);
    for (qsizetype i = at - 1; i >= 0; --i)
        staying(i);
    neighbours.append(m_switch);
    return Kit::handOffFocus(leaving, neighbours) != nullptr;
}

void RenamePage::queueBuild()
{
    if (m_buildQueued)
        return;
    m_buildQueued = true;
    QTimer::singleShot(0, this, [this]() {
        m_buildQueued = false;
        buildVisibleCards();
    });
}

void RenamePage::buildVisibleCards()
{
    buildCards({});
}

void RenamePage::buildCards(const QSet<QWidget *> &reached)
{
    if (m_placeholders.isEmpty())
        return;
    if (m_rebuilding) {
        queueBuild();
        return;
    }
    layOut();
    const FocusAnchor anchor = anchorFocus(false);
    const int top = m_scroll->verticalScrollBar()->value();
    const int height = std::max(m_scroll->viewport()->height(), 600);
    const QRect wanted(0, top - height, m_content->width(), height * 3);
    bool built = false;
    for (auto it = m_placeholders.begin(); it != m_placeholders.end();) {
        QWidget *placeholder = it->first;
        const QRect area(placeholder->mapTo(m_content, QPoint(0, 0)), placeholder->size());
        if (!area.intersects(wanted) && !reached.contains(placeholder)) {
            ++it;
            continue;
        }
        auto *card = new RenameCard(m_model, m_thumbnails, it->second, m_sections);
        // A control of the card that stops working under the keyboard (its
        // rename done) leaves it to the next card.
        connect(card, &RenameCard::focusLeaving, this, [this, id = it->second]() {
            handOffFocus(id, QSet<QUuid>(m_listed.cbegin(), m_listed.cend()));
        });
        m_cards.insert(it->second, card);
        const int index = m_sectionsLayout->indexOf(placeholder);
        m_sectionsLayout->insertWidget(index, card);
        card->show();
        delete placeholder;
        it = m_placeholders.erase(it);
        built = true;
    }
    if (built && m_focusFirstField && !focusWidget()) {
        // Opened from the keyboard: typing can start at once.
        for (const DayGroup &group : m_state->listedGroups()) {
            if (!group.records.isEmpty() && !m_state->isCollapsed(group.id())) {
                if (RenameCard *first = m_cards.value(group.records.constFirst().id))
                    first->nameField()->lineEdit()->setFocus();
                break;
            }
        }
        m_focusFirstField = false;
    }
    // The real heights move the rest: look again once laid out.
    if (built) {
        keepInPlace(anchor);
        queueBuild();
    }
}

void RenamePage::buildTabReach()
{
    if (m_placeholders.isEmpty())
        return;
    QList<QWidget *> rows;
    for (int i = 0; i < m_sectionsLayout->count(); ++i) {
        if (QWidget *row = m_sectionsLayout->itemAt(i)->widget())
            rows.append(row);
    }
    QSet<QWidget *> placeholders;
    for (const auto &placeholder : std::as_const(m_placeholders))
        placeholders.insert(placeholder.first);
    const QWidget *focused = window()->focusWidget();
    qsizetype at = -1;
    for (qsizetype i = 0; focused && at < 0 && i < rows.size(); ++i) {
        if (rows.at(i) == focused || rows.at(i)->isAncestorOf(focused))
            at = i;
    }
    // A card not built yet stands as its placeholder.
    QSet<QWidget *> reached;
    const auto card = [&](qsizetype i) { return placeholders.contains(rows.at(i)) || qobject_cast<RenameCard *>(rows.at(i)); };
    for (const qsizetype i : Kit::tabReachOf(rows.size(), at, card)) {
        if (placeholders.contains(rows.at(i)))
            reached.insert(rows.at(i));
    }
    if (!reached.isEmpty())
        buildCards(reached);
}

void RenamePage::layOut()
{
    // The content takes its full height now, not when the scroll area
    // gets round to it, so that the placeholders stand where they will be.
    // The list first: the column then knows the height it takes.
    m_sectionsLayout->activate();
    const int width = std::max(m_scroll->viewport()->width(), m_content->minimumSizeHint().width());
    m_content->resize(width, std::max(m_contentLayout->heightForWidth(width), m_scroll->viewport()->height()));
    m_contentLayout->activate();
    m_sectionsLayout->activate();
}

void RenamePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    buildVisibleCards();
}

void RenamePage::refreshBar()
{
    m_barText->setText(m_state->barText());
    const QString text = m_state->applyButtonText();
    m_apply->setText(text);
    const bool enabled = text != QStringLiteral("Terapkan Rename (0 File)");
    if (!enabled) {
        // The bar follows the list: its last card, else the switch above it.
        QList<QWidget *> neighbours;
        for (auto it = m_listed.crbegin(); it != m_listed.crend(); ++it) {
            if (RenameCard *card = m_cards.value(*it))
                neighbours << card->nameField() << card;
        }
        neighbours.append(m_switch);
        Kit::handOffFocus(m_apply, neighbours);
    }
    m_apply->setEnabled(enabled);
}

void RenamePage::refreshCards(const QList<QUuid> &ids)
{
    QSet<QUuid> done;
    for (const QUuid &id : ids) {
        if (done.contains(id))
            continue;
        done.insert(id);
        if (RenameCard *card = m_cards.value(id); card && card->isVisible())
            card->refresh();
    }
}

void RenamePage::showErrors()
{
    QLayout *lines = m_errors->layout();
    while (QLayoutItem *item = lines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString &line : m_queue->errors()) {
        auto *label = tintedLabel(line, Kit::calloutFont(), Theme::danger(), m_errors);
        label->setWordWrap(true);
        lines->addWidget(label);
    }
    m_errors->setVisible(!m_queue->errors().isEmpty());
}

void RenamePage::askQueue()
{
    if (m_question)
        m_question->disconnect(this), m_question->close();
    auto *box = new Kit::QuestionSheet(m_queue->title(), m_queue->message(), QStringLiteral("pencil"), this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->addAnswer(QStringLiteral("Hentikan"), Kit::QuestionSheet::Role::reject);
    Kit::SoftButton *skip = box->addAnswer(QStringLiteral("Lewati"), Kit::QuestionSheet::Role::accept);
    Kit::SoftButton *rename = box->addAnswer(QStringLiteral("Ganti Nama"), Kit::QuestionSheet::Role::accept);
    box->setDefaultAnswer(rename);
    connect(box, &QDialog::finished, this, [this, box, rename, skip]() {
        m_question = nullptr;
        const Kit::SoftButton *clicked = box->chosenAnswer();
        // Each answer is acted on now; the next question comes on the next turn.
        if (clicked == rename)
            m_queue->answer(RenameApplyQueue::Answer::rename);
        else if (clicked == skip)
            m_queue->answer(RenameApplyQueue::Answer::skip);
        else
            m_queue->answer(RenameApplyQueue::Answer::stop);
    });
    m_question = box;
    box->open();
}

} // namespace Lumio
