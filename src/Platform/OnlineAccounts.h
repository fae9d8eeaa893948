#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

namespace Lumio {

// The desktop's online-accounts settings, where the user adds the Google
// account whose calendars the desktop keeps: GNOME's Settings page or KDE's
// module, whichever is installed (the running desktop's own first).
namespace OnlineAccounts {

struct Command
{
    QString program;
    QStringList arguments;
    friend bool operator==(const Command &, const Command &) = default;
};

// Finds a program by name on the path; empty when there is none.
using Finder = std::function<QString(const QString &name)>;

// The command that opens those settings on this desktop; nothing when no
// such settings are installed. currentDesktop is $XDG_CURRENT_DESKTOP.
std::optional<Command> command(const QString &currentDesktop, const Finder &find);

// Starts the settings on its own; false when there are none or they could
// not be started.
bool open();

} // namespace OnlineAccounts

} // namespace Lumio
