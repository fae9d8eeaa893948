/*
 * Builds the left sidebar: a glass panel holding an optional logo card, the title, one row per
 * page, the profile lines, the master-folder card, the folder connection line and the version.
 * Rows are private SidebarRow buttons kept in m_rows by page. They never check themselves, so a
 * click only calls setPage. refresh runs at construction and on page, record, period and settings
 * changes; it marks the row of the model's page, sets the Rename row's record count and rewrites
 * the profile and folder texts. FolderPathLabel elides the folder path in the middle and wraps it,
 * and the sidebar paints the white logo card behind LogoImage.
 */
#include "UI/Dashboard/SidebarView.h"

#include <algorithm>
#include <functional>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Pages/Dashboard/DashboardTexts.h"
#include "Theme/Palette.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KeyboardNavigation.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SurfaceGround.h"
#include "UI/Kit/TextFit.h"

namespace Lumio {

namespace {

// This is the gap between the widget's edge and its glass panel. The fixed width, the layout
// margins and paintEvent all use it, so they stay aligned.
constexpr double panelInset = 12;
constexpr double panelRadius = 30;
constexpr QSize logoCardSize(128, 112);
constexpr int folderPathMaxLines = 3;
// This is the opacity of the accent wash on the selected row in light mode. paintEvent and
// selectedGround share it, so the computed ground matches what is painted.
constexpr double selectedLightAccent = 0.85;

struct PageRow
{
    AppPage page;
    const char16_t *icon;
    const char16_t *title;
};

// The rows appear in this order. Each row's page also keys m_rows and names the row's object.
constexpr PageRow pageRows[] = {
    {AppPage::dashboard, u"square.grid.2x2", u"Dashboard"},   {AppPage::rename, u"pencil.line", u"Rename"},
    {AppPage::calendar, u"calendar", u"Kalender"},            {AppPage::attendance, u"person.badge.clock", u"Absensi"},
    {AppPage::settings, u"slider.horizontal.3", u"Pengaturan"},
};

QLabel *label(const QString &text, const QFont &font, QWidget *parent, bool secondary = false)
{
    auto *l = new QLabel(text, parent);
    l->setFont(font);
    if (secondary)
        l->setForegroundRole(QPalette::PlaceholderText);
    return l;
}

QColor badgeColorFor(bool selected, bool dark)
{
    // On the selected row the count is white at 0.85 over the accent; elsewhere it uses the
    // secondary colour.
    return selected ? Theme::withOpacity(Qt::white, 0.85) : Theme::secondary().resolve(dark);
}

// One page entry: its symbol, title and, on the "Rename" row, the count;
// the selected row lies on an accent-tinted glass highlight. Pressing a
// row only asks for its page: the model's page decides what is selected.
class SidebarRow final : public QAbstractButton
{
public:
    SidebarRow(const PageRow &row, QWidget *parent) : QAbstractButton(parent), m_icon(QString::fromUtf16(row.icon))
    {
        setText(QString::fromUtf16(row.title));
        // The row is checkable only so that isChecked carries the selection; nextCheckState below
        // keeps clicks from changing it.
        setCheckable(true);
        setFixedHeight(36);
        setFont(Kit::sidebarLabelFont());
        setCursor(Qt::PointingHandCursor);
        // With TabFocus a mouse click does not take the focus, but Tab reaches the rows.
        setFocusPolicy(Qt::TabFocus);
    }

    void setBadge(const QString &badge)
    {
        // The row repaints only on a real change, since refresh sets the badge on every model
        // change.
        if (badge == m_badge)
            return;
        m_badge = badge;
        update();
    }
    const QString &badge() const { return m_badge; }

    // The colour the count is drawn in now.
    QColor badgeInk() const { return Kit::readableColor(this, badgeColorFor(isChecked(), Kit::isDark(this)), badgeFont()); }

    QSize sizeHint() const override { return QSize(200, 36); }

protected:
    // Left empty so that a click never changes the checked state. Only refresh sets it, from the
    // model's page, so clicking the page already shown changes nothing visible.
    void nextCheckState() override {}

