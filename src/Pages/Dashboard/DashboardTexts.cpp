/*
 * Produces the dashboard's greeting, subtitles, report link rows, statistic tiles,
 * evidence-section state and log-button texts from plain counts and flags. reportLinks takes one
 * struct of inputs and picks which second row to show. statTiles and statUnitWidth together decide
 * the tiles and each slot's width. Both log dialogs come from one builder and differ only by the
 * scope words passed in.
 */
#include "Pages/Dashboard/DashboardTexts.h"

#include <algorithm>

#include "Models/ReportPeriod.h"

namespace Lumio::DashboardTexts {

namespace {

const QString dot = QStringLiteral(" \u00b7 ");

QString monthName(const ReportPeriod &period)
{
    // Months 1–12 map to indexes 0–11; value gives an empty string for an index outside the list.
    return ReportPeriod::monthNames().value(int(period.month()) - 1);
}

} // namespace

QString greeting(const QString &profileName)
{
    return QStringLiteral("Halo, ") + (profileName.isEmpty() ? QStringLiteral("Anda") : profileName)
        + QStringLiteral(".");
}

std::optional<QString> tribeLine(const QStringList &tribes)
{
    if (tribes.isEmpty())
        return std::nullopt;
    return QStringLiteral("Tribe ") + tribes.join(dot);
}

QString subtitle(const QStringList &tribes)
{
    const QString sentence = QStringLiteral("Susun bukti kerja. Siapkan laporan.");
    if (const auto line = tribeLine(tribes))
        return *line + dot + sentence;
    return sentence;
}

bool isSafeDriveID(const QString &id)
{
    if (id.isEmpty())
        return false;
    // Only ASCII letters, digits, '-' and '_' pass. Any other character, such as '/' or a
    // non-Latin letter, rejects the whole id, and the URL builders then return nothing.
    return std::all_of(id.cbegin(), id.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-'
            || u == u'_';
    });
}

std::optional<QUrl> sheetURL(const QString &sheetID)
{
    if (!isSafeDriveID(sheetID))
        return std::nullopt;
    return QUrl(QStringLiteral("https://docs.google.com/spreadsheets/d/") + sheetID + QStringLiteral("/edit"));
}

std::optional<QUrl> folderURL(const QString &folderID)
{
    if (!isSafeDriveID(folderID))
        return std::nullopt;
    return QUrl(QStringLiteral("https://drive.google.com/drive/folders/") + folderID);
}

ReportLinks reportLinks(const ReportLinkInputs &in)
{
    // period must be set, because every title below dereferences it.
    Q_ASSERT(in.period);
    ReportLinks links;
    // The local Excel buttons show only when the month does not go through Google, and they work
    // only once a master folder is set.
    links.showLocalButtons = !in.googleReady;
    links.localEnabled = in.masterFolderSet;
    links.excelTitle = QStringLiteral("Buka Log Excel ") + in.period->title();
    links.countLine = QString::number(in.recordCount) + QStringLiteral(" aktivitas tercatat \u00b7 master task ")
        + QString::number(in.taskCount) + QStringLiteral(" task");
    links.sheetTitle = QStringLiteral("Buka Google Sheet ") + monthName(*in.period);

    // Branch order decides the row. A signed-in account with a target gets the Google row even
    // when Drive is not ready. A configured account without Drive gets no second row. Every other
    // case gets the Drive row.
    if (in.signedIn && in.target) {
        links.second = ReportLinks::SecondRow::google;
        links.syncTitle = in.syncing ? QStringLiteral("Menyinkronkan\u2026") : QStringLiteral("Sinkronkan ke Google Sheet");
        links.syncEnabled = !in.syncing;
        // An id that fails isSafeDriveID leaves its URL empty, which disables that button.
        links.sheetURL = sheetURL(in.target->sheetID);
        links.folderURL = folderURL(in.target->folderID);
        // The last sync's status is shown when there is one. Otherwise the account line is shown,
        // with nothing after the colon when no email is known.
        links.statusText = in.status ? *in.status : QStringLiteral("Akun Google: ") + in.email.value_or(QString());
    } else if (in.googleConfigured && !in.driveReady) {
        links.second = ReportLinks::SecondRow::none;
    } else {
        links.second = ReportLinks::SecondRow::drive;
        links.driveOpenEnabled = in.driveReady;
        links.linkTitle = (in.driveReady ? QStringLiteral("Ganti link Google Drive ")
                                         : QStringLiteral("Masukkan link Google Drive "))
            + in.period->title();
    }
    return links;
}

QList<StatTile> statTiles(qint64 records, qint64 needRename, qint64 ready, qint64 logged,
                          const std::optional<TargetFigures> &target)
{
    // The four tiles are always present; the days-met tile is added only when target figures are
    // given.
    QList<StatTile> tiles{
        {QStringLiteral("Jumlah Screenshot"), QString::number(records), QStringLiteral("di folder bulan ini"),
         QStringLiteral("photo.on.rectangle"), Tone::accent},
        {QStringLiteral("Perlu Rename Aktivitas"), QString::number(needRename),
         QStringLiteral("nama belum sesuai format"), QStringLiteral("pencil"), Tone::warning},
        {QStringLiteral("Siap Dicatat"), QString::number(ready), QStringLiteral("belum dipilih task-nya"),
         QStringLiteral("arrow.up.right"), Tone::accent},
        {QStringLiteral("Tercatat di Log"), QString::number(logged), QStringLiteral("ada di file Excel"),
         QStringLiteral("checkmark.seal"), Tone::success},
    };
    if (target) {
        tiles.append({QStringLiteral("Hari Terpenuhi"),
                      QString::number(target->daysMet) + QStringLiteral("/") + QString::number(target->workingDays),
                      QStringLiteral("target ") + QString::number(target->dailyTarget) + QStringLiteral("/hari kerja"),
                      QStringLiteral("calendar.badge.checkmark"), Tone::accent});
    }
    return tiles;
}

