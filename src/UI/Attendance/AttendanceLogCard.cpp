/*
 * Shows one period's attendance log in a card: a title with an icon, a pill with the count of days
 * to check, a button that opens the HR service's log page, then either an empty note or the table,
 * and a source note. refresh() reads the period's log, today in the service's time zone and
 * whether an employee ID is linked. It passes them to AttendanceLogRules::view and copies the
 * resulting strings and lines into the widgets. It runs on construction, on five model or service
 * signals and on palette changes. AttendanceLogTable paints every line itself, without child
 * widgets; its fixed height follows the number of lines, and columns() scales the five fixed
 * columns to the width, with the remark column taking the rest.
 */
#include "UI/Attendance/AttendanceLogCard.h"

#include <algorithm>
#include <array>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "Attendance/AttendanceService.h"
#include "Core/AppModel.h"
#include "Pages/Attendance/AttendanceLogRules.h"
#include "Theme/Palette.h"
#include "UI/Attendance/AttendanceKit.h"
#include "UI/Dashboard/ToneColor.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SurfaceGround.h"
#include "UI/Kit/TextFit.h"
#include "UI/Kit/Pill.h"
#include "UI/Kit/SoftButton.h"

namespace Lumio {

namespace {

// This gap follows each fixed column and is counted in every width sum.
constexpr int columnGap = 12;
constexpr int iconSize = 14;
constexpr int iconGap = 6;
// Date, schedule, clock-in, clock-out, code; the remark takes the rest.
constexpr std::array<int, 5> fixedWidths{190, 140, 130, 130, 80};
// The remark keeps this much when the card is narrow; the others give way.
constexpr int remarkRoom = 180;

// There is one header per column, in the order used by columns(): five fixed columns, then the
// remark. paintEvent indexes this list by column number, so it must hold six entries.
const QStringList headers{QStringLiteral("Tanggal"), QStringLiteral("Jadwal"), QStringLiteral("Clock-in"),
                          QStringLiteral("Clock-out"), QStringLiteral("Kode"), QStringLiteral("Keterangan")};

} // namespace

AttendanceLogTable::AttendanceLogTable(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("attendanceLogTable"));
    // Only the width expands; the height is fixed by setLines to fit the lines.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(Kit::calloutFont());
}

AttendanceLogTable::~AttendanceLogTable() = default;

void AttendanceLogTable::setLines(const QList<AttendanceLogRules::Line> &lines)
{
    m_lines = lines;
    // The height is recomputed here, so the card grows or shrinks with the number of lines.
    setFixedHeight(sizeHint().height());
    update();
}

const QList<AttendanceLogRules::Line> &AttendanceLogTable::lines() const
{
    return m_lines;
}

int AttendanceLogTable::headerHeight() const
{
    // The header row is the height of the demibold caption plus 16 pixels of padding.
    return QFontMetrics(Kit::captionFont(QFont::DemiBold)).height() + 16;
}

int AttendanceLogTable::lineHeight() const
{
    // Each line is at least as tall as the icon, plus 20 pixels; for example, a font height of 17
    // gives 37.
    return std::max(fontMetrics().height(), iconSize) + 20;
}

QSize AttendanceLogTable::sizeHint() const
{
    // The width is 180 + 670 + 5 × 12 = 910. The height adds one pixel per line for the rule drawn
    // above it.
    int width = remarkRoom;
    for (int w : fixedWidths)
        width += w + columnGap;
    return {width, headerHeight() + int(m_lines.size()) * (lineHeight() + 1)};
}

QSize AttendanceLogTable::minimumSizeHint() const
{
    // The minimum width is zero because columns() shrinks to any width, while the height stays
    // fixed.
    return {0, sizeHint().height()};
}

QList<std::pair<int, int>> AttendanceLogTable::columns(int width) const
{
    int fixed = 0;
    for (int w : fixedWidths)
        fixed += w + columnGap;
    // The fixed sum is 730. A width of 910 gives a scale of 1.0. A width of 618 gives 438 / 730 =
    // 0.6, with columns of 114, 84, 78, 78 and 48, so x = 462 and the remark gets 156. Narrower
    // widths stay at 0.6 and only the remark shrinks.
    const double scale = std::clamp(double(width - remarkRoom) / fixed, 0.6, 1.0);
    QList<std::pair<int, int>> result;
    int x = 0;
    for (int w : fixedWidths) {
        // The scaled widths are truncated, not rounded.
        const int scaled = int(w * scale);
        result.append({x, scaled});
        x += scaled + columnGap;
    }
    // The remark takes whatever width is left, never less than zero.
    result.append({x, std::max(0, width - x)});
    return result;
}

