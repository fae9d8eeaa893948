#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

namespace Lumio {

// One line of the monthly activity log.
struct LogRow
{
    QDateTime date;
    QString platform;
    QString sprint; // "Sprint 3"
    QString initiative;
    QString epic;
    QString task;
    QString activity;                   // "03-14_Rapat Koordinasi"
    QString evidence;                   // "03-14 03-14_Rapat Koordinasi"
    std::optional<QString> evidenceLink; // the address the evidence cell opens

    friend bool operator==(const LogRow &, const LogRow &) = default;
};

} // namespace Lumio
