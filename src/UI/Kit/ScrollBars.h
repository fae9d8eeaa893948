#pragma once

class QAbstractScrollArea;

namespace Lumio::Kit {

// Gives area's scroll bars the kit's look in both appearances: thin, with
// no step arrows and no track, only a rounded handle that reads against
// the glass (darker in the light look, lighter in the dark one, stronger
// under the pointer and while dragged). They follow a change of look on
// their next paint.
void useKitScrollBars(QAbstractScrollArea *area);
// The width of a vertical bar of the kit.
int scrollBarExtent();

} // namespace Lumio::Kit
