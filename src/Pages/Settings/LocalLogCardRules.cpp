/*
 * Derives the local-log settings card's texts and identity menus from the staff directory, the
 * task catalog and stored values. The platform, squad and level builders list what is known and
 * append the stored value when it is missing, so the stored selection always has an entry. The
 * name menu instead leads with an entry of empty value when the stored name is not matched, and
 * nameSelection points at that entry. The functions are free and keep no state.
 */
#include "Pages/Settings/LocalLogCardRules.h"

#include "LocalLog/TADirectory.h"
#include "LocalLog/TaskCatalog.h"
#include "Pages/Settings/GoogleCardRules.h"
#include "Utils/Formatters.h"

namespace Lumio::LocalLogCardRules {

QString title(bool signedIn)
{
    return signedIn ? QStringLiteral("Laporan") : QStringLiteral("Laporan \u2014 Log Excel");
}

QString description(bool signedIn)
{
    if (signedIn)
        return QStringLiteral("Cukup pilih nama task di aplikasi; kolom lain (Inisiatif, EPIC, Sprint, Bukti Log) terisi "
                              "otomatis. Setiap \u201cCatat ke Log\u201d langsung ditulis ke Google Sheet laporan (lihat "
                              "kartu Akun Google); salinan Excel tetap disimpan di Folder Induk sebagai cadangan.");
    return QStringLiteral("Cukup pilih nama task di aplikasi; kolom lain di Excel (Inisiatif, EPIC, Sprint, Bukti Log) "
                          "terisi otomatis. Setiap \u201cCatat ke Log\u201d menulis ulang file Excel \u201cLog Aktivitas "
                          "Harian Individu\u201d di Folder Induk.");
}

QString identityHeading()
{
    return QStringLiteral("Kepala dokumen");
}

QList<Entry> platformEntries(const TADirectory &directory, const QString &storedPlatform)
{
    const QStringList options = directory.platformOptions();
    QList<Entry> entries;
    for (const QString &name : options)
        entries.append({name, name});
    // An empty stored platform the directory lacks becomes an entry of empty value labelled as a
    // prompt; options {"iOS", "Android"} with "Web" stored give three entries, "Web" last.
    if (!options.contains(storedPlatform))
        entries.append({storedPlatform, storedPlatform.isEmpty() ? QStringLiteral("Pilih platform\u2026") : storedPlatform});
    return entries;
}

QList<Entry> squadEntries(const TADirectory &directory, const QString &storedSquad)
{
    // With no squads listed the stored squad is the only option, so the check below adds no
    // duplicate.
    const QStringList options = directory.squads.isEmpty() ? QStringList{storedSquad} : directory.squads;
    QList<Entry> entries;
    for (const QString &name : options)
        entries.append({name, name});
    if (!options.contains(storedSquad))
        entries.append({storedSquad, storedSquad});
    return entries;
}

QList<Entry> nameEntries(const TADirectory &directory, const QString &storedName, const QString &storedSquad,
                         bool matched)
{
    QList<Entry> entries;
    // The leading entry's value is empty and its label is either a prompt or the stored name
    // marked as absent from the list.
    if (!matched) {
        entries.append({QString(), storedName.isEmpty() ? QStringLiteral("Pilih nama\u2026")
                                                        : storedName + QStringLiteral(" (tidak ada di daftar)")});
    }
    for (const TAPerson &person : directory.peopleIn(storedSquad))
        entries.append({person.name, person.name});
    return entries;
}

QString nameSelection(const QString &storedName, bool matched)
{
    // Empty selects the unmatched entry built by nameEntries.
    return matched ? storedName : QString();
}

QList<Entry> levelEntries(const QString &storedLevel)
{
    // The first entry's empty value is what an empty stored level selects.
    QList<Entry> entries{{QString(), QStringLiteral("Pilih\u2026")}};
    const QStringList levels{QStringLiteral("Junior"), QStringLiteral("Middle"), QStringLiteral("Senior"),
                             QStringLiteral("Lead")};
    for (const QString &level : levels)
        entries.append({level, level});
    // The comparison is case-sensitive, so a stored "senior" gets its own extra entry.
    if (!storedLevel.isEmpty() && !levels.contains(storedLevel))
        entries.append({storedLevel, storedLevel});
    return entries;
}

QString directoryNote(const TADirectory &directory)
{
    // An absent directory source is shown as the built-in label.
    return QStringLiteral("Rumpun, Level, dan Kategori mengikuti nama yang dipilih (Resume T.A \u00b7 ")
        + directory.source.value_or(QStringLiteral("bawaan")) + QStringLiteral(").");
}

QString shownValue(const QString &value)
{
    return value.isEmpty() ? QStringLiteral("\u2014") : value;
}

QString masterSummary(const TaskCatalog &catalog)
{
    QString text = QString::number(catalog.tasks.size()) + QStringLiteral(" task");
    // The update date is added only when the catalog has one.
    if (catalog.updatedAt)
        text += QStringLiteral(" \u00b7 diperbarui ") + Formatters::longDate(*catalog.updatedAt);
    return text + QStringLiteral(" \u00b7 diatur di kartu Akun Google");
}

QString initialSheetLink(const TaskCatalog &catalog)
{
    // The catalog's ID is used only when present and plain; otherwise the default ID is used, and
    // sheetLinkText still returns empty if that ID fails the same check.
    const QString id = catalog.sheetID && GoogleCardRules::isPlainSheetID(*catalog.sheetID) ? *catalog.sheetID
                                                                                             : TaskCatalog::defaultSheetID;
    return GoogleCardRules::sheetLinkText(id, std::nullopt);
}

QString initialSheetName(const TaskCatalog &catalog)
{
    // Falls back to the default sheet name when the catalog has none.
    return catalog.sheetName.value_or(TaskCatalog::defaultSheetName);
}

} // namespace Lumio::LocalLogCardRules
