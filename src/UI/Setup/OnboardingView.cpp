/*
 * Runs the setup wizard: a progress row, one page at a time in a centred scroll column, and a
 * navigation bar with Back, Skip and a primary button. The route is fixed at construction, and
 * m_step indexes that route's pages. Every change of name, tribes, folder or Talenta link calls
 * refreshNavigation, which asks OnboardingRules::navigation for the buttons' state. goOn stores
 * the profile or folder of the page being left, then either ends the wizard or moves on. showStep
 * replaces the page widget and resets the scroll position and focus.
 */
#include "UI/Setup/OnboardingView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "Attendance/AttendanceService.h"
#include "Attendance/TalentaConnector.h"
#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Google/GoogleAuth.h"
#include "Pages/Settings/ProfileRules.h"
#include "UI/Attendance/TalentaConnectStep.h"
#include "UI/Kit/AmbientBackground.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/ColumnLayout.h"
#include "UI/Kit/GlassField.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SurfaceGround.h"
#include "UI/Kit/PageScroll.h"
#include "UI/Kit/ScrollBars.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Settings/FolderPicker.h"
#include "UI/Settings/ProfileNameField.h"
#include "UI/Settings/SettingsParts.h"
#include "UI/Settings/TribePicker.h"
#include "UI/Setup/DriveDesktopStep.h"
#include "UI/Setup/DriveLinkStep.h"
#include "UI/Setup/GoogleSteps.h"
#include "UI/Setup/GuideParts.h"
#include "UI/Setup/SheetScriptStep.h"

namespace Lumio {

using OnboardingRules::Page;

// The row of step capsules with their labels; the steps up to the current
// one in the accent colour.
class StepProgress : public QWidget
{
public:
    StepProgress(QStringList labels, QWidget *parent) : QWidget(parent), m_labels(std::move(labels))
    {
        setObjectName(QStringLiteral("wizardProgress"));
        // Height: the 5-pixel bar, 6 pixels of space, one caption line and 2 more, since labels
        // are drawn from y 11 with 2 extra pixels of height.
        setFixedHeight(5 + 6 + QFontMetrics(Kit::captionFont()).height() + 2);
        setMaximumWidth(640);
    }

    void setStep(int step)
    {
        m_step = step;
        update();
    }
    const QStringList &labels() const { return m_labels; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = Kit::isDark(this);
        const int count = int(m_labels.size());
        const double gap = 8;
        const QFont font = Kit::captionFont();
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        // Each step is as wide as its label needs; the room left is shared.
        QList<double> widths;
        double needed = gap * (count - 1);
        for (const QString &label : m_labels) {
            widths.append(metrics.horizontalAdvance(label) + 4);
            needed += widths.constLast();
        }
        // For example, a 600-wide row with labels 60, 80 and 100 wide (plus 4 each) needs 16 + 252
        // = 268. Each step then gets (600 − 268) / 3 ≈ 110.7 extra. A row narrower than needed
        // gets no extra, so steps are never narrower than their labels.
        const double extra = std::max(0.0, (double(width()) - needed) / count);
        double x = 0;
        for (int i = 0; i < count; ++i) {
            const double w = widths.at(i) + extra;
            QColor bar = Theme::primary().resolve(dark);
            bar.setAlphaF(0.12);
            painter.setPen(Qt::NoPen);
            // Finished and current steps share the accent bar, the rest a faint bar. Only the
            // current label is accent, the others secondary, each passed through readableColor for
            // the caption font.
            painter.setBrush(i <= m_step ? Theme::accent() : bar);
            painter.drawRoundedRect(QRectF(x, 0, w, 5), 2.5, 2.5);
            painter.setPen(Kit::readableColor(this, i == m_step ? Theme::accent() : Theme::secondary().resolve(dark), font));
            painter.drawText(QRectF(x, 11, w, metrics.height() + 2), Qt::AlignHCenter | Qt::AlignTop, m_labels.at(i));
            x += w + gap;
        }
    }

private:
    QStringList m_labels;
    int m_step = 0;
};

namespace {

// A page's rows one below the other; a card's glass, not its shadow, lines
// up with the text.
Kit::ColumnLayout *ownColumn(QWidget *page)
{
    return new Kit::ColumnLayout(page, 18);
}

Kit::KitLabel *pageTitle(const QString &text, QWidget *parent)
{
    auto *title = new Kit::KitLabel(text, Kit::font(40, QFont::Bold, -1), Theme::primary(), parent);
    title->setObjectName(QStringLiteral("wizardTitle"));
    title->setWordWrap(true);
    return title;
}

Kit::KitLabel *explanation(const QString &text, QWidget *parent)
{
    Kit::KitLabel *label = SettingsParts::wrapped(text, Kit::title3Font(), Theme::secondary(), parent);
    label->setObjectName(QStringLiteral("wizardText"));
    return label;
}

// The logo on its white rounded tile.
class LogoTile : public QWidget
{
public:
    explicit LogoTile(QWidget *parent) : QWidget(parent) { setFixedSize(140, 124); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(rect()), 22, 22);
        // The logo is inset 14 on each side of the shorter edge: the 140 by 124 tile gives a
        // centred 96-pixel square.
        const double side = std::min(width(), height()) - 28;
        const QPixmap logo = Kit::logo(side, devicePixelRatioF());
        // With no logo pixmap the tile stays a plain white rounded rectangle.
        if (!logo.isNull())
            painter.drawPixmap(QRectF((width() - side) / 2, (height() - side) / 2, side, side), logo,
                               QRectF(logo.rect()));
    }
};

} // namespace

