/*
 * Texts and small rules for the recommendation card: the two name-style choices, the
 * learned-pattern line, when learning may start, and the progress and outcome of one learning run.
 * learnedCount adds the pattern gain of the folder step to the count from records, and
 * learnMessage turns that total into the result line.
 */
#include "Pages/Settings/RecommendationRules.h"

#include <algorithm>

namespace Lumio::RecommendationRules {

QList<StyleOption> styleOptions()
{
    return {{NameStyle::active, QStringLiteral("Kata kerja aktif (Menyusun\u2026)")},
            {NameStyle::dictionary, QStringLiteral("Sesuai kamus (Penyusunan\u2026)")}};
}

QString patternsLine(qsizetype learnedPatterns)
{
    return QStringLiteral("Kamus Rekomendasi v6.5 \u00b7 ") + QString::number(learnedPatterns)
        + QStringLiteral(" pola dipelajari dari rename Anda");
}

bool canLearn(bool engineLoaded, bool masterFolderSet, bool learning)
{
    return engineLoaded && masterFolderSet && !learning;
}

QString progressLine(qint64 done, qint64 total)
{
    return QStringLiteral("Membaca ") + QString::number(done) + QLatin1Char('/') + QString::number(total)
        + QStringLiteral(" screenshot\u2026");
}

qint64 progressMaximum(qint64 total)
{
    // A total of 0 gives a maximum of 1, so an empty run never sets a zero-length bar; a total of
    // 40 stays 40.
    return std::max<qint64>(total, 1);
}

qint64 learnedCount(qsizetype patternsBefore, qsizetype patternsAfterFolders, qint64 learnedFromRecords)
{
    // The pattern difference is widened to qint64 before the record count is added; e.g. 120
    // patterns before, 135 after the folders and 4 from records give 15 + 4 = 19.
    return qint64(patternsAfterFolders - patternsBefore) + learnedFromRecords;
}

QString learnMessage(qint64 learned)
{
    // Any non-zero total, a negative one included, gets the count line; only zero gives the
    // nothing-new line.
    if (learned != 0)
        return QString::number(learned) + QStringLiteral(" nama aktivitas dipelajari dari semua folder bulan.");
    return QStringLiteral("Tidak ada nama baru untuk dipelajari.");
}

QString learnCaption()
{
    return QStringLiteral("Membaca nama file yang sudah Anda rename di semua folder bulan (mis. Januari\u2013Agustus) "
                          "beserta teks screenshot-nya, agar saran mengikuti gaya penulisan Anda. File hanya dibaca, "
                          "tidak diubah.");
}

QString onDeviceTitle()
{
    return QStringLiteral("\u2726 Saran AI di perangkat");
}

QString onDeviceCaption()
{
    return QStringLiteral("Model bahasa di komputer ini menyusun 3 nama dengan gaya penulisan Anda. Teks screenshot "
                          "tidak dikirim ke internet. Rename tetap Anda yang memilih.");
}

} // namespace Lumio::RecommendationRules
