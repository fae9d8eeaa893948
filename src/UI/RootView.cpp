#include "UI/RootView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "CalendarIntegration/CalendarService.h"
#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "UI/FileChooser.h"
#include "Platform/AppEnvironment.h"
#include "UI/Kit/FloatingToastPanel.h"
#include "UI/Kit/ToastPresenter.h"
#include "UI/Kit/ToastView.h"

namespace Lumio {

namespace {

QString snippet(const std::optional<QString> &text)
{
    if (!text)
        return QStringLiteral("(teks belum dibaca)");
    QString flat = text->simplified();
    if (flat.isEmpty())
        return QStringLiteral("(tidak ada teks terbaca)");
    if (flat.size() > 160)
        flat = flat.left(160) + QStringLiteral("…");
    return flat;
}

QString dayText(const ActivityRecord &record)
{
    if (!record.activityDate)
        return QStringLiteral("Tanpa tanggal");
    return QLocale(QStringLiteral("id_ID"))
        .toString(record.activityDate->toDateTime().toLocalTime(), QStringLiteral("dddd, d MMMM yyyy HH.mm"));
}

} // namespace

RootView::RootView(AppModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setAcceptDrops(true);
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    m_header = new QLabel(this);
    QFont headerFont = m_header->font();
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.4);
    headerFont.setBold(true);
    m_header->setFont(headerFont);
    top->addWidget(m_header, 1);
    m_status = new QLabel(this);
    top->addWidget(m_status);
    m_progress = new QProgressBar(this);
    m_progress->setMaximumWidth(220);
    top->addWidget(m_progress);
    auto *importButton = new QPushButton(QStringLiteral("Impor Screenshot…"), this);
    connect(importButton, &QPushButton::clicked, this, [this]() { m_model.setShowImporter(true); });
    top->addWidget(importButton);
    layout->addLayout(top);

    auto *hint = new QLabel(QStringLiteral("Tarik screenshot ke sini untuk mengimpornya ke folder bulan ini."), this);
    layout->addWidget(hint);

    m_list = new QListWidget(this);
    m_list->setWordWrap(true);
    m_list->setAlternatingRowColors(true);
    layout->addWidget(m_list, 1);
    connect(m_list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { askForName(item->data(Qt::UserRole).toUuid()); });

    // The toast shows here and in the floating panel, with one countdown.
    const bool panel = !AppEnvironment::isIsolatedRun() && Kit::FloatingToastPanel::isSupported();
    m_toasts = new Kit::ToastPresenter(m_model.clock(), this, panel, this);
    connect(m_toasts, &Kit::ToastPresenter::closeRequested, this, [this]() { m_model.setToast(std::nullopt); });

    connect(&m_model, &AppModel::recordsChanged, this, &RootView::reloadRecords);
    connect(&m_model, &AppModel::periodChanged, this, &RootView::reloadRecords);
    connect(&m_model, &AppModel::periodChanged, this, &RootView::syncCalendar);
    connect(&m_model, &AppModel::filtersChanged, this, &RootView::reloadRecords);
    connect(&m_model, &AppModel::importProgressChanged, this, &RootView::showProgress);
    connect(&m_model, &AppModel::isScanningChanged, this, &RootView::showProgress);
    connect(&m_model, &AppModel::ocrInProgressChanged, this, &RootView::showProgress);
    connect(&m_model, &AppModel::alertChanged, this, &RootView::showAlert);
    connect(&m_model, &AppModel::toastChanged, this, &RootView::showToast);
    connect(&m_model, &AppModel::showImporterChanged, this, &RootView::presentImporter);
    connect(&m_model, &AppModel::showSetupChanged, this, &RootView::presentSetup);
    connect(&m_model.settings(), &AppSettings::changed, this, [this](const QString &key) {
        if (key == u"selectedCalendarIDs")
            syncCalendar();
    });

    reloadRecords();
    showProgress();
    showToast();
}

RootView::~RootView() = default;

void RootView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_started) {
        m_started = true;
        // Deferred so the window is on screen before the first work starts.
        QMetaObject::invokeMethod(
            this,
            [this]() {
                m_model.start();
                syncCalendar();
                // The alert opens last, above the master folder chooser: it
                // may say why the chooser is asked for again.
                presentSetup();
                showAlert();
            },
            Qt::QueuedConnection);
    }
}

void RootView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void RootView::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    m_model.importItems(paths);
}

