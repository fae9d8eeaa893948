/*
 * Shows the model's period as a month of glass tiles and keeps each tile's agenda count,
 * screenshot line, tint and selection current. Kit::MonthTileGrid builds one tile per day and the
 * constructor's lambda fills it with three labels, of which the "agenda" and "screenshots" ones
 * are found again by object name. A period change calls rebuild, which lays out the new month and
 * then refresh. A change to records or calendar events only calls refresh, which asks
 * AgendaGridRules for every day's look from two counts per day. A click goes through clickDay into
 * m_selected and out as dayChosen; showSelection then moves only the selection marks.
 */
#include "UI/Calendar/CalendarAgendaGrid.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

#include "CalendarIntegration/CalendarService.h"
#include "Core/AppModel.h"
#include "Pages/Calendar/AgendaGridRules.h"
#include "Theme/Palette.h"
#include "UI/Kit/GlassTile.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/MonthTileGrid.h"
#include "UI/Kit/SurfaceGround.h"
#include "UI/Kit/TextFit.h"

namespace Lumio {

namespace {

// A day's agenda count, or a dash where there is none, drawn a whole pixel
// thick (Kit::dashBar).
class AgendaLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    // Only the em dash is drawn by hand; any other text, the count included, is painted as an
    // ordinary label.
    void paintEvent(QPaintEvent *event) override
    {
        if (text() != QStringLiteral("\u2014")) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        // itemTextRect gives the place QLabel itself would give the text under the label's
        // alignment, so the bar stands where the dash glyph would have stood.
        const QRect line = style()->itemTextRect(fontMetrics(), contentsRect(), int(alignment()), isEnabled(), text());
        painter.fillRect(Kit::dashBar(font(), line.topLeft()),
                         Kit::readableColor(this, palette().color(foregroundRole()), font()));
    }
};

} // namespace

