/*
 * Pure helpers behind the profile card: the tribe chips, name trimming and the name field's lookup
 * against a TANameIndex. nameField asks the index for up to six suggestions and an exact match. It
 * then builds a confirmation line from the match, or a note when neither was found. The remaining
 * functions return fixed labels.
 */
#include "Pages/Settings/ProfileRules.h"

#include <algorithm>

#include "LocalLog/TADirectory.h"

namespace Lumio::ProfileRules {

QStringList tribes()
{
    return {QStringLiteral("ZRT"), QStringLiteral("KLT"), QStringLiteral("TOVAS"), QStringLiteral("ORVEK")};
}

// Works on a copy, so the caller's list is untouched. removeAll drops every duplicate, so toggling
// KLT on {KLT, ZRT, KLT} gives {ZRT}, while toggling TOVAS on that list appends it at the end.
QStringList toggledTribe(const QStringList &selection, const QString &tribe)
{
    QStringList result = selection;
    if (result.contains(tribe))
        result.removeAll(tribe);
    else
        result.append(tribe);
    return result;
}

QString trimmedName(const QString &name)
{
    const auto horizontal = [](QChar c) {
        // Trimmable means white space that is not one of the listed line-break characters, so "
        // Ana\n " becomes "Ana\n": the trailing space goes and the scan stops at the line break.
        return c.isSpace() && c != u'\n' && c != u'\r' && c != u'\v' && c != u'\f' && c != QChar(0x2028)
            && c != QChar(0x2029) && c != QChar(0x85);
    };
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && horizontal(name.at(begin)))
        ++begin;
    // The end > begin bound keeps the two scans from crossing; an all-space name ends with begin
    // equal to end and returns an empty string.
    while (end > begin && horizontal(name.at(end - 1)))
        --end;
    return name.mid(begin, end - begin);
}

NameFieldView nameField(const TANameIndex &index, const QString &name)
{
    NameFieldView view;
    view.suggestions = index.suggestions(name, 6);
    view.match = index.exactMatch(name);
    if (view.match) {
        view.confirmation = view.match->rumpun + QStringLiteral(" \u00b7 ") + view.match->level
            + QStringLiteral(" \u00b7 ") + view.match->squad;
    } else if (view.suggestions.isEmpty()) {
        // Blank here means only spaces and tabs, so an empty or all-space name gets no note, while
        // a name holding other characters does.
        const bool blank = std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c == u' ' || c == u'\t'; });
        if (!blank)
            view.note = QStringLiteral("Nama tidak ada di daftar Tenaga Ahli; Rumpun, Level, dan Squad bisa diisi di "
                                       "Pengaturan.");
    }
    return view;
}

QString suggestionDetail(const TAPerson &person)
{
    return person.level + QStringLiteral(" \u00b7 ") + person.rumpun;
}

QString tribeHeading()
{
    return QStringLiteral("Tribe (boleh lebih dari satu)");
}

QString profileNote()
{
    return QStringLiteral("Tribe menjadi dasar rekomendasi nama aktivitas saat rename. Disimpan di komputer ini.");
}

QString rerunWizardTitle()
{
    return QStringLiteral("Jalankan Wizard Awal Lagi");
}

} // namespace Lumio::ProfileRules
