/*
 * Two rows for the Google card. GoogleMonthRow shows one period's report folder and sheet, with
 * buttons to choose, sync and open, a busy bar, a picker warning and a status line;
 * MasterTaskGoogleRow shows whether the master-task sheet is connected and offers a link field to
 * connect one. Each refresh gathers model, settings and auth state into an input struct, lets
 * GoogleCardRules derive the row, and applies every field of the result. Refresh runs on each
 * signal that can change one of those inputs.
 */
#include "UI/Settings/GoogleRows.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMimeData>
#include <QProgressBar>
#include <QShowEvent>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Google/GoogleAuth.h"
#include "LocalLog/TaskCatalogStore.h"
#include "Pages/Settings/GoogleCardRules.h"
#include "Pages/Setup/DriveSetupTexts.h"
#include "UI/Kit/GlassField.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Settings/SettingsParts.h"

namespace Lumio {

GoogleMonthRow::GoogleMonthRow(AppModel &model, std::optional<ReportPeriod> period, QWidget *parent)
    : QWidget(parent), m_model(model), m_period(period)
{
    setObjectName(QStringLiteral("googleMonthRow"));
    SettingsParts::registerIcons();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_folder = new SymbolLine(QString(), QStringLiteral("folder.fill"), Tone::accent, Kit::calloutFont(), this, 2);
    m_folder->setObjectName(QStringLiteral("targetFolder"));
    m_folder->setTextTone(std::nullopt);
    column->addWidget(m_folder);
    m_sheet = new SymbolLine(QString(), QStringLiteral("tablecells.fill"), Tone::success, Kit::calloutFont(), this, 2);
    m_sheet->setObjectName(QStringLiteral("targetSheet"));
    m_sheet->setTextTone(std::nullopt);
    column->addWidget(m_sheet);
    m_missing =
        new SymbolLine(QString(), QStringLiteral("exclamationmark.circle"), Tone::warning, Kit::calloutFont(), this);
    m_missing->setObjectName(QStringLiteral("targetMissing"));
    column->addWidget(m_missing);

    m_choose = SettingsParts::button(QString(), QStringLiteral("folder.badge.gearshape"), this);
    m_choose->setObjectName(QStringLiteral("chooseTarget"));
    // The period is read at click time, so a row that follows the model acts on the period shown
    // at that moment.
    connect(m_choose, &Kit::SoftButton::clicked, this, [this]() { m_model.chooseGoogleTarget(this->period()); });
    m_sync = SettingsParts::button(QString(), QStringLiteral("arrow.triangle.2.circlepath"), this);
    m_sync->setObjectName(QStringLiteral("syncNow"));
    connect(m_sync, &Kit::SoftButton::clicked, this, [this]() { m_model.syncToGoogle(this->period(), true); });
    m_open = SettingsParts::button(QStringLiteral("Buka Google Sheet"), QStringLiteral("arrow.up.right.square"), this);
    m_open->setObjectName(QStringLiteral("openSheet"));
    connect(m_open, &Kit::SoftButton::clicked, this, [this]() {
        // Without a target nothing opens; nothing opens either when sheetURL gives no address for
        // the stored sheet ID.
        const auto target = m_model.googleTarget(this->period());
        if (!target)
            return;
        if (const auto url = GoogleCardRules::sheetURL(target->sheetID))
            QDesktopServices::openUrl(*url);
    });
    m_spinner = new QProgressBar(this);
    // A range of 0 to 0 makes Qt draw an indeterminate busy bar.
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setFixedSize(48, 6);
    column->addWidget(SettingsParts::buttonRow(this, {m_choose, m_sync, m_open, m_spinner}, 10));

    m_pickerWarning = new Kit::KitLabel(QString(), Kit::captionFont(), SettingsParts::fixed(Theme::warning()), this);
    m_pickerWarning->setObjectName(QStringLiteral("pickerWarning"));
    m_pickerWarning->setWordWrap(true);
    column->addWidget(m_pickerWarning);
    m_status = SettingsParts::caption(QString(), this);
    m_status->setObjectName(QStringLiteral("syncStatus"));
    column->addWidget(m_status);

    connect(&m_model, &AppModel::googleStateChanged, this, &GoogleMonthRow::refresh);
    // A pinned row ignores period changes, since its period never moves.
    if (!m_period)
        connect(&m_model, &AppModel::periodChanged, this, &GoogleMonthRow::refresh);
    connect(&m_model.settings(), &AppSettings::changed, this, [this](const QString &key) {
        if (key == u"googleTargets")
            refresh();
    });
    refresh();
}

GoogleMonthRow::~GoogleMonthRow() = default;

ReportPeriod GoogleMonthRow::period() const
{
    return m_period.value_or(m_model.period());
}

QString GoogleMonthRow::targetText() const
{
    // With no target the missing line is the answer; otherwise the folder and sheet lines are
    // joined by a newline.
    if (m_missing->isVisibleTo(this))
        return m_missing->text();
    return m_folder->text() + QLatin1Char('\n') + m_sheet->text();
}

QString GoogleMonthRow::statusText() const
{
    return m_status->isVisibleTo(this) ? m_status->text() : QString();
}

void GoogleMonthRow::refresh()
{
    const ReportPeriod shown = period();
    const auto target = m_model.googleTarget(shown);
    const auto &config = m_model.google().config();
    const auto &picking = m_model.googlePicking();
    GoogleCardRules::MonthInputs in;
    // Points at a local, so the input is valid only for the monthRow call below.
    in.period = &shown;
    in.hasTarget = target.has_value();
    if (target) {
        in.folderName = target->folderName;
        in.sheetName = target->sheetName;
        in.sheetID = target->sheetID;
    }
    // Syncing and status are both keyed by the period's key, so another month's sync leaves this
    // row unchanged.
    in.syncing = m_model.googleSyncing().contains(shown.key());
    if (const auto status = m_model.googleStatus().constFind(shown.key()); status != m_model.googleStatus().constEnd())
        in.status = status.value();
    // True only with a configuration that also carries a picker API key.
    in.pickerKey = config && config->pickerAPIKey.has_value();
    in.picking = picking.has_value();
    // False when nothing is being picked, since an empty optional never equals a key.
    in.pickingThis = picking == shown.key();
    const GoogleCardRules::MonthRow row = GoogleCardRules::monthRow(in);

    // Folder and sheet lines show exactly when there is a target and the missing line exactly when
    // there is none; all texts are set either way.
    m_folder->setVisible(in.hasTarget);
    m_sheet->setVisible(in.hasTarget);
    m_folder->set(row.folderLine, QStringLiteral("folder.fill"), Tone::accent);
    m_sheet->set(row.sheetLine, QStringLiteral("tablecells.fill"), Tone::success);
    m_missing->setVisible(!in.hasTarget);
    m_missing->set(row.missingLine, QStringLiteral("exclamationmark.circle"), Tone::warning);
    m_choose->setText(row.chooseTitle);
    m_choose->setProminent(row.chooseProminent);
    m_choose->setEnabled(row.chooseEnabled);
    // The title may change width, so the button row is asked to lay out again.
    m_choose->updateGeometry();
    m_sync->setVisible(row.showSync);
    m_sync->setText(row.syncTitle);
    m_sync->setEnabled(row.syncEnabled);
    m_sync->updateGeometry();
    m_open->setVisible(row.showOpen);
    m_open->setEnabled(row.openEnabled);
    m_spinner->setVisible(row.spinner);
    // The warning and status lines show only when the rules give text, and are emptied otherwise.
    m_pickerWarning->setVisible(row.pickerWarning.has_value());
    m_pickerWarning->setText(row.pickerWarning.value_or(QString()));
    m_status->setVisible(row.status.has_value());
    m_status->setText(row.status.value_or(QString()));
}

MasterTaskGoogleRow::MasterTaskGoogleRow(AppModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("masterTaskGoogleRow"));
    SettingsParts::registerIcons();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(SettingsParts::heading(QStringLiteral("Master task"), this));
    m_connected =
        new SymbolLine(QString(), QStringLiteral("checkmark.circle.fill"), Tone::success, Kit::calloutFont(), this, 2);
    m_connected->setObjectName(QStringLiteral("masterConnected"));
    column->addWidget(m_connected);
    m_instruction = SettingsParts::caption(QString(), this);
    m_instruction->setObjectName(QStringLiteral("masterInstruction"));
    // Rich text is needed because the instruction passes through boldMarkup.
    m_instruction->setTextFormat(Qt::RichText);
    column->addWidget(m_instruction);

