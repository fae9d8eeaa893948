#pragma once

#include <compare>
#include <optional>

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace Lumio {

// A reporting month. The first three days of a month still report the month
// before.
class ReportPeriod
{
public:
    // month must lie in 1...12.
    ReportPeriod(qint64 year, qint64 month);

    qint64 year() const { return m_year; }
    qint64 month() const { return m_month; }

    // "%04d-%02d": 2025-03.
    QString key() const;
    QString id() const { return key(); }
    // "Maret 2025".
    QString title() const;

    static std::optional<ReportPeriod> fromKey(const QString &key);
    // Reporting month of a moment in local time: days 1 to 3 belong to the
    // previous month.
    static ReportPeriod reporting(const QDateTime &moment);
    // Calendar month of a moment in local time, without the shift.
    static ReportPeriod containing(const QDateTime &moment);

    ReportPeriod previous() const;
    ReportPeriod next() const;
    // First day of the month.
    QDate firstDay() const;

    // Indonesian month names, index 1...12 at 0...11.
    static const QStringList &monthNames();

    friend bool operator==(const ReportPeriod &, const ReportPeriod &) = default;
    friend std::strong_ordering operator<=>(const ReportPeriod &a, const ReportPeriod &b)
    {
        if (auto c = a.m_year <=> b.m_year; c != 0)
            return c;
        return a.m_month <=> b.m_month;
    }

private:
    qint64 m_year;
    qint64 m_month;
};

inline size_t qHash(const ReportPeriod &period, size_t seed = 0)
{
    return qHashMulti(seed, period.year(), period.month());
}

} // namespace Lumio
