#include "UI/Kit/WindowTranslucency.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

namespace Lumio::Kit::WindowTranslucency {

namespace {

bool x11CompositorRunning()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t *connection = x11->connection();
    // The compositor of screen 0 owns the selection "_NET_WM_CM_S0".
    static const char name[] = "_NET_WM_CM_S0";
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof(name) - 1, name), nullptr);
    if (!atom)
        return false;
    bool owned = false;
    if (atom->atom != XCB_ATOM_NONE) {
        xcb_get_selection_owner_reply_t *owner =
            xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
        owned = owner && owner->owner != XCB_NONE;
        free(owner);
    }
    free(atom);
    return owned;
}

} // namespace

bool isAvailable()
{
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(u"wayland"))
        return true;
    return platform == u"xcb" && x11CompositorRunning();
}

void apply(QWidget *window, bool translucent)
{
    if (!window)
        return;
    const bool clear = translucent && isAvailable();
    // The window's surface takes an alpha channel only when it is made; a
    // window already on screen is turned opaque by filling its background.
    if (!window->testAttribute(Qt::WA_WState_Created))
        window->setAttribute(Qt::WA_TranslucentBackground, clear);
    window->setAutoFillBackground(!(clear && window->testAttribute(Qt::WA_TranslucentBackground)));
}

} // namespace Lumio::Kit::WindowTranslucency
