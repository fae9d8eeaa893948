/*
 * Formats dates, times, month titles, weekday names and file sizes for display through one shared
 * Indonesian locale. Date-times are turned into local time before they are formatted. A period key
 * is parsed into the first day of its month, and the key itself comes back when that fails.
 */
#include "Utils/Formatters.h"

#include <QStringList>

namespace Lumio::Formatters {

const QLocale &indonesianLocale()
{
    // A function-local static: built once on first use, and every formatter gets the same
    // reference.
    static const QLocale locale(QLocale::Indonesian, QLocale::Indonesia);
    return locale;
}

namespace {

QString localDate(const QDateTime &dateTime, const QString &pattern)
{
    return indonesianLocale().toString(dateTime.toLocalTime(), pattern);
}

} // namespace

QString activityDate(const QDateTime &dateTime)
{
    return localDate(dateTime, QStringLiteral("ddd, d MMM yyyy"));
}

QString longDate(const QDateTime &dateTime)
{
    return localDate(dateTime, QStringLiteral("dddd, d MMMM yyyy"));
}

QString mediumDate(const QDateTime &dateTime)
{
    return localDate(dateTime, QStringLiteral("d MMMM yyyy"));
}

QString time(const QDateTime &dateTime)
{
    return localDate(dateTime, QStringLiteral("HH.mm"));
}

QString monthTitle(const QDate &date)
{
    return indonesianLocale().toString(date, QStringLiteral("MMMM yyyy"));
}

QString weekdayName(const QDate &date)
{
    return indonesianLocale().dayName(date.dayOfWeek(), QLocale::LongFormat);
}

QString monthTitle(const QString &key)
{
    QList<int> numbers;
    // Example: "2025-09" gives 2025 and 9, hence "September 2025"; "2025-x-09" drops "x" and gives
    // the same title.
    for (const QString &piece : key.split(u'-', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int number = piece.toInt(&ok, 10);
        if (ok)
            numbers.append(number);
    }
    if (numbers.size() != 2)
        return key;
    // QDate refuses month 0 or 13 instead of rolling it into another year.
    const QDate first(numbers.at(0), numbers.at(1), 1);
    if (!first.isValid())
        return key;
    return monthTitle(first);
}

QString fileSize(qint64 bytes)
{
    const QLocale &locale = indonesianLocale();
    // Below 1000 the raw count is shown without grouping, e.g. 850 gives "850 byte".
    if (bytes < 1000)
        return QStringLiteral("%1 byte").arg(bytes);
    struct Unit
    {
        double size;
        const char16_t *name;
        int decimals;
    };
    static constexpr Unit units[] = {{1e3, u"KB", 0}, {1e6, u"MB", 1}, {1e9, u"GB", 2}, {1e12, u"TB", 2}};
    const Unit *unit = &units[0];
    for (const Unit &candidate : units) {
        // Picks the largest unit reached at 0.9995 of its size, so rounding never shows "1000 KB".
        // Example: 999,600 bytes reaches 999,500, so it is MB; 0.9996 becomes "1,0", trimmed to "1
        // MB".
        if (double(bytes) >= candidate.size * 0.9995)
            unit = &candidate;
    }
    const double value = double(bytes) / unit->size;
    QString number = locale.toString(value, 'f', unit->decimals);
    // Only units with decimals are trimmed: 1,500,000 bytes gives "1,50", then "1,5 MB";
    // 2,000,000,000 gives "2,00", then "2 GB".
    if (unit->decimals > 0 && number.contains(locale.decimalPoint())) {
        while (number.endsWith(u'0'))
            number.chop(1);
        if (number.endsWith(locale.decimalPoint()))
            number.chop(locale.decimalPoint().size());
    }
    return number + u' ' + QString::fromUtf16(unit->name);
}

} // namespace Lumio::Formatters
