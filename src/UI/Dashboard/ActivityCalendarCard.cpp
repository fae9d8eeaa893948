/*
 * Draws the report period's month as a grid of day tiles. Each tile is tinted and captioned by
 * ActivityDayLook from that day's count in the model against the daily target, with a check beside
 * the day number when the look asks for one. The constructor wires the model's signals: a period
 * change rebuilds the grid, while a record, filter, day or target change only recolours it through
 * refresh. The tile's labels are found again by object name, so refresh and fitTile depend on the
 * names given when the tile is built. fitTile runs after each refresh and on each tile resize,
 * padding the labels for the column width and growing the tile to fit its caption.
 */
#include "UI/Dashboard/ActivityCalendarCard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Platform/Clock.h"
#include "Core/AppSettings.h"
#include "Pages/Dashboard/ActivityDayLook.h"
#include "Theme/Palette.h"
#include "UI/Dashboard/ToneColor.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/GlassTile.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/MonthTileGrid.h"
#include "UI/Kit/SoftButton.h"

namespace Lumio {

namespace {

// One line that gives way to a narrow column: it asks for no width of its
// own and ends in an ellipsis when the text does not fit.
class ElidingLabel : public QLabel
{
public:
    using QLabel::QLabel;

    // Width 0 lets the column squeeze the day number below its text width, while the height stays
    // the label's own so the row does not collapse.
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

protected:
    // Paints the text itself, cut with an ellipsis at the contents width, so a number too wide for
    // its column ends in an ellipsis.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect area = contentsRect();
        style()->drawItemText(&painter, area, int(Qt::AlignLeft | Qt::AlignTop), palette(), isEnabled(),
                              fontMetrics().elidedText(text(), Qt::ElideRight, area.width()), foregroundRole());
    }
};

// The padding of a day's tile in the narrowest column.
constexpr int narrowPad = 4;

// A day's caption: its words wrap onto a second line in a narrow column
// ("Akhir" over "pekan"), so that the caption shows whole. Only a word that
// fits no line at all is left out, from the end ("0/3" without
// "screenshot" in the narrowest window).
class DayCaption : public QLabel
{
public:
    using QLabel::QLabel;

    // More lines than this make lines() drop words from the end.
    static constexpr int maxLines = 2;

    // Width 0 and one line high: the caption never forces the column wider, yet always claims a
    // line.
    QSize minimumSizeHint() const override { return QSize(0, fontMetrics().height()); }
    QSize sizeHint() const override { return QSize(fontMetrics().horizontalAdvance(text()), fontMetrics().height()); }
    bool hasHeightForWidth() const override { return true; }
    // The height is the count of lines that lines() gives for the width inside the margins, times
    // the line spacing. It is never less than one line, even when lines() returns nothing.
    int heightForWidth(int width) const override
    {
        const QMargins m = contentsMargins();
        return int(std::max<qsizetype>(1, lines(width - m.left() - m.right()).size())) * fontMetrics().lineSpacing();
    }
    // The lines shown at width.
    QStringList lines(int width) const
    {
        const QFontMetrics metrics = fontMetrics();
        QStringList words = text().split(QChar(u' '), Qt::SkipEmptyParts);
        // Lays the words out greedily. If any word is wider than the width, or more than two lines
        // result, the last word is dropped and the pass is tried again. Example: in "0/3
        // screenshot" where "screenshot" is wider than the width, the first pass fails,
        // "screenshot" is removed and "0/3" comes back alone.
        while (!words.isEmpty()) {
            QStringList out;
            bool fits = true;
            for (const QString &word : std::as_const(words)) {
                if (metrics.horizontalAdvance(word) > width) {
                    fits = false;
                    break;
                }
                // A word joins the current line only when the joined text fits; otherwise it
                // starts a new line. With "Akhir pekan" too wide for one line, this gives "Akhir"
                // and "pekan", two lines, which is within maxLines.
                if (!out.isEmpty() && metrics.horizontalAdvance(out.last() + u' ' + word) <= width)
                    out.last() += u' ' + word;
                else
                    out.append(word);
            }
            if (fits && out.size() <= maxLines)
                return out;
            // A last single word that still does not fit is elided rather than dropped, so
            // something always shows.
            if (words.size() == 1)
                return {metrics.elidedText(words.first(), Qt::ElideRight, width)};
            words.removeLast();
        }
        // Reached only for a text with no words, such as an empty caption.
        return {};
    }

protected:
    // Draws the same lines that heightForWidth measured, joined by newlines, so the painted text
    // and the reserved height agree.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect area = contentsRect();
        style()->drawItemText(&painter, area, int(Qt::AlignLeft | Qt::AlignTop), palette(), isEnabled(),
                              lines(area.width()).join(u'\n'), foregroundRole());
    }
};

} // namespace

