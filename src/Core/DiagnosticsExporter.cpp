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

Result<QString> maskedLogTail(const QString &path, FileOps &fileOps, const DiagnosticsRedactor &redactor,
                              qsizetype count, qint64 windowBytes)
{
    // Masking a whole large log takes far longer than its end: only the end
    // is read and masked, whole lines of it, and it is cut after masking so
    // that no secret at the cut leaves in part. A masked value never spans
    // two lines, so the masked end is the end of the masked log. Masking
    // shortens the text (a long token becomes "[rahasia]"): when too little
    // is left, a larger end is read.
    constexpr qint64 maxBytes = 64 << 20;
    qint64 window = std::max<qint64>(windowBytes, 1);
    for (;;) {
        // A link in the log's place is not followed: a file planted elsewhere
        // never goes into an archive the user sends away.
        const auto data = fileOps.readFileTail(path, window, FileOps::Links::refuse);
        if (!data)
            return data.error();
        const bool whole = data->size() < window;
        QByteArrayView lines(*data);
        if (!whole) {
            // The first line may be cut: it goes, and a character cut in
            // half with it.
            const qsizetype lineEnd = lines.indexOf('\n');
            lines = lineEnd < 0 ? QByteArrayView() : lines.sliced(lineEnd + 1);
        }
        // Bytes that are not UTF-8 become replacement characters rather than
        // losing the whole log.
        const QString masked = redactor.redact(QString::fromUtf8(lines));
        QString kept = tail(masked, count);
        if (whole || kept.size() < masked.size() || window >= maxBytes)
            return kept;
        window = std::min(window * 4, maxBytes);
    }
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
        const auto text = maskedLogTail(QDir(dataDirectory).filePath(log), fileOps, redactor);
        QString kept;
        if (text)
            kept = *text;
        else if (text.error().code == ErrorCode::NotFound)
            kept = QStringLiteral("(belum ada)\n");
        else
            kept = QStringLiteral("(tidak dapat dibaca)\n");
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