OnboardingView::OnboardingView(AppModel &model, QWidget *parent)
    : QWidget(parent), m_model(model), m_route(OnboardingRules::route(model.google().config().has_value()))
{
    setObjectName(QStringLiteral("onboarding"));
    SettingsParts::registerIcons();
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
    // What the settings hold now: empty on a first start, the stored
    // profile and folder on a run from the settings page.
    const AppSettings &settings = m_model.settings();
    m_name = settings.profileName();
    m_tribes = settings.profileTribes();
    m_folder = settings.masterDirectoryPath();

    auto *column = new QVBoxLayout(this);
    // The pages keep 60 from the window's sides; the scroll view's gutters
    // are part of that room.
    column->setContentsMargins(60 - columnGutter(), 40, 60 - columnGutter(), 40);
    column->setSpacing(0);
    m_progress = new StepProgress(OnboardingRules::steps(m_route), this);
    column->addWidget(m_progress, 0, Qt::AlignHCenter);
    m_progress->setMinimumWidth(0);

    auto *scrolled = new QWidget;
    m_centre = new QHBoxLayout(scrolled);
    m_pageHost = new QWidget(scrolled);
    m_pageLayout = new QVBoxLayout(m_pageHost);
    m_pageLayout->setContentsMargins(0, 0, 0, 0);
    // A page keeps its own height in a tall window; the room is left below.
    m_pageLayout->addStretch(1);
    m_centre->addWidget(m_pageHost, 1);
    m_scroll = new Kit::PageScroll(scrolled, this);
    m_scroll->setObjectName(QStringLiteral("wizardScroll"));
    // The column is centred and placed by hand (placeColumn): the bar shows
    // only when the page scrolls.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The scroll view is the page's column and a gutter on each side,
    // centred (its width is set with the window's); its scroll bar takes
    // the right gutter, so the column stands in one place whether the page
    // scrolls or not, the bar beside it.
    column->addWidget(m_scroll, 1, Qt::AlignHCenter);
    // When the content starts or stops needing to scroll, the bar's range changes and placeColumn
    // recomputes the right margin.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, &OnboardingView::placeColumn);
    placeColumn();

    auto *navigation = new QWidget(this);
    navigation->setObjectName(QStringLiteral("wizardNavigation"));
    navigation->setMaximumWidth(640);
    auto *bar = new QHBoxLayout(navigation);
    bar->setContentsMargins(0, 0, 0, 0);
    m_back = new Kit::SoftButton(QStringLiteral("Kembali"), std::nullopt, navigation);
    m_back->setObjectName(QStringLiteral("wizardBack"));
    connect(m_back, &Kit::SoftButton::clicked, this, &OnboardingView::goBack);
    bar->addWidget(m_back);
    bar->addStretch(1);
    m_skip = new Kit::SoftButton(QStringLiteral("Lewati untuk sekarang"), std::nullopt, navigation);
    m_skip->setObjectName(QStringLiteral("wizardSkip"));
    connect(m_skip, &Kit::SoftButton::clicked, this, &OnboardingView::skip);
    bar->addWidget(m_skip);
    m_primary = new Kit::SoftButton(QString(), std::nullopt, navigation);
    m_primary->setObjectName(QStringLiteral("wizardPrimary"));
    m_primary->setProminent(true);
    connect(m_primary, &Kit::SoftButton::clicked, this, &OnboardingView::goOn);
    bar->addWidget(m_primary);
    column->addWidget(navigation);
    // The navigation bar is as wide as the progress row, centred.
    navigation->setMinimumWidth(0);
    column->setAlignment(navigation, Qt::AlignHCenter);

    connect(&m_model.attendance().talenta(), &TalentaConnector::snapshotChanged, this,
            &OnboardingView::refreshNavigation);
    // Builds the page for the current step and sets the buttons for it.
    showStep();
}