void AttendanceLogTable::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = Kit::isDark(this);
    const QColor primary = Kit::readableColor(this, Theme::primary().resolve(dark), font());
    const QColor secondary = Kit::readableColor(this, Theme::secondary().resolve(dark), font());
    const auto cols = columns(width());

    painter.setFont(Kit::captionFont(QFont::DemiBold));
    painter.setPen(secondary);
    const int header = headerHeight();
    // Each header is elided on the right to fit its column.
    for (int c = 0; c < cols.size(); ++c) {
        const QRect cell(cols[c].first, 0, cols[c].second, header);
        painter.drawText(cell, int(Qt::AlignLeft | Qt::AlignVCenter),
                         painter.fontMetrics().elidedText(headers.at(c), Qt::ElideRight, cell.width()));
    }

    painter.setFont(font());
    const QFontMetrics metrics = painter.fontMetrics();
    const int line = lineHeight();
    const QColor rule = Theme::withOpacity(primary, 0.10);
    int y = header;
    const auto text = [&](const QRect &cell, const QString &value, const QColor &color) {
        // The dash placeholder is filled as a bar from Kit::dashBar rather than drawn as text. It
        // is placed where a text line centred in the cell would start.
        if (value == QStringLiteral("\u2014")) {
            // A whole pixel thick, where the font would put it.
            painter.fillRect(Kit::dashBar(font(), QPointF(cell.left(), cell.top() + (cell.height() - metrics.height()) / 2)),
                             color);
            return;
        }
        painter.setPen(color);
        painter.drawText(cell, int(Qt::AlignLeft | Qt::AlignVCenter), metrics.elidedText(value, Qt::ElideRight, cell.width()));
    };
    const auto iconText = [&](const QRect &cell, const std::optional<QString> &icon, const QColor &iconColor,
                              const QString &value, const QColor &color) {
        QRect rest = cell;
        // The icon is drawn only when the kit has it; otherwise the text starts at the cell's left
        // edge.
        if (icon && Kit::hasIcon(*icon)) {
            const QRectF symbol(cell.left(), cell.center().y() - iconSize / 2.0 + 0.5, iconSize, iconSize);
            Kit::paintIcon(painter, *icon, symbol, iconColor);
            // The text moves right by 14 + 6 = 20 pixels.
            rest.setLeft(cell.left() + iconSize + iconGap);
        }
        text(rest, value, color);
    };
    for (const AttendanceLogRules::Line &entry : m_lines) {
        // A one-pixel rule is drawn above each line and y moves past it, so each line costs
        // lineHeight() + 1, as in sizeHint.
        painter.fillRect(QRect(0, y, width(), 1), rule);
        y += 1;
        // The lambda captures y by reference, so it uses the current line's top.
        const auto cell = [&](int c) { return QRect(cols[c].first, y, cols[c].second, line); };
        text(cell(0), entry.dateText, primary);
        text(cell(1), entry.schedule, secondary);
        for (int c : {2, 3}) {
            // Column 2 shows the clock-in time and column 3 the clock-out time. A time that is
            // present gets the success check; a missing one gets a faded minus and the dash.
            const std::optional<QString> &time = c == 2 ? entry.clockIn : entry.clockOut;
            if (time)
                iconText(cell(c), QStringLiteral("checkmark.circle.fill"), Theme::success(), *time, primary);
            else
                iconText(cell(c), QStringLiteral("minus.circle"), Theme::withOpacity(secondary, 0.6),
                         QStringLiteral("\u2014"), secondary);
        }
        text(cell(4), entry.code, secondary);
        // The remark's colour comes from its tint and is used for both its icon and its text.
        const QColor remarkColor = Kit::readableColor(this, toneColor(entry.remark.tint, dark), font());
        iconText(cell(5), entry.remark.icon, remarkColor, entry.remark.text, remarkColor);
        y += line;
    }
}

