/*
 * Builds benchmark records: screenText strings random words from a fixed vocabulary into text of
 * an exact length, and realisticRecord fills every field of an ActivityRecord from its index and
 * the caller's generator, using screenText for the recognized text. Both draw only from the
 * QRandomGenerator they are given, so a generator with a fixed seed yields the same text and
 * hashes again, while the ids from QUuid::createUuid differ on every call. The paths named in a
 * record are never created on disk.
 */
#pragma once

#include <QRandomGenerator>
#include <QStringList>

#include "Models/ActivityRecord.h"

namespace Lumio::Bench {

using namespace Qt::StringLiterals;

// Screen text the way recognition returns it: lines of words, with links,
// numbers and a few accented letters, up to 20,000 characters.
inline QString screenText(QRandomGenerator &random, qsizetype length)
{
    // The vocabulary includes a link, quotes, a tab, backslashes, an accented letter and an em
    // dash alongside plain words.
    static const QStringList words{u"Rapat"_s, u"koordinasi"_s, u"tim"_s, u"produk"_s, u"https://meet.google.com/abc-defg-hij"_s,
                                   u"Senin,"_s, u"15"_s, u"Maret"_s, u"2026"_s, u"pukul"_s, u"09.30"_s, u"WIB"_s,
                                   u"café"_s, u"\"Agenda\""_s, u"laporan\tbulanan"_s, u"C:\\Users\\data"_s, u"—"_s};
    QString text;
    // The loop can pass length by at most one word and its separator. The longest word, the
    // 36-character link, plus one separator fits within the 40 extra characters.
    text.reserve(length + 40);
    while (text.size() < length) {
        text += words.at(random.bounded(int(words.size())));
        // About one separator in eight is a newline, so a line averages eight words.
        text += random.bounded(8) == 0 ? u'\n' : u' ';
    }
    // The last word is cut so the result is exactly length characters long. A length of 0 skips
    // the loop and returns empty text.
    text.truncate(length);
    return text;
}

// A record with every field a year of use fills in, screen text of up to
// 20,000 characters among them; files under /home/pengguna, not on disk.
inline ActivityRecord realisticRecord(QRandomGenerator &random, int index)
{
    // Creation times step 61.25 seconds per index; index 4 gives 800000245.0.
    const Moment created{800000000.0 + index * 61.25};
    // Index 40 gives "3-13_Rapat koordinasi tim 40.png". The month 3 is written without zero
    // padding.
    const QString name = u"%1-%2_Rapat koordinasi tim %3.png"_s.arg(3).arg(index % 28 + 1).arg(index);
    ActivityRecord r;
    r.id = QUuid::createUuid();
    r.originalFileURL = QUrl::fromLocalFile(u"/home/pengguna/Gambar/Tangkapan layar %1.png"_s.arg(index));
    r.currentFileURL = QUrl::fromLocalFile(u"/home/pengguna/Log Aktivitas Harian/2026-03/"_s + name);
    r.originalFilename = u"Tangkapan layar %1.png"_s.arg(index);
    r.currentFilename = name;
    // A random 64-bit value in hex, repeated four times. Its length varies, because leading zeros
    // are not written.
    r.contentHash = QString::number(random.generate64(), 16).repeated(4);
    r.sourceContentHash = QString::number(random.generate64(), 16).repeated(4);
    r.periodKey = u"2026-03"_s;
    r.fileSize = 1234567 + index;
    r.pixelWidth = 2880;
    r.pixelHeight = 1800;
    // The activity is dated 3600.5 seconds (one hour and half a second) before the record's
    // creation.
    r.activityDate = Moment{created.seconds - 3600.5};
    r.dateSource = DateSource::filename;
    r.dateNeedsConfirmation = false;
    r.activityTitle = u"Rapat koordinasi tim %1"_s.arg(index);
    r.activityCategory = u"Koordinasi"_s;
    r.projectCategory = u"Produk Digital"_s;
    // The text length is uniform from 0 to 20,000 inclusive.
    r.ocrText = screenText(random, random.bounded(20001));
    r.ocrContentHash = r.contentHash;
    r.ocrMeetingContext = MeetingDateContext{MeetingApp::googleMeet, {TextDateMatch{2026, 3, 15, true}}, false};
    r.recommendationCandidates = {u"Rapat koordinasi"_s, u"Sinkronisasi tim"_s, u"Review sprint"_s};
    r.selectedRecommendation = u"Rapat koordinasi"_s;
    r.renameStatus = RenameStatus::renamed;
    r.slackWorkspaceID = u"T0123456"_s;
    r.slackChannelID = u"C0123456"_s;
    r.slackMessageTS = u"1710480000.000100"_s;
    r.slackThreadTS = u"1710480000.000100"_s;
    r.slackMessagePermalink = u"https://example.slack.com/archives/C0123456/p1710480000000100"_s;
    r.deliveryStatus = DeliveryStatus::delivered;
    r.lastDeliveryError = u"timeout"_s;
    r.slackFileID = u"F0123456"_s;
    r.deliveryAttemptID = QUuid::createUuid();
    // The timestamps after creation rise in this order: attempted +10.125, verified +20.375,
    // logged +30.0 and updated +99.5 seconds.
    r.deliveryAttemptedAt = Moment{created.seconds + 10.125};
    r.deliveryVerifiedAt = Moment{created.seconds + 20.375};
    r.deliveryMethod = DeliveryMethod::api;
    r.reportStatus = ReportStatus::success;
    r.botResponseText = u"Laporan diterima."_s;
    r.botResponseTS = u"1710480001.000200"_s;
    r.logTask = LogTaskSelection{u"Koordinasi mingguan"_s, u"Inisiatif A"_s, u"Epic 7"_s};
    r.loggedAt = Moment{created.seconds + 30.0};
    r.publishedEvidencePath = u"/home/pengguna/Log Aktivitas Harian/Bukti/03-15 03-15_Rapat.png"_s;
    r.publishedEvidenceCreated = true;
    r.aiSuggestions = QStringList{u"Rapat koordinasi"_s, u"Diskusi produk"_s};
    r.aiSuggestionsKey = QString::number(random.generate64(), 16);
    r.googleFileID = u"1AbCdEfGhIjKlMnOpQrStUvWxYz"_s;
    r.googleFileLink = u"https://drive.google.com/file/d/1AbCdEfGhIjKlMnOpQrStUvWxYz/view"_s;
    r.googleSheetSynced = true;
    r.createdAt = created;
    r.updatedAt = Moment{created.seconds + 99.5};
    return r;
}

} // namespace Lumio::Bench
