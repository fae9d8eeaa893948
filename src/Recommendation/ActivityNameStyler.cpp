/*
 * Rewrites dictionary activity names from noun form into active-verb form. A fixed table maps a
 * leading noun such as "Penyusunan" to its verb phrase. apply() replaces the first word, and also
 * the third word for names shaped "X & Y ...". Every other word, and any name whose first word is
 * unknown, stays as it was.
 */
#include "Recommendation/ActivityNameStyler.h"

#include <QHash>
#include <QStringList>

namespace Lumio::ActivityNameStyler {

namespace {

const QHash<QString, QString> &activeVerbs()
{
    // Built once on first use from literal pairs. Keys match only whole words with exact case, so
    // "penyusunan" or "Penyusunannya" finds nothing.
    static const QHash<QString, QString> table = [] {
        static const char *const pairs[][2] = {
            {"Perancangan", "Merancang"},
            {"Penyusunan", "Menyusun"},
            {"Rapat", "Mengikuti Rapat"},
            {"Diseminasi", "Mendiseminasikan"},
            {"Pengembangan", "Mengembangkan"},
            {"Pengujian", "Menguji"},
            {"Publikasi", "Memublikasikan"},
            {"Pengelolaan", "Mengelola"},
            {"Diskusi", "Mengikuti Diskusi"},
            {"Pemutakhiran", "Memutakhirkan"},
            {"Perekapan", "Merekap"},
            {"Pengajuan", "Mengajukan"},
            {"Pelaporan", "Melaporkan"},
            {"Penyuntingan", "Menyunting"},
            {"Pertemuan", "Mengikuti Pertemuan"},
            {"Pelacakan", "Melacak"},
            {"Pengurasi", "Mengurasi"},
            {"Evaluasi", "Melakukan Evaluasi"},
            {"Rekapitulasi", "Merekapitulasi"},
            {"Pemeriksaan", "Memeriksa"},
            {"Verifikasi", "Memverifikasi"},
            {"Penelaahan", "Menelaah"},
            {"Pendistribusian", "Mendistribusikan"},
            {"Pemetaan", "Memetakan"},
            {"Penataan", "Menata"},
            {"Penyempurnaan", "Menyempurnakan"},
            {"Tinjauan", "Meninjau"},
            {"Analisis", "Menganalisis"},
            {"Perumusan", "Merumuskan"},
            {"Pelaksanaan", "Melaksanakan"},
            {"Penyelarasan", "Menyelaraskan"},
            {"Koordinasi", "Melakukan Koordinasi"},
            {"Pengarsipan", "Mengarsipkan"},
            {"Pengolahan", "Mengolah"},
            {"Validasi", "Memvalidasi"},
            {"Pembuatan", "Membuat"},
            {"Revisi", "Merevisi"},
            {"Finalisasi", "Memfinalisasi"},
            {"Penulisan", "Menulis"},
            {"Pemantauan", "Memantau"},
            {"Perbaikan", "Memperbaiki"},
            {"Persetujuan", "Memproses Persetujuan"},
        };
        QHash<QString, QString> map;
        for (const auto &pair : pairs)
            map.insert(QString::fromLatin1(pair[0]), QString::fromLatin1(pair[1]));
        return map;
    }();
    return table;
}

} // namespace

QString apply(const QString &name, NameStyle style)
{
    if (style == NameStyle::dictionary)
        return name;
    // Splitting on spaces with empty parts skipped collapses runs of spaces, so "Penyusunan
    // Laporan" comes back as "Menyusun Laporan" with one space. The early returns give back the
    // name with its original spacing.
    QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return name;
    const auto &table = activeVerbs();
    const auto first = table.constFind(words.first());
    // A name whose first word has no table entry is returned exactly as given, so the "&" rule
    // below never applies on its own.
    if (first == table.constEnd())
        return name;
    words[0] = *first;
    // In "Perancangan & Pengujian Aplikasi" the third word changes too, giving "Merancang &
    // Menguji Aplikasi".
    if (words.size() >= 3 && words.at(1) == u"&") {
        const auto third = table.constFind(words.at(2));
        // Replacements starting with "Melakukan " or "Mengikuti " are left out after "&". For
        // example, "Rapat & Diskusi" becomes "Mengikuti Rapat & Diskusi": "Diskusi" would become
        // "Mengikuti Diskusi", so it is kept as it is.
        if (third != table.constEnd() && !third->startsWith(u"Melakukan ") && !third->startsWith(u"Mengikuti "))
            words[2] = *third;
    }
    return words.join(u' ');
}

} // namespace Lumio::ActivityNameStyler
