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

// "Lumio-diagnostik-" and now's local time as yyyyMMdd-HHmm.
QString archiveName(const QDateTime &now);

// Writes destination/<name>.zip (destination is created when missing; an
// archive of the same name is replaced) holding <name>/info.txt, the masked
// info, and <name>/<log> for each log file: the masked tail of the log in
// dataDirectory, or "(belum ada)" when it cannot be read; personal names the
// home folder and names masked besides. Returns the archive's path. Nothing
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
