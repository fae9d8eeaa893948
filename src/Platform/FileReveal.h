#pragma once

#include <QString>

namespace Lumio::FileReveal {

// Shows the file selected in the desktop's file manager (the freedesktop
// FileManager1 service over D-Bus); without that service, opens the folder
// holding it.
void reveal(const QString &path);

} // namespace Lumio::FileReveal