ActivityCalendarCard::ActivityCalendarCard(AppModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new Kit::Card(this, 28);
    outer->addWidget(card);
    QVBoxLayout *layout = card->contentLayout();
    layout->setSpacing(18);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto *title = new QLabel(QStringLiteral("Kalender aktivitas"), card);
    title->setFont(Kit::font(26, QFont::Bold, -0.5));
    titles->addWidget(title);
    m_subtitle = new QLabel(card);
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);
    titles->addWidget(m_subtitle);
    header->addLayout(titles);
    header->addStretch(1);
    m_reset = new Kit::SoftButton(QStringLiteral("Tampilkan Semua"), symbol(QStringLiteral("arrow.counterclockwise")), card);
    m_reset->setProminent(true);
    m_reset->setToolTip(QStringLiteral("Hapus pilihan tanggal dan tampilkan semua aktivitas bulan ini"));
    // The reset button clears the day filter; refresh hides it again once no filter is set.
    connect(m_reset, &Kit::SoftButton::clicked, this, [this]() { m_model.setDayFilter(std::nullopt); });
    header->addWidget(m_reset);
    layout->addLayout(header);

    // The builder runs for each day's tile and gives its labels the object names that refresh and
    // fitTile look them up by.
    m_sheet = new Kit::MonthTileGrid(72, [](Kit::GlassTile *tile, QVBoxLayout *content, int day) {
        // The narrowest padding, within the tile's glass; a wide column adds
        // to it (fitTile).
        content->setContentsMargins(narrowPad, 10, narrowPad, 10);
        content->setSpacing(8);
        auto *top = new QHBoxLayout;
        top->setContentsMargins(0, 0, 0, 0);
        top->setSpacing(4);
        auto *number = new ElidingLabel(QString::number(day), tile);
        number->setObjectName(QStringLiteral("number"));
        number->setFont(Kit::font(15, QFont::DemiBold));
        top->addWidget(number, 1);
        // The target met: a check at the right, where the column has room
        // for it beside the whole day number.
        auto *check = new QLabel(QStringLiteral("\u2714"), tile);
        check->setObjectName(QStringLiteral("check"));
        check->setFont(Kit::font(13, QFont::DemiBold));
        // Fixed at its own size so the number, with stretch 1, takes the rest of the row; fitTile
        // later resizes it for the column's padding.
        check->setFixedSize(check->sizeHint());
        top->addWidget(check);
        content->addLayout(top);
        auto *caption = new DayCaption(tile);
        caption->setObjectName(QStringLiteral("caption"));
        // An ignored width lets the caption shrink with the column, and height-for-width makes the
        // layout ask DayCaption how many lines it needs.
        QSizePolicy wraps(QSizePolicy::Ignored, QSizePolicy::Preferred);
        wraps.setHeightForWidth(true);
        caption->setSizePolicy(wraps);
        caption->setFont(Kit::captionFont(QFont::Medium));
        content->addWidget(caption);
        content->addStretch(1);
    }, card);
    connect(m_sheet, &Kit::MonthTileGrid::dayClicked, this, &ActivityCalendarCard::clickDay);
    connect(m_sheet, &Kit::MonthTileGrid::tileResized, this, &ActivityCalendarCard::fitTile);
    layout->addWidget(m_sheet);
    auto *legend = new QLabel(QStringLiteral("Merah: kosong \u00b7 Oranye: kurang \u00b7 Hijau: terpenuhi \u00b7 Abu-abu: akhir "
                                             "pekan / belum tiba. Klik tanggal untuk menyaring bukti."),
                              card);
    legend->setWordWrap(true);
    legend->setFont(Kit::captionFont());
    legend->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(legend);

    // A new period can mean a month with other days, so its tiles are made again; the other
    // signals only recolour the existing tiles.
    connect(&m_model, &AppModel::periodChanged, this, &ActivityCalendarCard::rebuild);
    connect(&m_model, &AppModel::recordsChanged, this, &ActivityCalendarCard::refresh);
    connect(&m_model, &AppModel::filtersChanged, this, &ActivityCalendarCard::refresh);
    // Days still to come are drawn apart from those gone by.
    connect(&m_model, &AppModel::dayChanged, this, &ActivityCalendarCard::refresh);
    connect(&m_model.settings(), &AppSettings::changed, this, [this](const QString &key) {
        if (key == u"dailyTarget")
            refresh();
    });
    // Builds the first month at once, so the card is filled before any signal arrives.
    rebuild();
}

