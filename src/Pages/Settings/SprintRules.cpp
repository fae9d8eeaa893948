/*
 * Texts and small rules for the sprint and master-task sections. key writes a year and month as a
 * zero-padded four-digit year, a dash and a two-digit month; start reads such a key back through
 * ReportPeriod::fromKey, with a fixed fallback period. range and note ask LogSprint for the sprint
 * numbers of two days of the shown month. refreshRequest turns a pasted sheet link and tab name
 * into a refresh request, or nothing.
 */
#include "Pages/Settings/SprintRules.h"

#include <QDate>

#include "LocalLog/LocalLogWorkbook.h"
#include "LocalLog/TaskCatalog.h"
#include "Utils/Formatters.h"

namespace Lumio::SprintRules {

namespace {

QString trimSpacesAndTabs(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text.at(begin) == u' ' || text.at(begin) == u'\t'))
        ++begin;
    while (end > begin && (text.at(end - 1) == u' ' || text.at(end - 1) == u'\t'))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

ReportPeriod start(const QString &key)
{
    return ReportPeriod::fromKey(key).value_or(ReportPeriod(2026, 10));
}

QString key(int year, int month)
{
    // Zero-padded, e.g. year 7 and month 3 give "0007-03"; an out-of-range month is formatted as
    // it is.
    return QString::asprintf("%04d-%02d", year, month);
}

QStringList monthNames()
{
    return ReportPeriod::monthNames();
}

QString yearLabel(int year)
{
    return QString::number(year);
}

QString range(const ReportPeriod &period, const ReportPeriod &start)
{
    // Day 28 exists in every month, so both dates are valid for any real month; an out-of-range
    // month such as 13 makes them invalid and returns an empty string.
    const QDate first(int(period.year()), int(period.month()), 1);
    const QDate late(int(period.year()), int(period.month()), 28);
    if (!first.isValid() || !late.isValid())
        return {};
    return QStringLiteral("Sprint ") + QString::number(LogSprint::number(first, start)) + QStringLiteral(" & Sprint ")
        + QString::number(LogSprint::number(late, start));
}

QString note(const ReportPeriod &period, const ReportPeriod &start)
{
    return QStringLiteral("Tanggal 1\u201315 = sprint ganjil, 16\u2013akhir bulan = sprint genap. Bulan ini: ")
        + range(period, start) + QLatin1Char('.');
}

QString masterSummary(const TaskCatalog &catalog)
{
    // The source falls back to a built-in label when the catalog names none, and the date part is
    // appended only when updatedAt is set.
    QString text = QString::number(catalog.tasks.size()) + QStringLiteral(" task \u00b7 sumber: ")
        + catalog.source.value_or(QStringLiteral("bawaan"));
    if (catalog.updatedAt)
        text += QStringLiteral(" \u00b7 ") + Formatters::longDate(*catalog.updatedAt);
    return text;
}

QString refreshTitle(bool refreshing)
{
    return refreshing ? QStringLiteral("Memperbarui\u2026") : QStringLiteral("Perbarui dari Google Sheet");
}

std::optional<RefreshRequest> refreshRequest(const QString &link, const QString &sheetName)
{
    const std::optional<QString> id = TaskCatalog::sheetIDFrom(link);
    // A link from which TaskCatalog::sheetIDFrom gets no ID yields no request at all.
    if (!id)
        return std::nullopt;
    const QString tab = trimSpacesAndTabs(sheetName);
    // e.g. a tab name of " \t" becomes none, and " Tasks " becomes "Tasks".
    return RefreshRequest{*id, tab.isEmpty() ? std::nullopt : std::optional(tab)};
}

QString unrecognisedLink()
{
    return QStringLiteral("Tautan Google Sheet tidak dikenali.");
}

QString refreshed(qint64 tasks)
{
    return QStringLiteral("Master task diperbarui: ") + QString::number(tasks) + QStringLiteral(" task.");
}

QString refreshFailed(const QString &description)
{
    return QStringLiteral("Gagal memperbarui: ") + description + QStringLiteral(" Master task lama tetap dipakai.");
}

QString hint()
{
    return QStringLiteral("Sheet harus bisa dibuka lewat tautan. Kolom yang dibaca: \u201cTask\u201d, \u201cInititative "
                          "Names\u201d, \u201cEpic\u201d. Hanya membaca, tidak mengubah sheet.");
}

} // namespace Lumio::SprintRules