void RootView::reloadRecords()
{
    m_header->setText(m_model.period().title());
    m_list->clear();
    for (const ActivityRecord &record : m_model.filteredRecords()) {
        QString text = record.displayTitle() + u'\n' + dayText(record) + u'\n' + snippet(record.ocrText);
        if (!record.recommendationCandidates.isEmpty())
            text += QStringLiteral("\nUsulan nama: ") + record.recommendationCandidates.join(QStringLiteral(" · "));
        auto *item = new QListWidgetItem(text, m_list);
        item->setData(Qt::UserRole, record.id);
        item->setToolTip(record.currentFileURL.toLocalFile());
    }
}

void RootView::askForName(const QUuid &id)
{
    const std::optional<ActivityRecord> record = m_model.record(id);
    if (!record)
        return;
    if (record->dateNeedsConfirmation && record->activityDate) {
        // A name is given to a confirmed date only: ask about the date first.
        const QDateTime date = record->activityDate->toDateTime();
        auto *box = new QMessageBox(QMessageBox::Question, QStringLiteral("Konfirmasi tanggal"),
                                    QStringLiteral("Tanggal aktivitas: %1. Gunakan tanggal ini?").arg(dayText(*record)),
                                    QMessageBox::Yes | QMessageBox::No, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        connect(box, &QMessageBox::finished, this, [this, id, date](int answer) {
            if (answer != QMessageBox::Yes)
                return;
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
    QStringList choices = record->recommendationCandidates;
    if (record->activityTitle && !choices.contains(*record->activityTitle))
        choices.prepend(*record->activityTitle);
    dialog->setComboBoxItems(choices);
    dialog->setComboBoxEditable(true);
    if (!choices.isEmpty())
        dialog->setTextValue(choices.constFirst());
    connect(dialog, &QInputDialog::textValueSelected, this, [this, id](const QString &title) {
        const auto renamed = m_model.rename(id, title, std::nullopt, std::nullopt);
        if (!renamed) {
            auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Nama tidak dapat dipakai"),
                                        renamed.error().message(), QMessageBox::Ok, this);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
        }
    });
    dialog->open();
}

void RootView::showProgress()
{
    if (const auto &progress = m_model.importProgress()) {
        m_progress->setRange(0, int(progress->total));
        m_progress->setValue(int(progress->completed));
        m_progress->show();
        m_status->setText(QStringLiteral("Mengimpor…"));
        return;
    }
    m_progress->hide();
    if (m_model.isScanning())
        m_status->setText(QStringLiteral("Memindai folder…"));
    else if (!m_model.ocrInProgress().isEmpty())
        m_status->setText(QStringLiteral("Membaca teks…"));
    else
        m_status->clear();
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
    if (m_alertBox)
        m_alertBox->close();
    auto *box = new QMessageBox(QMessageBox::Information, alert->title, alert->message, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    const QUuid id = alert->id;
    connect(box, &QMessageBox::finished, this, [this, id]() {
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

void RootView::presentImporter()
{
    if (!m_model.showImporter() || m_importer)
        return;
    QFileDialog *dialog = makeFileChooser(
        this, QStringLiteral("Impor Screenshot"), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        QStringLiteral("Gambar (*.png *.jpg *.jpeg *.heic *.PNG *.JPG *.JPEG *.HEIC)"));
    dialog->setFileMode(QFileDialog::ExistingFiles);
    connect(dialog, &QFileDialog::filesSelected, this, [this](const QStringList &files) {
        if (!files.isEmpty())
            m_model.importItems(files);
    });
    connect(dialog, &QFileDialog::finished, this, [this]() { m_model.setShowImporter(false); });
    m_importer = dialog;
    dialog->open();
}

void RootView::presentSetup()
{
    if (!m_model.showSetup() || !isVisible() || m_setup || m_model.settings().masterDirectoryPath())
        return;
    // Until the setup pages exist, only the master folder is asked for.
    QFileDialog *dialog = makeMasterFolderChooser(this, std::nullopt);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &folder) {
        if (!folder.isEmpty())
            m_model.setMasterDirectory(folder);
    });
    connect(dialog, &QFileDialog::finished, this, [this]() { m_model.setShowSetup(false); });
    m_setup = dialog;
    dialog->open();
}

void RootView::syncCalendar()
{
    if (!m_model.isStarted())
        return;
    CalendarService &calendar = m_model.calendar();
    calendar.setLoadedPeriod(m_model.period());
    calendar.setSelectedIDs(m_model.settings().selectedCalendarIDs());
    calendar.reloadIfNeeded();
}

} // namespace Lumio