OnboardingView::~OnboardingView() = default;

int OnboardingView::columnGutter() const
{
    return Kit::scrollBarExtent() + 12;
}

void OnboardingView::placeColumn()
{
    const QScrollBar *bar = m_scroll->verticalScrollBar();
    const int gutter = columnGutter();
    // While the content scrolls, the bar sits in the right gutter, so the right margin shrinks by
    // the bar's width and the column keeps its place. For example, a 24 gutter with a 12-wide bar
    // leaves a 12 margin.
    const int barRoom = bar->maximum() > bar->minimum() ? bar->sizeHint().width() : 0;
    m_centre->setContentsMargins(gutter, 30, std::max(0, gutter - barRoom), 30);
}

QRect OnboardingView::columnRect() const
{
    // The page host's rectangle in this widget's coordinates.
    return QRect(m_pageHost->mapTo(this, QPoint()), m_pageHost->size());
}

Page OnboardingView::page() const
{
    // QList::value gives a value-initialised Page for a step outside the route's list.
    return OnboardingRules::pages(m_route).value(m_step);
}

QStringList OnboardingView::progressLabels() const
{
    return m_progress->labels();
}

void OnboardingView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The progress row and the navigation bar take up to 640 of the width,
    // the pages' column up to 680, the scroll view's gutters beside it.
    const int wide = std::min(640, std::max(0, width() - 120));
    m_progress->setFixedWidth(wide);
    const int pageWidth = std::min(pageColumnWidth, std::max(0, width() - 120));
    m_scroll->setFixedWidth(pageWidth + 2 * columnGutter());
    // The buttons' capsules (their shadows aside) line up with the pages.
    const QMargins room = Kit::SoftButton::shadowRoom();
    // Found by object name because the navigation widget is not kept in a member. Its width adds
    // the buttons' shadow room to the page width.
    if (QWidget *navigation = findChild<QWidget *>(QStringLiteral("wizardNavigation")))
        navigation->setFixedWidth(pageWidth + room.left() + room.right());
}

namespace {

// The ambient background's frosted wash: the card fill at two thirds of its
// own strength, which keeps it faint in the dark look.
QColor backdropWash(bool dark)
{
    QColor wash = Theme::cardFill().resolve(dark);
    // In the solid glass mode the wash is fully transparent, leaving only the ambient ground.
    // Otherwise, a fill of alpha 0.6, for example, becomes 0.4.
    wash.setAlphaF(Kit::glassMode() == GlassMode::solid ? 0.0 : wash.alphaF() * 2.0 / 3.0);
    return wash;
}

} // namespace

// The argument is ignored; the result is the wash composed over the ambient ground, the same pair
// paintEvent paints.
QColor OnboardingView::groundOver(const QColor &) const
{
    const bool dark = Kit::isDark(this);
    return Theme::seenOver(backdropWash(dark), Kit::AmbientBackground::ground(dark, Kit::glassMode() != GlassMode::solid));
}

void OnboardingView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool dark = Kit::isDark(this);
    // The ambient background goes down first, then the wash over the whole widget.
    Kit::AmbientBackground::paint(painter, QRectF(rect()), dark, Kit::glassMode() != GlassMode::solid);
    painter.fillRect(rect(), backdropWash(dark));
}

