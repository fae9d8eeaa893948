#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "LocalLog/TADirectory.h"
#include "LocalLog/TAPerson.h"

namespace Lumio {

// Who the user is: the tribes, the name key that matches a typed name with
// the staff directory, and what the name field shows below itself. Pure.
namespace ProfileRules {

// The four tribes, always in this order.
QStringList tribes();
// The selection after pressing tribe's chip: every copy removed when it was
// chosen, else appended.
QStringList toggledTribe(const QStringList &selection, const QString &tribe);

// Case and accents folded, split at white space, joined by single spaces.
inline QString nameKey(const QString &name)
{
    return TADirectory::nameKey(name);
}
// Spaces, tabs and the other horizontal spaces removed at both ends; line
// breaks stay.
QString trimmedName(const QString &name);


// What the name field shows below itself for the typed name.
struct NameFieldView
{
    QList<TAPerson> suggestions; // at most six
    std::optional<TAPerson> match;
    // "Rumpun · Level · Squad" of the match.
    QString confirmation;
    // Shown when nothing matches and nothing is suggested.
    std::optional<QString> note;
};
NameFieldView nameField(const TANameIndex &index, const QString &name);
// "Level · Rumpun" beside a suggested name.
QString suggestionDetail(const TAPerson &person);

// --- profile card -----------------------------------------------------------------
QString tribeHeading();
QString profileNote();
QString rerunWizardTitle();

} // namespace ProfileRules

} // namespace Lumio
