#include "Pages/Settings/ProfileRules.h"

#include <algorithm>

#include "LocalLog/TADirectory.h"
#include "Platform/TextFolding.h"

namespace Lumio::ProfileRules {

QStringList tribes()
{
    return {QStringLiteral("ZRT"), QStringLiteral("KLT"), QStringLiteral("TOVAS"), QStringLiteral("ORVEK")};
}

QStringList toggledTribe(const QStringList &selection, const QString &tribe)
{
    QStringList result = selection;
    if (result.contains(tribe))
        result.removeAll(tribe);
    else
        result.append(tribe);
    return result;
}

QString nameKey(const QString &name)
{
    const QString folded = TextFolding::fold(name);
    QString key;
    key.reserve(folded.size());
    bool pendingSpace = false;
    for (const QChar c : folded) {
        if (c.isSpace()) {
            pendingSpace = !key.isEmpty();
            continue;
        }
        if (pendingSpace)
            key.append(QLatin1Char(' '));
        pendingSpace = false;
        key.append(c);
    }
    return key;
}

QString trimmedName(const QString &name)
{
    const auto horizontal = [](QChar c) {
        return c.isSpace() && c != u'\n' && c != u'\r' && c != u'\v' && c != u'\f' && c != QChar(0x2028)
            && c != QChar(0x2029) && c != QChar(0x85);
    };
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && horizontal(name.at(begin)))
        ++begin;
    while (end > begin && horizontal(name.at(end - 1)))
        --end;
    return name.mid(begin, end - begin);
}

NameIndex::NameIndex(const TADirectory &directory)
{
    m_entries.reserve(directory.people.size());
    for (const TAPerson &person : directory.people)
        m_entries.append({nameKey(person.name), &person});
    // The first person in directory order wins a shared key.
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i)
        m_firstByKey.insert(m_entries.at(i).key, i);
}

std::optional<TAPerson> NameIndex::exactMatch(const QString &name) const
{
    const QString key = nameKey(name);
    if (key.isEmpty())
        return std::nullopt;
    const auto found = m_firstByKey.constFind(key);
    if (found == m_firstByKey.constEnd())
        return std::nullopt;
    return *m_entries.at(found.value()).person;
}

QList<TAPerson> NameIndex::suggestions(const QString &typed, int limit) const
{
    const QString text = nameKey(typed);
    if (text.size() < 2 || limit <= 0)
        return {};
    const QString wordStart = QLatin1Char(' ') + text;
    struct Ranked
    {
        int rank;
        const TAPerson *person;
    };
    QList<Ranked> ranked;
    for (const Entry &entry : m_entries) {
        if (entry.key == text)
            continue;
        int rank = -1;
        if (entry.key.startsWith(text))
            rank = 0;
        else if (entry.key.contains(wordStart))
            rank = 1;
        else if (entry.key.contains(text))
            rank = 2;
        if (rank >= 0)
            ranked.append({rank, entry.person});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.person->name < b.person->name;
    });
    QList<TAPerson> out;
    for (qsizetype i = 0; i < ranked.size() && i < limit; ++i)
        out.append(*ranked.at(i).person);
    return out;
}

NameFieldView nameField(const NameIndex &index, const QString &name)
{
    NameFieldView view;
    view.suggestions = index.suggestions(name, 6);
    view.match = index.exactMatch(name);
    if (view.match) {
        view.confirmation = view.match->rumpun + QStringLiteral(" \u00b7 ") + view.match->level
            + QStringLiteral(" \u00b7 ") + view.match->squad;
    } else if (view.suggestions.isEmpty()) {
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
