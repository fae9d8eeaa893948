/*
 * Re-applies the appearance and glass mode from the settings store whenever one of those two keys
 * or the portal's preference changes. The constructor only connects the signals, so nothing is
 * applied until apply() is first called.
 */
#include "UI/AppearanceController.h"

#include <QApplication>
#include <QWidget>

#include "Platform/ColorSchemePortal.h"
#include "Platform/KeyValueStore.h"
#include "Theme/GlassMode.h"
#include "UI/Appearance.h"
#include "UI/Kit/KitLook.h"

namespace Lumio {

AppearanceController::AppearanceController(KeyValueStore &settings, ColorSchemePortal *portal, QObject *parent)
    : QObject(parent), m_settings(settings), m_portal(portal)
{
    connect(&m_settings, &KeyValueStore::valueChanged, this, [this](const QString &key) {
        if (key == u"appearanceMode" || key == u"glassMode")
            apply();
    });
    if (m_portal)
        connect(m_portal, &ColorSchemePortal::changed, this, &AppearanceController::apply);
}

AppearanceController::~AppearanceController() = default;

void AppearanceController::apply()
{
    const AppearanceMode mode = savedAppearanceMode(m_settings);
    const bool desktopDark = m_portal && m_portal->prefersDark();
    // This mirrors the way applyAppearance resolves system, so isDark agrees with the palette that
    // is installed.
    m_dark = mode == AppearanceMode::dark || (mode == AppearanceMode::system && desktopDark);
    const GlassMode glass = effectiveGlassMode(m_settings.value(QStringLiteral("glassMode")), false);
    // The comparison runs before setGlassMode overwrites the kit's value; only when the glass mode
    // really changed is every widget repainted.
    const bool glassChanged = glass != Kit::glassMode();
    Kit::setGlassMode(glass);
    applyAppearance(mode, desktopDark);
    if (glassChanged) {
        for (QWidget *widget : QApplication::allWidgets())
            widget->update();
    }
}

} // namespace Lumio
