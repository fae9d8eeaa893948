#pragma once

#include <optional>

#include <QPoint>
#include <QRect>
#include <QSize>

namespace Lumio {

// Where the floating toast panel goes (screen coordinates, y downward): its
// right edge 4 inside the anchor's right edge, its top 30 below the anchor's
// top. The anchor is the main window's frame while it is shown, else the
// screen's available area, else a 1440 × 900 area at the origin.
QPoint toastPanelPosition(const std::optional<QRect> &mainWindowFrame, const std::optional<QRect> &screenArea,
                          const QSize &panelSize);

} // namespace Lumio
