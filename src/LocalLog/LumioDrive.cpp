/*
 * Locates and names the report folders and files on the synced drive, and renders log rows as CSV
 * text. root walks up from a folder to the report root. findIndividualFolder goes from the root to
 * the month folder, then the platform folder, then the individual folder, with a case-insensitive
 * prefix search when that exact path is missing. The name builders and the search share monthName
 * and FileRenamer::sanitizeTitle, so the names built match the names looked for. Nothing here
 * creates or writes files.
 */
#include "LocalLog/LumioDrive.h"

#include <QDir>
#include <QFileInfo>

#include "Models/ActivityRecord.h"
#include "Renaming/FileRenamer.h"

namespace Lumio::LumioDrive {

namespace {

// Strips only spaces and tabs, so newlines and other white space are kept. Example: " \tRapat\t"
// gives "Rapat", and an all-blank title gives "".
QString trimSpacesAndTabs(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t'))
        ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(begin, end - begin);
}

QString quoted(const QString &value)
{
    QString out = value;
    // Doubles embedded quotes, CSV style: a"b becomes "a""b".
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString monthName(const ReportPeriod &period)
{
    return ReportPeriod::monthNames().at(int(period.month()) - 1);
}

} // namespace

std::optional<QString> root(const QString &folder)
{
    // cleanPath leaves forward slashes only, which the loop splits on.
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    // Walk up while the path has more than one component ("/" alone is one).
    while (path.size() > 1) {
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        // Each step checks the last component and then drops it. Example: "/d/Log Aktivitas Harian
        // X/03-Maret" returns "/d/Log Aktivitas Harian X".
        if (path.mid(slash + 1).startsWith(rootPrefix))
            return path;
        // At a path like "/a" the slash is at 0, so "a" is checked last and the loop stops without
        // testing "/".
        if (slash <= 0)
            break;
        path.truncate(slash);
    }
    return std::nullopt;
}

QString monthFolderName(const ReportPeriod &period)
{
    // The month is zero-padded to two digits: 3 gives "03".
    return QStringLiteral("%1-%2").arg(period.month(), 2, 10, QLatin1Char('0')).arg(monthName(period));
}

QString individualFolderName(const ReportPeriod &period, const QString &name, const QString &platform)
{
    return monthName(period) + QStringLiteral(" - ") + FileRenamer::sanitizeTitle(name) + QStringLiteral(" - ")
        + FileRenamer::sanitizeTitle(platform);
}

std::optional<QString> findIndividualFolder(const QString &root, const ReportPeriod &period, const QString &name,
                                            const QString &platform)
{
    const QDir month(QDir(root).filePath(monthFolderName(period)));
    const QString expected = QDir(month.filePath(FileRenamer::sanitizeTitle(platform)))
                                 .filePath(individualFolderName(period, name, platform));
    if (QFileInfo(expected).isDir())
        return expected;
    // The fallback ignores the platform part of the name and compares in lower case. Subfolders of
    // the month folder are searched first, then each one's own subfolders. With NoSort, the first
    // match in the listing's order wins, and non-folders are skipped.
    const QString prefix =
        (monthName(period) + QStringLiteral(" - ") + FileRenamer::sanitizeTitle(name) + QStringLiteral(" - ")).toLower();
    const auto listing = [](const QDir &dir) {
        return dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    };
    for (const QFileInfo &entry : listing(month)) {
        if (!entry.isDir())
            continue;
        if (entry.fileName().toLower().startsWith(prefix))
            return entry.filePath();
        for (const QFileInfo &inner : listing(QDir(entry.filePath()))) {
            if (inner.isDir() && inner.fileName().toLower().startsWith(prefix))
                return inner.filePath();
        }
    }
    return std::nullopt;
}

std::optional<QString> evidenceFilename(const ActivityRecord &record)
{
    const auto label = record.evidenceLabel();
    if (!label)
        return std::nullopt;
    // There is no name when the record has no label or the label cleans to nothing.
    QString name = FileRenamer::sanitizeTitle(*label);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> botAlternateFilename(const ActivityRecord &record)
{
    if (!record.activityDate || !record.activityTitle)
        return std::nullopt;
    const QString title = trimSpacesAndTabs(*record.activityTitle);
    if (title.isEmpty())
        return std::nullopt;
    // The date is read as a local calendar day. Example: March 5 with title "Rapat" gives "03-05
    // Rapat" before cleaning.
    const QDate day = record.activityDate->toDateTime().toLocalTime().date();
    return FileRenamer::sanitizeTitle(
        QStringLiteral("%1-%2 ").arg(day.month(), 2, 10, QLatin1Char('0')).arg(day.day(), 2, 10, QLatin1Char('0'))
        + title);
}

QString csvFilename(const ReportPeriod &period)
{
    return QStringLiteral("Lumio Duradu Divudoduv - Log ") + monthName(period) + QLatin1Char(' ')
        + QString::number(period.year()) + QStringLiteral(".csv");
}

QString csv(const QList<CsvRow> &rows, const QTimeZone &zone)
{
    // The nine header names follow the order of fields below, and the line ends with CR LF like
    // the data lines.
    QString out = QStringLiteral("Tanggal,Nama Platform,Sprint,Inisiatif,EPIC,Task,Log Aktivitas,Bukti Log,File Bukti\r\n");
    for (const CsvRow &pair : rows) {
        const LogRow &row = pair.row;
        const QStringList fields{row.date.toTimeZone(zone).date().toString(QStringLiteral("yyyy-MM-dd")),
                                 row.platform,
                                 row.sprint,
                                 row.initiative,
                                 row.epic,
                                 row.task,
                                 row.activity,
                                 row.evidence,
                                 pair.file};
        for (qsizetype i = 0; i < fields.size(); ++i) {
            // The comma goes between fields only, so no line ends with one.
            if (i > 0)
                out.append(QLatin1Char(','));
            out.append(quoted(fields[i]));
        }
        out.append(QStringLiteral("\r\n"));
    }
    return out;
}

} // namespace Lumio::LumioDrive
