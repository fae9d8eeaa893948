#include "Core/DiagnosticsExporter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBoundaryFinder>

#include "LocalLog/ZipWriter.h"
#include "Platform/AppEnvironment.h"
#include "Platform/FileOps.h"

namespace Lumio::DiagnosticsExporter {

namespace {

const QString masked = QStringLiteral("[rahasia]");

struct Rule
{
    QRegularExpression pattern;
    QString replacement;
};

QRegularExpression compiled(const QString &pattern, bool ignoreCase = false)
{
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (ignoreCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(pattern, options);
}

// Applied in this order. Secrets go before the digit rule, which would
// otherwise cut a token into pieces too short to be recognised.
const QList<Rule> &rules()
{
    // A key that names a secret: access_token, csrfToken, Set-Cookie, password...
    static const QString secretKey =
        QStringLiteral(R"([\w-]*(?:cookie|token|password|passwd|secret|authorization|session|api[_-]?key)[\w-]*)");
    static const QList<Rule> list{
        // E-mail addresses.
        {compiled(QStringLiteral(R"([A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,})")), QStringLiteral("[email]")},
        // JSON string values of secret keys.
        {compiled(QStringLiteral(R"((")") + secretKey + QStringLiteral(R"("\s*:\s*")(?:[^"\\]|\\.)*)"), true),
         QStringLiteral("\\1") + masked},
        // The same inside an escaped JSON text, where quotes are \".
        {compiled(QStringLiteral(R"((\\")") + secretKey + QStringLiteral(R"(\\"\s*:\s*\\")(?:(?!\\")[^\r\n])*)"), true),
         QStringLiteral("\\1") + masked},
        // Cookie and authorization headers: the rest of the line.
        {compiled(QStringLiteral(R"(\b((?:set-)?cookie|(?:proxy-)?authorization)([ \t]*:[ \t]*)[^\r\n]*)"), true),
         QStringLiteral("\\1\\2") + masked},
        // Bearer credentials anywhere.
        {compiled(QStringLiteral(R"(\b(bearer)([ \t]+)[A-Za-z0-9._~+/=-]+)"), true), QStringLiteral("\\1\\2") + masked},
        // key=value and key: value pairs of secret keys, query parameters included.
        {compiled(QStringLiteral(R"(\b()") + secretKey + QStringLiteral(R"()([ \t]*[=:][ \t]*)[^\s&,;"'<>]+)"), true),
         QStringLiteral("\\1\\2") + masked},
        // Every other query value of a web address: the address stays, its values go.
        {compiled(QStringLiteral(R"((?<=\S)([?&][A-Za-z0-9_.%\[\]-]+=)[^&#\s"'<>]+)")), QStringLiteral("\\1") + masked},
        // International phone numbers written in groups.
        {compiled(QStringLiteral(R"(\+\d{1,3}[ -]?\d{2,4}(?:[ -]?\d{3,4}){2})")), QStringLiteral("\u2026")},
        // Runs of five or more digits, not the decimals of a number.
        {compiled(QStringLiteral(R"((?<![\d.])\d{5,}(?!\d))")), QStringLiteral("\u2026")},
    };
    return list;
}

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

// Masks long token-like runs (session IDs, API keys, JWTs) but keeps paths:
// a run that starts as a path does ("/", "~/", "./", "../", the "//" after a
// scheme) is a file path or a web address, segments and all.
static QString maskTokens(const QString &text)
{
    static const QRegularExpression run = compiled(QStringLiteral(R"([A-Za-z0-9_\-.=+/~]{32,})"));
    QString out;
    out.reserve(text.size());
    qsizetype done = 0;
    for (auto it = run.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QStringView found = match.capturedView();
        const bool isPath = found.startsWith(u'/') || found.startsWith(u"~/") || found.startsWith(u"./")
            || found.startsWith(u"../");
        if (isPath)
            continue;
        out.append(QStringView(text).mid(done, match.capturedStart() - done));
        out.append(masked);
        done = match.capturedEnd();
    }
    out.append(QStringView(text).mid(done));
    return out;
}

QString redact(const QString &text)
{
    QString out = text;
    const QList<Rule> &list = rules();
    // The digit rule comes last, after the token runs it would cut apart.
    for (qsizetype n = 0; n + 1 < list.size(); ++n)
        out.replace(list.at(n).pattern, list.at(n).replacement);
    out = maskTokens(out);
    out.replace(list.last().pattern, list.last().replacement);
    return out;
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
                              const QDateTime &now, FileOps &fileOps)
{
    const QString name = archiveName(now);
    QList<ZipWriter::File> files{{name + QStringLiteral("/info.txt"), redact(info).toUtf8(), now}};
    for (const QString &log : logFiles()) {
        // Masked before it is cut, so a secret at the cut cannot leave in part.
        const std::optional<QString> text = readLog(QDir(dataDirectory).filePath(log));
        const QString kept = text ? tail(redact(*text), maxLogCharacters) : QStringLiteral("(belum ada)\n");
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
