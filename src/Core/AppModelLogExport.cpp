// Writing the month's workbook into its month folder, clearing copies left
// under earlier names, and the CSV that follows it into the report folder.
#include "Core/AppModel.h"

#include <set>

#include <QFileInfo>
#include <QPointer>
#include <QPromise>
#include <QTimeZone>

#include <QCoro/QCoroFuture>

#include "Core/AppSettings.h"
#include "Core/LogFileWriter.h"
#include "Core/LogOutput.h"
#include "LocalLog/LumioDrive.h"
#include "Platform/FileReveal.h"
#include "Platform/ResourceLocator.h"

namespace Lumio {

std::optional<QString> AppModel::logFileURL(const ReportPeriod &period, const std::optional<QString> &profileName) const
{
    return LogOutput::workbookPath(m_settings.masterDirectoryPath(), period,
                                   profileName.value_or(m_settings.profileName()));
}

LogOutput::ReportFolder AppModel::reportFolder(const ReportPeriod &period) const
{
    return LogOutput::ReportFolder{period, m_settings.profileName(), m_settings.profilePlatform(),
                                   m_settings.lumioFolderPaths().value(period.key()), m_settings.lumioRootPath()};
}

LogOutput::ExportJob AppModel::exportJob(const ReportPeriod &period, const QStringList &extraStaleNames) const
{
    LogOutput::ExportJob job;
    job.period = period;
    job.master = m_settings.masterDirectoryPath().value_or(QString());
    job.profileName = m_settings.profileName();
    job.staleNames = QStringList{job.profileName} + extraStaleNames;
    job.profile = m_settings.logProfile();
    job.zone = QTimeZone::systemTimeZone();
    job.resources = *m_resources;
    job.linkMode = m_settings.evidenceLinkMode();
    job.writeCsv = !isGoogleReady(period);
    job.folder = reportFolder(period);
    // The lines are made on the writer's thread: they read the time zone
    // for every record.
    job.records = logRecords(period);
    job.platform = m_settings.profilePlatform();
    job.sprintStart = ReportPeriod::fromKey(m_settings.sprintStartKey()).value_or(ReportPeriod(2026, 10));
    return job;
}

QFuture<std::optional<QString>> AppModel::exportLog(const ReportPeriod &period, bool announce,
                                                    const QStringList &extraStaleNames)
{
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    promise->start();
    QFuture<std::optional<QString>> future = promise->future();
    writeLog(period, announce, extraStaleNames, [promise](const std::optional<QString> &workbook) {
        promise->addResult(workbook);
        promise->finish();
    });
    return future;
}

void AppModel::writeLog(const ReportPeriod &period, bool announce, const QStringList &extraStaleNames,
                        std::function<void(const std::optional<QString> &)> then)
{
    if (!m_settings.masterDirectoryPath()) {
        setAlert(AppAlert::make(QStringLiteral("Folder Induk belum dipilih"),
                                QStringLiteral("Pilih Folder Induk di Pengaturan agar file log bisa disimpan.")));
        then(std::nullopt);
        return;
    }
    m_logWriter->enqueue([this, desk = m_logDesk.get(), job = exportJob(period, extraStaleNames), announce,
                          then = std::move(then)]() -> LogFileWriter::Reply {
        LogOutput::ExportResult result = desk->exportLog(job);
        return [this, result = std::move(result), announce, then]() { then(applyExport(result, announce)); };
    });
}

std::optional<QString> AppModel::applyExport(const LogOutput::ExportResult &result, bool announce,
                                             QStringList *failures)
{
    bool republished = false;
    for (const LogOutput::EvidenceResult &evidence : result.evidence)
        republished = applyEvidence(evidence) || republished;
    if (republished)
        persist();
    const QString name = QFileInfo(result.workbook).fileName();
    if (result.error && failures) {
        failures->append(result.period.title() + QStringLiteral(": ") + name + QStringLiteral(" \u2014 ")
                         + result.error->message);
        return std::nullopt;
    }
    if (result.error) {
        setAlert(AppAlert::make(QStringLiteral("File log gagal disimpan"),
                                name + QStringLiteral("\n\n") + result.error->message
                                    + QStringLiteral("\n\nBila file sedang dibuka di Excel/Numbers, tutup lalu coba lagi.")));
        return std::nullopt;
    }
    if (announce) {
        AppToast toast;
        toast.kind = AppToast::Kind::success;
        toast.title = QStringLiteral("Tercatat di Log Excel");
        toast.message = name + QStringLiteral(" \u00b7 ") + QString::number(result.rows) + QStringLiteral(" baris");
        toast.duration = 5.0;
        setToast(toast);
    }
    return result.workbook;
}

QCoro::Task<> AppModel::rewriteLoggedLogs()
{
    if (m_logRewrite) {
        m_logRewriteAgain = true;
        co_return;
    }
    QPointer<AppModel> self(this);
    QStringList failures;
    do {
        m_logRewriteAgain = false;
        const QList<ReportPeriod> periods = loggedPeriods();
        if (!periods.isEmpty() && !m_settings.masterDirectoryPath()) {
            setAlert(AppAlert::make(QStringLiteral("Folder Induk belum dipilih"),
                                    QStringLiteral("Pilih Folder Induk di Pengaturan agar file log bisa disimpan.")));
            break;
        }
        m_logRewrite = LearningProgress{0, periods.size()};
        Q_EMIT logRewriteChanged();
        for (qsizetype i = 0; i < periods.size(); ++i) {
            // Through the one log writer, so that a month recorded meanwhile
            // is written in the order it was asked for.
            auto done = std::make_shared<QPromise<void>>();
            done->start();
            QFuture<void> written = done->future();
            m_logWriter->enqueue([this, desk = m_logDesk.get(), job = exportJob(periods.at(i), {}), done,
                                  failures = &failures]() -> LogFileWriter::Reply {
                LogOutput::ExportResult result = desk->exportLog(job);
                return [this, result = std::move(result), done, failures]() {
                    (void)applyExport(result, false, failures);
                    done->finish();
                };
            });
            co_await written;
            if (!self)
                co_return;
            m_logRewrite = LearningProgress{i + 1, periods.size()};
            Q_EMIT logRewriteChanged();
        }
    } while (m_logRewriteAgain);
    m_logRewrite.reset();
    Q_EMIT logRewriteChanged();
    if (failures.isEmpty())
        co_return;
    failures.removeDuplicates();
    setAlert(AppAlert::make(QStringLiteral("Log belum semua ditulis ulang"),
                            QStringLiteral("File log bulan berikut gagal ditulis ulang:\n\n\u2022 ")
                                + failures.join(QStringLiteral("\n\u2022 "))
                                + QStringLiteral("\n\nBila file sedang dibuka di Excel/Numbers, tutup lalu coba lagi.")));
}

bool AppModel::isLogWriterIdle() const
{
    return m_logWriter->isIdle();
}

QFuture<void> AppModel::whenLogWritten()
{
    return m_logWriter->whenIdle();
}

QList<ReportPeriod> AppModel::loggedPeriods() const
{
    std::set<ReportPeriod> periods;
    for (const ActivityRecord &record : m_records) {
        if (!record.isLocallyLogged())
            continue;
        QString key;
        if (record.periodKey)
            key = *record.periodKey;
        else if (record.activityDate)
            key = ReportPeriod::containing(record.activityDate->toDateTime()).key();
        else
            continue;
        if (const auto period = ReportPeriod::fromKey(key))
            periods.insert(*period);
    }
    return QList<ReportPeriod>(periods.cbegin(), periods.cend());
}

void AppModel::openLogFile(const ReportPeriod &period)
{
    writeLog(period, false, {}, [this](const std::optional<QString> &file) {
        if (file)
            openURL(QUrl::fromLocalFile(*file));
    });
}

void AppModel::revealLogFile(const ReportPeriod &period)
{
    writeLog(period, false, {}, [this](const std::optional<QString> &file) {
        if (!file)
            return;
        if (m_reveal)
            m_reveal(*file);
        else
            FileReveal::reveal(*file);
    });
}

} // namespace Lumio
