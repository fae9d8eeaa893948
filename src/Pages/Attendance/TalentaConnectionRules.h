#pragma once

#include <optional>

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include "Attendance/TalentaConnector.h"
#include "Pages/Dashboard/Tone.h"

namespace Lumio {

// What the HR connection card shows for the connector's state and which of
// its buttons it offers. Pure.
namespace TalentaConnectionRules {

struct Inputs
{
    TalentaConnector::State state = TalentaConnector::State::notConnected;
    // The progress or failure message of a sync.
    QString message;
    std::optional<qint64> employeeID;
    std::optional<QString> companyName;
    std::optional<QDateTime> syncedAt;
    QTimeZone zone = QTimeZone::systemTimeZone();
    // Why the HR browser cannot run here; empty when it can.
    QString noBrowser;

    bool linked() const { return employeeID.has_value(); }
};

struct View
{
    enum class Connect { none, connect, relogin };

    QString icon;
    Tone tint = Tone::accent;
    QString title;
    QString detail;
    bool spinner = false;
    // Linked: "Sinkronkan" and "Putuskan".
    bool showSyncAndDisconnect = false;
    bool syncEnabled = false;
    Connect connect = Connect::none;
    QString connectTitle;
    bool connectEnabled = false;
    // Why syncing or connecting is off; empty when they are not.
    QString blockedReason;
};

View view(const Inputs &in);

// The disconnect confirmation.
QString confirmTitle();
QString confirmAction();
QString confirmMessage();

} // namespace TalentaConnectionRules

} // namespace Lumio