CalendarAgendaGrid::CalendarAgendaGrid(AppModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("agendaGrid"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The lambda runs once for each tile it is given. refresh and tileTexts look up the labels by
    // the object names set here, so renaming one breaks both.
    m_sheet = new Kit::MonthTileGrid(78, [](Kit::GlassTile *tile, QVBoxLayout *content, int day) {
        // Within the tile's glass; a narrow column gives up padding (fitTile).
        content->setContentsMargins(10, 10, 10, 10);
        content->setSpacing(6);
        auto *number = new QLabel(QString::number(day), tile);
        number->setObjectName(QStringLiteral("number"));
        number->setFont(Kit::font(15, QFont::DemiBold));
        content->addWidget(number);
        auto *agenda = new AgendaLabel(tile);
        agenda->setObjectName(QStringLiteral("agenda"));
        agenda->setFont(Kit::captionFont(QFont::Medium));
        // A narrow column puts the count above its word.
        agenda->setWordWrap(true);
        // With an Ignored width the label may be narrower than its text, so a narrow column wraps
        // the text instead of widening itself.
        agenda->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        content->addWidget(agenda);
        auto *shots = new QLabel(tile);
        shots->setObjectName(QStringLiteral("screenshots"));
        shots->setFont(Kit::font(9));
        shots->setWordWrap(true);
        shots->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        content->addWidget(shots);
        content->addStretch(1);
    }, this);
    layout->addWidget(m_sheet);
    connect(m_sheet, &Kit::MonthTileGrid::dayClicked, this, &CalendarAgendaGrid::clickDay);
    // The side padding follows the width each tile gets. When the width left after twice
    // GlassTile::room is 80, the sides get 10; when it is 60, they get 3. Top and bottom stay at
    // 10.
    connect(m_sheet, &Kit::MonthTileGrid::tileResized, this, [](Kit::GlassTile *tile) {
        // A narrow column keeps its room for the counts rather than for the
        // padding.
        const int pad = tile->width() - 2 * Kit::GlassTile::room >= 72 ? 10 : 3;
        tile->layout()->setContentsMargins(pad, 10, pad, 10);
    });
    // Only a new period changes the set of days. Record and event changes keep the month and only
    // refresh the tile contents.
    connect(&model, &AppModel::periodChanged, this, &CalendarAgendaGrid::rebuild);
    connect(&model, &AppModel::recordsChanged, this, &CalendarAgendaGrid::refresh);
    connect(&model.calendar(), &CalendarService::eventsChanged, this, &CalendarAgendaGrid::refresh);
    // Runs once here so the grid shows the current period before any signal arrives.
    rebuild();
}

CalendarAgendaGrid::~CalendarAgendaGrid() = default;

Kit::GlassTile *CalendarAgendaGrid::dayTile(int day) const
{
    return m_sheet->tile(day);
}

int CalendarAgendaGrid::leadingBlanks() const
{
    return m_sheet->leadingBlanks();
}

void CalendarAgendaGrid::rebuild()
{
    // showMonth must come first, so that refresh finds the new month's tiles under m_sheet->tile.
    const ReportPeriod period = m_model.period();
    m_sheet->showMonth(int(period.year()), int(period.month()));
    refresh();
}

void CalendarAgendaGrid::refresh()
{
    // Stays true until the end of refresh, so a PaletteChange that reaches changeEvent in the
    // meantime does not start a second refresh.
    m_refreshing = true;
    const bool dark = Kit::isDark(this);
    const CalendarService &calendar = m_model.calendar();
    // Both read on the tile's tinted glass.
    const QString accentText =
        QStringLiteral("color:%1").arg(Theme::tileToneText(Theme::accent(), dark).name(QColor::HexArgb));
    const QString secondaryText =
        QStringLiteral("color:%1").arg(Theme::tileSecondaryText().resolve(dark).name(QColor::HexArgb));
    // AgendaGridRules::tiles calls this for each date. Both sources are asked at local midnight of
    // that date: the calendar for its events, of which only timed ones are counted, and the model
    // for its daily count.
    const auto counts = [this, &calendar](const QDate &date) {
        const QDateTime start(date, QTime(0, 0));
        return AgendaGridRules::DayCounts{AgendaGridRules::timedCount(calendar.events(start)), m_model.dailyCount(start)};
    };
    for (const std::optional<AgendaGridRules::DayTile> &look : AgendaGridRules::tiles(m_model.period(), counts, m_selected)) {
        // Places with no look, or days the sheet has no tile for, are skipped.
        Kit::GlassTile *tile = look ? m_sheet->tile(look->day) : nullptr;
        if (!tile)
            continue;
        // Weekend tiles take the secondary tone and other days the accent. The rules decide how
        // strong the tint is.
        tile->setTint(look->weekend ? Theme::secondary().resolve(dark) : Theme::accent(), look->strength);
        tile->setSelected(look->selected);
        auto *agenda = tile->findChild<QLabel *>(QStringLiteral("agenda"));
        agenda->setText(look->agenda);
        const QString style = look->hasAgenda ? accentText : secondaryText;
        // Compared first because setting a style sheet re-polishes the label even when the sheet
        // is the same.
        if (agenda->styleSheet() != style)
            agenda->setStyleSheet(style);
        auto *shots = tile->findChild<QLabel *>(QStringLiteral("screenshots"));
        shots->setText(look->screenshots);
        // A day with no screenshot text hides the line. tileTexts reads this hidden state.
        shots->setVisible(!look->screenshots.isEmpty());
        if (shots->styleSheet() != secondaryText)
            shots->setStyleSheet(secondaryText);
    }
    m_refreshing = false;
}

void CalendarAgendaGrid::setSelectedDay(const std::optional<QDate> &day)
{
    // An unchanged choice does nothing. Otherwise only the selection marks move, and the counts
    // are not rebuilt.
    if (m_selected == day)
        return;
    m_selected = day;
    showSelection();
}

void CalendarAgendaGrid::showSelection()
{
    const ReportPeriod period = m_model.period();
    // Each tile's date is built from the period and the tile's day key. With no choice, no date
    // matches, so every tile is left unselected.
    const QHash<int, Kit::GlassTile *> &tiles = m_sheet->tiles();
    for (auto it = tiles.cbegin(); it != tiles.cend(); ++it)
        it.value()->setSelected(m_selected == QDate(int(period.year()), int(period.month()), it.key()));
}

QStringList CalendarAgendaGrid::tileTexts(int day) const
{
    Kit::GlassTile *tile = m_sheet->tile(day);
    if (!tile)
        return {};
    QStringList texts{tile->findChild<QLabel *>(QStringLiteral("agenda"))->text()};
    if (auto *shots = tile->findChild<QLabel *>(QStringLiteral("screenshots")); !shots->isHidden())
        texts << shots->text();
    return texts;
}

void CalendarAgendaGrid::clickDay(int day)
{
    // A day number that the month does not have, such as 31 in a 30-day month, makes an invalid
    // date and is ignored.
    const ReportPeriod period = m_model.period();
    const QDate date(int(period.year()), int(period.month()), day);
    if (!date.isValid())
        return;
    // Choosing the chosen day again keeps it chosen.
    setSelectedDay(date);
    // Emitted on every valid click, even when setSelectedDay returned early because the day was
    // already chosen.
    Q_EMIT dayChosen(date);
}

void CalendarAgendaGrid::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A palette switch, for example between light and dark, changes every resolved colour, so the
    // tiles are redrawn through refresh.
    if (event->type() == QEvent::PaletteChange && !m_refreshing)
        refresh();
}

} // namespace Lumio
