// Derived lists of the shown period: records, filters, day groups, counts.
#include "Core/AppModel.h"

#include <algorithm>

#include <QDir>

#include "Core/AppSettings.h"
#include "Core/DayStarts.h"
#include "Platform/TextFolding.h"
#include "ScreenshotImport/MonthFolders.h"

namespace Lumio {

namespace {

// Uses the record's stored period key first, then the key of the report period that holds its
// activity date; a record with neither gets an empty string.
QString monthKeyOf(const ActivityRecord &record)
{
    if (record.periodKey)
        return *record.periodKey;
    if (record.activityDate)
        return ReportPeriod::containing(record.activityDate->toDateTime()).key();
    return {};
}

// Midnight of the moment's local calendar day; its epoch milliseconds are the lookup key for daily
// counts.
QDateTime startOfDay(const QDateTime &moment)
{
    return moment.toLocalTime().date().startOfDay();
}

// Strips tabs and Unicode space separators from both ends only. Unlike QString::trimmed, it keeps
// line breaks, so "\t ab  " becomes "ab" but "ab\n" stays as it is.
QString trimSpacesAndTabs(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

// Built only while the cache is empty. It holds the indices of rows in m_records whose month key
// equals the shown period's key, in m_records order.
const RecordList &AppModel::periodRecords()
{
    if (!m_derived.periodRecords) {
        const QString key = m_period.key();
        QList<qsizetype> rows;
        for (qsizetype row = 0; row < m_records.size(); ++row) {
            if (monthKeyOf(m_records.at(row)) == key)
                rows.append(row);
        }
        m_derived.periodRecords = RecordList(m_records, std::move(rows));
    }
    return *m_derived.periodRecords;
}

const RecordList &AppModel::filteredRecords()
{
    if (!m_derived.filteredRecords)
        m_derived.filteredRecords = computeFilteredRecords();
    return *m_derived.filteredRecords;
}

// The search text is trimmed and folded once. Each period record must then pass the day, status,
// project and text tests, in that order. A blank query lets every record through, and the title
// and the current filename are folded the same way before the substring test.
RecordList AppModel::computeFilteredRecords()
{
    const QString query = TextFolding::fold(trimSpacesAndTabs(m_searchText));
    const bool byDay = m_dayFilter.has_value();
    // The day filter is compared as a local date against the day start that DayStarts gives for
    // each record.
    const QDate day = byDay ? m_dayFilter->toLocalTime().date() : QDate();
    DayStarts days;
    return periodRecords().where([&](const ActivityRecord &record) {
        // With a day filter set, records without an activity date are always dropped.
        if (byDay && (!record.activityDate || days.of(*record.activityDate).date() != day))
            return false;
        if (!statusFilterMatches(m_statusFilter, record))
            return false;
        if (m_projectFilter && record.projectCategory != m_projectFilter)
            return false;
        return query.isEmpty() || TextFolding::fold(record.displayTitle()).contains(query)
               || TextFolding::fold(record.currentFilename).contains(query);
    });
}

// Groups the filtered records by day, cached like the lists above. A first pass gives each day a
// group in first-seen order, keyed by the day start in epoch milliseconds. A sort of (key, group
// index) pairs then sets the output order.
const QList<DayGroup> &AppModel::dayGroups()
{
    if (!m_derived.dayGroups) {
        const RecordList &filtered = filteredRecords();
        // Each day's places in the filtered list, in its order.
        QList<std::pair<std::optional<QDateTime>, QList<qsizetype>>> groups;
        QHash<qint64, qsizetype> indexOfDay;
        // The smallest qint64, so the sorted order puts records without a date ahead of every real
        // day start.
        constexpr qint64 undated = std::numeric_limits<qint64>::min();
        DayStarts days;
        for (qsizetype place = 0; place < filtered.size(); ++place) {
            const ActivityRecord &record = filtered.at(place);
            std::optional<QDateTime> day;
            if (record.activityDate)
                day = days.of(*record.activityDate);
            // startMSecs is read only when days.of was just called for this record, so it belongs
            // to this record's day.
            const qint64 key = day ? days.startMSecs() : undated;
            auto found = indexOfDay.constFind(key);
            if (found == indexOfDay.constEnd()) {
                found = indexOfDay.insert(key, groups.size());
                groups.append({day, {}});
            }
            // Places are appended in filtered order, so each group keeps the order of the filtered
            // list.
            groups[*found].second.append(place);
        }
        // The undated group first (its key is the smallest), then the days
        // in order; compared by their keys, without local-time conversions.
        QList<std::pair<qint64, qsizetype>> order;
        order.reserve(indexOfDay.size());
        for (auto it = indexOfDay.cbegin(); it != indexOfDay.cend(); ++it)
            order.append({it.key(), it.value()});
        std::sort(order.begin(), order.end());
        QList<DayGroup> sorted;
        sorted.reserve(groups.size());
        for (const auto &entry : std::as_const(order)) {
            const auto &group = groups.at(entry.second);
            sorted.append(DayGroup{group.first, filtered.part(group.second)});
        }
        m_derived.dayGroups = std::move(sorted);
    }
    return *m_derived.dayGroups;
}

// Counts cover the whole period, not the filtered list, and are built once per cache. A day
// without records returns 0.
qint64 AppModel::dailyCount(const QDateTime &day)
{
    if (!m_derived.dailyCounts) {
        QHash<qint64, qint64> counts;
        DayStarts days;
        for (const ActivityRecord &record : periodRecords()) {
            if (record.activityDate) {
                // of() is called for its effect: it sets the day start that startMSecs reads next.
                days.of(*record.activityDate);
                counts[days.startMSecs()] += 1;
            }
        }
        m_derived.dailyCounts = std::move(counts);
    }
    return m_derived.dailyCounts->value(startOfDay(day).toMSecsSinceEpoch(), 0);
}

// Counts the shown month's weekdays and how many of them reached the daily target. Without
// wholeMonth, days starting after today are skipped. Example: with a target of 3, a weekday
// holding 4 records counts as met. The result is nullopt for a target below 1 or a period without
// a valid first day.
std::optional<TargetProgress> AppModel::targetProgress(const QDateTime &today, bool wholeMonth)
{
    const qint64 target = m_settings.dailyTarget();
    if (target < 1)
        return std::nullopt;
    const QDate first = m_period.firstDay();
    if (!first.isValid())
        return std::nullopt;
    TargetProgress progress{0, 0, target};
    for (int d = 1; d <= first.daysInMonth(); ++d) {
        const QDate date(first.year(), first.month(), d);
        if (!date.isValid())
            continue;
        const QDateTime start = date.startOfDay();
        if (!wholeMonth && start > today)
            continue;
        // Qt::Saturday is 6 and Qt::Sunday is 7, so this skips weekends.
        if (date.dayOfWeek() >= Qt::Saturday)
            continue;
        progress.workDays += 1;
        if (dailyCount(start) >= target)
            progress.metDays += 1;
    }
    return progress;
}

// Merges the month folders found for the shown year with the current reporting period and the
// shown period. It sorts them newest first, which puts equal periods side by side, so std::unique
// can drop the duplicates.
QList<ReportPeriod> AppModel::availablePeriods()
{
    const QDateTime present = now();
    QList<ReportPeriod> periods = MonthFolders::availablePeriods(m_settings.masterDirectoryPath().value_or(QString()),
                                                                 int(m_period.year()),
                                                                 ReportPeriod::containing(present));
    periods.append(ReportPeriod::reporting(present));
    periods.append(m_period);
    std::sort(periods.begin(), periods.end(), std::greater<>());
    periods.erase(std::unique(periods.begin(), periods.end()), periods.end());
    return periods;
}

// Gives no folders without a master directory, or when the master names a year other than the
// shown one. A master with no readable year still gets its folders listed.
QStringList AppModel::periodFolders()
{
    const auto master = m_settings.masterDirectoryPath();
    if (!master)
        return {};
    if (const auto year = MonthFolders::year(*master); year && *year != m_period.year())
        return {};
    return MonthFolders::folders(*master, int(m_period.month()));
}

} // namespace Lumio
