#pragma once

#include <cmath>
#include <optional>

#include <QDateTime>
#include <QTimeZone>

namespace Lumio {

// Moments are kept as seconds (with fraction) since 2001-01-01 00:00:00 UTC,
// the form the record file stores, so they round-trip exactly.
struct Moment
{
    double seconds = 0;

    static constexpr qint64 referenceEpochMSecs = 978307200000LL; // 2001-01-01 UTC since 1970

    static Moment fromDateTime(const QDateTime &dateTime)
    {
        return Moment{double(dateTime.toMSecsSinceEpoch() - referenceEpochMSecs) / 1000.0};
    }
    static Moment fromUnixSeconds(double unixSeconds) { return Moment{unixSeconds - 978307200.0}; }

    // Millisecond precision is enough for display and calendar arithmetic.
    QDateTime toDateTime() const { return QDateTime::fromMSecsSinceEpoch(toMSecsSinceEpoch()); }
    // The same moment without a local-time conversion.
    qint64 toMSecsSinceEpoch() const { return referenceEpochMSecs + qint64(std::llround(seconds * 1000.0)); }
    double unixSeconds() const { return seconds + 978307200.0; }

    // The moments of the years 1 to 9999, the dates a calendar can show;
    // seconds outside them (or not finite) are no date.
    static constexpr double minSeconds = -63113904000.0; // 0001-01-01 UTC
    static constexpr double maxSeconds = 252423993599.0; // 9999-12-31 23:59:59 UTC
    static constexpr bool isValidSeconds(double value) { return value >= minSeconds && value <= maxSeconds; }

    // The moment of dateTime when the record file can hold it (the years 1
    // to 9999 in UTC); nothing for an invalid one or one beyond: what is
    // saved must read back at the next start.
    static std::optional<Moment> storable(const QDateTime &dateTime)
    {
        if (!dateTime.isValid())
            return std::nullopt;
        const Moment moment = fromDateTime(dateTime);
        if (!isValidSeconds(moment.seconds))
            return std::nullopt;
        return moment;
    }

    friend bool operator==(const Moment &, const Moment &) = default;
    friend auto operator<=>(const Moment &a, const Moment &b) { return a.seconds <=> b.seconds; }
};

} // namespace Lumio
