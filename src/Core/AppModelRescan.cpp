// Rescan of the shown period's month folders: files placed there by hand
// become records, and records follow their files renamed or moved there.
#include "Core/AppModel.h"

#include <QDir>
#include <QFileInfo>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include "Core/AppSettings.h"
#include "Core/IntakeSteps.h"

namespace Lumio {

using namespace IntakeSteps;

QCoro::Task<> AppModel::rescan()
{
    if (!m_settings.masterDirectoryPath())
        co_return;
    if (m_isScanning)
        co_return;
    setIsScanning(true);
    QPointer<AppModel> self(this);

    const ReportPeriod period = m_period;
    const QStringList folders = periodFolders();
    QFuture<QStringList> listing = QtConcurrent::run(&m_pool, &imagesInFolders, folders);
    const QStringList found = co_await listing;
    if (!self)
        co_return;

    QSet<QString> knownPaths;
    for (const ActivityRecord &record : std::as_const(m_records))
        knownPaths.insert(QDir::cleanPath(record.currentFileURL.toLocalFile()));

    QList<QUuid> created;
    bool changed = false;
    for (const QString &file : found) {
        const QString path = QDir::cleanPath(file);
        if (knownPaths.contains(path))
            continue;
        QFuture<Result<ScreenshotImporter::Analysis>> analysing =
            QtConcurrent::run(&m_pool, &analyzeFile, file, std::optional<ReportPeriod>(period));
        const Result<ScreenshotImporter::Analysis> analysis = co_await analysing;
        if (!self)
            co_return;
        if (!analysis)
            continue;

        // An import writes its copy before it adds the copy's record: wait
        // until it has finished, then look again, so the copy is not taken
        // for a new file.
        while (m_importProgress) {
            QFuture<void> finished = m_importDoneFuture;
            co_await finished;
            if (!self)
                co_return;
        }
        if (std::any_of(m_records.cbegin(), m_records.cend(), [&](const ActivityRecord &record) {
                return QDir::cleanPath(record.currentFileURL.toLocalFile()) == path;
            }))
            continue;

        const auto same = std::find_if(m_records.begin(), m_records.end(), [&](const ActivityRecord &record) {
            return record.contentHash == analysis->hash;
        });
        if (same != m_records.end()) {
            if (QFileInfo::exists(same->currentFileURL.toLocalFile()))
                continue; // a second copy of content already recorded
            // The recorded file was renamed or moved here: follow it.
            same->currentFileURL = QUrl::fromLocalFile(path);
            same->currentFilename = QFileInfo(path).fileName();
            takeTitleFromName(*same);
            same->updatedAt = Moment::fromDateTime(now());
            clearDerivedCache();
            markChanged({same->id});
            changed = true;
            continue;
        }

        ActivityRecord record = newRecord(path, analysis.value(), period, Moment::fromDateTime(now()));
        takeTitleFromName(record);
        m_records.append(record);
        clearDerivedCache();
        markChanged({record.id});
        created.append(record.id);
        changed = true;
    }

    if (changed) {
        sortRecords();
        persist();
    }
    scheduleOCR(created);
    QList<QUuid> shown;
    for (const ActivityRecord &record : periodRecords())
        shown.append(record.id);
    scheduleAISuggestions(shown);
    refreshFileSnapshot();
    setIsScanning(false);
    Q_EMIT rescanFinished();
    // The month was switched while its folder could not be read: read it now.
    if (!(m_period == period))
        rescan();
}

} // namespace Lumio