    // Return opens the row's page, as Space and a click do.
    void keyPressEvent(QKeyEvent *event) override
    {
        // Only Return, or keypad Enter with no modifier other than the keypad flag, opens the
        // page. Shift+Return and similar keys fall through to the base class.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            && !(event->modifiers() & ~Qt::KeypadModifier)) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool selected = isChecked();
        const bool dark = Kit::isDark(this);
        const QRectF area(rect());
        if (selected) {
            const QColor accent = selectedAccent();
            const SurfaceLayers layers = selectedLayers(accent, dark);
            // The layers are drawn in the order shadow, fill, light-mode accent wash, rim, so the
            // rim stays visible on top of the wash.
            Kit::paintShadow(painter, area, 8, ShadowSpec{QColor(0, 0, 0, qRound(0.10 * 255)), 1, QPointF(0, 0.5)});
            Kit::paintGlassFill(painter, area, 8, layers);
            if (!dark)
                painter.fillPath(Kit::roundedPath(area, 8), Theme::withOpacity(accent, selectedLightAccent));
            Kit::paintGlassRim(painter, area, 8, layers);
        }
        // This is the ground under the symbol and texts: the selected row's lightest fill, or
        // otherwise the sidebar's own ground.
        const QColor under =
            selected ? selectedGround(selectedAccent(), Kit::groundOf(this), dark) : Kit::groundOf(this);
        // Only the keyboard's place is ringed (a click or the window's first
        // focus gives none), so at most one row is marked besides the page's.
        // The ring stands inside the row and reads (3:1) on what lies on both
        // of its sides: white like the title on the selected row's accent
        // fill (an accent ring would vanish there), elsewhere the accent.
        if (Kit::showsFocus(this)) {
            const QColor ring = Theme::readableOn(selected ? QColor(Qt::white) : Theme::accent(), under, 3.0);
            Kit::strokeInside(painter, area.adjusted(2, 2, -2, -2), 6, 2, ring);
        }
        const QColor iconColor = selected ? QColor(Qt::white) : Theme::sidebarIconBlue().resolve(dark);
        // The 16 symbol is centred in a 28-wide slot that starts 4 in, which puts it at (10, 10)
        // in the 36-high row.
        Kit::paintIcon(painter, m_icon, QRectF(4 + (28 - 16) / 2.0, (36 - 16) / 2.0, 16, 16), iconColor, under);
        double right = width() - 8;
        // The count is right-aligned 8 from the edge, and it pulls the title's right limit in by
        // its width plus 4.
        if (!m_badge.isEmpty()) {
            const double badgeWidth = QFontMetricsF(badgeFont()).horizontalAdvance(m_badge);
            painter.setFont(badgeFont());
            painter.setPen(Kit::settledOn(under, badgeColorFor(selected, dark), badgeFont()));
            painter.drawText(QRectF(right - badgeWidth, 0, badgeWidth, height()), Qt::AlignVCenter | Qt::AlignRight,
                             m_badge);
            right -= badgeWidth + 4;
        }
        painter.setFont(font());
        painter.setPen(Kit::settledOn(under, selected ? QColor(Qt::white) : Theme::primary().resolve(dark), font()));
        // The title starts at 36 (4 + 28 + 4). For example, with a row 200 wide and a count 15
        // wide, right = 192 − 19 = 173, so the title gets 137 and is elided beyond that. The clamp
        // keeps the width from going negative on very narrow rows.
        const QRectF titleRect(4 + 28 + 4, 0, qMax(0.0, right - 36), height());
        painter.drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, titleRect.width()));
    }

private:
    static QFont badgeFont() { return Kit::font(13, QFont::Medium); }

    // The selected row lies on accent-tinted glass. The light frosted glass
    // takes the tint only half-way, so the accent is laid on more thickly
    // there.
    static SurfaceLayers selectedLayers(const QColor &accent, bool dark)
    {
        // The accent at 0.75 is the tint for the glass layers of the selected row.
        return surfaceLayers(Kit::glassMode(), dark, {Theme::withOpacity(accent, 0.75), false, 4});
    }
    // The lightest the fill shows, under its white title and symbol: where
    // its highlight starts, at the top.
    static QColor selectedGround(const QColor &accent, const QColor &under, bool dark)
    {
        // This mirrors paintEvent. In dark mode the ground is the glass itself; in light mode the
        // highlight and then the accent wash at selectedLightAccent are layered over the glass.
        const SurfaceLayers layers = selectedLayers(accent, dark);
        const QColor glass = surfaceGround(layers, under, dark);
        return dark ? glass
                    : Theme::seenOver(Theme::withOpacity(accent, selectedLightAccent),
                                      Theme::seenOver(layers.highlight, glass));
    }
    // The accent of the selected row, deep enough for its white title.
    QColor selectedAccent() const
    {
        const QColor under = Kit::groundOf(this);
        const bool dark = Kit::isDark(this);
        // Hands Theme::fillUnder the theme accent, the title's white, the contrast the row's font
        // needs, and a function giving the ground any candidate accent would produce. The
        // candidate is therefore judged on the fill it would really make.
        return Theme::fillUnder(Theme::accent(), Qt::white, Kit::neededContrast(font()),
                                [&](const QColor &accent) { return selectedGround(accent, under, dark); });
    }