ActivityCalendarCard::~ActivityCalendarCard() = default;

Kit::GlassTile *ActivityCalendarCard::dayCell(int day) const
{
    return m_sheet->tile(day);
}

void ActivityCalendarCard::rebuild()
{
    const ReportPeriod period = m_model.period();
    // showMonth comes before refresh, because refresh walks the grid's tiles, which must already
    // be those of the new month.
    m_sheet->showMonth(int(period.year()), int(period.month()));
    refresh();
}

void ActivityCalendarCard::refresh()
{
    // Held for the whole pass, so a palette change arriving while tiles are being restyled does
    // not start a nested refresh from changeEvent.
    m_refreshing = true;
    const bool dark = Kit::isDark(this);
    const ReportPeriod period = m_model.period();
    const qint64 target = m_model.settings().dailyTarget();
    m_subtitle->setText(activityCalendarSubtitle(period.title(), target));
    const auto &filter = m_model.dayFilter();
    m_reset->setVisible(filter.has_value());
    // Today and the selected day are compared as local dates. With no filter, selected is an
    // invalid QDate that matches no tile.
    const QDate today = m_model.clock().now().toLocalTime().date();
    const QDate selected = filter ? filter->toLocalTime().date() : QDate();
    const QHash<int, Kit::GlassTile *> &tiles = m_sheet->tiles();
    for (auto it = tiles.cbegin(); it != tiles.cend(); ++it) {
        // The tiles hash is keyed by day number, which is turned back into a date in the period's
        // year and month; each day's count is asked for at that day's midnight.
        const QDate date(int(period.year()), int(period.month()), it.key());
        const qint64 count = m_model.dailyCount(QDateTime(date, QTime(0, 0)));
        const ActivityDayLook look = ActivityDayLook::of(date, today, count, target);
        Kit::GlassTile *tile = it.value();
        tile->setTint(toneColor(look.tint, dark), look.strength);
        tile->setSelected(date == selected);
        auto *caption = tile->findChild<QLabel *>(QStringLiteral("caption"));
        caption->setText(look.caption);
        const QColor color = look.dimCaption ? Theme::tileSecondaryText().resolve(dark)
                                             : Theme::tileToneText(toneColor(look.tint, dark), dark);
        const QString style = QStringLiteral("color:%1").arg(color.name(QColor::HexArgb));
        // The style sheet is set only when the colour changed, so a refresh with nothing new does
        // not re-style every caption.
        if (caption->styleSheet() != style)
            caption->setStyleSheet(style);
        auto *check = tile->findChild<QLabel *>(QStringLiteral("check"));
        // The wish for a check is stored on the label, because whether it shows also depends on
        // the width, which fitTile decides now and on each later resize.
        check->setProperty("wanted", look.checkmark);
        const QString checkStyle =
            QStringLiteral("color:%1").arg(Theme::tileToneText(Theme::success(), dark).name(QColor::HexArgb));
        if (check->styleSheet() != checkStyle)
            check->setStyleSheet(checkStyle);
        fitTile(tile);
    }
    m_refreshing = false;
}