AttendanceLogCard::AttendanceLogCard(AppModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    // The icons are registered before pillSymbol and the other symbol lookups below run.
    AttendanceKit::registerIcons();
    setObjectName(QStringLiteral("attendanceLogCard"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new Kit::Card(this, 26);
    outer->addWidget(card);
    QVBoxLayout *stack = card->contentLayout();
    stack->setSpacing(14);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    auto *label = new QHBoxLayout;
    label->setSpacing(8);
    m_titleIcon = new QLabel(card);
    label->addWidget(m_titleIcon);
    m_title = new QLabel(card);
    m_title->setObjectName(QStringLiteral("logTitle"));
    QFont titleFont = Kit::title3Font();
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    label->addWidget(m_title);
    titleRow->addLayout(label);
    // The pill starts with empty text; refresh sets it.
    m_pill = new Kit::Pill(QString(), AttendanceKit::pillSymbol(QStringLiteral("exclamationmark.triangle.fill")),
                           Theme::warning(), false, card);
    m_pill->setObjectName(QStringLiteral("toCheck"));
    titleRow->addWidget(m_pill);
    titleRow->addStretch(1);
    auto *official = new Kit::SoftButton(QStringLiteral("Log resmi di Talenta"), symbol(QStringLiteral("arrow.up.forward.app")),
                                         card);
    official->setObjectName(QStringLiteral("officialLog"));
    connect(official, &Kit::SoftButton::clicked, this,
            [this]() { m_model.attendance().openPage(AttendanceService::TalentaPage::attendanceLogs); });
    titleRow->addWidget(official);
    stack->addLayout(titleRow);

    m_empty = new QLabel(card);
    m_empty->setObjectName(QStringLiteral("logEmpty"));
    m_empty->setForegroundRole(QPalette::PlaceholderText);
    stack->addWidget(m_empty);
    m_table = new AttendanceLogTable(card);
    stack->addWidget(m_table);
    m_source = new QLabel(card);
    m_source->setObjectName(QStringLiteral("logSource"));
    m_source->setFont(Kit::captionFont());
    m_source->setForegroundRole(QPalette::PlaceholderText);
    m_source->setWordWrap(true);
    stack->addWidget(m_source);

    AttendanceService &attendance = model.attendance();
    // Each of these five signals runs refresh, and the constructor calls refresh once, so the card
    // is filled from the start.
    connect(&attendance, &AttendanceService::daysChanged, this, &AttendanceLogCard::refresh);
    connect(&attendance, &AttendanceService::talentaChanged, this, &AttendanceLogCard::refresh);
    connect(&attendance.talenta(), &TalentaConnector::snapshotChanged, this, &AttendanceLogCard::refresh);
    connect(&model, &AppModel::periodChanged, this, &AttendanceLogCard::refresh);
    connect(&model, &AppModel::dayChanged, this, &AttendanceLogCard::refresh);
    refresh();
}

AttendanceLogCard::~AttendanceLogCard() = default;

QString AttendanceLogCard::title() const
{
    return m_title->text();
}

QString AttendanceLogCard::pillText() const
{
    // The pill's accessible name is set to its text in refresh; a hidden pill reads as empty.
    return m_pill->isHidden() ? QString() : m_pill->accessibleName();
}

QString AttendanceLogCard::emptyText() const
{
    return m_empty->isHidden() ? QString() : m_empty->text();
}

QString AttendanceLogCard::sourceNote() const
{
    return m_source->text();
}

void AttendanceLogCard::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A palette change arriving while refresh is running is skipped, so refresh is not entered
    // again.
    if (event->type() == QEvent::PaletteChange && !m_refreshing)
        refresh();
}

void AttendanceLogCard::refresh()
{
    m_refreshing = true;
    AttendanceService &attendance = m_model.attendance();
    // Today is taken in the attendance service's time zone, not the machine's.
    const QDate today = attendance.now().toTimeZone(attendance.zone()).date();
    const ReportPeriod period = m_model.period();
    // Linked means the HR snapshot holds an employee ID.
    const bool linked = attendance.talenta().snapshot().employeeID.has_value();
    const auto view = AttendanceLogRules::view(attendance.log(period), period, today, linked, attendance.zone());

    // The icon is drawn again in the palette's WindowText colour, which is why palette changes
    // lead here.
    m_titleIcon->setPixmap(Kit::paletteIcon(QStringLiteral("list.bullet.rectangle"), 18,
                                            palette().color(QPalette::WindowText), palette().color(QPalette::WindowText),
                                            devicePixelRatioF()));
    m_title->setText(view.title);
    m_pill->setText(view.pill);
    m_pill->setAccessibleName(view.pill);
    // The pill is hidden whenever its text is empty.
    m_pill->setVisible(!view.pill.isEmpty());
    m_empty->setText(view.emptyText);
    // Only one of the empty note and the table is shown at a time.
    m_empty->setVisible(view.lines.isEmpty());
    m_table->setVisible(!view.lines.isEmpty());
    // The lines are set even when the table is hidden, so its height and lines() stay up to date.
    m_table->setLines(view.lines);
    m_source->setText(view.sourceNote);
    m_refreshing = false;
}

} // namespace Lumio
