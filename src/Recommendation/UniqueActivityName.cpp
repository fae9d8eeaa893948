/*
 * Finds an alternative activity title when a name is already in use. variants() sanitises the
 * name, replaces a known leading phrase with each of its alternatives and appends numbered
 * continuation suffixes, then drops every candidate whose title key repeats the base's key or an
 * earlier candidate's. unique() returns the name if its key is free, otherwise the first variant
 * whose key is free, otherwise the name unchanged. Titles are compared through TitleKey::of, so
 * used must hold keys rather than raw titles.
 */
#include "Recommendation/UniqueActivityName.h"

#include <QList>
#include <QTextBoundaryFinder>

#include "Renaming/FileRenamer.h"
#include "Renaming/TitleKey.h"

namespace Lumio::UniqueActivityName {

namespace {

struct PrefixSwap
{
    QString lead;
    QStringList alternatives;
};

// Every lead the name starts with is applied, not only the longest. Example: "Mengikuti Rapat X"
// matches both "Mengikuti Rapat " and "Mengikuti ", and the second swap gives "Menghadiri Rapat X"
// again, which the key check in variants() then drops.
const QList<PrefixSwap> &prefixSwaps()
{
    static const QList<PrefixSwap> swaps = [] {
        auto s = [](const char *text) { return QString::fromLatin1(text); };
        return QList<PrefixSwap>{
            {s("Mengikuti Rapat "), {s("Menghadiri Rapat "), s("Mengikuti Diskusi "), s("Mengikuti Pertemuan ")}},
            {s("Mengikuti Diskusi "), {s("Menghadiri Diskusi "), s("Melakukan Diskusi "), s("Mengikuti Rapat ")}},
            {s("Mengikuti Pertemuan "), {s("Menghadiri Pertemuan "), s("Mengikuti Rapat ")}},
            {s("Mengikuti "), {s("Menghadiri ")}},
            {s("Menghadiri Rapat "), {s("Mengikuti Rapat "), s("Menghadiri Diskusi ")}},
            {s("Menghadiri Diskusi "), {s("Mengikuti Diskusi "), s("Menghadiri Rapat ")}},
            {s("Menghadiri "), {s("Mengikuti ")}},
            {s("Melakukan Diskusi "), {s("Mengikuti Diskusi "), s("Berdiskusi tentang ")}},
            {s("Melakukan Koordinasi "), {s("Mengikuti Koordinasi "), s("Berkoordinasi untuk ")}},
            {s("Melakukan "), {s("Mengerjakan ")}},
            {s("Rapat "), {s("Diskusi "), s("Pertemuan ")}},
            {s("Diskusi "), {s("Rapat "), s("Pertemuan ")}},
            {s("Pertemuan "), {s("Rapat "), s("Diskusi ")}},
            {s("Koordinasi "), {s("Rapat Koordinasi "), s("Diskusi Koordinasi ")}},
            {s("Penyelarasan "), {s("Diskusi Penyelarasan "), s("Rapat Penyelarasan ")}},
            {s("Membuat "), {s("Menyusun "), s("Mengerjakan ")}},
            {s("Menyusun "), {s("Membuat "), s("Mengerjakan ")}},
            {s("Merancang "), {s("Membuat Rancangan "), s("Mendesain ")}},
            {s("Mendesain "), {s("Merancang "), s("Membuat Desain ")}},
            {s("Menulis "), {s("Menyusun "), s("Membuat ")}},
            {s("Memperbarui "), {s("Melakukan Pembaruan "), s("Memutakhirkan ")}},
            {s("Melakukan Pembaruan "), {s("Memperbarui "), s("Memutakhirkan ")}},
            {s("Pembuatan "), {s("Penyusunan "), s("Pengerjaan ")}},
            {s("Penyusunan "), {s("Pembuatan "), s("Pengerjaan ")}},
            {s("Perancangan "), {s("Pembuatan Rancangan "), s("Desain ")}},
            {s("Penulisan "), {s("Penyusunan "), s("Pembuatan ")}},
        };
    }();
    return swaps;
}

// The text after its first count user-perceived characters.
QString afterCharacters(const QString &text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype position = 0;
    // Moves forward one grapheme boundary per character; a text shorter than count gives an empty
    // result, and variants() treats that as no swap.
    for (qsizetype i = 0; i < count; ++i) {
        position = finder.toNextBoundary();
        if (position < 0)
            return {};
    }
    return text.mid(position);
}

} // namespace

QStringList variants(const QString &name)
{
    const QString base = FileRenamer::sanitizeTitle(name);
    if (base.isEmpty())
        return {};

    QStringList collected;
    const QString lowerBase = base.toLower();
    for (const PrefixSwap &swap : prefixSwaps()) {
        if (!lowerBase.startsWith(swap.lead.toLower()))
            continue;
        // The leads are ASCII, so their size is also their character count; skipping graphemes
        // makes the rest begin right after the matched lead while keeping the name's own case.
        const QString rest = afterCharacters(base, swap.lead.size());
        if (rest.isEmpty())
            continue;
        for (const QString &alternative : swap.alternatives)
            collected.append(alternative + rest);
    }
    // After any swaps come nine suffixes: " Lanjutan", then " Lanjutan 2" through " Lanjutan 9".
    collected.append(base + QStringLiteral(" Lanjutan"));
    for (int n = 2; n <= 9; ++n)
        collected.append(base + QStringLiteral(" Lanjutan %1").arg(n));

    // Seeding seen with the base's key keeps out any variant that differs from the name only in
    // what TitleKey::of ignores; later repeats of the same key are dropped in order.
    QSet<QString> seen{TitleKey::of(base)};
    QStringList kept;
    for (const QString &candidate : std::as_const(collected)) {
        const QString key = TitleKey::of(candidate);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        kept.append(candidate);
    }
    return kept;
}

QString unique(const QString &name, const QSet<QString> &used)
{
    if (!used.contains(TitleKey::of(name)))
        return name;
    const QStringList options = variants(name);
    for (const QString &option : options) {
        if (!used.contains(TitleKey::of(option)))
            return option;
    }
    // When every variant is taken, the name is returned even though its key is already in used.
    return name;
}

} // namespace Lumio::UniqueActivityName
