#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "Core/DiagnosticsRedactor.h"
#include "Utils/Result.h"

namespace Lumio {

class FileOps;

// The diagnostics archive a user sends to the developer: a ZIP file holding
// the summary and the tail of the HR sync log, both masked so that no
// address, number, ID, name or secret leaves with it.
namespace DiagnosticsExporter {

// Files of the data folder the archive carries: "talenta-sync.log".
const QStringList &logFiles();

// How much of a log's end the archive keeps, in user-perceived characters.
inline constexpr qsizetype maxLogCharacters = 80000;

// What DiagnosticsRedactor masks without knowing the user's home folder and
// names.
QString redact(const QString &text);

// The last count user-perceived characters of text.
QString tail(const QString &text, qsizetype count);

// How much of a log's end is read at first, in bytes: the characters kept
// and room for the masked values that are shorter than what they mask.
inline constexpr qint64 logWindowBytes = maxLogCharacters * 4 + (64 << 10);

// The last count user-perceived characters of the masked log at path, as
// if the whole log were masked and then cut; only the log's end is read,
// windowBytes of it at first. A link at path counts as no log (NotFound).
Result<QString> maskedLogTail(const QString &path, FileOps &fileOps, const DiagnosticsRedactor &redactor,
                              qsizetype count = maxLogCharacters, qint64 windowBytes = logWindowBytes);

// "Lumio-diagnostik-" and now's local time as yyyyMMdd-HHmm.
QString archiveName(const QDateTime &now);

// Writes destination/<name>.zip (destination is created when missing; an
// archive of the same name is replaced) holding <name>/info.txt, the masked
// info, and <name>/<log> for each log file: the masked tail of the log in
// dataDirectory, "(belum ada)" when there is none, or "(tidak dapat dibaca)"
// when it is there but cannot be read; personal names the home folder and
// names masked besides. Runs on any thread. Returns the archive's path. Nothing
// is left behind on failure.
Result<QString> exportArchive(const QString &info, const QString &dataDirectory, const QString &destination,
                              const QDateTime &now, FileOps &fileOps,
                              const DiagnosticsRedactor::Context &personal = {});

// Where an export reads the logs and where it puts the archive.
struct Folders
{
    QString dataDirectory;
    QString destination;

    friend bool operator==(const Folders &, const Folders &) = default;
};

// The run's data folder; the archive goes to the download folder, else the
// home folder, but an isolated run writes to the temporary folder and never
// into the user's.
Folders folders(bool isolatedRun, const QString &dataDirectory, const QString &downloadFolder,
                const QString &homeFolder, const QString &temporaryFolder);
// The same for this process.
Folders currentFolders();

} // namespace DiagnosticsExporter

} // namespace Lumio
