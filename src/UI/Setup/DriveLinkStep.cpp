/*
 * Builds the link step of the desktop-Drive guide. It has a numbered guide card with a button that
 * opens the report root and two guide pictures, a link card with the field, paste and connect
 * buttons and the searching, error and connected rows, and a footnote. The constructor keeps
 * pointers to each part that refresh() later rewrites. refresh() reads the settings and the model
 * afresh each time, and runs after every settings change, every edit of the field and on both
 * sides of a connect. connectLink() starts the runConnect() coroutine, which marks the step busy,
 * awaits the model's connectDriveLink and keeps its optional message as the error.
 */
#include "UI/Setup/DriveLinkStep.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "LocalLog/DriveLocator.h"
#include "Pages/Setup/DriveSetupTexts.h"
#include "UI/Kit/ColumnLayout.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/GlassField.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Setup/GuideParts.h"
#include "UI/Setup/GuidePicture.h"
#include "UI/Setup/NumberedStep.h"
#include "UI/Setup/SymbolView.h"

namespace Lumio {

DriveLinkStep::DriveLinkStep(AppModel &model, const ReportPeriod &period, bool showTitle, QWidget *parent)
    : QWidget(parent), m_model(model), m_period(period)
{
    const AppSettings &settings = model.settings();
    // texts.steps needs at least four entries: the loop below keeps the steps at indexes 2 and 3,
    // and refresh() rewrites them through steps.at(2) and at(3).
    const auto texts = DriveSetupTexts::linkStep(period, settings.profileName(), settings.profilePlatform());
    // Cards and buttons line up with the text by their glass, not their shadow.
    auto *column = new Kit::ColumnLayout(this, 16);
    if (showTitle)
        column->addWidget(GuideParts::largeTitle(texts.title, this));
    column->addWidget(GuideParts::intro(texts.intro, this));

    auto *guide = GuideParts::card(this, 12);
    auto *first = new QHBoxLayout;
    first->setSpacing(12);
    // Step 1 shares its row with the report-root button; the stretch factor of 1 gives the text
    // all spare width while the button stays its own size at the top.
    first->addWidget(new NumberedStep(1, texts.steps.at(0), guide), 1);
    auto *root = GuideParts::button(QStringLiteral("Buka Folder Laporan"), QStringLiteral("arrow.up.right.square"), guide,
                                    true);
    root->setObjectName(QStringLiteral("openReportRoot"));
    connect(root, &Kit::SoftButton::clicked, this,
            []() { QDesktopServices::openUrl(QUrl(DriveLocator::reportRootLink())); });
    first->addWidget(root, 0, Qt::AlignTop);
    guide->contentLayout()->addLayout(first);
    // Numbering starts at index 1 and shows i + 1, so index 2 appears as step 3 with object name
    // "linkStep3".
    for (int i = 1; i < texts.steps.size(); ++i) {
        auto *step = new NumberedStep(i + 1, texts.steps.at(i), guide);
        step->setObjectName(QStringLiteral("linkStep%1").arg(i + 1));
        guide->contentLayout()->addWidget(step);
        // Index 2 (shown as step 3) is the platform hint and index 3 (step 4) the name hint; only
        // these two follow later profile changes.
        if (i == 2)
            m_platformStep = step;
        if (i == 3)
            m_nameStep = step;
        // The folder-listing picture goes under step 4 and the folder picture under step 5; every
        // other step has none.
        const QString picture = i == 3 ? QStringLiteral("DriveGuideFolders")
            : i == 4                   ? QStringLiteral("DriveGuideFolder")
                                       : QString();
        if (!picture.isEmpty()) {
            const auto example =
                DriveSetupTexts::guideExample(period, settings.profileName(), settings.profilePlatform());
            // create() may give null, and then the picture is neither shown nor kept for
            // refresh().
            if (auto *shown = GuidePicture::create(picture, example, guide)) {
                guide->contentLayout()->addWidget(shown);
                m_pictures.append(shown);
            }
        }
    }
    column->addWidget(guide);

    auto *linkCard = GuideParts::card(this, 12);
    auto *input = new QHBoxLayout;
    input->setSpacing(10);
    m_field = new Kit::GlassField(linkCard, 10);
    m_field->setObjectName(QStringLiteral("linkField"));
    m_field->setPlaceholderText(texts.placeholder);
    // Lets eventFilter() catch Return and Enter typed in the field.
    m_field->installEventFilter(this);
    input->addWidget(m_field, 1);
    auto *pasteButton = GuideParts::button(QStringLiteral("Tempel"), QStringLiteral("doc.on.clipboard"), linkCard);
    pasteButton->setObjectName(QStringLiteral("pasteLink"));
    connect(pasteButton, &Kit::SoftButton::clicked, this, &DriveLinkStep::paste);
    input->addWidget(pasteButton);
    // Starts with the idle title; refresh() swaps in the busy title while a search runs.
    m_connect = GuideParts::button(DriveSetupTexts::connectTitle(false), QStringLiteral("link"), linkCard, true);
    m_connect->setObjectName(QStringLiteral("connectLink"));
    connect(m_connect, &Kit::SoftButton::clicked, this, &DriveLinkStep::connectLink);
    input->addWidget(m_connect);
    linkCard->contentLayout()->addLayout(input);
    // Each edit reruns refresh(), which enables connect through canConnect() on the new text.
    connect(m_field, &QLineEdit::textChanged, this, &DriveLinkStep::refresh);

    m_searching = new QWidget(linkCard);
    m_searching->setObjectName(QStringLiteral("searching"));
    auto *searching = new QHBoxLayout(m_searching);
    searching->setContentsMargins(0, 0, 0, 0);
    searching->setSpacing(8);
    auto *spinner = new QProgressBar(m_searching);
    spinner->setRange(0, 0); // indeterminate
    spinner->setTextVisible(false);
    spinner->setFixedSize(60, 8);
    searching->addWidget(spinner);
    searching->addWidget(
        GuideParts::wrapped(DriveSetupTexts::searchingLine(), Kit::calloutFont(), Theme::secondary(), m_searching), 1);
    linkCard->contentLayout()->addWidget(m_searching);

    m_errorRow = new QWidget(linkCard);
    auto *errorRow = new QHBoxLayout(m_errorRow);
    errorRow->setContentsMargins(0, 0, 0, 0);
    errorRow->setSpacing(6);
    errorRow->addWidget(new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 14, Theme::warning(), m_errorRow),
                        0, Qt::AlignTop);
    // fixed() gives the warning colour in both light and dark looks.
    m_errorLabel = GuideParts::wrapped(QString(), Kit::calloutFont(), GuideParts::fixed(Theme::warning()), m_errorRow);
    m_errorLabel->setObjectName(QStringLiteral("linkError"));
    errorRow->addWidget(m_errorLabel, 1);
    linkCard->contentLayout()->addWidget(m_errorRow);

