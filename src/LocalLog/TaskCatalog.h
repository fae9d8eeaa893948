#pragma once

#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>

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

    friend bool operator==(const PlanTask &, const PlanTask &) = default;
};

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

    friend bool operator==(const TaskCatalog &, const TaskCatalog &) = default;
};

} // namespace Lumio
