#pragma once

#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include "Google/GoogleError.h"

namespace Lumio {

// A cell of the values the Sheets API reads (unformatted) as text: a string
// as it is, a number in its shortest form, a truth value as true or false.
QString sheetCellText(const QJsonValue &cell);

// Works out what a month's log sheet still lacks and writes it as Sheets
// batch-update requests. Pure functions over the values read from the sheet
// (columns B to I, unformatted, row 0 first; cell 0 is column B).
class GoogleSheetPlanner
{
public:
    struct Row
    {
        QDateTime date;
        QString platform;
        QString sprint;
        QString initiative;
        QString epic;
        QString task;
        QString activity;
        QString evidence;
        std::optional<QString> link;

        friend bool operator==(const Row &, const Row &) = default;
    };
    struct Plan
    {
        // The requests, in the order they are applied, as the compact JSON
        // text of an array (hundreds of them are written faster as text).
        QByteArray requestText = "[]";
        bool hasRequests() const { return requestText.size() > 2; }
        QJsonArray requests() const;
        QList<Row> added;
        int skipped = 0;
        int firstDataRow = 0;
    };
    struct TaskPair
    {
        QString task;
        QString platform;

        friend bool operator==(const TaskPair &, const TaskPair &) = default;
    };

    static GoogleResult<Plan> plan(const QList<QJsonArray> &values, const QList<Row> &rows, qint64 sheetID);
    // The day of a column-B cell: a serial's day, else the first ten
    // characters of its text.
    static QString dayString(const QJsonValue &cell);
    // "yyyy-MM-dd" of the local day.
    static QString dayString(const QDateTime &date);
    // Same day and same activity, whatever the month-day prefix, case and
    // spacing: the same row.
    static QString key(const QString &day, const QString &activity);
    static QList<TaskPair> uniqueTasks(const QList<QJsonArray> &sheet1);
    static QJsonArray countRequests(const QList<QJsonArray> &sheet1, const QList<TaskPair> &tasks,
                                    const QString &mainPlatform, qint64 sheetID);
    static QJsonArray pd7Requests(const QList<QJsonArray> &pd7, const QList<TaskPair> &tasks, qint64 sheetID);
};

} // namespace Lumio