void ActivityCalendarCard::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The tiles' tints and captions are the look's of the moment: a change
    // to light or dark colours them again.
    if (event->type() == QEvent::PaletteChange && !m_refreshing)
        refresh();
}

void ActivityCalendarCard::fitTile(Kit::GlassTile *tile)
{
    // A tile without a layout has none of the labels below yet, so there is nothing to fit.
    if (!tile->layout())
        return;
    // A narrow column keeps its room for the day and its caption rather
    // than for the padding.
    const int room = Kit::GlassTile::room;
    // Trace: if the width inside the room on both sides is 80, that is at least 72, so pad is 10,
    // inner is 80 - 2*10 = 60 and extra is 6. Below 72, pad stays narrowPad and extra is 0.
    const int pad = tile->width() - 2 * room >= 72 ? 10 : narrowPad;
    const int inner = tile->width() - 2 * (pad + room);
    auto *number = tile->findChild<QLabel *>(QStringLiteral("number"));
    auto *check = tile->findChild<QLabel *>(QStringLiteral("check"));
    auto *caption = tile->findChild<QLabel *>(QStringLiteral("caption"));
    // The rest of the padding is the labels' own: it takes effect at once,
    // without another pass of the tile's layout.
    const int extra = pad - narrowPad;
    number->setContentsMargins(extra, 0, 0, 0);
    caption->setContentsMargins(extra, 0, extra, 0);
    check->setContentsMargins(0, 0, extra, 0);
    // The check's width is its glyph plus 2 plus the extra right margin; checkFits takes that
    // margin back out and asks for a gap of 4 after the number. With inner 60, a number 20 wide
    // and a glyph 14 wide at extra 6, this gives 20 + 4 + 22 - 6 = 40 ≤ 60, so the check shows
    // when wanted.
    check->setFixedSize(check->fontMetrics().horizontalAdvance(check->text()) + 2 + extra, check->fontMetrics().height());
    const bool checkFits = number->fontMetrics().horizontalAdvance(number->text()) + 4 + check->width() - extra <= inner;
    check->setVisible(check->property("wanted").toBool() && checkFits);
    // Tall enough for the caption's lines: the tile is at least 72 high.
    const int needed = 2 * (10 + room) + number->sizeHint().height() + 8 + caption->heightForWidth(inner + 2 * extra);
    const int height = std::max(72 + 2 * room, needed);
    // Compared first, so repeated fits of an unchanged tile leave its size constraint as it is.
    if (tile->minimumHeight() != height)
        tile->setMinimumHeight(height);
}

void ActivityCalendarCard::clickDay(int day)
{
    const ReportPeriod period = m_model.period();
    const QDate date(int(period.year()), int(period.month()), day);
    const auto &filter = m_model.dayFilter();
    // The clicked day counts as selected when the current filter falls on that local date. From
    // this, ActivityDayLook::clickSelects decides whether the click sets the filter to that day's
    // midnight or clears it.
    const bool selected = filter && filter->toLocalTime().date() == date;
    if (ActivityDayLook::clickSelects(selected))
        m_model.setDayFilter(QDateTime(date, QTime(0, 0)));
    else
        m_model.setDayFilter(std::nullopt);
}

} // namespace Lumio