    m_connectedRow = new QWidget(linkCard);
    auto *connected = new QHBoxLayout(m_connectedRow);
    connected->setContentsMargins(0, 0, 0, 0);
    connected->addWidget(new SymbolView(QStringLiteral("checkmark.circle.fill"), 16, Theme::success(), m_connectedRow));
    m_connectedLabel =
        GuideParts::wrapped(QString(), Kit::bodyFont(QFont::Medium), GuideParts::fixed(Theme::success()), m_connectedRow);
    m_connectedLabel->setObjectName(QStringLiteral("connectedFolder"));
    m_connectedLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Caps the folder name at two lines plus 2 px, so longer names are clipped; with a line
    // spacing of 16 px the row is at most 34 px high.
    m_connectedLabel->setMaximumHeight(2 * QFontMetrics(m_connectedLabel->font()).lineSpacing() + 2);
    connected->addWidget(m_connectedLabel, 1);
    auto *openFolder = GuideParts::button(QStringLiteral("Buka Folder"), QStringLiteral("folder"), m_connectedRow);
    openFolder->setObjectName(QStringLiteral("openDriveFolder"));
    connect(openFolder, &Kit::SoftButton::clicked, this, [this]() { m_model.openDriveFolder(m_period); });
    connected->addWidget(openFolder);
    linkCard->contentLayout()->addWidget(m_connectedRow);
    column->addWidget(linkCard);