double statUnitWidth(double rowWidth, int tiles, bool withCompletion)
{
    // The completion card counts as two slots. E.g. a 1000-point row with 4 tiles and completion
    // has 6 slots: 1000 − 12 × 5 = 940, and 940 / 6 ≈ 156.7.
    const int slotCount = tiles + (withCompletion ? 2 : 0);
    double unit = rowWidth - 12.0 * (slotCount - 1);
    // A single slot keeps the whole row width. The max below keeps the result from going under 0.
    if (slotCount >= 2)
        unit /= slotCount;
    return std::max(0.0, unit);
}

QString countLine(qint64 filtered)
{
    return QString::number(filtered) + QStringLiteral(" screenshot \u00b7 dikelompokkan per tanggal");
}

StateLine stateLine(bool periodEmpty, bool filteredEmpty, bool masterFolderSet, const ReportPeriod &period)
{
    // An empty month takes precedence over an empty filter result.
    if (periodEmpty) {
        return {StateLine::Kind::emptyMonth,
                masterFolderSet ? QStringLiteral("Belum ada screenshot di ") + period.title() + QStringLiteral(".")
                                : QStringLiteral("Pilih Folder Induk untuk mulai."),
                QStringLiteral("Tarik screenshot ke halaman ini atau gunakan Pilih Screenshot.")};
    }
    if (filteredEmpty)
        return {StateLine::Kind::noResults,
                QStringLiteral("Tidak ada hasil yang cocok. Coba kata pencarian atau filter lain."), QString()};
    // When neither is empty the kind is none and both texts are empty.
    return {};
}

bool canExpandAll(const QSet<QString> &collapsed)
{
    return !collapsed.isEmpty();
}

bool canCollapseAll(const QStringList &groupIDs, const QSet<QString> &collapsed)
{
    // True while at least one listed group id is not folded; an empty list gives false.
    return std::any_of(groupIDs.cbegin(), groupIDs.cend(), [&](const QString &id) { return !collapsed.contains(id); });
}

QString dayCountText(qint64 count, qint64 target)
{
    return QString::number(count) + QStringLiteral("/") + QString::number(target) + QStringLiteral(" screenshot");
}

Tone dayCountTone(qint64 count, qint64 target, bool fullyRecorded)
{
    // A fully recorded day shows the sent tone whatever its count; otherwise reaching the target
    // counts as success.
    if (fullyRecorded)
        return Tone::sentText;
    return count >= target ? Tone::success : Tone::warning;
}

QString monthLogTitle(qint64 ready)
{
    if (ready < 1)
        return QStringLiteral("Catat Semua ke Log");
    return QStringLiteral("Catat Semua ke Log (") + QString::number(ready) + QStringLiteral(")");
}

QString dayLogTitle(qint64 ready)
{
    if (ready < 1)
        return QStringLiteral("Catat ke Log");
    return QStringLiteral("Catat ke Log (") + QString::number(ready) + QStringLiteral(")");
}

QString dayLogHelp(qint64 ready)
{
    return ready >= 1 ? QStringLiteral("Catat aktivitas tanggal ini yang task-nya sudah dipilih")
                      : QStringLiteral("Pilih task di dropdown aktivitas tanggal ini terlebih dahulu");
}

namespace {

LogDialog logDialog(qint64 ready, qint64 missing, const QString &scope, const QString &otherScope)
{
    LogDialog dialog;
    dialog.title = QStringLiteral("Catat ") + QString::number(ready) + QStringLiteral(" aktivitas") + scope
        + QStringLiteral(" ke Log Excel?");
    dialog.action = QStringLiteral("Catat ") + QString::number(ready) + QStringLiteral(" Aktivitas");
    // With no missing tasks the message names no count. Otherwise it says how many are left out,
    // e.g. the day dialog with 2 missing says "2 aktivitas lain di tanggal ini …".
    dialog.message = missing < 1 ? QStringLiteral("Setiap aktivitas dicatat dengan task yang Anda pilih.")
                                 : QString::number(missing) + QStringLiteral(" aktivitas lain") + otherScope
            + QStringLiteral(" belum dipilih task-nya dan tidak ikut dicatat.");
    return dialog;
}

} // namespace

LogDialog monthLogDialog(qint64 ready, qint64 missing)
{
    // The month dialog has no scope words; the day dialog adds them to its title and message.
    return logDialog(ready, missing, QString(), QString());
}

LogDialog dayLogDialog(qint64 ready, qint64 missing)
{
    return logDialog(ready, missing, QStringLiteral(" tanggal ini"), QStringLiteral(" di tanggal ini"));
}

QString importProgressText(qint64 completed, qint64 total)
{
    return QStringLiteral("Mengimpor ") + QString::number(completed) + QStringLiteral("/") + QString::number(total);
}

QString versionLine(const QString &version)
{
    return QStringLiteral("LUMIO  /  v") + version;
}

} // namespace Lumio::DashboardTexts
