#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

#include "Models/ReportPeriod.h"
#include "Models/StatusEnums.h"

namespace Lumio {

struct ImageProperties;

// The activity date of a screenshot and where it came from.
struct DateExtractionResult
{
    std::optional<QDateTime> date;
    // filename, exif or fileCreation; absent exactly when date is absent.
    std::optional<DateSource> source;
    bool needsConfirmation = true;

    friend bool operator==(const DateExtractionResult &, const DateExtractionResult &) = default;
};

// Dates a screenshot without looking at its pixels: from its file name, the
// month-day prefix our renamed files carry, and its photo metadata. All dates
// are local time.
namespace ScreenshotDateExtractor {

struct DateParts
{
    std::optional<int> year;
    std::optional<int> month;
    std::optional<int> day;
    std::optional<int> hour;
    std::optional<int> minute;
    std::optional<int> second;
};

struct MonthDay
{
    int month = 0;
    int day = 0;

    friend bool operator==(const MonthDay &, const MonthDay &) = default;
};

// The date and time written in a file name ("Screenshot 2025-03-04 at
// 9.41.07 PM.png", "IMG_20250304_214107.jpg"); a date without a time gives
// noon. Pass the last path component, extension included.
std::optional<QDateTime> dateFromFilename(const QString &fileName);

// The same, saying whether the name held a time: a capture at 12:00:00 and
// a name with a date alone give the same moment.
struct NamedDate
{
    QDateTime date;
    bool hasTime = false;
};
std::optional<NamedDate> namedDateFromFilename(const QString &fileName);

// Month and day of a name that begins with "MM-DD_" (no calendar check).
std::optional<MonthDay> monthDayFromRenamedFilename(const QString &fileName);

// The capture date of the photo metadata, read as local time: the original,
// else the digitised, else the TIFF date.
std::optional<QDateTime> exifDate(const ImageProperties &properties);

// The local date of parts, or nothing for an impossible date (30 February,
// hour 24). Missing time parts count as zero.
std::optional<QDateTime> validDate(const DateParts &parts);

// Chooses among the sources: a date in the name, then the renamed prefix
// (with the year of period, else of fileDate), then EXIF, then fileDate.
DateExtractionResult resolve(const QString &fileName, const ImageProperties &properties,
                             const std::optional<QDateTime> &fileDate, const std::optional<ReportPeriod> &period);

} // namespace ScreenshotDateExtractor

} // namespace Lumio
