/*
 * Works out a screenshot's local date from its file name, a month-day prefix, photo metadata text
 * or the file's own time. Three patterns, each compiled once, feed group(), which turns captures
 * into integers. validDate() range-checks the assembled DateParts and builds a local QDateTime.
 * namedDateFromFilename() tries the dashed date form first and the compact digit form second.
 * resolve() ranks the name, the renamed prefix, EXIF and the file date in that order, and says
 * whether the caller should confirm the result.
 */
#include "ScreenshotImport/ScreenshotDateExtractor.h"

#include <QRegularExpression>

#include "Platform/ImageMetadata.h"

namespace Lumio::ScreenshotDateExtractor {

namespace {

// Unicode properties make \s match every Unicode space, the narrow no-break
// space (U+202F) that desktop screenshot names put before "PM" among them.
QRegularExpression compile(const QString &pattern)
{
    // The patterns are fixed literals, so an invalid one is a programming error; qFatal ends the
    // process the first time its accessor runs.
    QRegularExpression re(pattern, QRegularExpression::UseUnicodePropertiesOption);
    if (!re.isValid())
        qFatal("ScreenshotDateExtractor: invalid pattern %s", qPrintable(pattern));
    // Each pattern lives in a function-local static, so this up-front compilation is paid once per
    // process rather than at a first match.
    re.optimize();
    return re;
}

const QRegularExpression &isoPattern()
{
    // Groups 1-3 are the date and 4-6 an optional time joined by '.' or ':', at most 12 non-digits
    // later; group 7 is an optional A/P letter. "Screenshot 2025-03-04 at 9.41.07 PM.png" gives
    // 2025, 03, 04, 9, 41, 07 and "P". The lookbehind stops a match from starting inside a longer
    // run of digits.
    static const QRegularExpression re = compile(QStringLiteral(
        R"((?<!\d)(20\d{2})-(\d{2})-(\d{2})(?:\D{1,12}?(\d{1,2})[.:](\d{2})[.:](\d{2})(?:\s*([AaPp])\.?[Mm]\.?)?)?)"));
    return re;
}

const QRegularExpression &compactPattern()
{
    // "IMG_20250304_214107.jpg" gives 2025, 03, 04, 21, 41, 07; the lookbehind and lookahead
    // reject digit runs longer than these fields.
    static const QRegularExpression re =
        compile(QStringLiteral(R"((?<!\d)(20\d{2})(\d{2})(\d{2})[_-](\d{2})(\d{2})(\d{2})(?!\d))"));
    return re;
}

const QRegularExpression &renamedPattern()
{
    // Anchored at the start, so "03-14_Rapat.png" gives 03 and 14 but "x03-14_" gives nothing.
    static const QRegularExpression re = compile(QStringLiteral(R"(^(\d{2})-(\d{2})_)"));
    return re;
}

// Strict decimal parse of a captured group: optional sign, ASCII digits only.
std::optional<int> group(const QRegularExpressionMatch &match, int index)
{
    // An optional group that took no part in the match reports start -1, so that part stays absent
    // instead of becoming zero.
    if (match.capturedStart(index) < 0)
        return std::nullopt;
    QStringView text = match.capturedView(index);
    bool negative = false;
    if (!text.isEmpty() && (text.front() == QLatin1Char('+') || text.front() == QLatin1Char('-'))) {
        negative = text.front() == QLatin1Char('-');
        text = text.mid(1);
    }
    // Nine digits at most keeps value * 10 + digit inside int: 999,999,999 is below 2^31.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        // With Unicode properties, \d also matches non-ASCII decimal digits, and this loop rejects
        // them.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return negative ? -value : value;
}

bool sameDay(const QDateTime &a, const QDateTime &b)
{
    // Both moments are compared by calendar day in local time, so 09:00 and 23:00 on the same
    // local date count as the same day.
    return a.toLocalTime().date() == b.toLocalTime().date();
}

} // namespace

std::optional<QDateTime> validDate(const DateParts &parts)
{
    // Year, month and day are required; time parts may be absent.
    if (!parts.year || !parts.month || !parts.day)
        return std::nullopt;
    if (*parts.month < 1 || *parts.month > 12 || *parts.day < 1 || *parts.day > 31)
        return std::nullopt;
    // Hour 24 or second 60 are rejected here, before any QTime is built from them.
    if ((parts.hour && (*parts.hour < 0 || *parts.hour > 23)) || (parts.minute && (*parts.minute < 0 || *parts.minute > 59))
        || (parts.second && (*parts.second < 0 || *parts.second > 59)))
        return std::nullopt;
    // QDate refuses days the month does not have instead of rolling over.
    const QDate date(*parts.year, *parts.month, *parts.day);
    if (!date.isValid())
        return std::nullopt;
    const QDateTime moment(date, QTime(parts.hour.value_or(0), parts.minute.value_or(0), parts.second.value_or(0)),
                           Qt::LocalTime);
    // The moment must keep the requested date; a local time that Qt places on another day is
    // refused.
    if (!moment.isValid() || moment.date() != date)
        return std::nullopt;
    return moment;
}

std::optional<QDateTime> dateFromFilename(const QString &fileName)
{
    const auto named = namedDateFromFilename(fileName);
    if (!named)
        return std::nullopt;
    return named->date;
}

std::optional<NamedDate> namedDateFromFilename(const QString &fileName)
{
    // Pairs a valid date with whether the name held a time; an invalid date gives nothing.
    const auto withTime = [](bool hasTime, const std::optional<QDateTime> &date) -> std::optional<NamedDate> {
        if (!date)
            return std::nullopt;
        return NamedDate{*date, hasTime};
    };
    const QRegularExpressionMatch iso = isoPattern().match(fileName);
    if (iso.hasMatch()) {
        DateParts parts{group(iso, 1), group(iso, 2), group(iso, 3), {}, {}, {}};
        std::optional<int> hour = group(iso, 4);
        const std::optional<int> minute = group(iso, 5);
        const std::optional<int> second = group(iso, 6);
        // Without a complete time the date is set at noon and marked as having no time, so
        // "2025-03-04" gives 2025-03-04 12:00:00.
        if (!hour || !minute || !second) {
            parts.hour = 12;
            return withTime(false, validDate(parts));
        }
        // For a 12-hour clock the hour must be 1-12: 9 PM becomes 21, 12 PM stays 12, and 12 AM
        // becomes 0.
        if (iso.capturedStart(7) >= 0) {
            if (*hour < 1 || *hour > 12)
                return std::nullopt;
            const bool afternoon = iso.captured(7).toLower() == QLatin1String("p");
            hour = afternoon ? *hour % 12 + 12 : *hour % 12;
        }
        parts.hour = hour;
        parts.minute = minute;
        parts.second = second;
        return withTime(true, validDate(parts));
    }
    // The compact form is tried only when the dashed form does not match at all; a dashed match
    // with an impossible date returns nothing.
    const QRegularExpressionMatch compact = compactPattern().match(fileName);
    if (!compact.hasMatch())
        return std::nullopt;
    return withTime(true, validDate({group(compact, 1), group(compact, 2), group(compact, 3), group(compact, 4),
                                     group(compact, 5), group(compact, 6)}));
}

std::optional<MonthDay> monthDayFromRenamedFilename(const QString &fileName)
{
    const QRegularExpressionMatch match = renamedPattern().match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    const std::optional<int> month = group(match, 1);
    const std::optional<int> day = group(match, 2);
    // There is no calendar check here, so "02-31" passes, and validDate rejects it later in
    // resolve.
    if (!month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31)
        return std::nullopt;
    return MonthDay{*month, *day};
}

std::optional<QDateTime> exifDate(const ImageProperties &properties)
{
    // The first field present is chosen even when it fails to parse; later fields are not tried.
    const std::optional<QString> &text = properties.exifDateTimeOriginal ? properties.exifDateTimeOriginal
        : properties.exifDateTimeDigitized                               ? properties.exifDateTimeDigitized
                                                                         : properties.tiffDateTime;
    if (!text)
        return std::nullopt;
    // The format has no zone, so the parsed moment is local time.
    const QDateTime parsed = QDateTime::fromString(*text, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

DateExtractionResult resolve(const QString &fileName, const ImageProperties &properties,
                             const std::optional<QDateTime> &fileDate, const std::optional<ReportPeriod> &period)
{
    const std::optional<QDateTime> photoDate = exifDate(properties);

    // A date in the name wins; it is marked for confirmation only when EXIF gives a different
    // local day.
    if (const std::optional<QDateTime> named = dateFromFilename(fileName)) {
        const bool conflicting = photoDate && !sameDay(*photoDate, *named);
        return {named, DateSource::filename, conflicting};
    }

    if (const std::optional<MonthDay> monthDay = monthDayFromRenamedFilename(fileName)) {
        std::optional<int> year;
        // The year comes from the reporting period, else from the file date's local year; with
        // neither, the prefix is not used.
        if (period)
            year = int(period->year());
        else if (fileDate)
            year = fileDate->toLocalTime().date().year();
        if (year) {
            // Noon, as for a dated name without a time; an impossible day such as 02-30 falls
            // through to EXIF.
            if (const std::optional<QDateTime> date = validDate({year, monthDay->month, monthDay->day, 12, {}, {}})) {
                // With period March 2025, "04-02_x.png" becomes 2 April 2025 and needs
                // confirmation because its month differs. Without a period, fileDate supplied the
                // year, so it is present here.
                const bool confirm = period ? monthDay->month != period->month() : !sameDay(*date, *fileDate);
                return {date, DateSource::filename, confirm};
            }
        }
    }

    // An EXIF date is taken without confirmation, the file date always with it, and with no source
    // the result is empty and needs confirmation.
    if (photoDate)
        return {photoDate, DateSource::exif, false};
    if (fileDate)
        return {fileDate, DateSource::fileCreation, true};
    return {std::nullopt, std::nullopt, true};
}

} // namespace Lumio::ScreenshotDateExtractor
