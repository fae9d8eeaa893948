#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

namespace Lumio::DesktopPanes {

// Panes of the desktop's own settings program that the program sends the
// user to.
enum class Pane { onlineAccounts, notifications };

// Finds a program on the search path; empty when there is none.
using Finder = std::function<QString(const QString &program)>;

// The command (program first, then its arguments) that opens pane: GNOME's
// settings, or KDE's on a KDE desktop (desktop names as in
// XDG_CURRENT_DESKTOP); none when neither is installed.
std::optional<QStringList> command(Pane pane, const QString &desktop, const Finder &find);
// The same for this session, looked up once.
std::optional<QStringList> command(Pane pane);

// Starts the pane's program on its own; false when there is none or it did
// not start.
bool open(Pane pane);

} // namespace Lumio::DesktopPanes
