/*
 * Picks a video meeting's title out of recognised screen text. extract() splits the text into
 * lines trimmed of spaces and tabs. It first tries the two lines above the first line mentioning
 * "presenting", nearest first. It then tries each line that directly follows a bare clock time
 * among the first three lines. Every candidate goes through clean(), which strips a leading clock
 * prefix, stray single characters and separators, then rejects text that is too short, too long,
 * clock-like or the banner itself.
 */
#include "Recommendation/MeetingTitleExtractor.h"

#include <QRegularExpression>
#include <QStringList>

#include "Recommendation/TextNormalizer.h"

namespace Lumio::MeetingTitleExtractor {

namespace {

const QRegularExpression &clock()
{
    // Matches a whole line that is a clock time with optional AM/PM, such as "9:30" or "14.05 pm".
    static const QRegularExpression pattern(QStringLiteral("^\\d{1,2}[:.]\\d{2}\\s*([AaPp][Mm])?$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    Q_ASSERT(pattern.isValid());
    return pattern;
}

const QRegularExpression &clockPrefix()
{
    // A clock time followed by a separator, such as "10:00 | Weekly sync"; clean() removes it
    // along with the spaces around it.
    static const QRegularExpression pattern(
        QStringLiteral("^\\d{1,2}[:.]\\d{2}\\s*([AaPp][Mm])?\\s*[|\u00B7\u2022\\-]\\s*"),
        QRegularExpression::UseUnicodePropertiesOption);
    Q_ASSERT(pattern.isValid());
    return pattern;
}

bool matchesWhole(const QRegularExpression &pattern, const QString &text)
{
    const auto match = pattern.match(text);
    // The match must start at 0 and cover the full text.
    return match.hasMatch() && match.capturedStart() == 0 && match.capturedLength() == text.size();
}

bool isNumber(const QString &word)
{
    // Tests only the first code point. An empty word gives 0, which counts as neither a number nor
    // a letter.
    const uint scalar = word.toUcs4().value(0);
    return QChar::isNumber(char32_t(scalar));
}

bool isLetter(const QString &word)
{
    const uint scalar = word.toUcs4().value(0);
    return QChar::isLetter(char32_t(scalar));
}

bool containsLetter(const QString &word)
{
    const QList<uint> scalars = word.toUcs4();
    return std::any_of(scalars.begin(), scalars.end(), [](uint s) { return QChar::isLetter(char32_t(s)); });
}

bool isTrimmed(QChar c)
{
    // These characters are stripped from both ends of the joined candidate.
    return c == u' ' || c == u'-' || c == QChar(0x2022) || c == u'*' || c == u'|' || c == QChar(0x00B7);
}

// Only spaces and tabs are trimmed here; other white space stays.
QString trimSpacesAndTabs(const QString &line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && (line.at(begin) == u' ' || line.at(begin) == u'\t'))
        ++begin;
    while (end > begin && (line.at(end - 1) == u' ' || line.at(end - 1) == u'\t'))
        --end;
    return line.mid(begin, end - begin);
}

std::optional<QString> clean(const QString &line)
{
    QString rest = line;
    const auto prefix = clockPrefix().match(rest);
    if (prefix.hasMatch() && prefix.capturedStart() == 0)
        rest.remove(0, prefix.capturedLength());

    QStringList words = rest.split(u' ', Qt::SkipEmptyParts);
    // Trailing one-character words are dropped unless they are numbers, so "Weekly sync x" loses
    // the "x" but "Sprint 2" stays whole. Leading ones are dropped unless they are letters, so "•
    // Planning review" becomes "Planning review".
    while (!words.isEmpty() && TextNormalizer::characterCount(words.last()) == 1 && !isNumber(words.last()))
        words.removeLast();
    while (!words.isEmpty() && TextNormalizer::characterCount(words.first()) == 1 && !isLetter(words.first()))
        words.removeFirst();

    const QString joined = words.join(u' ');
    qsizetype begin = 0;
    qsizetype end = joined.size();
    while (begin < end && isTrimmed(joined.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(joined.at(end - 1)))
        --end;
    const QString candidate = joined.mid(begin, end - begin);

    // Counts the words left after stripping. At least two must contain a letter, so "Standup"
    // alone is rejected.
    const auto withLetters = std::count_if(words.cbegin(), words.cend(), containsLetter);
    if (withLetters < 2)
        return std::nullopt;
    const qsizetype length = TextNormalizer::characterCount(candidate);
    // The cleaned title must have 6 to 90 characters.
    if (length < 6 || length > 90)
        return std::nullopt;
    if (matchesWhole(clock(), candidate))
        return std::nullopt;
    if (candidate.contains(u"presenting", Qt::CaseInsensitive))
        return std::nullopt;
    return candidate;
}

} // namespace

std::optional<QString> extract(const QString &text)
{
    const QStringList pieces = text.split(u'\n', Qt::SkipEmptyParts);
    QStringList lines;
    lines.reserve(pieces.size());
    for (const QString &piece : pieces)
        lines.append(trimSpacesAndTabs(piece));
    if (lines.isEmpty())
        return std::nullopt;

    // Only the first line containing "presenting" is used. After checking the two lines above it,
    // the loop stops.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).contains(u"presenting", Qt::CaseInsensitive))
            continue;
        for (qsizetype j = i - 1; j >= 0 && j >= i - 2; --j) {
            if (auto title = clean(lines.at(j)))
                return title;
        }
        break;
    }

    for (qsizetype k = 1; k <= 3 && k < lines.size(); ++k) {
        if (matchesWhole(clock(), lines.at(k - 1))) {
            if (auto title = clean(lines.at(k)))
                return title;
        }
    }
    return std::nullopt;
}

} // namespace Lumio::MeetingTitleExtractor