void OnboardingView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return is the primary button, and inert while it is disabled.
        if (m_primary->isEnabled())
            goOn();
        // Both keys are accepted even when the primary is disabled, so they never pass on to the
        // parent.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

OnboardingRules::NavInputs OnboardingView::navInputs() const
{
    OnboardingRules::NavInputs in;
    in.route = m_route;
    in.step = m_step;
    in.name = m_name;
    in.tribes = m_tribes;
    in.hasFolder = m_folder.has_value();
    // Linked means the Talenta snapshot has an employee ID; snapshotChanged calls
    // refreshNavigation, so this stays current.
    in.talentaLinked = m_model.attendance().talenta().snapshot().employeeID.has_value();
    return in;
}

void OnboardingView::refreshNavigation()
{
    // Visibility, title and enablement all come from the rules. updateGeometry is called because a
    // new title can change the button's width.
    const OnboardingRules::Navigation nav = OnboardingRules::navigation(navInputs());
    m_back->setVisible(nav.back);
    m_skip->setVisible(nav.skip);
    m_primary->setText(nav.primaryTitle);
    m_primary->setEnabled(nav.primaryEnabled);
    m_primary->updateGeometry();
    m_progress->setStep(m_step);
}

void OnboardingView::showStep()
{
    // The old page leaves the layout and view at once but is deleted only after control returns to
    // the event loop.
    if (m_page) {
        m_pageLayout->removeWidget(m_page);
        m_page->hide();
        m_page->deleteLater();
    }
    // Cleared so that chooseFolder and storeFolder never touch labels of the page being deleted;
    // folderPage sets them again.
    m_folderShown = nullptr;
    m_folderReasonLabel = nullptr;
    m_page = buildPage(page());
    // Inserted at index 0, above the stretch added in the constructor.
    m_pageLayout->insertWidget(0, m_page);
    m_page->show();
    m_scroll->verticalScrollBar()->setValue(0);
    refreshNavigation();
    // The keyboard stays with the wizard: Return goes on from any page.
    if (!m_page->focusWidget() || m_page->focusWidget() == m_page) {
        if (auto *field = m_page->findChild<ProfileNameField *>())
            field->field()->setFocus(Qt::OtherFocusReason);
        else if (auto *choose = m_page->findChild<Kit::SoftButton *>(QStringLiteral("wizardChooseFolder")))
            choose->setFocus(Qt::OtherFocusReason);
        else
            setFocus(Qt::OtherFocusReason);
    }
}

QWidget *OnboardingView::buildPage(Page page)
{
    switch (page) {
    case Page::welcome:
        return welcomePage();
    case Page::profile:
        return profilePage();
    case Page::folder:
        return folderPage();
    case Page::googleSignIn:
        return new GoogleSignInStep(m_model, m_pageHost);
    case Page::googleReport:
        return new GoogleReportStep(m_model, m_model.period(), m_pageHost);
    case Page::driveDesktop:
        return new DriveDesktopStep(true, m_pageHost);
    case Page::driveLink:
        return new DriveLinkStep(m_model, m_model.period(), true, m_pageHost);
    case Page::sheetScript:
        return new SheetScriptStep(m_model, m_model.period(), true, m_pageHost);
    case Page::talenta:
        return new TalentaConnectStep(m_model.attendance(), m_model.settings(), m_pageHost);
    case Page::summary:
        return summaryPage();
    }
    // Reached only for a value outside the enumeration; an empty widget still gives the layout a
    // page.
    return new QWidget(m_pageHost);
}

QWidget *OnboardingView::welcomePage()
{
    auto *page = new QWidget(m_pageHost);
    page->setObjectName(QStringLiteral("welcomePage"));
    Kit::ColumnLayout *column = ownColumn(page);
    // The tile is added only if a logo pixmap can be made at all, tested at a small size.
    if (!Kit::logo(16, 1).isNull())
        column->addWidget(new LogoTile(page));
    column->addWidget(pageTitle(OnboardingRules::welcomeTitle(), page));
    column->addWidget(explanation(OnboardingRules::welcomeText(), page));
    return page;
}