    auto *row = SettingsParts::row(10);
    m_link = new Kit::GlassField(this, 10);
    m_link->setObjectName(QStringLiteral("masterLink"));
    m_link->setPlaceholderText(GoogleCardRules::sheetLinkPlaceholder());
    row->addWidget(m_link, 1);
    auto *pasteButton = SettingsParts::button(QStringLiteral("Tempel"), QStringLiteral("doc.on.clipboard"), this);
    pasteButton->setObjectName(QStringLiteral("pasteMasterLink"));
    connect(pasteButton, &Kit::SoftButton::clicked, this, &MasterTaskGoogleRow::paste);
    row->addWidget(pasteButton);
    m_connect = SettingsParts::button(QString(), QStringLiteral("link"), this);
    m_connect->setObjectName(QStringLiteral("connectMaster"));
    connect(m_connect, &Kit::SoftButton::clicked, this,
            [this]() { m_model.connectMasterTasks(std::optional<QString>(m_link->text())); });
    row->addWidget(m_connect);
    column->addLayout(row);
    auto *refreshRow = SettingsParts::row();
    m_refresh = SettingsParts::button(QStringLiteral("Perbarui sekarang"), QStringLiteral("arrow.clockwise"), this);
    m_refresh->setObjectName(QStringLiteral("refreshMaster"));
    connect(m_refresh, &Kit::SoftButton::clicked, this, [this]() { m_model.refreshMasterTasks(true, true); });
    refreshRow->addWidget(m_refresh);
    refreshRow->addStretch(1);
    column->addLayout(refreshRow);

