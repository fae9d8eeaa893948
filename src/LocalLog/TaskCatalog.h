#pragma once

#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "Utils/Result.h"

namespace Lumio {

// One task of the planning sheet.
struct PlanTask
{
    QString task;  // may begin with a tribe tag in square brackets
    QString initiative;
    QString epic;
    std::optional<QString> squad;
    std::optional<QString> dod;  // definition of done
    std::optional<QString> pic;  // person in charge

    // "task", "initiative" and "epic" are required texts; the others may be
    // missing or null.
    static Result<PlanTask> fromJson(const QJsonValue &json);

    // The tribe the task belongs to: the text between a leading "[" and the
    // first "]", trimmed of spaces and tabs and upper-cased; nothing when the
    // name does not begin with "[", has no "]" or the tag is empty.
    std::optional<QString> tribeTag() const;

    friend bool operator==(const PlanTask &, const PlanTask &) = default;
};

inline size_t qHash(const PlanTask &task, size_t seed = 0)
{
    return qHashMulti(seed, task.task, task.initiative, task.epic, task.squad.value_or(QString()),
                      task.dod.value_or(QString()), task.pic.value_or(QString()));
}

// The catalog of plan tasks that log entries are chosen from.
struct TaskCatalog
{
    std::optional<QString> source;
    std::optional<QString> sheetID;
    std::optional<QString> sheetName;
    std::optional<QDateTime> updatedAt;
    QList<PlanTask> tasks;  // in sheet order

    // The catalog file and the built-in catalog: "tasks" is required, the
    // other keys may be missing or null; "updatedAt" is an ISO 8601 date and
    // time with its zone (2025-03-04T05:06:07Z). Unknown keys are ignored.
    static Result<TaskCatalog> fromJson(const QByteArray &data);

    // The spreadsheet ID in a pasted sheet address or bare ID. In an address,
    // the run of ID characters (letters with their marks, numbers, "-", "_")
    // right after the first "/spreadsheets/d/"; otherwise the whole trimmed
    // text when it has only ID characters and at least 20 of them.
    static std::optional<QString> sheetIDFrom(const QString &text);

    // Why the rows of a planning sheet gave no tasks.
    struct ParseError
    {
        enum class Kind { columnMissing, headerNotFound, empty };
        Kind kind = Kind::empty;
        QString column; // the missing column's title (columnMissing)

        QString description() const;
        Error toError() const;

        friend bool operator==(const ParseError &, const ParseError &) = default;
    };

    // Writes the catalog file: pretty-printed, keys sorted, slashes as they
    // are, dates in whole UTC seconds with "Z", absent values left out.
    struct Encoder
    {
        QByteArray operator()(const TaskCatalog &catalog) const;
    };
    static Encoder encoder() { return {}; }

    // The first task of that exact name (no folding, no trimming).
    std::optional<PlanTask> task(const QString &name) const;

    // The tasks of a planning sheet's rows: the header row is the first whose
    // first cell is "Squad/Tim" (cleaned, any case), else the first with a
    // cell beginning with "task" and a cell equal to "epic"; columns are
    // found by their titles; the first row of a task name wins.
    static Result<QList<PlanTask>, ParseError> parseRows(const QList<QStringList> &rows);

    // The sheet's CSV export address; nothing when the ID holds anything but
    // ASCII letters, digits, "-" and "_" (or is empty).
    static std::optional<QUrl> csvURL(const QString &sheetID, const QString &sheetName);
    static inline const QString spreadsheetOrigin = QStringLiteral("https://docs.google.com");
    static inline const QString defaultSheetID = QStringLiteral("1QbTgPzKa2_WmRcYd8HxLuNf5JsEoV3pGk9ZiAq6MtBw");
    static inline const QString defaultSheetName = QStringLiteral("Plan_RANVE_BMC");

    // White-space runs (any Unicode white space) become one space; no
    // white space at either end.
    static QString clean(const QString &text);

    friend bool operator==(const TaskCatalog &, const TaskCatalog &) = default;
};

// The comma-separated text of a sheet export, read leniently: quotes may
// open anywhere in a field, carriage returns outside quotes are dropped, an
// unterminated quote runs to the end of the text.
namespace CSV {
QList<QStringList> parse(const QString &text);
}

} // namespace Lumio
