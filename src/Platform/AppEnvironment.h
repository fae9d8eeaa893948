#pragma once

#include <QString>

namespace Lumio {

// Where the program keeps its data and how it was started.
namespace AppEnvironment {

// Reverse-DNS identity of the program: names the data folder, the settings
// suite and the secret-store service.
inline constexpr char16_t bundleIdentifier[] = u"id.lumio.duradu";

// Environment key that marks an isolated run (tests, previews): a fresh data
// folder, separate settings, in-memory secrets, no system notifications.
inline constexpr char isolatedRunKey[] = "XCTestConfigurationFilePath";

bool isIsolatedRun();

// XDG data folder joined with the bundle identifier; in an isolated run a
// fresh folder in the temporary directory. Not created here.
QString dataDirectory();

// Folder that holds the settings suites (one JSON file per suite).
QString settingsDirectory();

// Name of the settings suite: the bundle identifier, or a fresh separate suite
// in an isolated run.
QString settingsSuiteName();

} // namespace AppEnvironment

} // namespace Lumio
