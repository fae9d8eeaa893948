#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "LocalLog/TAPerson.h"

namespace Lumio {

struct TADirectory;

// Who the user is: the tribes, the name key that matches a typed name with
// the staff directory, and what the name field shows below itself. Pure.
namespace ProfileRules {

// The four tribes, always in this order.
QStringList tribes();
// The selection after pressing tribe's chip: every copy removed when it was
// chosen, else appended.
QStringList toggledTribe(const QStringList &selection, const QString &tribe);

// Case and accents folded, split at white space, joined by single spaces.
QString nameKey(const QString &name);
// Spaces, tabs and the other horizontal spaces removed at both ends; line
// breaks stay.
QString trimmedName(const QString &name);

// The staff directory's names by key, worked out once per directory, so
// that a keystroke looks a name up instead of folding every name again.
class NameIndex
{
public:
    // directory must outlive the index.
    explicit NameIndex(const TADirectory &directory);

    // The first person in directory order whose name has the key of name.
    std::optional<TAPerson> exactMatch(const QString &name) const;
    // Up to limit people whose names begin with the typed text, then have
    // a word beginning with it, then contain it (by name within a rank); a
    // name typed in full and a text under two characters give none.
    QList<TAPerson> suggestions(const QString &typed, int limit) const;

private:
    struct Entry
    {
        QString key;
        const TAPerson *person;
    };
    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_firstByKey;
};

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
NameFieldView nameField(const NameIndex &index, const QString &name);
// "Level · Rumpun" beside a suggested name.
QString suggestionDetail(const TAPerson &person);

// --- profile card -----------------------------------------------------------------
QString tribeHeading();
QString profileNote();
QString rerunWizardTitle();

} // namespace ProfileRules

} // namespace Lumio