    column->addWidget(GuideParts::wrapped(texts.footnote, Kit::calloutFont(), Theme::secondary(), this, true));

    // A stored link or a profile edit anywhere reruns refresh(), so the hints, pictures and
    // connected row follow the settings.
    connect(&m_model.settings(), &AppSettings::changed, this, &DriveLinkStep::refresh);
    // Sets the rows, hints and button state before the step is first shown.
    refresh();
}

DriveLinkStep::~DriveLinkStep() = default;

void DriveLinkStep::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shows the system sends itself, such as a window coming back from minimised, keep whatever
    // the user typed. Only shows that Qt triggers when the step or its sheet is shown reset the
    // field. A month without a stored link gets an empty field. setText() also fires textChanged,
    // and so runs refresh().
    if (event->spontaneous())
        return;
    // Each showing starts from the month's stored link.
    m_field->setText(m_model.settings().lumioFolderLinks().value(m_period.key()));
}

bool DriveLinkStep::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Return connects, even a blank field (the model says why it
            // cannot); it does not reach the sheet around the step.
            connectLink();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DriveLinkStep::paste()
{
    // mimeData() may be null, and then pastedLink() gets no text.
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    // pastedLink() decides what, if anything, goes into the field; on nullopt the field is left as
    // it is.
    const auto text = DriveSetupTexts::pastedLink(clip && clip->hasText() ? std::optional(clip->text()) : std::nullopt);
    if (text)
        m_field->setText(*text);
}

void DriveLinkStep::connectLink()
{
    // Return reaches here even while the button is off, so this check keeps a single search at a
    // time.
    if (m_busy)
        return;
    // The returned task is not kept; the coroutine carries on by itself, and a later click is
    // turned away by m_busy until it ends.
    runConnect();
}

QCoro::Task<> DriveLinkStep::runConnect()
{
    // The busy flag and cleared message are shown before the await, so the searching row appears
    // and the old error disappears while the model works.
    m_busy = true;
    m_error.reset();
    refresh();
    // The model, period and link are copied into the coroutine frame, so the await itself does not
    // depend on the step, and the QPointer tells whether the step outlived the search.
    QPointer<DriveLinkStep> self(this);
    AppModel &model = m_model;
    const ReportPeriod period = m_period;
    const QString link = m_field->text();
    // The model keeps the result even when the step is gone by then.
    const std::optional<QString> result = co_await model.connectDriveLink(link, period);
    // If the step was destroyed during the search, its members must not be touched, so the result
    // is dropped here.
    if (!self)
        co_return;
    // nullopt hides the error row; any string is shown as the message.
    m_error = result;
    m_busy = false;
    refresh();
}

void DriveLinkStep::refresh()
{
    // The hints follow the profile as it is now.
    const AppSettings &settings = m_model.settings();
    // The step texts are rebuilt from the current profile, but only the platform and name steps
    // are updated; the others keep their constructor text.
    const auto texts = DriveSetupTexts::linkStep(m_period, settings.profileName(), settings.profilePlatform());
    m_platformStep->setText(texts.steps.at(2));
    m_nameStep->setText(texts.steps.at(3));
    const auto example = DriveSetupTexts::guideExample(m_period, settings.profileName(), settings.profilePlatform());
    for (GuidePicture *picture : std::as_const(m_pictures))
        picture->setExample(example);
    m_connect->setText(DriveSetupTexts::connectTitle(m_busy));
    m_connect->setEnabled(DriveSetupTexts::canConnect(m_field->text(), m_busy));
    m_searching->setVisible(m_busy);
    m_errorRow->setVisible(m_error.has_value());
    m_errorLabel->setText(m_error.value_or(QString()));
    // The connected row depends only on the folder the model holds for the month, not on the last
    // result, so it can be visible next to an error message.
    const auto folder = m_model.lumioFolder(m_period);
    m_connectedRow->setVisible(folder.has_value());
    if (folder)
        m_connectedLabel->setText(DriveSetupTexts::connectedLabel(*folder));
}

} // namespace Lumio
