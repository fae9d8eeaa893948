/*
 * Shows leave balances as a row of tinted glass tiles, with a sync note, a holiday line and a
 * footnote. viewOf gathers the service's HR snapshot, year, usage and estimates into
 * LeaveQuotaRules::Inputs and gets a View. refresh applies the View's texts and rebuilds the tiles
 * only when a fingerprint of their content and the edit state changes. Clicking a tile's edit link
 * opens an inline editor. edit, save and cancel change m_editing, m_draft and m_problem, then
 * clear the fingerprint to force a rebuild. After a rebuild, the keyboard focus returns to the
 * field or to the tile's edit link.
 */
#include "UI/Attendance/LeaveQuotaCard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "Attendance/AttendanceService.h"
#include "Core/AppSettings.h"
#include "Pages/Attendance/LeaveQuotaRules.h"
#include "Theme/Palette.h"
#include "UI/Attendance/AttendanceKit.h"
#include "UI/Dashboard/ToneColor.h"
#include "UI/Kit/PlainButton.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/ColumnLayout.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/GlassField.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KeyboardNavigation.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SurfaceGround.h"
#include "UI/Kit/SoftButton.h"

namespace Lumio {

namespace {

using LeaveQuotaRules::Tile;

// The tiles' titles and lines: secondary, yet stronger than the kit's
// secondary colour, which is too faint on the tinted glass (the dark look's
// above all) to read at their small sizes.
const AdaptiveColor tileText{QColor::fromRgbF(0, 0, 0, 0.62f), QColor::fromRgbF(1, 1, 1, 0.8f)};

// One balance on a glass surface washed with its colour.
class QuotaTile final : public QWidget, public Kit::SurfaceGround
{
public:
    // Expanding width lets the tiles share the row evenly, since each is also added with stretch
    // 1.
    QuotaTile(const QColor &tint, QWidget *parent) : QWidget(parent), m_tint(tint)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

    // Uses the same request as paintEvent, so the colour reported to what sits on the tile matches
    // the glass actually drawn.
    QColor groundOver(const QColor &under) const override { return Kit::glassGround(this, request(), under); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const SurfaceLayers layers = surfaceLayers(Kit::glassMode(), Kit::isDark(this), request());
        // The rectangle is inset by half a pixel so the antialiased edge of the rounded glass is
        // not cut off at the widget border.
        Kit::paintGlass(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, layers);
    }

private:
    // The tile's tint at 22% opacity; m_tint is fixed at construction, so a change of look needs a
    // rebuild to recolour it.
    GlassRequest request() const { return {Theme::withOpacity(m_tint, 0.22), false, 1.0}; }