    QString m_icon;
    QString m_badge;
};

// The master folder's path in at most three lines, shortened in the middle
// when longer, so both the start and the folder's own name stay readable.
class FolderPathLabel final : public QWidget
{
public:
    explicit FolderPathLabel(QWidget *parent) : QWidget(parent)
    {
        setFont(Kit::calloutFont());
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // heightForWidth lets the layout give the label as many lines as the path needs at the
        // width it gets.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void setPath(const QString &path)
    {
        // Skips the relayout when nothing changed, since refresh sets the path on every model or
        // settings change.
        if (path == m_path)
            return;
        m_path = path;
        updateGeometry();
        update();
    }
    // The shown text is recomputed from the current width on every call, so a resize can change
    // where the middle is cut.
    QString shown() const { return Kit::elideMiddleToLines(font(), m_path, width(), folderPathMaxLines); }
    int lines() const { return int(Kit::wrapAnywhere(font(), shown(), width()).size()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const QString text = Kit::elideMiddleToLines(font(), m_path, width, folderPathMaxLines);
        // The count is kept at one line or more, so an empty text still holds a line's height.
        const int count = qMax(1, int(Kit::wrapAnywhere(font(), text, width).size()));
        return qCeil(count * QFontMetricsF(font()).lineSpacing());
    }
    QSize sizeHint() const override { return QSize(200, heightForWidth(200)); }
    // The minimum is one line high.
    QSize minimumSizeHint() const override { return QSize(40, qCeil(QFontMetricsF(font()).lineSpacing())); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(Kit::readableColor(this, palette().color(QPalette::PlaceholderText), font()));
        const QFontMetricsF metrics(font());
        // The first baseline sits one ascent down, so the top line touches the widget's top edge.
        double y = metrics.ascent();
        for (const QString &line : Kit::wrapAnywhere(font(), shown(), width())) {
            painter.drawText(QPointF(0, y), line);
            y += metrics.lineSpacing();
        }
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // A repaint is needed on resize because the elided and wrapped text depends on the width.
        update();
    }

private:
    QString m_path;
};

// The master-folder block: a card-filled rounded rectangle with a light
// rim; a click anywhere on it goes to the settings page.
class SidebarFolderCard final : public QWidget, public Kit::SurfaceGround
{
public:
    SidebarFolderCard(std::function<void()> clicked, QWidget *parent) : QWidget(parent), m_clicked(std::move(clicked))
    {
        setCursor(Qt::PointingHandCursor);
    }
    // This is an empty widget in the heading layout. paintEvent draws the folder symbol into the
    // rectangle the layout gives it.
    QWidget *iconSlot = nullptr;

    QColor groundOver(const QColor &under) const override
    {
        // Children that ask for their ground get the card fill as seen over whatever lies beneath
        // the card.
        return Theme::seenOver(Theme::cardFill().resolve(Kit::isDark(this)), under);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = Kit::isDark(this);
        const QRectF area(rect());
        painter.fillPath(Kit::roundedPath(area, 16), Theme::cardFill().resolve(dark));
        Kit::strokeInside(painter, area, 16, 0.8, Theme::withOpacity(Qt::white, 0.35));
        if (iconSlot)
            Kit::paintIcon(painter, QStringLiteral("folder"), QRectF(iconSlot->geometry()),
                           Theme::primary().resolve(dark));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Only a left-button release inside the card counts, so pressing and then dragging off the
        // card does nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_clicked();
    }

private:
    std::function<void()> m_clicked;
};

// Holds the logo's place; the sidebar paints the white card behind it.
class LogoImage final : public QWidget
{
public:
    explicit LogoImage(QWidget *parent) : QWidget(parent) { setFixedSize(logoCardSize); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The square logo fitted into the card less 12 on every side.
        const QRectF inner = QRectF(rect()).adjusted(12, 12, -12, -12);
        const double side = qMin(inner.width(), inner.height());
        const QRectF target(inner.center().x() - side / 2, inner.center().y() - side / 2, side, side);
        // The logo is fetched at the drawn side and the screen's pixel ratio, so it is drawn
        // without rescaling blur.
        const QPixmap logo = Kit::logo(side, devicePixelRatioF());
        painter.drawPixmap(target, logo, QRectF(logo.rect()));
    }
};

} // namespace

SidebarView::SidebarView(AppModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    // 270 for the panel plus the inset on both sides gives 294.
    setFixedWidth(270 + 2 * int(panelInset));
    // The rows are one group: arrows move among them, Tab leaves them.
    Kit::installKeyboardNavigation();
    auto *layout = new QVBoxLayout(this);
    // The panel floats 12 inside the column; its content keeps 18 from its
    // sides, the brand block 36 from its top.
    layout->setContentsMargins(int(panelInset) + 18, int(panelInset) + 36, int(panelInset) + 18, int(panelInset));
    layout->setSpacing(0);

    // The logo is shown only when the emblem icon exists. Otherwise m_logo stays null and
    // paintEvent draws no white card.
    if (Kit::hasIcon(QStringLiteral("LumioEmblem"))) {
        m_logo = new LogoImage(this);
        m_logo->setObjectName(QStringLiteral("logoCard"));
        layout->addWidget(m_logo, 0, Qt::AlignLeft);
        layout->addSpacing(14);
    }
    layout->addWidget(label(QStringLiteral("Duradu Divudoduv"), Kit::font(Kit::title3Font().pixelSize(), QFont::Bold), this));
    layout->addSpacing(30);
    auto *section = label(QStringLiteral("Workspace"), Kit::sidebarSectionFont(), this, true);
    section->setContentsMargins(4, 0, 0, 0);
    layout->addWidget(section);
    layout->addSpacing(9);

    for (const PageRow &row : pageRows) {
        auto *button = new SidebarRow(row, this);
        // Each row's object name is "page-" followed by the page's string form.
        button->setObjectName(QStringLiteral("page-") + appPageToString(row.page));
        const AppPage page = row.page;
        // The row only asks the model for the page; its checked state is set later by refresh from
        // m_model.page().
        connect(button, &QAbstractButton::clicked, this, [this, page]() { m_model.setPage(page); });
        m_rows.insert(page, button);
        layout->addWidget(button);
    }
    layout->addStretch(1);

    m_profile = label(QString(), Kit::font(Kit::title3Font().pixelSize(), QFont::DemiBold), this);
    m_profile->setObjectName(QStringLiteral("profileName"));
    layout->addWidget(m_profile);
    layout->addSpacing(4);
    m_tribes = label(QString(), Kit::bodyFont(), this, true);
    layout->addWidget(m_tribes);
    layout->addSpacing(16);

    // A click anywhere on the folder card opens the settings page.
    auto *folderCard = new SidebarFolderCard([this]() { m_model.setPage(AppPage::settings); }, this);
    m_folderCard = folderCard;
    m_folderCard->setObjectName(QStringLiteral("masterFolderCard"));
    auto *card = new QVBoxLayout(m_folderCard);
    card->setContentsMargins(14, 14, 14, 14);
    card->setSpacing(8);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(6);
    // The 15 square slot fixes where the card's paintEvent draws the folder symbol, in line with
    // the heading text.
    folderCard->iconSlot = new QWidget(m_folderCard);
    folderCard->iconSlot->setFixedSize(15, 15);
    heading->addWidget(folderCard->iconSlot);
    heading->addWidget(label(QStringLiteral("Folder induk"), Kit::headlineFont(), m_folderCard), 1);
    card->addLayout(heading);
    m_folderPath = new FolderPathLabel(m_folderCard);
    m_folderPath->setObjectName(QStringLiteral("masterFolderPath"));
    card->addWidget(m_folderPath);
    auto *note = label(QStringLiteral("Folder bulanan dibaca otomatis dari direktori ini."), Kit::captionFont(),
                       m_folderCard, true);
    note->setWordWrap(true);
    card->addWidget(note);
    layout->addWidget(m_folderCard);

    layout->addSpacing(18);
    auto *connection = new QHBoxLayout;
    connection->setSpacing(8);
    m_dot = new QLabel(this);
    // refresh fills this 8×8 dot with a coloured circle.
    m_dot->setFixedSize(8, 8);
    connection->addWidget(m_dot);
    m_connection = label(QString(), Kit::calloutFont(), this);
    m_connection->setObjectName(QStringLiteral("folderConnection"));
    connection->addWidget(m_connection, 1);
    layout->addLayout(connection);
    layout->addSpacing(18);
    auto *version = label(DashboardTexts::versionLine(QCoreApplication::applicationVersion()),
                          Kit::font(10, QFont::Medium, 1.5), this, true);
    layout->addWidget(version);
    layout->addSpacing(20);

    connect(&m_model, &AppModel::pageChanged, this, [this]() {
        // Focus is checked before refresh changes the rows, so the check reflects where the
        // keyboard was.
        const bool keyboardHere = std::any_of(m_rows.cbegin(), m_rows.cend(),
                                              [](const QAbstractButton *row) { return row->hasFocus(); });
        refresh();
        // The keyboard stays among the rows but moves to the page now shown:
        // a row left with the focus would look chosen beside the new one.
        if (keyboardHere)
            focusSelectedRow();
    });
    // The Rename count depends on the records and the period; the profile and folder texts depend
    // on the settings.
    connect(&m_model, &AppModel::recordsChanged, this, &SidebarView::refresh);
    connect(&m_model, &AppModel::periodChanged, this, &SidebarView::refresh);
    connect(&m_model.settings(), &AppSettings::changed, this, &SidebarView::refresh);
    refresh();
}

SidebarView::~SidebarView() = default;

QString SidebarView::badgeText() const
{
    // The constructor always inserts a SidebarRow for the rename page, so this lookup finds one;
    // the same holds for badgeColor.
    return static_cast<SidebarRow *>(m_rows.value(AppPage::rename))->badge();
}

QColor SidebarView::badgeColor() const
{
    return static_cast<SidebarRow *>(m_rows.value(AppPage::rename))->badgeInk();
}

QColor SidebarView::groundOver(const QColor &under) const
{
    // This is the sidebar's own ground, using the same glass request that paintEvent uses for the
    // panel.
    return Kit::glassGround(this, {std::nullopt, true, 1}, under);
}

QString SidebarView::shownFolderPath() const
{
    return static_cast<FolderPathLabel *>(m_folderPath)->shown();
}

int SidebarView::folderPathLines() const
{
    return static_cast<FolderPathLabel *>(m_folderPath)->lines();
}

void SidebarView::focusSelectedRow()
{
    // m_rows.value gives null for a page without a row, and then the focus stays where it was.
    if (QAbstractButton *row = m_rows.value(m_model.page()))
        row->setFocus(Qt::OtherFocusReason);
}

void SidebarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The panel matches the inset the constructor builds into the layout margins.
    const QRectF panel = QRectF(rect()).adjusted(panelInset, panelInset, -panelInset, -panelInset);
    Kit::paintGlass(painter, panel, panelRadius, surfaceLayers(Kit::glassMode(), Kit::isDark(this), {std::nullopt, true, 1}));
    if (m_logo) {
        // The logo's white card, with a faint shadow below it.
        const QRectF card(m_logo->geometry());
        Kit::paintShadow(painter, card, 18, ShadowSpec{QColor(0, 0, 0, qRound(0.04 * 255)), 6, QPointF(0, 2)});
        painter.fillPath(Kit::roundedPath(card, 18), Qt::white);
    }
}

