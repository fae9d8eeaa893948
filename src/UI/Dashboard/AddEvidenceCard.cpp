/*
 * Takes screenshots into the model's import, either as local files dropped on the card or through
 * a button that asks the model to show its importer, and mirrors the model's import progress in a
 * bar and a caption. Drag enter, leave and drop set a targeted flag. setTargeted drives a
 * Transition, and each value it produces goes through applyHighlight into the outline's opacity,
 * the icon tile's tint and the card's tint. The outline is shown before the fade in starts and is
 * hidden only once the value is back at 0 with no drag, so it fades out instead of vanishing.
 * resizeEvent keeps the outline over the card's glass and out of its shadow room.
 */
#include "UI/Dashboard/AddEvidenceCard.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Pages/Dashboard/DashboardTexts.h"
#include "Theme/Palette.h"
#include "UI/Dashboard/ToneColor.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/Divider.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Kit/SurfaceGround.h"
#include "UI/Kit/Transition.h"

namespace Lumio {

namespace {

// The glass's own minimum width; the constructor adds the card's shadow room on both sides to get
// the widget's minimum width.
constexpr int glassWidth = 360;

// The dashed outline over the card while a drag is over it; it takes no
// clicks and no drops.
class DropOutline final : public QWidget
{
public:
    using QWidget::QWidget;
    // Ranges from 0 to 1. applyHighlight sets it from the transition, and it is painted as the
    // painter's opacity, so at 0 nothing shows.
    double opacity = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(opacity);
        QPen pen(Theme::accent(), 1.8);
        // QPen dash lengths are counted in pen widths, so dividing by the 1.8 width gives dashes 6
        // px long and gaps 5 px long.
        pen.setDashPattern({6 / 1.8, 5 / 1.8});
        painter.setPen(pen);
        // The widget covers the card's glass (see resizeEvent), so the dashes run 8.9 px inside
        // the glass edge with a 14 px corner radius.
        painter.drawPath(Kit::roundedPath(QRectF(rect()).adjusted(8.9, 8.9, -8.9, -8.9), 14));
    }
};

// The glass tile with the import symbol; its accent tint deepens while a
// drag is over the card.
class IconTile final : public QWidget
{
public:
    explicit IconTile(QWidget *parent) : QWidget(parent) { setFixedSize(72, 72); }
    // Ranges from 0 to 1, set by applyHighlight; the tile repaints only when applyHighlight calls
    // update.
    double highlight = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = Kit::isDark(this);
        // The tint's opacity moves linearly from 0.22 with no drag to 0.40 at full highlight; for
        // example, 0.5 gives 0.22 + 0.18 × 0.5 = 0.31.
        const QColor tint = Theme::withOpacity(Theme::accent(), 0.22 + (0.40 - 0.22) * highlight);
        const GlassRequest glass{tint, false, 2};
        Kit::paintGlass(painter, QRectF(rect()), 20, surfaceLayers(Kit::glassMode(), dark, glass));
        // The symbol sits in the tile's middle 32 × 32 (72 minus 20 on each side), coloured
        // against the ground of the same glass request the tile is painted with.
        Kit::paintIcon(painter, QStringLiteral("square.and.arrow.down"), QRectF(rect()).adjusted(20, 20, -20, -20),
                       Theme::tileIcon().resolve(dark), Kit::glassGround(this, glass, Kit::groundOf(this)));
    }
};

} // namespace

