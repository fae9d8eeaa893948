/*
 * Computes the toast panel's top-left corner from the first anchor present; for example, the
 * 1440-wide fallback and a 320-wide panel give (1116, 30).
 */
#include "Theme/PanelPlacement.h"

namespace Lumio {

QPoint toastPanelPosition(const std::optional<QRect> &mainWindowFrame, const std::optional<QRect> &screenArea,
                          const QSize &panelSize)
{
    const QRect anchor = mainWindowFrame ? *mainWindowFrame : screenArea ? *screenArea : QRect(0, 0, 1440, 900);
    return {anchor.x() + anchor.width() - panelSize.width() - 4, anchor.y() + 30};
}

} // namespace Lumio
