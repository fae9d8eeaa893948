/*
 * Fills an ActivityRecord with awkward values so that saving and loading tests can compare every
 * field after a round trip. Only the id, names, URLs, title, file size and suggestions key vary
 * with index; the other fields are the same for every record.
 */
#include "Support/SampleRecords.h"

#include <limits>

namespace Lumio::Test {

using namespace Qt::StringLiterals;

ActivityRecord fullRecord(int index)
{
    const QString n = QString::number(index);
    ActivityRecord r;
    // index is appended as four zero-padded hex digits, so 10 gives "000a"; it must stay below
    // 65536 for the last group to keep its length.
    r.id = QUuid::fromString(u"6F9619FF-8B86-D011-B42D-00C04FC9%1"_s.arg(index, 4, 16, QChar(u'0')));
    r.originalFileURL = QUrl::fromLocalFile(u"/home/ayu/Gambar/Tangkapan layar 2026-03-15 café "_s + n + u".png"_s);
    r.currentFileURL = QUrl::fromLocalFile(u"/home/ayu/Log Aktivitas Harian/2026-03/03-15_Rapat “tim” "_s + n + u".png"_s);
    r.originalFilename = u"Tangkapan layar 2026-03-15 café "_s + n + u".png"_s;
    r.currentFilename = u"03-15_Rapat “tim” "_s + n + u".png"_s;
    r.contentHash = u"9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"_s;
    r.sourceContentHash = u"60303ae22b998861bce3b28f33eec1be758a213c86c93c076dbe9f558c11c752"_s;
    r.periodKey = u"2026-03"_s;
    // With index 0 this is the largest qint64 itself.
    r.fileSize = std::numeric_limits<qint64>::max() - index; // not representable as a double
    r.pixelWidth = 9007199254740993LL;                        // 2^53 + 1
    r.pixelHeight = -1800;
    r.activityDate = Moment{795259845.123456789};
    r.dateSource = DateSource::fileCreation;
    r.dateNeedsConfirmation = false;
    r.activityTitle = u"Rapat koordinasi / \"sprint\" "_s + n;
    r.activityCategory = u"Koordinasi"_s;
    r.projectCategory = u"Produk Digital"_s;
    // Mixes tab, backslash, CR LF, a control character and a character outside the Basic
    // Multilingual Plane.
    r.ocrText = u"Senin, 15 Maret 2026\nhttps://meet.google.com/abc\t\\ é 😀\r\n\u0001"_s;
    r.ocrContentHash = u"9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"_s;
    // The second match has no year, covering the empty optional.
    r.ocrMeetingContext = MeetingDateContext{MeetingApp::zoom, {TextDateMatch{2026, 3, 15, true}, TextDateMatch{std::nullopt, 4, 1, false}}, true};
    // A null string in the middle of the list checks that empty entries keep their place.
    r.recommendationCandidates = {u"Rapat koordinasi"_s, QString(), u"Review"_s};
    r.selectedRecommendation = u"Rapat koordinasi"_s;
    r.renameStatus = RenameStatus::renamed;
    r.slackWorkspaceID = u"T01"_s;
    r.slackChannelID = u"C02"_s;
    r.slackMessageTS = u"1710480000.000100"_s;
    r.slackThreadTS = u"1710480000.000200"_s;
    r.slackMessagePermalink = u"https://example.slack.com/archives/C02/p1710480000000100"_s;
    r.deliveryStatus = DeliveryStatus::queued;
    r.lastDeliveryError = QString(); // present but empty
    r.slackFileID = u"F03"_s;
    r.deliveryAttemptID = QUuid::fromString(u"00000000-0000-0000-0000-000000000000"_s);
    r.deliveryAttemptedAt = Moment{-0.5};
    r.deliveryVerifiedAt = Moment{1e-9};
    r.deliveryMethod = DeliveryMethod::desktop;
    r.reportStatus = ReportStatus::awaitingManualSubmission;
    r.botResponseText = u"Diterima"_s;
    r.botResponseTS = u"1710480001.000300"_s;
    r.logTask = LogTaskSelection{u"Koordinasi"_s, u"Inisiatif A"_s, QString()};
    r.loggedAt = Moment{795260000.25};
    r.publishedEvidencePath = u"/home/ayu/Bukti/03-15 03-15_Rapat.png"_s;
    r.publishedEvidenceCreated = false;
    // An empty list, distinct from a missing one.
    r.aiSuggestions = QStringList{};
    r.aiSuggestionsKey = u"key-"_s + n;
    r.googleFileID = u"1AbC"_s;
    r.googleFileLink = u"https://drive.google.com/file/d/1AbC/view"_s;
    r.googleSheetSynced = false;
    r.createdAt = Moment{795259000.1};
    r.updatedAt = Moment{795259999.9};
    return r;
}

} // namespace Lumio::Test
