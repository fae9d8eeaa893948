// Import of chosen or dropped screenshots into the shown month's folder.
#include "Core/AppModel.h"

#include <QDir>
#include <QFileInfo>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include "Core/AppSettings.h"
#include "Core/IntakeSteps.h"
#include "ScreenshotImport/MonthFolders.h"

namespace Lumio {

using namespace IntakeSteps;

namespace {

// At most five names are listed in a summary.
constexpr qsizetype listedNames = 5;

QString listNames(const QStringList &names)
{
    // Example: seven names give the first five followed by ", …". Three names give all three and
    // no ellipsis.
    QString text = names.mid(0, listedNames).join(QStringLiteral(", "));
    if (names.size() > listedNames)
        text += QStringLiteral(", …");
    return text;
}

} // namespace

// Refuses while an import runs. Without a master folder it shows setup instead. The run then needs
// a master folder whose year matches the shown period and at least one supported file. Progress,
// and a promise whose future others can wait on, are set up only after every check has passed.
void AppModel::importItems(const QStringList &paths)
{
    if (m_importProgress) {
        // Dropping more while one runs must not go unnoticed.
        AppToast notice;
        notice.kind = AppToast::Kind::warning;
        notice.title = QStringLiteral("Impor masih berjalan");
        notice.message = QStringLiteral("Tunggu sampai impor yang sedang berjalan selesai, lalu impor file ini lagi.");
        setToast(notice);
        return;
    }
    const auto master = m_settings.masterDirectoryPath();
    if (!master) {
        setShowSetup(true);
        return;
    }
    if (const auto year = MonthFolders::year(*master); year && *year != m_period.year()) {
        setAlert(AppAlert::make(
            QStringLiteral("Periode di luar Folder Induk"),
            QStringLiteral("Folder Induk berisi tahun %1. Pilih periode tahun %1 atau ganti Folder Induk.").arg(*year)));
        return;
    }
    const ScreenshotImporter::CollectedFiles collected = ScreenshotImporter::collectFiles(paths);
    if (collected.supported.isEmpty()) {
        setAlert(AppAlert::make(QStringLiteral("Tidak ada screenshot yang bisa diimpor"),
                                QStringLiteral("Pilih file PNG, JPEG, atau HEIC.")));
        return;
    }
    // The period is copied, so changing the shown month during the run does not move the
    // destination.
    const ReportPeriod period = m_period;
    const auto folder = MonthFolders::ensureFolder(*master, int(period.month()), m_fileOps);
    if (!folder) {
        setAlert(AppAlert::make(QStringLiteral("Folder bulan tidak dapat dibuat"), folder.error().message));
        return;
    }
    setImportProgress(ImportProgress{collected.supported.size(), 0});
    m_importDone = std::make_unique<QPromise<void>>();
    m_importDone->start();
    m_importDoneFuture = m_importDone->future();

    // Both the copy's hash and the source's hash of every record are known, so re-importing an
    // original or its copy is skipped.
    ImportRun run{*master, folder.value(), period, collected.supported, collected.unsupported.size(), {}};
    for (const ActivityRecord &record : std::as_const(m_records)) {
        run.known.insert(record.contentHash);
        if (record.sourceContentHash)
            run.known.insert(*record.sourceContentHash);
    }
    // The coroutine is started and not awaited.
    runImport(std::move(run));
}

QCoro::Task<> AppModel::runImport(ImportRun run)
{
    QPointer<AppModel> self(this);
    QStringList skipped;
    QStringList failures;
    QList<QUuid> created;
    qint64 compressed = 0;
    qint64 aboveTarget = 0;
    qint64 aboveFallback = 0;
    // Does nothing once progress has been cleared.
    const auto advance = [this]() {
        if (m_importProgress)
            setImportProgress(ImportProgress{m_importProgress->total, m_importProgress->completed + 1});
    };
    const auto knownNow = [this, &run](const QString &hash) {
        if (run.known.contains(hash))
            return true;
        // A rescan may have adopted the same content while this run waited.
        return std::any_of(m_records.cbegin(), m_records.cend(), [&](const ActivityRecord &record) {
            return record.contentHash == hash || record.sourceContentHash == hash;
        });
    };

    for (const QString &file : std::as_const(run.files)) {
        const QString name = QFileInfo(file).fileName();
        // Futures are made outside the awaits: the compiler mishandles
        // temporaries with captures inside a co_await expression.
        QFuture<Result<ScreenshotImporter::Analysis>> analysing =
            QtConcurrent::run(&m_pool, &analyzeFile, file, std::optional<ReportPeriod>());
        // The file is analysed with no period, on the model's pool.
        const Result<ScreenshotImporter::Analysis> source = co_await analysing;
        if (!self)
            co_return;
        if (!source) {
            failures.append(name + QStringLiteral(": ") + source.error().message);
            advance();
            continue;
        }
        if (knownNow(source->hash)) {
            skipped.append(name);
            advance();
            continue;
        }

        QFuture<Result<CopyOutcome>> copying = QtConcurrent::run(&m_pool, &copyAndAnalyze, file, run.monthFolder,
                                                                importTargetBytes, importFallbackBytes, &m_fileOps);
        const Result<CopyOutcome> copied = co_await copying;
        if (!self)
            co_return;
        if (!copied) {
            failures.append(name + QStringLiteral(": ") + copied.error().message);
            advance();
            continue;
        }

        // The copy's own dates are those of a fresh file: the source's count.
        ScreenshotImporter::Analysis analysis = copied->analysis;
        // The copy's new file dates are replaced by the source's dates.
        analysis.dates = source->dates;
        ActivityRecord record = newRecord(copied->output.path, analysis, run.period, Moment::fromDateTime(now()));
        record.originalFileURL = QUrl::fromLocalFile(file);
        record.originalFilename = name;
        record.sourceContentHash = source->hash;
        // Flagged when the activity date falls outside the month being imported into.
        if (record.activityDate && ReportPeriod::containing(record.activityDate->toDateTime()) != run.period)
            record.dateNeedsConfirmation = true;
        takeTitleFromName(record);

        run.known.insert(source->hash);
        run.known.insert(analysis.hash);
        m_records.append(record);
        clearDerivedCache();
        markChanged({record.id});
        created.append(record.id);
        if (copied->output.compressed)
            ++compressed;
        if (copied->output.exceedsTarget)
            ++aboveTarget;
        if (copied->output.exceedsFallback)
            ++aboveFallback;
        advance();
    }

    // Sorting, progress reset, the promise's completion and OCR all happen before the save is
    // awaited.
    sortRecords();
    markChanged(created);
    const quint64 save = persist();
    setImportProgress(std::nullopt);
    if (m_importDone) {
        m_importDone->finish();
        m_importDone.reset();
    }
    Q_EMIT importFinished();
    scheduleOCR(created);

    // The summary comes once the records are on disk, so a failed save is
    // known here and is not hidden by it.
    co_await waitForSave(save);
    if (!self)
        co_return;
    // True when the alert showing now is the save-failure alert.
    const bool saveFailureShown = m_alert && m_saveFailureAlertID && m_alert->id == *m_saveFailureAlertID;

    // Compression alone does not prevent a clean result. A clean import clears any alert unless a
    // save failure is showing.
    const bool clean = skipped.isEmpty() && failures.isEmpty() && run.unsupported == 0 && aboveTarget == 0;
    if (clean) {
        if (!saveFailureShown)
            setAlert(std::nullopt);
        co_return;
    }
    QStringList lines;
    lines.append(QStringLiteral("%1 screenshot disalin ke folder “%2”. File asal tetap utuh.")
                     .arg(created.size())
                     .arg(QFileInfo(run.monthFolder).fileName()));
    if (compressed > 0)
        lines.append(QStringLiteral("%1 dikompres otomatis (target ≤600 KB).").arg(compressed));
    // Example: 3 files above target with 1 also above fallback gives a line for 2.
    if (aboveTarget > aboveFallback)
        lines.append(QStringLiteral("%1 dibiarkan di atas 600 KB (maks. 950 KB) agar teks tetap terbaca.")
                         .arg(aboveTarget - aboveFallback));
    if (aboveFallback > 0)
        lines.append(QStringLiteral("%1 masih di atas 950 KB; periksa keterbacaan sebelum dicatat.").arg(aboveFallback));
    if (!skipped.isEmpty())
        lines.append(QStringLiteral("%1 dilewati karena sudah ada: ").arg(skipped.size()) + listNames(skipped));
    if (run.unsupported > 0)
        lines.append(QStringLiteral("%1 file dilewati karena formatnya tidak didukung.").arg(run.unsupported));
    // Only the first five failures are listed, without an ellipsis.
    if (!failures.isEmpty())
        lines.append(QStringLiteral("Gagal:\n") + failures.mid(0, listedNames).join(u'\n'));
    const QString summary = lines.join(QStringLiteral("\n\n"));

    if (saveFailureShown) {
        // Keep the failed save in view and add the summary beneath it.
        AppAlert kept = *m_alert;
        kept.message += QStringLiteral("\n\nImpor selesai:\n") + summary;
        setAlert(kept);
        // The edited alert's id is stored again so it is still recognised as the save-failure
        // alert.
        m_saveFailureAlertID = kept.id;
        co_return;
    }
    setAlert(AppAlert::make(QStringLiteral("Impor selesai"), summary));
}

} // namespace Lumio