    // The typed link is one of the rules' inputs, so each edit recomputes the row.
    connect(m_link, &QLineEdit::textChanged, this, &MasterTaskGoogleRow::refresh);
    connect(&m_model, &AppModel::googleStateChanged, this, &MasterTaskGoogleRow::refresh);
    connect(&m_model.taskCatalog(), &TaskCatalogStore::catalogChanged, this, &MasterTaskGoogleRow::refresh);
    connect(&m_model.settings(), &AppSettings::changed, this, [this](const QString &key) {
        // Any settings key with this prefix refreshes the row.
        if (key.startsWith(u"masterSheet"))
            refresh();
    });
    refresh();
}

MasterTaskGoogleRow::~MasterTaskGoogleRow() = default;

void MasterTaskGoogleRow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shows coming from the window system keep what was typed; only a show made by the application
    // resets the field.
    if (event->spontaneous())
        return;
    // Each showing starts from the master sheet in use.
    const AppSettings &settings = m_model.settings();
    // setText emits textChanged, so the row is refreshed from the stored sheet as well.
    m_link->setText(GoogleCardRules::sheetLinkText(settings.masterSheetID(), settings.masterSheetGID()));
    // Puts the cursor at the start so the beginning of a long link is what the field shows.
    m_link->setCursorPosition(0);
}

QString MasterTaskGoogleRow::stateText() const
{
    return m_connected->isVisibleTo(this) ? m_connected->text() : m_instruction->text();
}

void MasterTaskGoogleRow::paste()
{
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    // With no text on the clipboard the rules get no value; when pastedLink gives nothing the
    // field keeps its text.
    const auto text = DriveSetupTexts::pastedLink(clip && clip->hasText() ? std::optional(clip->text()) : std::nullopt);
    if (text)
        m_link->setText(*text);
}

void MasterTaskGoogleRow::refresh()
{
    const AppSettings &settings = m_model.settings();
    const auto &config = m_model.google().config();
    const TaskCatalog &catalog = m_model.taskCatalog().catalog();
    GoogleCardRules::MasterInputs in;
    in.granted = settings.masterSheetGranted();
    in.taskCount = catalog.tasks.size();
    in.sheetName = catalog.sheetName.value_or(QString());
    in.link = m_link->text();
    in.configured = config.has_value();
    in.pickerKey = config && config->pickerAPIKey.has_value();
    in.picking = m_model.googlePicking().has_value();
    // True only while the picker is open for the master sheet rather than for some month.
    in.pickingThis = m_model.googlePicking() == AppModel::masterPicking;
    const GoogleCardRules::MasterRow row = GoogleCardRules::masterRow(in);
    m_connected->setVisible(row.connectedLine.has_value());
    m_connected->set(row.connectedLine.value_or(QString()), QStringLiteral("checkmark.circle.fill"), Tone::success);
    // The instruction shows exactly when there is no connected line, so stateText always returns
    // the line in view.
    m_instruction->setVisible(!row.connectedLine);
    m_instruction->setText(DriveSetupTexts::boldMarkup(row.instruction));
    m_connect->setText(row.connectTitle);
    m_connect->setProminent(row.connectProminent);
    m_connect->setEnabled(row.connectEnabled);
    m_connect->updateGeometry();
    m_refresh->setVisible(row.showRefresh);
}

} // namespace Lumio
