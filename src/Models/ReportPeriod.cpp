/*
 * Implements ReportPeriod, a year and month pair with a sortable text key, an Indonesian title,
 * parsing from a key, and stepping by months. reporting() and containing() both take the moment's
 * local date, and reporting() moves days 1 to 3 back one month. previous() and next() carry the
 * year across January and December.
 */
#include "Models/ReportPeriod.h"

namespace Lumio {

ReportPeriod::ReportPeriod(qint64 year, qint64 month) : m_year(year), m_month(month)
{
    // Checked only by Q_ASSERT, so in release builds the caller must keep the month within 1 to
    // 12.
    Q_ASSERT(month >= 1 && month <= 12);
}

QString ReportPeriod::key() const
{
    // Example: 2025 and 3 give "2025-03"; year 7 gives "0007-03"; year -44 gives "-044-03", three
    // digits after the sign.
    const QString year = m_year < 0 ? QStringLiteral("-") + QString::number(-m_year).rightJustified(3, QLatin1Char('0'))
                                    : QString::number(m_year).rightJustified(4, QLatin1Char('0'));
    return year + QLatin1Char('-') + QString::number(m_month).rightJustified(2, QLatin1Char('0'));
}

QString ReportPeriod::title() const
{
    return monthNames().at(int(m_month - 1)) + QLatin1Char(' ') + QString::number(m_year);
}

std::optional<ReportPeriod> ReportPeriod::fromKey(const QString &key)
{
    QList<qint64> numbers;
    // Empty parts are skipped, so "-044-03" splits into "044" and "03" and reads as year 44.
    const QStringList pieces = key.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    for (const QString &piece : pieces) {
        bool ok = false;
        const QString digits = piece.startsWith(QLatin1Char('+')) ? piece.mid(1) : piece;
        // One leading "+" is dropped; pieces with a second sign, nothing left, or digits that fail
        // to parse are skipped rather than rejected, so "2025-x-03" still gives 2025 and 3.
        if (digits.isEmpty() || digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-')))
            continue;
        const qint64 value = digits.toLongLong(&ok, 10);
        if (ok)
            numbers.append(value);
    }
    if (numbers.size() != 2 || numbers.at(1) < 1 || numbers.at(1) > 12)
        return std::nullopt;
    return ReportPeriod(numbers.at(0), numbers.at(1));
}

ReportPeriod ReportPeriod::reporting(const QDateTime &moment)
{
    const QDate date = moment.toLocalTime().date();
    const ReportPeriod own(date.year(), date.month());
    // Example: 3 April gives March, 4 April gives April, and 2 January gives December of the year
    // before through previous().
    return date.day() > 3 ? own : own.previous();
}

ReportPeriod ReportPeriod::containing(const QDateTime &moment)
{
    const QDate date = moment.toLocalTime().date();
    return ReportPeriod(date.year(), date.month());
}

ReportPeriod ReportPeriod::previous() const
{
    return m_month == 1 ? ReportPeriod(m_year - 1, 12) : ReportPeriod(m_year, m_month - 1);
}

ReportPeriod ReportPeriod::next() const
{
    return m_month == 12 ? ReportPeriod(m_year + 1, 1) : ReportPeriod(m_year, m_month + 1);
}

QDate ReportPeriod::firstDay() const
{
    return QDate(int(m_year), int(m_month), 1);
}

const QStringList &ReportPeriod::monthNames()
{
    // Built on the first call and shared after; title() indexes it with month - 1.
    static const QStringList names{
        QStringLiteral("Januari"), QStringLiteral("Februari"), QStringLiteral("Maret"),    QStringLiteral("April"),
        QStringLiteral("Mei"),     QStringLiteral("Juni"),     QStringLiteral("Juli"),     QStringLiteral("Agustus"),
        QStringLiteral("September"), QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Desember"),
    };
    return names;
}

} // namespace Lumio
