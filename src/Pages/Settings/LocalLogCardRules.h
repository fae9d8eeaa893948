#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "LocalLog/TAPerson.h"

namespace Lumio {

struct TADirectory;
struct TaskCatalog;

// The local-log settings card: its title and description for the Google
// sign-in state, the identity the log prints in its header (menus built
// from the staff directory, stored values the directory does not know kept
// as extra entries) and the one-line master-task summary. Pure.
namespace LocalLogCardRules {

QString title(bool signedIn);
QString description(bool signedIn);

// One entry of a menu: the value it stands for and the text it shows.
struct Entry
{
    QString value;
    QString label;
    friend bool operator==(const Entry &, const Entry &) = default;
};

QString identityHeading();
// The directory's platforms, then the stored one when it is not among them.
QList<Entry> platformEntries(const TADirectory &directory, const QString &storedPlatform);
// The directory's squads (the stored one alone when it lists none), then
// the stored one when it is not among them.
QList<Entry> squadEntries(const TADirectory &directory, const QString &storedSquad);
// Without a match, first the stored name's own entry; then the people of
// the stored squad (everybody for an empty squad).
QList<Entry> nameEntries(const TADirectory &directory, const QString &storedName, const QString &storedSquad,
                         bool matched);
// The name menu reads as the stored name while it matches, else as the
// entry of no name.
QString nameSelection(const QString &storedName, bool matched);
// "Pilih…", the four levels, then the stored level when it is another.
QList<Entry> levelEntries(const QString &storedLevel);
QString directoryNote(const TADirectory &directory);
// A read-only value: "—" for an empty one.
QString shownValue(const QString &value);

// "128 task · diperbarui Senin, 5 Oktober 2026 · diatur di kartu Akun Google".
QString masterSummary(const TaskCatalog &catalog);
// The link and tab the master-task section starts from: the catalog's own
// sheet when its ID is a plain sheet ID, else the compliance master sheet.
QString initialSheetLink(const TaskCatalog &catalog);
QString initialSheetName(const TaskCatalog &catalog);

} // namespace LocalLogCardRules

} // namespace Lumio
