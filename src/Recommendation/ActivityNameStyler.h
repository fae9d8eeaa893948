#pragma once

#include <QString>

#include "Models/NameStyle.h"

namespace Lumio {

// Rewrites a dictionary name ("Penyusunan Laporan") into the user's style
// ("Menyusun Laporan" in the active style).
namespace ActivityNameStyler {

QString apply(const QString &name, NameStyle style);

} // namespace ActivityNameStyler

} // namespace Lumio