    QColor m_tint;
};

// The card's view of the service's balances, marks and HR snapshot now.
LeaveQuotaRules::View viewOf(const AttendanceService &attendance)
{
    // Every input is read fresh on each call, so edit and refresh always work from the service's
    // current state.
    const TalentaSnapshot &snapshot = attendance.talenta().snapshot();
    LeaveQuotaRules::Inputs in;
    in.balances = snapshot.balances;
    in.syncedAt = snapshot.syncedAt;
    in.timeOffSyncedAt = snapshot.timeOffSyncedAt;
    in.zone = attendance.zone();
    // The year is taken in the service's zone, so near midnight on New Year it can differ from the
    // local calendar year.
    in.year = attendance.now().toTimeZone(in.zone).date().year();
    // Days taken are looked up per balance's policy name for that year; a duplicate policy name
    // keeps only the last value inserted.
    for (const TalentaBalance &balance : snapshot.balances)
        in.taken.insert(balance.policyName, snapshot.taken(balance.policyName, in.year));
    in.usage = attendance.leaveUsage(in.year);
    for (const LeaveType type : leaveQuotaTypes()) {
        // Only types that have an estimate get an entry; the rules see the others as missing from
        // the map.
        if (const auto estimate = attendance.balanceEstimate(type))
            in.estimates.insert(type, *estimate);
    }
    return LeaveQuotaRules::view(in);
}

QLabel *textLabel(const QString &text, const QFont &font, QWidget *parent, bool secondary = true)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    // Plain text keeps HR policy names and figures from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    // Secondary labels use the placeholder role for a dimmer colour from the palette; the title
    // passes false to keep normal text.
    if (secondary)
        label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

LeaveQuotaCard::LeaveQuotaCard(AttendanceService &attendance, AppSettings &settings, QWidget *parent)
    : QWidget(parent), m_attendance(attendance), m_settings(settings)
{
    AttendanceKit::registerIcons();
    setObjectName(QStringLiteral("leaveQuotaCard"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new Kit::Card(this, 26);
    outer->addWidget(card);
    QVBoxLayout *stack = card->contentLayout();
    stack->setSpacing(16);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    m_headerIcon = AttendanceKit::symbolLabel(QStringLiteral("calendar.badge.minus"), 18,
                                              palette().color(QPalette::WindowText), card);
    header->addWidget(m_headerIcon);
    QFont titleFont = Kit::title3Font();
    titleFont.setWeight(QFont::DemiBold);
    header->addWidget(textLabel(QStringLiteral("Saldo cuti"), titleFont, card, false));
    header->addStretch(1);
    // Both buttons are made in one loop and differ only in title and object name; they open the
    // same page.
    for (const QString &title : {QStringLiteral("Request time off"), QStringLiteral("Lihat Balance di Talenta")}) {
        auto *button = new Kit::SoftButton(title, symbol(QStringLiteral("arrow.up.forward.app")), card);
        button->setObjectName(title == u"Request time off" ? QStringLiteral("requestTimeOff")
                                                           : QStringLiteral("viewBalance"));
        // The time-off page is the dashboard's address.
        connect(button, &Kit::SoftButton::clicked, this,
                [this]() { m_attendance.openPage(AttendanceService::TalentaPage::dashboard); });
        header->addWidget(button);
    }
    stack->addLayout(header);

    // Stays empty until refresh's first rebuild fills it with tiles.
    m_tiles = new QHBoxLayout;
    m_tiles->setSpacing(14);
    stack->addLayout(m_tiles);
    m_note = textLabel(QString(), Kit::captionFont(), card);
    m_note->setObjectName(QStringLiteral("quotaNote"));
    stack->addWidget(m_note);
    m_holidays = textLabel(QString(), Kit::captionFont(), card);
    m_holidays->setObjectName(QStringLiteral("holidayLine"));
    stack->addWidget(m_holidays);
    m_footnote = textLabel(QString(), Kit::captionFont(), card);
    m_footnote->setObjectName(QStringLiteral("quotaFootnote"));
    m_footnote->setWordWrap(true);
    stack->addWidget(m_footnote);

    // Each of these sources can change the balances, usage or snapshot that viewOf reads.
    connect(&attendance, &AttendanceService::daysChanged, this, &LeaveQuotaCard::refresh);
    connect(&attendance, &AttendanceService::talentaChanged, this, &LeaveQuotaCard::refresh);
    connect(&attendance.talenta(), &TalentaConnector::snapshotChanged, this, &LeaveQuotaCard::refresh);
    // Only settings keys with the leaveBalance prefix affect this card.
    connect(&settings, &AppSettings::changed, this, [this](const QString &key) {
        if (key.startsWith(u"leaveBalance"))
            refresh();
    });
    // The first fingerprint always has at least three entries while m_shown starts empty, so this
    // first call always builds the tiles.
    refresh();
}

LeaveQuotaCard::~LeaveQuotaCard() = default;

void LeaveQuotaCard::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A palette change may mean a switch between light and dark. The header icon is redrawn, and
    // the fingerprint is cleared to force a rebuild, because the tile tints are resolved once per
    // rebuild. Changes that arrive while refresh is running are skipped so refresh never nests.
    if (event->type() == QEvent::PaletteChange && !m_refreshing) {
        m_headerIcon->setPixmap(Kit::icon(QStringLiteral("calendar.badge.minus"), 18,
                                          palette().color(QPalette::WindowText), devicePixelRatioF()));
        m_shown.clear();
        refresh();
    }
}

QStringList LeaveQuotaCard::tileTexts() const
{
    return m_tileTexts;
}

void LeaveQuotaCard::edit(LeaveType type)
{
    // The draft starts from the chosen type's tile prefill, or stays empty if no tile has that
    // type.
    m_draft.clear();
    for (const Tile &tile : viewOf(m_attendance).tiles) {
        if (tile.type == type)
            m_draft = tile.prefill;
    }
    m_problem.clear();
    m_editing = type;
    m_shown.clear();
    // Clearing m_shown forces the rebuild that creates the field; m_field then points at it, and
    // it takes the focus.
    refresh();
    if (m_field)
        m_field->setFocus();
}

void LeaveQuotaCard::save()
{
    if (!m_editing)
        return;
    // An entry of kind refuse keeps the editor open. Otherwise the service stores the parsed
    // value, or it gets nullopt when the entry is of any other kind.
    const LeaveQuotaRules::BalanceEntry entry = LeaveQuotaRules::parseBalance(m_draft);
    using Kind = LeaveQuotaRules::BalanceEntry::Kind;
    if (entry.kind == Kind::refuse) {
        // The stored balance stays; the editor stays open and says why.
        m_problem = entry.problem;
        m_shown.clear();
        refresh();
        return;
    }
    const LeaveType type = *m_editing;
    // Read before the rebuild, which replaces the editor and so loses its focus.
    const bool keyboard = editorHoldsFocus();
    m_editing.reset();
    m_problem.clear();
    m_shown.clear();
    m_attendance.setBalance(type, entry.kind == Kind::store ? std::optional<qint64>(entry.value) : std::nullopt);
    refresh();
    // Focus moves back to the link only if the keyboard was in the editor, so a mouse save leaves
    // the focus where it fell.
    if (keyboard)
        focusEditLink(type);
}

void LeaveQuotaCard::cancel()
{
    // The type is copied before reset so the link can still be found after the rebuild.
    const std::optional<LeaveType> type = m_editing;
    const bool keyboard = editorHoldsFocus();
    m_editing.reset();
    m_problem.clear();
    m_shown.clear();
    refresh();
    if (keyboard && type)
        focusEditLink(*type);
}

bool LeaveQuotaCard::editorHoldsFocus() const
{
    // Checks the tile that holds the field, so focus on its Save or Cancel button also counts.
    return m_field && Kit::holdsFocus(m_field->parentWidget());
}

void LeaveQuotaCard::focusEditLink(LeaveType type)
{
    // The link that opened the editor, built anew in its place: the keyboard
    // goes back to it rather than to the card's first control.
    for (int i = 0; i < m_tiles->count(); ++i) {
        // Matching relies on rebuild naming each tile with the quota- prefix and tile.id, which
        // must equal leaveTypeName for typed tiles.
        QWidget *face = m_tiles->itemAt(i)->widget();
        if (face && face->objectName() == QStringLiteral("quota-") + leaveTypeName(type)) {
            if (auto *link = face->findChild<QWidget *>(QStringLiteral("editBalance")))
                link->setFocus(Qt::OtherFocusReason);
        }
    }
}

void LeaveQuotaCard::refresh()
{
    // Guards changeEvent while the tiles are rebuilt.
    m_refreshing = true;
    const LeaveQuotaRules::View view = viewOf(m_attendance);

    // The note, holiday line and footnote are set on every call; only the tiles are guarded by the
    // fingerprint.
    m_note->setText(view.syncNote);
    m_note->setVisible(view.hrMode);
    m_holidays->setText(view.holidayLine);
    m_holidays->setVisible(!view.holidayLine.isEmpty());
    m_footnote->setText(view.footnote);

    // The tiles are made again only when something on them changed: the
    // open editor keeps its field (and the keyboard focus) meanwhile.
    QStringList shown{QString::number(view.hrMode), m_editing ? leaveTypeName(*m_editing) : QString(), m_problem};
    m_tileTexts.clear();
    for (const Tile &tile : view.tiles) {
        // Each tile's label, figure and line are joined with bars and kept for tileText, even when
        // no rebuild follows.
        m_tileTexts << tile.label + QStringLiteral(" | ") + tile.figure + QStringLiteral(" | ") + tile.line;
        shown << m_tileTexts.constLast() << QString::number(int(tile.tint)) << tile.editTitle;
    }
    if (shown == m_shown) {
        m_refreshing = false;
        return;
    }
    m_shown = shown;
    rebuild(view);
    m_refreshing = false;
}

void LeaveQuotaCard::rebuild(const LeaveQuotaRules::View &view)
{
    // m_field is cleared along with the old tiles; it is set again only when the tile being edited
    // is built.
    Kit::clearLayout(m_tiles);
    m_field = nullptr;
    const bool dark = Kit::isDark(this);
    QFont labelFont = Kit::calloutFont(QFont::DemiBold);
    for (const Tile &tile : view.tiles) {
        const QColor tint = toneColor(tile.tint, dark);
        // Created without a parent; adding it to m_tiles gives it the card as parent.
        auto *face = new QuotaTile(tint, nullptr);
        face->setObjectName(QStringLiteral("quota-") + tile.id);
        auto *column = new QVBoxLayout(face);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(6);
        auto *labelRow = new QHBoxLayout;
        labelRow->setSpacing(6);
        if (tile.icon)
            labelRow->addWidget(AttendanceKit::symbolLabel(*tile.icon, 14, tileText.resolve(dark), face));
        auto *label = new Kit::KitLabel(tile.label, labelFont, tileText, face);
        label->setObjectName(QStringLiteral("quotaTitle"));
        // Only tiles without a leave type, the HR policy tiles, wrap their titles.
        label->setWordWrap(!tile.type); // HR policy names take up to two lines
        labelRow->addWidget(label, 1);
        column->addLayout(labelRow);
        QLabel *figure = textLabel(tile.figure, Kit::font(22, QFont::Bold), face, false);
        figure->setObjectName(QStringLiteral("quotaFigure"));
        // HexArgb keeps the alpha of the figure's tone in the stylesheet colour.
        figure->setStyleSheet(
            QStringLiteral("color:%1").arg(toneColor(tile.figureTint, dark).name(QColor::HexArgb)));
        column->addWidget(figure);
        auto *line = new Kit::KitLabel(tile.line, Kit::captionFont(), tileText, face);
        line->setWordWrap(true);
        column->addWidget(line);
        // Only typed tiles can be edited. The editing tile shows the field, and every other typed
        // tile shows its edit link.
        if (tile.type) {
            const LeaveType type = *tile.type;
            if (m_editing == type) {
                auto *editor = new QHBoxLayout;
                editor->setSpacing(6);
                auto *field = new Kit::GlassField(face, 10);
                field->setObjectName(QStringLiteral("balanceField"));
                field->setPlaceholderText(QStringLiteral("Saldo"));
                field->setFont(Kit::captionFont());
                // Adds the focus ring's room on both sides to a 70 wide text area.
                field->setFixedWidth(70 + 2 * Kit::GlassField::ringRoom);
                field->setText(m_draft);
                // The draft follows every change, including setText above, so save parses what the
                // field shows.
                connect(field, &QLineEdit::textChanged, this, [this](const QString &text) { m_draft = text; });
                editor->addWidget(field);
                auto *saveButton = new QPushButton(QStringLiteral("Simpan"), face);
                saveButton->setObjectName(QStringLiteral("saveBalance"));
                connect(saveButton, &QPushButton::clicked, this, &LeaveQuotaCard::save);
                editor->addWidget(saveButton);
                auto *cancelButton = new QPushButton(QStringLiteral("Batal"), face);
                cancelButton->setObjectName(QStringLiteral("cancelBalance"));
                connect(cancelButton, &QPushButton::clicked, this, &LeaveQuotaCard::cancel);
                editor->addWidget(cancelButton);
                editor->addStretch(1);
                column->addLayout(editor);
                m_field = field;
                // The problem line appears only after a refused save, under the editor that is
                // still open.
                if (!m_problem.isEmpty()) {
                    QLabel *problem = textLabel(m_problem, Kit::captionFont(), face, false);
                    problem->setObjectName(QStringLiteral("balanceProblem"));
                    problem->setWordWrap(true);
                    problem->setStyleSheet(QStringLiteral("color:%1").arg(Theme::danger().name()));
                    column->addWidget(problem);
                }
            } else {
                // A link of the kit: the keyboard's focus shows its ring.
                auto *link = new Kit::PlainButton(tile.editTitle, std::nullopt, Kit::captionFont(), Theme::accentText(),
                                                  face);
                link->setObjectName(QStringLiteral("editBalance"));
                connect(link, &QAbstractButton::clicked, this, [this, type]() { edit(type); });
                // Its title starts where the lines above start; the ring's
                // room lies outside the column.
                column->addItem(Kit::outset(link, QMargins(Kit::PlainButton::textInset(), 0, 0, 0)));
            }
        }
        // The stretch pushes each tile's content to the top when tiles in the row differ in
        // height.
        column->addStretch(1);
        m_tiles->addWidget(face, 1);
    }
}

} // namespace Lumio
