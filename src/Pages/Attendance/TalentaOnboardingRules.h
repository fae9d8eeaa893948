#pragma once

#include <optional>

#include <QString>

#include "Attendance/TalentaConnector.h"
#include "Pages/Dashboard/Tone.h"

namespace Lumio {

// What the HR-service onboarding views (the connect step, its sheet and the
// dashboard's invitation) show for the connector's state. Pure.
namespace TalentaOnboardingRules {

// The connector as the onboarding views see it.
struct ConnectInputs
{
    TalentaConnector::State state = TalentaConnector::State::notConnected;
    // The progress or failure message of a sync.
    QString message;
    std::optional<qint64> employeeID;
    // Why the HR browser cannot run here; empty when it can.
    QString noBrowser;

    bool linked() const { return employeeID.has_value(); }
};

// The status beside the connect button.
struct StatusLook
{
    enum class Kind { none, plain, label };
    Kind kind = Kind::none;
    QString text;
    std::optional<QString> icon;
    Tone tint = Tone::secondary;
    // 0 for no limit.
    int maxLines = 0;
    friend bool operator==(const StatusLook &, const StatusLook &) = default;
};

struct ConnectStepView
{
    QString buttonTitle;
    bool buttonEnabled = true;
    QString buttonToolTip;
    bool spinner = false;
    StatusLook status;
};

struct SheetView
{
    QString closeTitle;
    bool closeProminent = false;
};

StatusLook status(const ConnectInputs &in);
ConnectStepView connectStep(const ConnectInputs &in);
SheetView sheet(bool linked);
// The invitation shows until the link exists or the user declined it.
bool inviteVisible(bool linked, bool dismissed);

} // namespace TalentaOnboardingRules

} // namespace Lumio