QWidget *OnboardingView::profilePage()
{
    auto *page = new QWidget(m_pageHost);
    page->setObjectName(QStringLiteral("profilePage"));
    Kit::ColumnLayout *column = ownColumn(page);
    column->addWidget(pageTitle(OnboardingRules::profileTitle(), page));
    column->addWidget(explanation(OnboardingRules::profileText(), page));
    auto *field = new ProfileNameField(m_model.taDirectory(), Kit::title3Font(), page);
    // Seeded from m_name, so coming back to this page keeps what was typed; each edit re-evaluates
    // the navigation.
    field->setName(m_name);
    connect(field, &ProfileNameField::nameEdited, this, [this](const QString &name) {
        m_name = name;
        refreshNavigation();
    });
    column->addWidget(field);
    column->addWidget(new Kit::KitLabel(ProfileRules::tribeHeading(), Kit::headlineFont(), Theme::primary(), page));
    auto *tribes = new TribePicker(page);
    tribes->setSelection(m_tribes);
    connect(tribes, &TribePicker::toggled, this, [this](const QStringList &selection) {
        m_tribes = selection;
        refreshNavigation();
    });
    column->addWidget(tribes);
    column->addWidget(SettingsParts::caption(OnboardingRules::profileNote(), page));
    return page;
}

QWidget *OnboardingView::folderPage()
{
    auto *page = new QWidget(m_pageHost);
    page->setObjectName(QStringLiteral("folderPage"));
    Kit::ColumnLayout *column = ownColumn(page);
    column->addWidget(pageTitle(OnboardingRules::folderTitle(), page));
    column->addWidget(explanation(OnboardingRules::folderText(), page));
    auto *card = GuideParts::card(page, 10);
    auto *row = SettingsParts::row();
    row->addWidget(new ToneSymbol(QStringLiteral("folder"), 22, Tone::accent, card), 0, Qt::AlignVCenter);
    m_folderShown = new SymbolLine(QString(), QString(), Tone::secondary, Kit::bodyFont(), card, 2);
    m_folderShown->setObjectName(QStringLiteral("wizardFolder"));
    row->addWidget(m_folderShown, 1, Qt::AlignVCenter);
    auto *choose = new Kit::SoftButton(OnboardingRules::folderButton(), std::nullopt, card);
    choose->setObjectName(QStringLiteral("wizardChooseFolder"));
    choose->setProminent(true);
    connect(choose, &Kit::SoftButton::clicked, this, [this]() {
        // The picker starts from the current m_folder and hands a chosen folder to chooseFolder.
        FolderPicker::chooseMasterDirectory(window(), m_folder, [this](const QString &folder) { chooseFolder(folder); });
    });
    row->addWidget(choose, 0, Qt::AlignVCenter);
    card->contentLayout()->addLayout(row);
    column->addWidget(card);
    m_folderReasonLabel = new SymbolLine(QString(), QStringLiteral("exclamationmark.triangle.fill"), Tone::warning,
                                         Kit::calloutFont(), page);
    m_folderReasonLabel->setObjectName(QStringLiteral("folderReason"));
    column->addWidget(m_folderReasonLabel);
    chooseFolder(QString()); // shows the state as it is
    return page;
}

void OnboardingView::chooseFolder(const QString &folder)
{
    // An empty path stores nothing and only redraws. A real choice also clears the reason left by
    // a failed store.
    if (!folder.isEmpty()) {
        m_folder = folder;
        m_folderReason.reset();
    }
    if (m_folderShown) {
        m_folderShown->set(OnboardingRules::folderShown(m_folder), QString(), Tone::secondary);
        // Without a folder the line keeps the secondary tone; with one it takes the line's
        // default.
        m_folderShown->setTextTone(m_folder ? std::nullopt : std::optional(Tone::secondary));
    }
    if (m_folderReasonLabel) {
        m_folderReasonLabel->setVisible(m_folderReason.has_value());
        m_folderReasonLabel->set(m_folderReason.value_or(QString()), QStringLiteral("exclamationmark.triangle.fill"),
                                 Tone::warning);
    }
    refreshNavigation();
}

