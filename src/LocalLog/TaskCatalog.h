#pragma once

#include <optional>

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace Lumio {

// The catalog of plan tasks that log entries are chosen from.
struct TaskCatalog
{
    std::optional<QString> source;
    std::optional<QString> sheetID;
    std::optional<QString> sheetName;
    std::optional<QDateTime> updatedAt;
    // The catalog's task objects as stored; they get their own type with the
    // activity log.
    QList<QJsonObject> tasks;

    // The spreadsheet ID in a pasted sheet address or bare ID. In an address,
    // the run of ID characters (letters with their marks, numbers, "-", "_")
    // right after the first "/spreadsheets/d/"; otherwise the whole trimmed
    // text when it has only ID characters and at least 20 of them.
    static std::optional<QString> sheetIDFrom(const QString &text);
};

} // namespace Lumio
