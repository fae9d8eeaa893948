/*
 * Hosts the window's backdrop, sidebar and current page, and turns model state into what is on
 * screen: it swaps pages, opens and closes the detail sheet, alerts, the date and name questions,
 * the file chooser and the setup wizard, and writes back to the model when the user closes them.
 * The model stays the source of truth; the pointers to open dialogs only record what is shown, and
 * close handlers clear a model field only if it still names what that dialog showed. The model
 * starts on the first show, and alerts and the wizard wait until the window is visible.
 */
#include "UI/RootView.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "CalendarIntegration/CalendarService.h"
#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Platform/AppEnvironment.h"
#include "Theme/ThumbnailLoader.h"
#include "UI/Attendance/AttendancePage.h"
#include "UI/Calendar/CalendarPage.h"
#include "UI/Dashboard/ActivityDetailView.h"
#include "UI/Dashboard/DashboardPage.h"
#include "UI/Dashboard/SidebarView.h"
#include "UI/FileChooser.h"
#include "UI/Kit/AmbientBackground.h"
#include "UI/Kit/FloatingToastPanel.h"
#include "UI/Kit/QuestionSheet.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Kit/ToastPresenter.h"
#include "UI/Kit/Transition.h"
#include "UI/Rename/RenamePage.h"
#include "UI/Settings/SettingsPage.h"
#include "UI/Setup/OnboardingView.h"