// Keeps only URLs that are local files, in their given order, and drops every other URL without
// notice; returns an empty list when none is local. DashboardPage::dropEvent uses it too.
QStringList droppedPaths(const QList<QUrl> &urls)
{
    QStringList paths;
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

AddEvidenceCard::AddEvidenceCard(AppModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    // Without this, Qt sends this widget no drag or drop events.
    setAcceptDrops(true);
    // Its glass is 360 wide beside the calendar (the row may give it the
    // column's width under it); the shadow takes the room around it.
    setMinimumWidth(glassWidth + Kit::Card::shadowRoom().left() + Kit::Card::shadowRoom().right());
    // Zero margins make the card fill the widget, which resizeEvent depends on when it measures
    // the glass.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new Kit::Card(this, 26);
    m_card = card;
    outer->addWidget(card);
    QVBoxLayout *layout = card->contentLayout();
    layout->setSpacing(18);

    m_tile = new IconTile(card);
    layout->addWidget(m_tile, 0, Qt::AlignLeft);

    auto *title = new QLabel(QStringLiteral("Tambahkan\nbukti kerja."), card);
    title->setFont(Kit::font(30, QFont::Bold, -0.8));
    layout->addWidget(title);
    auto *subtitle = new QLabel(
        QStringLiteral("Drag and Drop screenshot ke dashboard, atau pilih file dari komputer."), card);
    subtitle->setWordWrap(true);
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(subtitle);
    auto *choose = new Kit::SoftButton(QStringLiteral("Pilih Screenshot\u2026"), symbol(QStringLiteral("photo.on.rectangle.angled")), card);
    choose->setObjectName(QStringLiteral("chooseScreenshots"));
    choose->setProminent(true);
    // The button opens no chooser itself; it only sets the model's importer flag.
    connect(choose, &Kit::SoftButton::clicked, this, [this]() { m_model.setShowImporter(true); });
    layout->addWidget(choose, 0, Qt::AlignLeft);

    m_bar = new QProgressBar(card);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    QPalette barPalette = m_bar->palette();
    barPalette.setColor(QPalette::Highlight, Theme::accent());
    m_bar->setPalette(barPalette);
    layout->addWidget(m_bar);
    m_progressText = new QLabel(card);
    m_progressText->setObjectName(QStringLiteral("importProgress"));
    m_progressText->setFont(Kit::captionFont());
    layout->addWidget(m_progressText);

    layout->addStretch(1);
    auto *rule = new Kit::Divider(card);
    layout->addWidget(rule);
    auto *types = new QLabel(QStringLiteral("PNG \u00b7 JPG \u00b7 HEIC"), card);
    types->setFont(Kit::font(10, QFont::DemiBold, 1.5));
    types->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(types);
    auto *note = new QLabel(QStringLiteral("Kompresi offline otomatis: salinan \u2264600 KB, teks tetap terbaca. Folder "
                                           "bulan dibuat otomatis. File asal tetap utuh."),
                            card);
    note->setWordWrap(true);
    note->setFont(Kit::calloutFont());
    note->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(note);

    // A child of this widget rather than of the card, so it can be laid over the card. It passes
    // mouse events through to the button beneath and stays hidden until a drag arrives.
    m_outline = new DropOutline(this);
    m_outline->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_outline->hide();
    // Outline and tints follow a drag together, easing out over 0.15 s.
    m_highlight = new Kit::Transition(150, QEasingCurve(QEasingCurve::OutCubic),
                                      [this](double value) { applyHighlight(value); }, this);

    // The first call sets the bar and caption from the model's current state, which hides both
    // when no import is running.
    connect(&m_model, &AppModel::importProgressChanged, this, &AddEvidenceCard::showProgress);
    showProgress();
}

AddEvidenceCard::~AddEvidenceCard() = default;

QSize AddEvidenceCard::sizeHint() const
{
    // The width stays at the minimum whatever the children ask for; CalendarRow reads it as the
    // card's width beside the calendar.
    return {minimumWidth(), QWidget::sizeHint().height()};
}

void AddEvidenceCard::showProgress()
{
    const auto &progress = m_model.importProgress();
    m_bar->setVisible(progress.has_value());
    m_progressText->setVisible(progress.has_value());
    if (!progress)
        return;
    // A total of 0 would give a 0–0 range, which QProgressBar draws as a busy indicator; clamping
    // to 1 keeps it a plain bar. Values are narrowed to int.
    m_bar->setRange(0, int(std::max<qint64>(1, progress->total)));
    m_bar->setValue(int(progress->completed));
    m_progressText->setText(DashboardTexts::importProgressText(progress->completed, progress->total));
}

void AddEvidenceCard::setTargeted(bool targeted)
{
    // A repeated enter or leave in the same state returns here, so the transition is not
    // restarted.
    if (m_targeted == targeted)
        return;
    m_targeted = targeted;
    if (targeted) {
        // The outline is shown and raised before the fade in, so it is drawn above the card from
        // the first frame.
        m_outline->show();
        m_outline->raise();
    }
    m_highlight->setTarget(targeted ? 1.0 : 0.0, isVisible());
}

double AddEvidenceCard::dropHighlight() const
{
    return m_highlight->value();
}

void AddEvidenceCard::applyHighlight(double highlight)
{
    // These casts hold because the constructor creates m_outline as a DropOutline and m_tile as an
    // IconTile.
    static_cast<DropOutline *>(m_outline)->opacity = highlight;
    static_cast<IconTile *>(m_tile)->highlight = highlight;
    // The card's tint reaches 0.22 opacity at full highlight (for example 0.11 at 0.5); at 0 the
    // tint is cleared entirely.
    m_card->setTint(highlight > 0 ? std::optional(Theme::withOpacity(Theme::accent(), 0.22 * highlight)) : std::nullopt);
    // The outline is hidden only when the fade has ended and no drag is over the card, so a new
    // drag during a fade out keeps it.
    if (highlight <= 0 && !m_targeted)
        m_outline->hide();
    m_outline->update();
    m_tile->update();
}

void AddEvidenceCard::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag that carries no URLs is not accepted, so it neither lights the card nor drops on it.
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    setTargeted(true);
}

void AddEvidenceCard::dragLeaveEvent(QDragLeaveEvent *)
{
    setTargeted(false);
}

void AddEvidenceCard::dropEvent(QDropEvent *event)
{
    // The highlight is cleared first, even when the drop holds nothing that can be imported.
    setTargeted(false);
    const QStringList paths = droppedPaths(event->mimeData()->urls());
    if (paths.isEmpty())
        return;
    // The drop is accepted only when at least one local path remains.
    event->acceptProposedAction();
    m_model.importItems(paths);
}

void AddEvidenceCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The outline keeps its inset from the glass, not from the room kept
    // around it for the shadow.
    const QRectF surface = m_card->surfaceRect();
    // The room is the distance from each edge of the card to its glass; because the card fills
    // this widget, removing it from rect() gives the glass itself.
    const QMarginsF room(surface.left(), surface.top(), m_card->width() - surface.right(),
                         m_card->height() - surface.bottom());
    m_outline->setGeometry(QRectF(rect()).marginsRemoved(room).toAlignedRect());
}

} // namespace Lumio
