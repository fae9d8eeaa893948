#pragma once

#include <optional>

#include <QString>

namespace Lumio {

// The report folders on the synced drive.
namespace LumioDrive {

// The nearest of folder and its ancestors whose name begins with
// "Log Aktivitas Harian " (as a clean absolute path); nothing when none does.
std::optional<QString> root(const QString &folder);

} // namespace LumioDrive

} // namespace Lumio