QWidget *OnboardingView::summaryPage()
{
    auto *page = new QWidget(m_pageHost);
    page->setObjectName(QStringLiteral("summaryPage"));
    Kit::ColumnLayout *column = ownColumn(page);
    column->addWidget(pageTitle(OnboardingRules::summaryTitle(), page));
    const ReportPeriod period = m_model.period();
    OnboardingRules::SummaryInputs in;
    in.route = m_route;
    in.name = m_name;
    in.tribes = m_tribes;
    in.folder = m_folder;
    in.periodTitle = period.title();
    // Readiness is checked for the route: Google readiness on the google route, Drive readiness
    // otherwise.
    in.ready = m_route == OnboardingRules::Route::google ? m_model.isGoogleReady(period) : m_model.isDriveReady(period);
    in.talentaLinked = m_model.attendance().talenta().snapshot().employeeID.has_value();
    auto *greeting = explanation(OnboardingRules::greeting(in), page);
    greeting->setObjectName(QStringLiteral("summaryGreeting"));
    column->addWidget(greeting);
    const QList<std::pair<QString, QString>> lines{
        {QStringLiteral("externaldrive.badge.icloud"), OnboardingRules::reportLine(in)},
        {QStringLiteral("person.badge.clock"), OnboardingRules::talentaLine(in.talentaLinked)},
        {QStringLiteral("slider.horizontal.3"), OnboardingRules::settingsLine()}};
    for (const auto &[icon, text] : lines) {
        auto *line = new SymbolLine(text, icon, Tone::accent, Kit::bodyFont(), page);
        line->setObjectName(QStringLiteral("summaryLine"));
        line->setTextTone(std::nullopt);
        column->addWidget(line);
    }
    return page;
}

bool OnboardingView::storeFolder()
{
    // With no folder chosen, the wizard stays on the page.
    if (!m_folder)
        return false;
    AppSettings &settings = m_model.settings();
    // Already stored: there is nothing to write, and the wizard may go on.
    if (settings.masterDirectoryPath() == m_folder)
        return true;
    const QString chosen = *m_folder;
    m_model.setMasterDirectory(chosen);
    // setMasterDirectory may end up holding a different folder, so folderResult compares the
    // chosen path with what the settings hold after the call.
    if (OnboardingRules::folderResult(chosen, settings.masterDirectoryPath()) == OnboardingRules::FolderResult::stored)
        return true;
    // Taken as the report-folder root instead: the wizard stays here, and
    // shows the folder that is in force.
    m_folderReason = OnboardingRules::folderNotStoredReason(chosen);
    // m_folder now mirrors the stored setting, and the empty call redraws the page with the reason
    // shown.
    m_folder = settings.masterDirectoryPath();
    chooseFolder(QString());
    return false;
}

void OnboardingView::goOn()
{
    const OnboardingRules::Navigation nav = OnboardingRules::navigation(navInputs());
    // Checked again because Return also reaches goOn; a disabled primary button stores nothing and
    // takes no step.
    if (!nav.primaryEnabled)
        return;
    AppSettings &settings = m_model.settings();
    switch (page()) {
    case Page::profile: {
        // The name is stored trimmed and the tribes as chosen. A non-empty name key that exactly
        // matches an entry of the TA directory also applies that person to the settings.
        settings.setProfileName(ProfileRules::trimmedName(m_name));
        settings.setProfileTribes(m_tribes);
        if (!ProfileRules::nameKey(m_name).isEmpty()) {
            if (const auto person = TANameIndex(m_model.taDirectory()).exactMatch(m_name))
                settings.apply(*person);
        }
        break;
    }
    case Page::folder:
        // A folder that is not stored keeps the wizard on this page.
        if (!storeFolder())
            return;
        break;
    default:
        break;
    }
    // The finishing step hides the setup and opens the dashboard instead of advancing.
    if (nav.finishes) {
        m_model.setShowSetup(false);
        m_model.setPage(AppPage::dashboard);
        return;
    }
    ++m_step;
    showStep();
}

void OnboardingView::goBack()
{
    // Step 0 has no page before it.
    if (m_step == 0)
        return;
    --m_step;
    showStep();
}

void OnboardingView::skip()
{
    // Checked against the rules again. Unlike goOn, skipping stores nothing from the page.
    if (!OnboardingRules::navigation(navInputs()).skip)
        return;
    ++m_step;
    showStep();
}

} // namespace Lumio
