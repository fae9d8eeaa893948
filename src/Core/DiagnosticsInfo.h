#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

namespace Lumio {

// What the diagnostics summary tells about the program's state. The central
// model fills it; text() writes the summary the archive carries.
struct DiagnosticsInfo
{
    std::optional<QString> shortVersion; // "?" when absent
    std::optional<QString> buildVersion; // "?" when absent
    QString architecture;                // processor architecture
    QString systemVersion;               // kernel and distribution
    std::optional<QString> language;     // the first preferred UI language; "-" when absent
    QDateTime created;                   // when the summary was made

    bool masterFolderChosen = false;
    bool attendanceRemindersEnabled = false;
    bool useTalentaSchedule = false;

    qint64 records = 0;       // every record of every period
    qint64 loggedRecords = 0; // records with both a log task and a log time
    qint64 tasks = 0;         // tasks in the task catalog

    bool hrConnected = false; // the HR snapshot has an employee ID
    QString hrState;          // see stateText()
    std::optional<QDateTime> lastSync;
    qint64 attendanceDays = 0;
    qint64 leaveBalances = 0;
    qint64 timeOffRows = 0;

    // Eleven lines joined by line feeds, no line feed after the last.
    QString text() const;

    // The HR connector's state as the summary writes it: the case name
    // ("connected"), followed for a state that carries a text by that text
    // quoted and escaped in parentheses: syncing("Mengambil \"data\"").
    static QString stateText(const QString &caseName, const std::optional<QString> &carried = std::nullopt);

    // An instance with the running system's architecture, system version and
    // UI language filled in.
    static DiagnosticsInfo forThisSystem();

    friend bool operator==(const DiagnosticsInfo &, const DiagnosticsInfo &) = default;
};

} // namespace Lumio
