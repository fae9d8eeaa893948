'''The desktop settings portal (org.freedesktop.portal.Settings) as
xdg-desktop-portal serves it, holding only the colour scheme.

Parameters: "color-scheme" (uint32, 0 when absent); "version" (1 gives a
portal without ReadOne). The mock method SetColorScheme(u) changes the
value and sends SettingChanged as the real portal does.
'''

import dbus

BUS_NAME = 'org.freedesktop.portal.Desktop'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
MAIN_IFACE = 'org.freedesktop.portal.Settings'
SYSTEM_BUS = False
MOCK_IFACE = 'org.freedesktop.DBus.Mock'


def load(mock, parameters):
    mock.scheme = dbus.UInt32(parameters.get('color-scheme', 0))
    version = int(parameters.get('version', 2))
    mock.AddProperty(MAIN_IFACE, 'version', dbus.UInt32(version))
    for method, wrapping, since in (('ReadOne', 1, 2), ('Read', 2, 1)):
        if version < since:
            continue
        # Read answers the value wrapped once more: v(v(u)).
        mock.AddMethod(MAIN_IFACE, method, 'ss', 'v',
                       'if (args[0], args[1]) != ("org.freedesktop.appearance", "color-scheme"):\n'
                       '    raise dbus.exceptions.DBusException("Requested setting not found",'
                       ' name="org.freedesktop.portal.Error.NotFound")\n'
                       f'ret = dbus.UInt32(self.scheme, variant_level={wrapping})')


@dbus.service.method(MOCK_IFACE, in_signature='u', out_signature='')
def SetColorScheme(self, scheme):
    self.scheme = dbus.UInt32(scheme)
    self.EmitSignal(MAIN_IFACE, 'SettingChanged', 'ssv',
                    ['org.freedesktop.appearance', 'color-scheme', dbus.UInt32(scheme, variant_level=1)])
