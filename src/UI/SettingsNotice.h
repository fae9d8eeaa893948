#pragma once

#include <QString>

namespace Lumio {

class AppModel;

// Tells the user in the main window's alert that the settings file could not
// be read, that the settings start afresh, and where the old file's copy is.
// An alert already waiting (records that failed to load) is shown first; this
// one follows when it is dismissed.
void announceSetAsideSettings(AppModel &model, const QString &copyPath);

} // namespace Lumio
