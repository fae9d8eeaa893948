#include "Core/DiagnosticsRedactor.h"

#include <algorithm>
#include <optional>

#include <QDir>
#include <QSet>

namespace Lumio {

namespace {

const QString secret = QStringLiteral("[rahasia]");
const QString ellipsis = QStringLiteral("\u2026");

QRegularExpression compiled(const QString &pattern, bool ignoreCase = false)
{
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (ignoreCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(pattern, options);
}

struct Rule
{
    QRegularExpression pattern;
    QString replacement;
};

// Values named by what they are: applied to the whole text, in this order.
const QList<Rule> &secretRules()
{
    // A key that names a secret: access_token, csrfToken, Set-Cookie, password...
    static const QString secretKey =
        QStringLiteral(R"([\w-]*(?:cookie|token|password|passwd|secret|authorization|session|api[_-]?key)[\w-]*)");
    static const QList<Rule> list{
        // JSON string values of secret keys.
        {compiled(QStringLiteral(R"((")") + secretKey + QStringLiteral(R"("\s*:\s*")(?:[^"\\]|\\.)*)"), true),
         QStringLiteral("\\1") + secret},
        // The same inside an escaped JSON text, where quotes are \".
        {compiled(QStringLiteral(R"((\\")") + secretKey + QStringLiteral(R"(\\"\s*:\s*\\")(?:(?!\\")[^\r\n])*)"), true),
         QStringLiteral("\\1") + secret},
        // Cookie and authorization headers: the rest of the line.
        {compiled(QStringLiteral(R"(\b((?:set-)?cookie|(?:proxy-)?authorization)([ \t]*:[ \t]*)[^\r\n]*)"), true),
         QStringLiteral("\\1\\2") + secret},
        // Bearer credentials anywhere.
        {compiled(QStringLiteral(R"(\b(bearer)([ \t]+)[A-Za-z0-9._~+/=-]+)"), true), QStringLiteral("\\1\\2") + secret},
        // key=value and key: value pairs of secret keys, query parameters included.
        {compiled(QStringLiteral(R"(\b()") + secretKey + QStringLiteral(R"()([ \t]*[=:][ \t]*)[^\s&,;"'<>]+)"), true),
         QStringLiteral("\\1\\2") + secret},
    };
    return list;
}

// A line that speaks of a cookie, session, token or sign-in: every value of
// its key=value and JSON pairs goes, whatever the key is called ("sid").
QString maskSessionLines(const QString &text)
{
    static const QRegularExpression sessionLike = compiled(
        QStringLiteral(R"(cookie|sess|sid\b|csrf|xsrf|token|auth|jwt|bearer|secret|passw|api[_-]?key)"), true);
    static const QRegularExpression jsonPair = compiled(QStringLiteral(R"(("(?:[^"\\]|\\.)*"\s*:\s*")(?:[^"\\]|\\.)*")"));
    static const QRegularExpression escapedJsonPair =
        compiled(QStringLiteral(R"((\\"(?:(?!\\")[^\r\n])*\\"\s*:\s*\\")(?:(?!\\")[^\r\n])*\\")"));
    static const QRegularExpression keyValue = compiled(QStringLiteral(R"((?<![^\s;,&?#{(\["'])([^\s=;,&?#"'<>]+=)[^\s;,&"'<>]+)"));
    if (!sessionLike.match(text).hasMatch())
        return text;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (!sessionLike.match(line).hasMatch())
            continue;
        line.replace(escapedJsonPair, QStringLiteral("\\1") + secret + QStringLiteral("\\\""));
        line.replace(jsonPair, QStringLiteral("\\1") + secret + QStringLiteral("\""));
        line.replace(keyValue, QStringLiteral("\\1") + secret);
    }
    return lines.join(QLatin1Char('\n'));
}

// Path segments of Google addresses after which an ID follows.
bool precedesID(QStringView segment)
{
    static const QSet<QString> keys{QStringLiteral("d"),           QStringLiteral("folders"),
                                    QStringLiteral("files"),       QStringLiteral("drives"),
                                    QStringLiteral("spreadsheets"), QStringLiteral("permissions"),
                                    QStringLiteral("revisions"),   QStringLiteral("comments")};
    return keys.contains(segment.toString().toLower());
}

bool looksLikeID(QStringView segment)
{
    static const QRegularExpression shape = compiled(QStringLiteral(R"(^(?=.*\d)[A-Za-z0-9_-]{25,}$)"));
    return shape.match(segment).hasMatch();
}

// Drive and Sheets IDs in the path of an address of a Google host, however
// short, with or without the scheme: docs.google.com/spreadsheets/d/<id>.
QString maskGoogleIDs(const QString &text)
{
    static const QRegularExpression address = compiled(
        QStringLiteral(R"((?<![A-Za-z0-9.-])((?:[A-Za-z0-9-]+\.)*(?:google|googleapis|googleusercontent)\.com(?::\d+)?)(/[^\s"'<>?#]*))"),
        true);
    QString out;
    qsizetype done = 0;
    for (auto it = address.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QStringList segments = match.captured(2).split(QLatin1Char('/'));
        QStringList masked;
        for (qsizetype i = 0; i < segments.size(); ++i) {
            const QString &segment = segments.at(i);
            // "<id>:batchUpdate": the ID before the method.
            const qsizetype colon = segment.indexOf(QLatin1Char(':'));
            const QString id = colon < 0 ? segment : segment.left(colon);
            const bool afterKey = i > 0 && precedesID(segments.at(i - 1)) && !precedesID(id) && id != u"u";
            if (!id.isEmpty() && (afterKey || looksLikeID(id)))
                masked.append(QStringLiteral("[id]") + segment.mid(id.size()));
            else
                masked.append(segment);
        }
        out.append(QStringView(text).mid(done, match.capturedStart(2) - done));
        out.append(masked.join(QLatin1Char('/')));
        done = match.capturedEnd(2);
    }
    if (done == 0)
        return text;
    out.append(QStringView(text).mid(done));
    return out;
}

// Numbers of people: NPWP and NIK (15 or 16 digits, dots and dashes or not)
// first, then Indonesian phone numbers as they are written, then
// international ones.
const QList<Rule> &numberRules()
{
    static const QList<Rule> list{
        {compiled(QStringLiteral(R"((?<![\d.-])\d(?:[.-]?\d){14,15}(?!\d|[.-]\d))")), ellipsis},
        // Mobile: 0812-3456-7890, 0812 3456 7890, +62 812 3456 7890, (+62) 812...,
        // 62812...
        {compiled(QStringLiteral(
             R"((?<![\w+])(?:\(\+?62\)[ .-]?|\+62[ .-]?|62[ .-]?|0)8\d{1,3}(?:[ .-]?\d{3,4}){2,3}(?!\w))")),
         ellipsis},
        // Fixed lines: (021) 555-1234, 021-555-1234, +62 21 555 1234, (+62) 21...
        {compiled(QStringLiteral(
             R"((?<![\w+])(?:\(0\d{1,3}\)|0[2-7]\d{1,2}|(?:\+62|\(\+?62\))[ .-]?\(?[2-7]\d{0,2}\)?)[ .-]?\d{3,4}[ .-]?\d{3,4}(?!\w))")),
         ellipsis},
        {compiled(QStringLiteral(R"(\+\d{1,3}[ -]?\d{2,4}(?:[ -]?\d{3,4}){2})")), ellipsis},
    };
    return list;
}

// Masks long token-like runs (session IDs, API keys, JWTs) but keeps paths:
// a run that starts as a path does ("/", "~/", "./", "../", the "//" after a
// scheme, a host name and "/") is a file path or a web address, segments and
// all.
QString maskTokens(const QString &text)
{
    static const QRegularExpression run = compiled(QStringLiteral(R"([A-Za-z0-9_\-.=+/~]{32,})"));
    static const QRegularExpression hostAndPath = compiled(QStringLiteral(R"(^(?:[A-Za-z0-9-]+\.)+[A-Za-z]{2,}/)"));
    QString out;
    out.reserve(text.size());
    qsizetype done = 0;
    for (auto it = run.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QStringView found = match.capturedView();
        const bool isPath = found.startsWith(u'/') || found.startsWith(u"~/") || found.startsWith(u"./")
            || found.startsWith(u"../") || hostAndPath.match(found).hasMatch();
        if (isPath)
            continue;
        out.append(QStringView(text).mid(done, match.capturedStart() - done));
        out.append(secret);
        done = match.capturedEnd();
    }
    out.append(QStringView(text).mid(done));
    return out;
}

// "Budi Santoso" also as budi.santoso, BUDI_SANTOSO or BudiSantoso, and
// "Budi Santoso, S.Kom." with its degrees as written; never inside a longer
// word.
std::optional<QRegularExpression> namePattern(const QString &name)
{
    static const QRegularExpression wordBreak = compiled(QStringLiteral(R"([^\p{L}\p{N}]+)"));
    const QStringList words = name.split(wordBreak, Qt::SkipEmptyParts);
    qsizetype letters = 0;
    QStringList escaped;
    for (const QString &word : words) {
        letters += word.size();
        escaped.append(QRegularExpression::escape(word));
    }
    if (letters < 3)
        return std::nullopt;
    return compiled(QStringLiteral(R"((?<![\p{L}\p{N}]))") + escaped.join(QStringLiteral(R"([\s.,_-]*)"))
                        + QStringLiteral(R"((?![\p{L}\p{N}]))"),
                    true);
}

} // namespace

DiagnosticsRedactor::DiagnosticsRedactor(const Context &context)
{
    if (!context.homeFolder.isEmpty()) {
        QStringList homes{QDir::cleanPath(context.homeFolder)};
        const QString canonical = QDir(context.homeFolder).canonicalPath();
        if (!canonical.isEmpty() && !homes.contains(canonical))
            homes.append(canonical);
        // The longer first, so that a home inside the other goes whole.
        std::sort(homes.begin(), homes.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
        for (const QString &home : std::as_const(homes)) {
            if (home.size() > 1)
                m_homes.append(compiled(QStringLiteral(R"((?<![^\s"'=:;,(\[<>/]))") + QRegularExpression::escape(home)
                                        + QStringLiteral(R"((?![\w.-]))")));
        }
    }
    // A name as documents write it carries degrees after a comma ("Budi
    // Santoso, S.Kom."); the name alone goes too. The longer names first:
    // "Budi Santoso" before a profile name "Budi".
    QStringList names;
    for (const QString &name : context.names) {
        names.append(name);
        if (const qsizetype comma = name.indexOf(QLatin1Char(',')); comma > 0)
            names.append(name.left(comma));
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &name : std::as_const(names)) {
        if (auto pattern = namePattern(name))
            m_names.append(std::move(*pattern));
    }
}

QString DiagnosticsRedactor::redact(const QString &text) const
{
    static const QRegularExpression email = compiled(QStringLiteral(R"([A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,})"));
    // Every query and fragment value of a web address: the address stays.
    static const QRegularExpression queryValue =
        compiled(QStringLiteral(R"((?<=\S)([?&#][A-Za-z0-9_.%\[\]-]+=)[^&#\s"'<>]+)"));
    // Runs of five or more digits, not the decimals of a number.
    static const QRegularExpression digitRun = compiled(QStringLiteral(R"((?<![\d.])\d{5,}(?!\d))"));

    QString out = text;
    out.replace(email, QStringLiteral("[email]"));
    for (const QRegularExpression &home : m_homes)
        out.replace(home, QStringLiteral("~"));
    for (const QRegularExpression &name : m_names)
        out.replace(name, QStringLiteral("[nama]"));
    // Secrets go before the number rules, which would otherwise cut a token
    // into pieces too short to be recognised.
    for (const Rule &rule : secretRules())
        out.replace(rule.pattern, rule.replacement);
    out = maskSessionLines(out);
    out.replace(queryValue, QStringLiteral("\\1") + secret);
    out = maskGoogleIDs(out);
    for (const Rule &rule : numberRules())
        out.replace(rule.pattern, rule.replacement);
    out = maskTokens(out);
    out.replace(digitRun, ellipsis);
    return out;
}

} // namespace Lumio
