#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QTimeZone>

#include "LocalLog/LogRow.h"
#include "Models/ReportPeriod.h"

namespace Lumio {

struct ActivityRecord;

// The report folders on the synced drive: a report root "Log Aktivitas
// Harian …", month folders "03-Maret", platform folders and the user's
// individual folder "Maret - <name> - <platform>", which holds the evidence
// copies and the month's CSV for the report sheet's import script.
namespace LumioDrive {

inline const QString rootPrefix = QStringLiteral("Log Aktivitas Harian ");

// The nearest of folder and its ancestors whose name begins with
// "Log Aktivitas Harian " (as a clean absolute path); nothing when none does.
std::optional<QString> root(const QString &folder);

// "03-Maret".
QString monthFolderName(const ReportPeriod &period);
// "Maret - <name> - <platform>", both cleaned for file names.
QString individualFolderName(const ReportPeriod &period, const QString &name, const QString &platform);
// The expected folder under root when it exists, else the first folder of
// the report month folder (or of one of its subfolders) whose name begins,
// in any case, with "<month> - <name> - ". Creates nothing.
std::optional<QString> findIndividualFolder(const QString &root, const ReportPeriod &period, const QString &name,
                                            const QString &platform);

// "03-15 03-15_Rapat koordinasi" cleaned for a file name (no extension).
std::optional<QString> evidenceFilename(const ActivityRecord &record);
// "03-15 Rapat koordinasi", the shorter name an earlier copy may carry.
std::optional<QString> botAlternateFilename(const ActivityRecord &record);

// "Lumio Duradu Divudoduv - Log Maret 2026.csv".
QString csvFilename(const ReportPeriod &period);

struct CsvRow
{
    LogRow row;
    QString file; // the evidence file's name
};
// The header and one line per row, every field quoted, CR LF after every
// line; dates as yyyy-MM-dd in zone.
QString csv(const QList<CsvRow> &rows, const QTimeZone &zone = QTimeZone::systemTimeZone());

} // namespace LumioDrive

} // namespace Lumio
