#include "UI/Calendar/CalendarAgendaGrid.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "CalendarIntegration/CalendarService.h"
#include "Core/AppModel.h"
#include "Pages/Calendar/AgendaGridRules.h"
#include "Theme/MonthGrid.h"
#include "Theme/Palette.h"
#include "UI/Kit/GlassTile.h"
#include "UI/Kit/KitLook.h"

namespace Lumio {

CalendarAgendaGrid::CalendarAgendaGrid(AppModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("agendaGrid"));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(10);
    connect(&model, &AppModel::periodChanged, this, &CalendarAgendaGrid::rebuild);
    connect(&model, &AppModel::recordsChanged, this, &CalendarAgendaGrid::refresh);
    connect(&model.calendar(), &CalendarService::eventsChanged, this, &CalendarAgendaGrid::refresh);
    rebuild();
}

CalendarAgendaGrid::~CalendarAgendaGrid() = default;

void CalendarAgendaGrid::rebuild()
{
    qDeleteAll(m_tiles);
    m_tiles.clear();
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QStringList &headers = MonthGrid::weekdayHeaders();
    for (int column = 0; column < headers.size(); ++column) {
        auto *label = new QLabel(headers.at(column));
        label->setFont(Kit::calloutFont(QFont::Medium));
        label->setForegroundRole(QPalette::PlaceholderText);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_grid->addWidget(label, 0, column);
        m_grid->setColumnStretch(column, 1);
    }
    const ReportPeriod period = m_model.period();
    const auto cells = MonthGrid::cells(int(period.year()), int(period.month()));
    m_leading = 0;
    for (int slot = 0; slot < cells.size(); ++slot) {
        if (!cells.at(slot)) {
            ++m_leading;
            continue;
        }
        const int day = *cells.at(slot);
        auto *tile = new Kit::GlassTile(nullptr, 14);
        tile->setObjectName(QStringLiteral("day-%1").arg(day));
        tile->setMinimumSize(0, 78 + 2 * Kit::GlassTile::room);
        tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        tile->setCursor(Qt::PointingHandCursor);
        auto *content = new QVBoxLayout(tile);
        content->setContentsMargins(10 + Kit::GlassTile::room, 10 + Kit::GlassTile::room, 10, 10);
        content->setSpacing(6);
        auto *number = new QLabel(QString::number(day), tile);
        number->setObjectName(QStringLiteral("number"));
        number->setFont(Kit::font(15, QFont::DemiBold));
        content->addWidget(number);
        auto *agenda = new QLabel(tile);
        agenda->setObjectName(QStringLiteral("agenda"));
        agenda->setFont(Kit::captionFont(QFont::Medium));
        // A narrow column puts the count above its word.
        agenda->setWordWrap(true);
        agenda->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        content->addWidget(agenda);
        auto *shots = new QLabel(tile);
        shots->setObjectName(QStringLiteral("screenshots"));
        shots->setFont(Kit::font(9));
        shots->setForegroundRole(QPalette::PlaceholderText);
        shots->setWordWrap(true);
        shots->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        content->addWidget(shots);
        content->addStretch(1);
        tile->installEventFilter(this);
        m_grid->addWidget(tile, 1 + slot / 7, slot % 7);
        m_tiles.insert(day, tile);
    }
    refresh();
}

void CalendarAgendaGrid::refresh()
{
    m_refreshing = true;
    const bool dark = Kit::isDark(this);
    const CalendarService &calendar = m_model.calendar();
    const QString accentText = QStringLiteral("color:%1").arg(Theme::accentText().resolve(dark).name());
    const QString secondaryText = QStringLiteral("color:%1").arg(Theme::secondary().resolve(dark).name(QColor::HexArgb));
    const auto counts = [this, &calendar](const QDate &date) {
        const QDateTime start(date, QTime(0, 0));
        return AgendaGridRules::DayCounts{AgendaGridRules::timedCount(calendar.events(start)), m_model.dailyCount(start)};
    };
    for (const std::optional<AgendaGridRules::DayTile> &look : AgendaGridRules::tiles(m_model.period(), counts, m_selected)) {
        Kit::GlassTile *tile = look ? m_tiles.value(look->day) : nullptr;
        if (!tile)
            continue;
        tile->setTint(look->weekend ? Theme::secondary().resolve(dark) : Theme::accent(), look->strength);
        tile->setSelected(look->selected);
        auto *agenda = tile->findChild<QLabel *>(QStringLiteral("agenda"));
        agenda->setText(look->agenda);
        const QString style = look->hasAgenda ? accentText : secondaryText;
        if (agenda->styleSheet() != style)
            agenda->setStyleSheet(style);
        auto *shots = tile->findChild<QLabel *>(QStringLiteral("screenshots"));
        shots->setText(look->screenshots);
        shots->setVisible(!look->screenshots.isEmpty());
    }
    m_refreshing = false;
}

void CalendarAgendaGrid::setSelectedDay(const std::optional<QDate> &day)
{
    if (m_selected == day)
        return;
    m_selected = day;
    showSelection();
}

void CalendarAgendaGrid::showSelection()
{
    const ReportPeriod period = m_model.period();
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it)
        it.value()->setSelected(m_selected == QDate(int(period.year()), int(period.month()), it.key()));
}

QStringList CalendarAgendaGrid::tileTexts(int day) const
{
    Kit::GlassTile *tile = m_tiles.value(day);
    if (!tile)
        return {};
    QStringList texts{tile->findChild<QLabel *>(QStringLiteral("agenda"))->text()};
    if (auto *shots = tile->findChild<QLabel *>(QStringLiteral("screenshots")); !shots->isHidden())
        texts << shots->text();
    return texts;
}

void CalendarAgendaGrid::clickDay(int day)
{
    const ReportPeriod period = m_model.period();
    const QDate date(int(period.year()), int(period.month()), day);
    if (!date.isValid())
        return;
    // Choosing the chosen day again keeps it chosen.
    setSelectedDay(date);
    Q_EMIT dayChosen(date);
}

bool CalendarAgendaGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        // A narrow column keeps its room for the counts rather than for the
        // padding.
        if (auto *tile = qobject_cast<Kit::GlassTile *>(watched); tile && tile->layout()) {
            const int pad = tile->width() - 2 * Kit::GlassTile::room >= 72 ? 10 : 3;
            tile->layout()->setContentsMargins(pad + Kit::GlassTile::room, 10 + Kit::GlassTile::room, pad, 10);
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it) {
            if (it.value() == watched) {
                clickDay(it.key());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CalendarAgendaGrid::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !m_refreshing)
        refresh();
}

} // namespace Lumio