namespace Lumio {

namespace {

// Formats the activity date in local time with the id_ID locale for the date question; a record
// without a date gets a fixed fallback text.
QString dayText(const ActivityRecord &record)
{
    if (!record.activityDate)
        return QStringLiteral("Tanpa tanggal");
    return QLocale(QStringLiteral("id_ID"))
        .toString(record.activityDate->toDateTime().toLocalTime(), QStringLiteral("dddd, d MMMM yyyy HH.mm"));
}

} // namespace

QColor RootView::groundOver(const QColor &under) const
{
    return m_background->groundOver(under);
}

RootView::RootView(AppModel &model, QWidget *parent)
    : QWidget(parent), m_model(model), m_thumbnails(std::make_unique<ThumbnailLoader>())
{
    // The backdrop is a child but not in the layout; resizeEvent stretches it over the whole view
    // and lowers it under the sidebar and page.
    m_background = new Kit::AmbientBackground(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebar = new SidebarView(m_model, this);
    row->addWidget(m_sidebar);
    m_pageHost = new QWidget(this);
    // This layout receives each page that showPage creates.
    new QVBoxLayout(m_pageHost);
    m_pageHost->layout()->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_pageHost, 1);

    // The default chooser opens at the user's Pictures folder; chosen gets the selected paths and
    // closed runs whenever the dialog finishes, so presentImporter can reset its flag whether or
    // not files were picked.
    m_presentImport = [](QWidget *host, std::function<void(const QStringList &)> chosen, std::function<void()> closed) {
        QFileDialog *dialog = makeImportChooser(host, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
        QObject::connect(dialog, &QFileDialog::filesSelected, dialog, [chosen](const QStringList &files) { chosen(files); });
        QObject::connect(dialog, &QFileDialog::finished, dialog, [closed]() { closed(); });
        dialog->open();
    };

    // The toast shows here and in the floating panel, with one countdown.
    const bool panel = !AppEnvironment::isIsolatedRun() && Kit::FloatingToastPanel::isSupported();
    m_toasts = new Kit::ToastPresenter(m_model.clock(), this, panel, this);
    // Closing a toast only clears it in the model; the toastChanged signal then calls showToast
    // with the empty value.
    connect(m_toasts, &Kit::ToastPresenter::closeRequested, this, [this]() { m_model.setToast(std::nullopt); });

    connect(&m_model, &AppModel::pageChanged, this, &RootView::showPage);
    connect(&m_model, &AppModel::periodChanged, this, &RootView::syncCalendar);
    connect(&m_model, &AppModel::alertChanged, this, &RootView::showAlert);
    connect(&m_model, &AppModel::toastChanged, this, &RootView::showToast);
    connect(&m_model, &AppModel::showImporterChanged, this, &RootView::presentImporter);
    connect(&m_model, &AppModel::showSetupChanged, this, &RootView::presentSetup);
    connect(&m_model, &AppModel::detailRecordIDChanged, this, &RootView::presentDetail);
    connect(&m_model, &AppModel::renameStateChanged, this, &RootView::presentRenamePopup);
    connect(&m_model.settings(), &AppSettings::changed, this, [this](const QString &key) {
        if (key == u"selectedCalendarIDs")
            syncCalendar();
        // The wizard covers the window while the installation is not set up.
        if (key == u"masterDirectoryPath" || key == u"profileName" || key == u"profileTribes")
            presentSetup();
    });

    // Pulls the current page and toast once, since their change signals do not fire for the state
    // already present.
    showPage();
    showToast();
}

RootView::~RootView()
{
    // The pages and the sheet hold thumbnail views of the loader: they go first.
    delete m_detail;
    // Done here because the m_thumbnails member is destroyed right after this body, before the
    // QWidget base destructor would delete the children.
    qDeleteAll(m_pageHost->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

void RootView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show starts the model; later hide and show cycles pass through.
    if (!m_started) {
        m_started = true;
        // Deferred so the window is on screen before the first work starts.
        QMetaObject::invokeMethod(
            this,
            [this]() {
                // The model must start before syncCalendar, which does nothing until the model
                // reports it has started.
                m_model.start();
                syncCalendar();
                // The alert opens last, above the wizard: it may say why the
                // wizard is shown again.
                presentSetup();
                showAlert();
            },
            Qt::QueuedConnection);
    }
}

void RootView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_background->setGeometry(rect());
    m_background->lower();
    // The wizard overlays the entire view, so it follows each resize.
    if (m_onboarding)
        m_onboarding->setGeometry(rect());
}

void RootView::showPage()
{
    // Only the selected page exists: another page starts afresh. The old one
    // goes once the event that switched pages (maybe its own button) is over.
    if (m_page) {
        // The keyboard leaves a page that goes to the row of the one that
        // comes, not to whatever follows the old page in the tab order.
        if (m_page->isAncestorOf(QApplication::focusWidget()))
            m_sidebar->focusSelectedRow();
        m_page->hide();
        m_page->deleteLater();
    }
    m_page = nullptr;
    // Every case builds a fresh page; the thumbnail loader is passed only to the dashboard and
    // rename pages.
    switch (m_model.page()) {
    case AppPage::dashboard:
        m_page = new DashboardPage(m_model, *m_thumbnails, m_pageHost);
        break;
    case AppPage::rename:
        m_page = new RenamePage(m_model, *m_thumbnails, m_pageHost);
        break;
    case AppPage::settings:
        m_page = new SettingsPage(m_model, m_pageHost);
        break;
    case AppPage::calendar:
        m_page = new CalendarPage(m_model, m_pageHost);
        break;
    case AppPage::attendance:
        m_page = new AttendancePage(m_model, m_pageHost);
        break;
    }
    m_pageHost->layout()->addWidget(m_page);
}

void RootView::presentDetail()
{
    const auto &id = m_model.detailRecordID();
    if (!id) {
        if (m_detail)
            m_detail->close();
        return;
    }
    if (m_detail) {
        // The sheet stores its record id as a property, so a repeat signal for the same record
        // leaves the open sheet alone.
        if (m_detail->property("recordID").toUuid() == *id)
            return;
        // A different record closes the old sheet, which deletes itself on close, and a new one is
        // built below.
        m_detail->close();
    }
    auto *sheet = new QDialog(this);
    sheet->setObjectName(QStringLiteral("detailSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setWindowTitle(QStringLiteral("Detail Aktivitas"));
    sheet->setProperty("recordID", *id);
    // Wide enough for the row of file actions at its foot.
    sheet->resize(800, 760);
    auto *outer = new QVBoxLayout(sheet);
    outer->setContentsMargins(0, 0, 0, 0);
    // The sheet lies on the window's backdrop, as the pages do.
    auto *backdrop = new Kit::AmbientBackground(sheet);
    outer->addWidget(backdrop);
    auto *layout = new QVBoxLayout(backdrop);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ActivityDetailView(m_model, *m_thumbnails, *id, backdrop), 1);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(18, 6, 18, 14);
    bar->addStretch(1);
    auto *close = new Kit::SoftButton(QStringLiteral("Tutup"), std::nullopt, backdrop);
    close->setObjectName(QStringLiteral("closeDetail"));
    close->setProminent(true);
    bar->addWidget(close);
    layout->addLayout(bar);
    connect(close, &QAbstractButton::clicked, sheet, &QDialog::reject);
    const QUuid shown = *id;
    // Example: the model moves from record A to B; closing A's sheet fires this with shown = A,
    // the model holds B, so B is not cleared.
    connect(sheet, &QDialog::finished, this, [this, shown]() {
        if (m_model.detailRecordID() == shown)
            m_model.setDetailRecordID(std::nullopt);
    });
    m_detail = sheet;
    sheet->open();
}

void RootView::presentRenamePopup()
{
    const auto &id = m_model.renamePopupID();
    // Nothing opens unless this view presents the popup, an id is set and no date or name dialog
    // from this view is still open.
    if (!m_presentsRenamePopup || !id || m_renameDialog)
        return;
    askForName(*id);
}

void RootView::presentImporter()
{
    // The flag stops a second chooser while the model still asks for the importer.
    if (!m_model.showImporter() || m_importerOpen)
        return;
    m_importerOpen = true;
    // The callbacks run after the dialog acts, so they check that this view still exists before
    // touching it.
    QPointer<RootView> self(this);
    m_presentImport(
        this,
        [self](const QStringList &paths) {
            if (self && !paths.isEmpty())
                self->m_model.importItems(paths);
        },
        [self]() {
            if (!self)
                return;
            self->m_importerOpen = false;
            self->m_model.setShowImporter(false);
        });
}

void RootView::askForName(const QUuid &id)
{
    const std::optional<ActivityRecord> record = m_model.record(id);
    // A vanished record ends the request at once instead of showing an empty dialog.
    if (!record) {
        m_model.setRenamePopupID(std::nullopt);
        return;
    }
    if (record->dateNeedsConfirmation && record->activityDate) {
        // A name is given to a confirmed date only: ask about the date first.
        const QDateTime date = record->activityDate->toDateTime();
        auto *box = new Kit::QuestionSheet(QStringLiteral("Konfirmasi tanggal"),
                                           QStringLiteral("Tanggal aktivitas: %1. Gunakan tanggal ini?").arg(dayText(*record)),
                                           QStringLiteral("calendar"), this);
        box->setObjectName(QStringLiteral("dateConfirmation"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->addAnswer(QStringLiteral("Tidak"), Kit::QuestionSheet::Role::reject);
        box->setDefaultAnswer(box->addAnswer(QStringLiteral("Ya"), Kit::QuestionSheet::Role::accept));
        m_renameDialog = box;
        // Declining clears the request; accepting confirms the shown date and calls askForName
        // again, which re-reads the record before asking for the name.
        connect(box, &QDialog::finished, this, [this, id, date](int answer) {
            if (answer != QDialog::Accepted) {
                m_model.setRenamePopupID(std::nullopt);
                return;
            }
            m_model.confirmDate(id, date);
            askForName(id);
        });
        box->open();
        return;
    }
    auto *dialog = new QInputDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Ganti Nama"));
    dialog->setLabelText(QStringLiteral("Nama aktivitas untuk %1:").arg(record->currentFilename));
    // Example: candidates Rapat and Kelas with current title Piket give Piket, Rapat, Kelas, and
    // Piket is preset; a title already among the candidates keeps its place.
    QStringList choices = record->recommendationCandidates;
    if (record->activityTitle && !choices.contains(*record->activityTitle))
        choices.prepend(*record->activityTitle);
    dialog->setComboBoxItems(choices);
    dialog->setComboBoxEditable(true);
    if (!choices.isEmpty())
        dialog->setTextValue(choices.constFirst());
    connect(dialog, &QInputDialog::textValueSelected, this, [this, id](const QString &title) {
        const auto renamed = m_model.rename(id, title, std::nullopt, std::nullopt);
        // A refused name shows the model's error message in a separate sheet with a single answer.
        if (!renamed) {
            auto *box = new Kit::QuestionSheet(QStringLiteral("Nama tidak dapat dipakai"), renamed.error().message(),
                                               QStringLiteral("exclamationmark"), this);
            box->setObjectName(QStringLiteral("nameRefused"));
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setDefaultAnswer(box->addAnswer(QStringLiteral("Oke"), Kit::QuestionSheet::Role::accept));
            box->open();
        }
    });
    // However the name dialog ends, the request is cleared, so the popup id does not stay set
    // after it closes.
    connect(dialog, &QInputDialog::finished, this, [this]() { m_model.setRenamePopupID(std::nullopt); });
    m_renameDialog = dialog;
    dialog->open();
}

void RootView::showAlert()
{
    const auto &alert = m_model.alert();
    if (!alert) {
        if (m_alertBox)
            m_alertBox->close();
        return;
    }
    if (!isVisible())
        return; // shown once the window is on screen
    // Closing the previous box fires its finished handler, which sees a different id in the model
    // and leaves the new alert in place.
    if (m_alertBox)
        m_alertBox->close();
    // Shown as written: a message quoting a file name with "<" stays text.
    auto *box = new Kit::QuestionSheet(alert->title, alert->message, QStringLiteral("info"), this);
    box->setObjectName(QStringLiteral("alert"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setDefaultAnswer(box->addAnswer(QStringLiteral("Oke"), Kit::QuestionSheet::Role::accept));
    const QUuid id = alert->id;
    connect(box, &QDialog::finished, this, [this, id]() {
        if (m_model.alert() && m_model.alert()->id == id)
            m_model.setAlert(std::nullopt);
    });
    m_alertBox = box;
    box->open();
}

void RootView::showToast()
{
    m_toasts->show(m_model.toast());
}

OnboardingView *RootView::onboarding() const
{
    return m_onboarding;
}

void RootView::presentSetup()
{
    if (!isVisible())
        return; // shown once the window is on screen
    // The wizard is wanted while setup is incomplete or when the model asks for it; nothing
    // happens if the view already matches.
    const bool wanted = !m_model.settings().isSetUp() || m_model.showSetup();
    if (wanted == static_cast<bool>(m_onboarding))
        return;
    if (!wanted) {
        // The wizard fades out; the window's pages take the keyboard again.
        OnboardingView *leaving = m_onboarding;
        // Cleared before the fade so a new request can build a fresh wizard while the old one is
        // still fading.
        m_onboarding = nullptr;
        m_sidebar->setEnabled(true);
        m_pageHost->setEnabled(true);
        auto *effect = new QGraphicsOpacityEffect(leaving);
        leaving->setGraphicsEffect(effect);
        auto *fade = new Kit::Transition(200, QEasingCurve::OutCubic, [effect](double v) { effect->setOpacity(v); },
                                         leaving);
        fade->setTarget(1.0, false);
        connect(fade, &Kit::Transition::finished, leaving, &QObject::deleteLater);
        fade->setTarget(0.0);
        // When no transition runs, the old wizard is deleted at once instead of waiting for
        // finished.
        if (!fade->isRunning())
            leaving->deleteLater();
        return;
    }
    // A new wizard each time: every run starts on its first page.
    auto *wizard = new OnboardingView(m_model, this);
    wizard->setGeometry(rect());
    m_onboarding = wizard;
    // The sidebar and pages are disabled so keyboard and mouse input reach only the wizard while
    // it is shown.
    m_sidebar->setEnabled(false);
    m_pageHost->setEnabled(false);
    auto *effect = new QGraphicsOpacityEffect(wizard);
    wizard->setGraphicsEffect(effect);
    auto *fade = new Kit::Transition(200, QEasingCurve::OutCubic, [effect](double v) { effect->setOpacity(v); }, wizard);
    // The opacity effect is removed once the fade ends, or at once if no fade runs, so the wizard
    // is then drawn without it.
    connect(fade, &Kit::Transition::finished, wizard, [wizard]() { wizard->setGraphicsEffect(nullptr); });
    wizard->show();
    wizard->raise();
    fade->setTarget(1.0);
    if (!fade->isRunning())
        wizard->setGraphicsEffect(nullptr);
    wizard->setFocus(Qt::OtherFocusReason);
}

void RootView::syncCalendar()
{
    // Before the model starts this does nothing; the deferred start in showEvent calls it once the
    // model is up.
    if (!m_model.isStarted())
        return;
    CalendarService &calendar = m_model.calendar();
    calendar.setLoadedPeriod(m_model.period());
    calendar.setSelectedIDs(m_model.settings().selectedCalendarIDs());
    calendar.reloadIfNeeded();
}

} // namespace Lumio