void SidebarView::refresh()
{
    // At most one row ends up checked: the one whose key equals the model's page. None is checked
    // if that page has no row.
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        it.value()->setChecked(it.key() == m_model.page());
    static_cast<SidebarRow *>(m_rows.value(AppPage::rename))
        ->setBadge(QString::number(m_model.periodRecords().size()));
    const AppSettings &settings = m_model.settings();
    const QString name = settings.profileName();
    // A fallback text is shown when no profile name is set.
    m_profile->setText(name.isEmpty() ? QStringLiteral("Profil belum diisi") : name);
    const auto tribes = DashboardTexts::tribeLine(settings.profileTribes());
    // The line is hidden when tribeLine returns no value.
    m_tribes->setVisible(tribes.has_value());
    m_tribes->setText(tribes.value_or(QString()));
    const auto master = settings.masterDirectoryPath();
    // The fallback text stands in the path label when no master directory is set; the connection
    // line below says so too.
    static_cast<FolderPathLabel *>(m_folderPath)->setPath(master.value_or(QStringLiteral("Belum dipilih")));
    m_connection->setText(master ? QStringLiteral("Folder terhubung") : QStringLiteral("Folder belum dipilih"));
    // The kit's dot, settled on the sidebar where the label draws it.
    const QColor dot = master ? Theme::success() : Theme::warning();
    // The circle icon is drawn at the dot's width of 8 and the widget's pixel ratio.
    m_dot->setPixmap(Kit::icon(QStringLiteral("circle.fill"), m_dot->width(), dot, devicePixelRatioF()));
}

} // namespace Lumio
