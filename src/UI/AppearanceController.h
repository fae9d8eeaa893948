#pragma once

#include <QObject>

#include "Core/AppTypes.h"

namespace Lumio {

class ColorSchemePortal;
class KeyValueStore;

// Keeps the whole application in the look the settings ask for: the saved
// appearance ("system" follows the desktop's preference, light without
// one) and the glass mode, applied again whenever either setting or the
// desktop's preference changes.
class AppearanceController : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppearanceController)

public:
    // portal may be null: the desktop then counts as light.
    AppearanceController(KeyValueStore &settings, ColorSchemePortal *portal, QObject *parent = nullptr);
    ~AppearanceController() override;

    void apply();
    // Whether the application draws dark now.
    bool isDark() const { return m_dark; }

private:
    KeyValueStore &m_settings;
    ColorSchemePortal *m_portal;
    bool m_dark = false;
};

} // namespace Lumio
