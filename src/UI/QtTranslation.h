#pragma once

class QApplication;

namespace Lumio {

// Makes what Qt itself draws Indonesian: installs the built-in catalogue of
// Qt's texts (file dialogs, standard buttons, context menus, scroll bars),
// makes Indonesian the default locale (file types, numbers) and keeps every
// dialog Qt's own, since the desktop's dialogs follow the desktop's language.
// Texts the catalogue lacks stay English. Returns false when the catalogue
// could not be loaded.
bool installQtTranslation(QApplication &app);

} // namespace Lumio
