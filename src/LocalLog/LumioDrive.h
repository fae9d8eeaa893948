#pragma once

#include <optional>

#include <QUrl>

namespace Lumio {

// The report folders on the synced drive.
namespace LumioDrive {

// The nearest of folder and its ancestors whose name begins with
// "Log Aktivitas Harian "; nothing when none does.
std::optional<QUrl> root(const QUrl &folder);

} // namespace LumioDrive

} // namespace Lumio
