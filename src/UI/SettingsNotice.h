#pragma once

#include <QString>

namespace Lumio {

class AppModel;

// Tells the user in the main window's alert that the settings file could not
// be read, that the settings start afresh, and where the old file's copy is.
// An alert already waiting (records that failed to load) is shown first; this
// one follows when it is dismissed.
void announceSetAsideSettings(AppModel &model, const QString &copyPath);

// The same for a settings file that is there but cannot be read (a dangling
// link, no permission): the settings start afresh and nothing is saved over
// the file at path; reason says why it could not be read.
void announceUnreadableSettings(AppModel &model, const QString &path, const QString &reason);

} // namespace Lumio
