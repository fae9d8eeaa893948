#include "Core/DiagnosticsExporter.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTextBoundaryFinder>

#include "Core/DiagnosticsRedactor.h"
#include "LocalLog/ZipWriter.h"
#include "Platform/AppEnvironment.h"
#include "Platform/FileOps.h"

namespace Lumio::DiagnosticsExporter {

namespace {

Error writeError(const QString &detail)
{
    return makeError(ErrorCode::Io, QStringLiteral("File diagnostik tidak dapat ditulis."), detail);
}

// The log as text; nothing when it cannot be read. Bytes that are not
// UTF-8 become replacement characters rather than losing the whole log. A
// link in the log's place is not followed: a file planted elsewhere never
// goes into an archive the user sends away.
std::optional<QString> readLog(const QString &path)
{
    constexpr qint64 maxBytes = 64 << 20;
    const auto data = FileOps::readRegularFile(path, maxBytes, FileOps::Links::refuse);
    if (!data)
        return std::nullopt;
    return QString::fromUtf8(*data);
}

} // namespace

const QStringList &logFiles()
{
    static const QStringList files{QStringLiteral("talenta-sync.log")};
    return files;
}

QString redact(const QString &text)
{
    static const DiagnosticsRedactor plain;
    return plain.redact(text);
}

QString tail(const QString &text, qsizetype count)
{
    if (text.size() <= count)
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.toEnd();
    qsizetype start = text.size();
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype previous = graphemes.toPreviousBoundary();
        if (previous < 0)
            return text;
        start = previous;
    }
    return text.mid(start);
}

QString archiveName(const QDateTime &now)
{
    return QStringLiteral("Lumio-diagnostik-") + now.toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmm"));
}

Result<QString> exportArchive(const QString &info, const QString &dataDirectory, const QString &destination,
                              const QDateTime &now, FileOps &fileOps, const DiagnosticsRedactor::Context &personal)
{
    const DiagnosticsRedactor redactor(personal);
    const QString name = archiveName(now);
    QList<ZipWriter::File> files{{name + QStringLiteral("/info.txt"), redactor.redact(info).toUtf8(), now}};
    for (const QString &log : logFiles()) {
        // Masked before it is cut, so a secret at the cut cannot leave in part.
        const std::optional<QString> text = readLog(QDir(dataDirectory).filePath(log));
        const QString kept = text ? tail(redactor.redact(*text), maxLogCharacters) : QStringLiteral("(belum ada)\n");
        files.append({name + QLatin1Char('/') + log, kept.toUtf8(), now});
    }

    if (auto made = fileOps.makePath(destination, FileOps::ownerOnlyFolder()); !made)
        return made.error();
    const QString archive = QDir(destination).filePath(name + QStringLiteral(".zip"));
    if (auto written = ZipWriter::writeFile(fileOps, archive, files, FileKind::personal); !written)
        return written.error();
    if (!QFileInfo::exists(archive))
        return writeError(QStringLiteral("archive missing after write"));
    return archive;
}

Folders folders(bool isolatedRun, const QString &dataDirectory, const QString &downloadFolder,
                const QString &homeFolder, const QString &temporaryFolder)
{
    if (isolatedRun)
        return {dataDirectory, temporaryFolder};
    return {dataDirectory, downloadFolder.isEmpty() ? homeFolder : downloadFolder};
}

Folders currentFolders()
{
    return folders(AppEnvironment::isIsolatedRun(), AppEnvironment::dataDirectory(),
                   QStandardPaths::writableLocation(QStandardPaths::DownloadLocation), QDir::homePath(),
                   QDir::tempPath());
}

} // namespace Lumio::DiagnosticsExporter
