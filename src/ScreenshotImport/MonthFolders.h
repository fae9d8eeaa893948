#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "Utils/Result.h"
#include "Models/ReportPeriod.h"

namespace Lumio {

class FileOps;

// The layout beneath the master folder: one folder per month ("09.September"),
// the screenshots directly inside. A master folder is one year of work.
namespace MonthFolders {

// A month folder found on disk.
struct MonthFolder
{
    int month = 0;
    QString path;

    friend bool operator==(const MonthFolder &, const MonthFolder &) = default;
};

// "%02d." and the month's Indonesian name: "09.September".
QString canonicalName(int month);

// The month (1...12) a folder name denotes: "09.September", "9 Sep",
// "05.May", "09." all count; a month word must name the number's month.
std::optional<int> month(const QString &folderName);

// The year 2000...2100 that the master folder's own name spells with four
// digits ("2025"), or nothing.
std::optional<int> year(const QString &masterPath);

// The month folders directly beneath master, by name in code-point order.
// An unreadable or missing master folder has none.
QList<MonthFolder> subfolders(const QString &masterPath);

// The folders of one month, in name order.
QStringList folders(const QString &masterPath, int month);

// The folder new screenshots of month (1...12) go to: the one with the
// canonical name, else the first folder of the month, else a new canonical
// folder (created with the master folder when that is missing).
Result<QString> ensureFolder(const QString &masterPath, int month, FileOps &fileOps);

// The periods that have month folders (counted in the master folder's year,
// else fallbackYear) plus including, newest first. An empty masterPath means
// no master folder has been chosen.
QList<ReportPeriod> availablePeriods(const QString &masterPath, int fallbackYear, const ReportPeriod &including);

} // namespace MonthFolders

} // namespace Lumio
