// The month's report sync to Google: the Drive folder receives each logged
// screenshot, the Google Sheet the missing rows, the task counts and the
// PD-7 table. One run per month at a time; a transient failure is tried
// again a minute later.
#include "Core/AppModel.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <QCoro/QCoroTimer>

#include "Core/AppSettings.h"
#include "Google/GoogleAPI.h"
#include "Google/GoogleAuth.h"
#include "Google/GoogleSheetPlanner.h"
#include "LocalLog/DriveLocator.h"
#include "Renaming/FileRenamer.h"

namespace Lumio {

namespace {

using Planner = GoogleSheetPlanner;

QString rowKey(const QDateTime &date, const QString &activity)
{
    // Rows and records are matched by day and activity only: two records with the same day and
    // activity share one key.
    return Planner::key(Planner::dayString(date), activity);
}

// The task counts of the log tab and the PD-7 table, from the tab as it is
// now (its properties read again, so rows added by this run are seen).
QCoro::Task<GoogleResult<void>> updateSummary(const GoogleAPI &api, QString spreadsheetID, qint64 logSheetID,
                                              QString mainPlatform)
{
    // The log tab is matched by sheet ID. The PD-7 tab is the first whose title, with spaces
    // removed and upper-cased, contains "PD-7". Example: "pd - 7 rekap" becomes "pd-7rekap", then
    // "PD-7REKAP", which matches.
    const auto tabs = co_await api.sheets(spreadsheetID);
    if (!tabs)
        co_return tabs.error();
    std::optional<GoogleAPI::SheetInfo> sheet1;
    std::optional<GoogleAPI::SheetInfo> pd7;
    for (const auto &tab : *tabs) {
        if (tab.sheetID == logSheetID && !sheet1)
            sheet1 = tab;
        QString squeezed = tab.title;
        squeezed.remove(QLatin1Char(' '));
        if (!pd7 && squeezed.toUpper().contains(u"PD-7"))
            pd7 = tab;
    }
    // The log tab may have been deleted since the run started. That is reported as a server error.
    if (!sheet1)
        co_return GoogleError::server(QStringLiteral("Lembar log tidak ditemukan lagi di Google Sheet."));
    const auto values = co_await api.values(spreadsheetID, *sheet1);
    if (!values)
        co_return values.error();
    const auto tasks = Planner::uniqueTasks(*values);
    QJsonArray requests = Planner::countRequests(*values, tasks, mainPlatform, sheet1->sheetID);
    if (pd7) {
        const auto pd7Values = co_await api.values(spreadsheetID, *pd7);
        if (!pd7Values)
            co_return pd7Values.error();
        for (const QJsonValue &request : Planner::pd7Requests(*pd7Values, tasks, pd7->sheetID))
            requests.append(request);
    }
    // Sends the batch only when there is something to write. Otherwise this succeeds without a
    // call.
    if (!requests.isEmpty())
        co_return co_await api.batchUpdate(spreadsheetID, requests);
    co_return {};
}

} // namespace

// A target needs both a folderID and a sheetID. A missing folder or sheet name falls back to its
// ID.
std::optional<AppModel::GoogleTarget> AppModel::googleTarget(const ReportPeriod &period) const
{
    const auto targets = m_settings.googleTargets();
    const auto entry = targets.constFind(period.key());
    if (entry == targets.constEnd())
        return std::nullopt;
    const auto &fields = *entry;
    if (!fields.contains(QStringLiteral("folderID")) || !fields.contains(QStringLiteral("sheetID")))
        return std::nullopt;
    GoogleTarget target;
    target.folderID = fields.value(QStringLiteral("folderID"));
    target.sheetID = fields.value(QStringLiteral("sheetID"));
    target.folderName = fields.value(QStringLiteral("folderName"), target.folderID);
    target.sheetName = fields.value(QStringLiteral("sheetName"), target.sheetID);
    return target;
}

bool AppModel::isGoogleReady(const ReportPeriod &period) const
{
    return m_google->isSignedIn() && googleTarget(period).has_value();
}

// While a run for the month is in progress, this only marks the month so that run starts another
// one when it succeeds. The started task is not awaited.
void AppModel::scheduleGoogleSync(const ReportPeriod &period)
{
    if (!isGoogleReady(period))
        return;
    if (m_googleSyncing.contains(period.key())) {
        m_googleSyncAgain.insert(period.key());
        return;
    }
    syncToGoogle(period, false);
}

// Collects the month keys of logged records not yet synced. The stored period key is used, or else
// the activity date's local month in "yyyy-MM" form. The set starts each month once.
void AppModel::syncPendingGoogle()
{
    QSet<QString> keys;
    for (const ActivityRecord &record : m_records) {
        if (!record.logTask || !record.loggedAt || record.googleSheetSynced.value_or(false))
            continue;
        if (record.periodKey)
            keys.insert(*record.periodKey);
        else if (record.activityDate)
            keys.insert(record.activityDate->toDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM")));
    }
    for (const QString &key : std::as_const(keys)) {
        const auto period = ReportPeriod::fromKey(key);
        if (period && isGoogleReady(*period))
            scheduleGoogleSync(*period);
    }
}

// Ids no longer present are skipped. All changed records get the same timestamp. Sorting, change
// marking and saving happen once for the batch, and not at all when no id matched.
void AppModel::updateMany(const QList<QUuid> &ids, const std::function<void(ActivityRecord &)> &change)
{
    QList<QUuid> changed;
    const Moment stamp = Moment::fromDateTime(now());
    for (const QUuid &id : ids) {
        const int index = indexOf(id);
        if (index < 0)
            continue;
        change(m_records[index]);
        m_records[index].updatedAt = stamp;
        changed.append(id);
    }
    if (changed.isEmpty())
        return;
    clearDerivedCache();
    sortRecords();
    markChanged(changed);
    persist();
}

void AppModel::setGoogleStatus(const QString &key, const QString &text)
{
    m_googleStatus.insert(key, text);
    Q_EMIT googleStateChanged();
}

void AppModel::setGoogleSyncing(const QString &key, bool syncing)
{
    if (syncing)
        m_googleSyncing.insert(key);
    else
        m_googleSyncing.remove(key);
    Q_EMIT googleStateChanged();
}

// Returns the number of rows added, or 0 when the month is not ready, is already running, fails,
// or the model goes away. Each step breaks out of the do/while(false) on error, so all failures
// reach the shared retry handling at the end.
QCoro::Task<int> AppModel::syncToGoogle(ReportPeriod period, bool announce)
{
    const QString key = period.key();
    const auto target = googleTarget(period);
    // The check and the mark run without a suspension between them.
    if (!target || !m_google->isSignedIn() || m_googleSyncing.contains(key))
        co_return 0;
    setGoogleSyncing(key, true);

    QPointer<AppModel> self(this);
    const GoogleAPI api = googleAPI();
    QString stage = QStringLiteral("membaca Google Sheet");
    // An earlier run of the month failed: an upload may have landed without
    // its answer, so files are looked up before they are sent again.
    const bool afterFailure = m_googleRetries.value(key, 0) > 0;
    std::optional<GoogleError> failure;
    int added = 0;

    // Rows of the records that have a log line, with their stored links.
    const auto plannerRows = [this](const QList<ActivityRecord> &records) {
        QList<std::pair<ActivityRecord, Planner::Row>> rows;
        for (const ActivityRecord &record : records) {
            const auto line = logRow(record);
            if (!line)
                continue;
            Planner::Row row{line->date,     line->platform, line->sprint,   line->initiative, line->epic,
                             line->task,     line->activity, line->evidence, record.googleFileLink};
            rows.append({record, row});
        }
        return rows;
    };
    const auto rowsOf = [](const QList<std::pair<ActivityRecord, Planner::Row>> &pairs) {
        QList<Planner::Row> rows;
        for (const auto &pair : pairs)
            rows.append(pair.second);
        return rows;
    };

    do {
        const auto info = co_await api.sheetInfo(target->sheetID);
        if (!self)
            co_return 0;
        if (!info) {
            failure = info.error();
            break;
        }
        const auto values = co_await api.values(target->sheetID, *info);
        if (!self)
            co_return 0;
        if (!values) {
            failure = values.error();
            break;
        }
        const QList<ActivityRecord> snapshot = logRecords(period);
        // This first plan only finds which rows are missing. Its requests are never sent.
        const auto firstPlan = Planner::plan(*values, rowsOf(plannerRows(snapshot)), info->sheetID);
        if (!firstPlan) {
            failure = firstPlan.error();
            break;
        }
        QSet<QString> missing;
        for (const Planner::Row &row : firstPlan->added)
            missing.insert(rowKey(row.date, row.activity));
        // Only records whose row is missing from the sheet get their screenshot uploaded.
        QList<QUuid> candidates;
        for (const ActivityRecord &record : snapshot) {
            const auto line = logRow(record);
            if (line && missing.contains(rowKey(line->date, line->activity)))
                candidates.append(record.id);
        }

        stage = QStringLiteral("mengunggah screenshot");
        for (const QUuid &id : std::as_const(candidates)) {
            const auto record = this->record(id);
            // Records already uploaded keep their file and link.
            if (!record || record->googleFileID)
                continue;
            // When the evidence copy already sits in the target Drive folder, its item ID is
            // reused instead of uploading again.
            if (record->publishedEvidencePath && QFileInfo::exists(*record->publishedEvidencePath)) {
                const QString published = *record->publishedEvidencePath;
                const auto fileID = DriveLocator::itemID(published);
                const auto folderID = DriveLocator::itemID(QFileInfo(published).absolutePath());
                if (fileID && folderID == target->folderID) {
                    const QString link = m_google->endpoints().fileLink(*fileID);
                    update(id, [&](ActivityRecord &r) {
                        r.googleFileID = *fileID;
                        r.googleFileLink = link;
                    });
                    continue;
                }
            }
            const QString file = record->currentFileURL.toLocalFile();
            if (!QFileInfo::exists(file))
                continue;
            // The sanitised label is both the uploaded file's name and the name looked up after a
            // failure.
            const QString name = FileRenamer::sanitizeTitle(record->evidenceLabel().value_or(QString()));
            if (afterFailure) {
                const auto found = co_await api.findFile(name, target->folderID);
                if (!self)
                    co_return 0;
                if (!found) {
                    failure = found.error();
                    break;
                }
                if (*found) {
                    const GoogleAPI::UploadedFile existing = **found;
                    update(id, [&](ActivityRecord &r) {
                        r.googleFileID = existing.id;
                        r.googleFileLink = existing.link;
                    });
                    continue;
                }
            }
            const auto uploaded = co_await api.upload(file, name, target->folderID);
            if (!self)
                co_return 0;
            if (!uploaded) {
                failure = uploaded.error();
                break;
            }
            update(id, [&](ActivityRecord &r) {
                r.googleFileID = uploaded->id;
                r.googleFileLink = uploaded->link;
            });
        }
        if (failure)
            break;

        stage = QStringLiteral("menulis baris ke Google Sheet");
        QList<ActivityRecord> current;
        for (const QUuid &id : std::as_const(candidates)) {
            // Records are read again because the uploads changed their file links.
            if (auto record = this->record(id))
                current.append(*record);
        }
        // The sheet may have changed while files were uploaded (or an
        // earlier attempt may have landed): plan against it as it is now.
        const auto fresh = co_await api.values(target->sheetID, *info);
        if (!self)
            co_return 0;
        if (!fresh) {
            failure = fresh.error();
            break;
        }
        // Planned against the fresh values with the new links, so rows that appeared meanwhile are
        // not written twice.
        const auto secondPlan = Planner::plan(*fresh, rowsOf(plannerRows(current)), info->sheetID);
        if (!secondPlan) {
            failure = secondPlan.error();
            break;
        }
        if (secondPlan->hasRequests()) {
            const auto written = co_await api.batchUpdateText(target->sheetID, secondPlan->requestText);
            if (!self)
                co_return 0;
            if (!written) {
                failure = written.error();
                break;
            }
        }
        added = int(secondPlan->added.size());
        QList<QUuid> snapshotIDs;
        for (const ActivityRecord &record : snapshot)
            snapshotIDs.append(record.id);
        // Every record of the snapshot is marked synced, including those whose rows already
        // existed. The mark stays even if the summary step below fails.
        updateMany(snapshotIDs, [](ActivityRecord &r) { r.googleSheetSynced = true; });

        stage = QStringLiteral("mengisi PD-7");
        const auto summary = co_await updateSummary(api, target->sheetID, info->sheetID, m_settings.profilePlatform());
        if (!self)
            co_return 0;
        // A summary failure fails the whole run and counts toward retries, even though the rows
        // are already written.
        if (!summary)
            failure = summary.error();
    } while (false);

    if (!failure) {
        m_googleRetries.remove(key);
        // A successful run resets the month's retry count.
        setGoogleStatus(key, added > 0 ? QString::number(added) + QStringLiteral(" baris ditambahkan ke Google Sheet.")
                                       : QStringLiteral("Google Sheet sudah lengkap."));
        if (added > 0 || announce) {
            AppToast toast;
            toast.kind = AppToast::Kind::success;
            toast.title = added > 0 ? QStringLiteral("Tercatat di Google Sheet") : QStringLiteral("Google Sheet sudah lengkap");
            toast.message = added > 0 ? QString::number(added) + QStringLiteral(" baris · ") + target->sheetName
                                      : target->sheetName;
            toast.duration = 5;
            setToast(toast);
        }
        if (m_googleSyncAgain.remove(key))
            QTimer::singleShot(0, this, [this, period]() { syncToGoogle(period, false); });
        setGoogleSyncing(key, false);
        co_return added;
    }

    // The count persists until a success. Example: failures 1 to 3 retry after a minute if
    // transient, while a fourth gives count 4 and no retry. A pending re-run request stays queued
    // on failure.
    const qint64 count = m_googleRetries.value(key, 0) + 1;
    m_googleRetries.insert(key, count);
    const bool retry = count <= 3 && failure->isTransient();
    QString message = QStringLiteral("Gagal saat ") + stage + QStringLiteral(": ") + failure->description();
    if (retry)
        message += QStringLiteral(" Dicoba lagi otomatis dalam 1 menit.");
    setGoogleStatus(key, message);
    AppToast toast;
    toast.kind = AppToast::Kind::warning;
    toast.title = QStringLiteral("Belum tersinkron ke Google Sheet");
    toast.message = message;
    toast.duration = 8;
    setToast(toast);
    if (retry)
        QTimer::singleShot(std::chrono::minutes(1), this, [this, period]() { syncToGoogle(period, false); });
    setGoogleSyncing(key, false);
    co_return 0;
}

} // namespace Lumio
