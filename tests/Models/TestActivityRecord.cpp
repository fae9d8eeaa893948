/*
 * Tests that ActivityRecord reads stored JSON, filling defaults for missing fields and for state
 * fields it cannot read, and rejecting wrong types with a Corrupt error that names the key. It
 * also checks that a record written to file bytes reads back equal. Each read case runs twice:
 * once through QJsonObject and once through the JsonNode tree that JsonReader::parseTree builds,
 * and both results must match. Further cases cover isLocallyLogged, displayTitle, and the caption
 * and label texts built from the title and the local date. The RecordUrl cases check that the
 * quick read of plain file addresses gives the same address and text as the full parser, on fixed
 * texts and on 20000 seeded random ones.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTest>

#include "Support/TestMain.h"
#include "Utils/JsonReader.h"
#include "Utils/JsonWriter.h"
#include "Models/ActivityRecord.h"
#include "Models/RecordUrl.h"
#include "Support/SampleRecords.h"

using namespace Lumio;
using namespace Lumio::Test;
using namespace Qt::StringLiterals;

namespace ActivityRecordTests {

namespace {

// Fixed time passed to every fromJson call, so fields that default to the reading time, such as
// createdAt and updatedAt, can be compared exactly.
const Moment readingMoment{800000000.5};

// Smallest object fromJson accepts: only id and originalFileURL, both of which the rejection table
// shows are required; other tests add or remove one key from it.
QJsonObject minimalObject()
{
    return QJsonObject{{u"id"_s, u"6F9619FF-8B86-D011-B42D-00C04FC964FF"_s},
                       {u"originalFileURL"_s, u"file:///home/ayu/Gambar/IMG%200001.PNG"_s}};
}

// Invalid JSON bytes give an empty object from QJsonDocument, so fromJson would then fail on the
// missing id rather than on the parse.
Result<ActivityRecord> readJson(const QByteArray &json)
{
    return ActivityRecord::fromJson(QJsonDocument::fromJson(json).object(), readingMoment);
}

// The record file's loader reads through JsonNode instead of QJsonValue.
Result<ActivityRecord> readAsTree(const QJsonObject &object)
{
    // Serializes the object back to bytes so the tree reader sees the text a record file would
    // hold; a parse failure is returned as the Result's error.
    const auto tree = JsonReader::parseTree(QJsonDocument(object).toJson());
    if (!tree)
        return tree.error();
    return ActivityRecord::fromJson(*tree, readingMoment);
}

// Through the bytes the record file holds, not only through QJsonObject.
Result<ActivityRecord> throughFile(const ActivityRecord &record)
{
    // Writes with JsonWriter and reads the bytes back, so the writer's number formatting and
    // escaping are part of every round trip that uses this helper.
    return readJson(JsonWriter::write(record.toJson()));
}

// Builds a Moment from local wall-clock time, 09:00 unless given, so caption dates follow the
// local calendar day.
Moment localMoment(int year, int month, int day, int hour = 9)
{
    return Moment::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, 0)));
}


// Pieces of address texts: what our files hold, and what hand edits,
// other programs and damage leave.
const QStringList &pieces()
{
    // Built once on first call: 26 fixed fragments, 94 printable ASCII characters from 0x21 to
    // 0x7E, and each byte 0x00 to 0xFF escaped in upper and in lower case, giving 26 + 94 + 512 =
    // 632 pieces.
    static const QStringList list = [] {
        QStringList pieces{u"/"_s, u"//"_s, u"/./"_s, u"/../"_s, u"%"_s, u"%4"_s, u"%G1"_s, u"é"_s, u" "_s,
                           u"%C3%A9"_s, u"%c3%a9"_s, u"%E2%80%94"_s, u"%F0%9F%98%80"_s, u"%EF%BF%BD"_s,
                           // noncharacters U+FFFF, U+FFFE, U+FDD0, U+10FFFF
                           u"%EF%BF%BF"_s, u"%EF%BF%BE"_s, u"%EF%B7%90"_s, u"%F4%8F%BF%BF"_s,
                           // ill-formed: a lone lead byte, a surrogate, an overlong NUL, past U+10FFFF
                           u"%C3"_s, u"%ED%A0%80"_s, u"%C0%80"_s, u"%F4%90%80%80"_s, u"?q"_s, u"#f"_s,
                           u"Tangkapan layar"_s, u"IMG%200001.PNG"_s};
        for (char16_t c = 0x21; c < 0x7F; ++c)
            pieces.append(QString(QChar(c)));
        for (int byte = 0; byte < 0x100; ++byte) {
            // For byte 10, number(10, 16) gives "a", padded to "0a", then upper-cased to "%0A";
            // the next line adds "%0a". Bytes whose hex has only digits, such as 0x41, give the
            // same text both times, so those pieces appear twice.
            pieces.append(u"%"_s + QString::number(byte, 16).rightJustified(2, u'0').toUpper());
            pieces.append(u"%"_s + QString::number(byte, 16).rightJustified(2, u'0'));
        }
        return pieces;
    }();
    return list;
}

QString randomText(QRandomGenerator &random)
{
    static const QStringList prefixes{u"file:///"_s, u"file:///"_s, u"file:///"_s, u"file:////"_s,
                                      u"file://host/"_s, u"FILE:///"_s, u"file:"_s, u"https://x/"_s};
    QString text = prefixes.at(random.bounded(int(prefixes.size())));
    // Yields 1 to 7 pieces; each piece is a random fragment with chance 1 in 5, otherwise a name
    // such as Rapat-42.
    const int count = random.bounded(1, 8);
    for (int n = 0; n < count; ++n) {
        // Mostly plain names, so that many texts stay plain addresses.
        text += random.bounded(5) == 0 ? pieces().at(random.bounded(int(pieces().size())))
                                       : u"Rapat-"_s + QString::number(random.bounded(100));
    }
    return text;
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table that its
// same-named slot reads through QFETCH and QTEST, once per row.
class TestActivityRecord : public QObject
{
    Q_OBJECT

private slots:
    // With only id and originalFileURL present, the id reads case-insensitively, the current URL
    // copies the original, and both filenames come from the URL with its escape decoded, so %20
    // becomes a space. Both timestamps take readingMoment.
    void readsMinimalObjectWithDefaults()
    {
        const auto record = ActivityRecord::fromJson(minimalObject(), readingMoment);
        QVERIFY(record);
        QCOMPARE(record->id, QUuid::fromString(u"6f9619ff-8b86-d011-b42d-00c04fc964ff"_s));
        QCOMPARE(record->currentFileURL, record->originalFileURL);
        QCOMPARE(record->originalFilename, u"IMG 0001.PNG"_s);
        QCOMPARE(record->currentFilename, u"IMG 0001.PNG"_s);
        QCOMPARE(record->contentHash, QString());
        QVERIFY(record->recommendationCandidates.isEmpty());
        QVERIFY(record->dateNeedsConfirmation);
        QCOMPARE(record->renameStatus, RenameStatus::original);
        // Unknown delivery state: treat the screenshot as already sent.
        QCOMPARE(record->deliveryStatus, DeliveryStatus::deliveryUncertain);
        QCOMPARE(record->reportStatus, ReportStatus::needsVerification);
        QCOMPARE(record->createdAt, readingMoment);
        QCOMPARE(record->updatedAt, readingMoment);
        QCOMPARE(record->activityDate, std::nullopt);
        QCOMPARE(record->logTask, std::nullopt);
    }

    // Each row adds one key to the minimal object and gives the currentFilename,
    // dateNeedsConfirmation and updatedAt that fromJson must derive. In the null row, a null
    // currentFileURL falls back to the original file's name.
    void defaultsFollowStoredFields_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("currentFilename");
        QTest::addColumn<bool>("needsConfirmation");
        QTest::addColumn<Moment>("updatedAt");

        QTest::newRow("current URL names the file")
            << u"currentFileURL"_s << QJsonValue(u"file:///m/03-15_Rapat.png"_s) << u"03-15_Rapat.png"_s << true
            << readingMoment;
        QTest::newRow("activity date clears confirmation")
            << u"activityDate"_s << QJsonValue(700000000.25) << u"IMG 0001.PNG"_s << false << readingMoment;
        // With createdAt 12.5 and no updatedAt, updatedAt copies createdAt (12.5) instead of
        // readingMoment.
        QTest::newRow("updatedAt follows createdAt")
            << u"createdAt"_s << QJsonValue(12.5) << u"IMG 0001.PNG"_s << true << Moment{12.5};
        QTest::newRow("null reads as missing")
            << u"currentFileURL"_s << QJsonValue(QJsonValue::Null) << u"IMG 0001.PNG"_s << true << readingMoment;
    }
    void defaultsFollowStoredFields()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QJsonObject object = minimalObject();
        object.insert(key, value);
        const auto record = ActivityRecord::fromJson(object, readingMoment);
        QVERIFY(record);
        // The JsonNode path must derive the same defaults as the QJsonValue path for every row.
        QCOMPARE(readAsTree(object).value(), *record);
        QTEST(record->currentFilename, "currentFilename");
        QTEST(record->dateNeedsConfirmation, "needsConfirmation");
        QTEST(record->updatedAt, "updatedAt");
    }

    // An unreadable state must not cost the user the record: the field falls
    // back as if it were missing and the rest is kept.
    void toleratesUnreadableStates_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("rename status unknown") << u"renameStatus"_s << QJsonValue(u"pending"_s);
        QTest::newRow("delivery status as number") << u"deliveryStatus"_s << QJsonValue(5);
        QTest::newRow("report status unknown") << u"reportStatus"_s << QJsonValue(u"done"_s);
        QTest::newRow("report status other case") << u"reportStatus"_s << QJsonValue(u"Success"_s);
        QTest::newRow("date source unknown") << u"dateSource"_s << QJsonValue(u"camera"_s);
        QTest::newRow("delivery method unknown") << u"deliveryMethod"_s << QJsonValue(u"fax"_s);
        QTest::newRow("log task without epic")
            << u"logTask"_s << QJsonValue(QJsonObject{{u"task"_s, u"A"_s}, {u"initiative"_s, u"B"_s}});
        QTest::newRow("log task with numeric epic")
            << u"logTask"_s
            << QJsonValue(QJsonObject{{u"task"_s, u"A"_s}, {u"initiative"_s, u"B"_s}, {u"epic"_s, 3}});
        QTest::newRow("meeting context malformed")
            << u"ocrMeetingContext"_s << QJsonValue(QJsonObject{{u"meetingDates"_s, u"none"_s}});
        QTest::newRow("meeting context not an object") << u"ocrMeetingContext"_s << QJsonValue(true);
    }
    void toleratesUnreadableStates()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QJsonObject object = minimalObject();
        // The title is set before the baseline read, so the comparison also shows that a field
        // unrelated to the bad one is kept.
        object.insert(u"activityTitle"_s, u"Rapat"_s);
        const auto expected = ActivityRecord::fromJson(object, readingMoment);
        // Inserting only after the baseline read means record and expected differ solely in the
        // unreadable field, which must read as if the key were missing.
        object.insert(key, value);
        const auto record = ActivityRecord::fromJson(object, readingMoment);
        QVERIFY(record);
        QCOMPARE(*record, *expected);
        // No unreadable delivery value may fall back to notSent, so a screenshot of unknown state
        // is never offered for sending again.
        QVERIFY(record->deliveryStatus != DeliveryStatus::notSent);
        const auto fromTree = readAsTree(object);
        QVERIFY(fromTree);
        QCOMPARE(*fromTree, *expected);
    }

    // Every row either removes a required key or gives a key a value of the wrong type or form,
    // and each must fail the whole read. The id must be unbraced hex, fileSize a whole number that
    // fits in 64 bits, and dates numbers rather than ISO text.
    void rejectsWrongTypes_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value"); // Undefined removes the key
        QTest::newRow("id missing") << u"id"_s << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("id null") << u"id"_s << QJsonValue(QJsonValue::Null);
        QTest::newRow("id number") << u"id"_s << QJsonValue(7);
        QTest::newRow("id with braces") << u"id"_s << QJsonValue(u"{6F9619FF-8B86-D011-B42D-00C04FC964FF}"_s);
        QTest::newRow("id not hex") << u"id"_s << QJsonValue(u"6F9619FF-8B86-D011-B42D-00C04FC964FG"_s);
        QTest::newRow("original URL missing") << u"originalFileURL"_s << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("original URL empty") << u"originalFileURL"_s << QJsonValue(QString());
        QTest::newRow("original URL malformed") << u"originalFileURL"_s << QJsonValue(u"file:///a b%zz"_s);
        QTest::newRow("current URL number") << u"currentFileURL"_s << QJsonValue(1);
        QTest::newRow("file size as string") << u"fileSize"_s << QJsonValue(u"1024"_s);
        QTest::newRow("file size fraction") << u"fileSize"_s << QJsonValue(1.5);
        QTest::newRow("file size beyond 64 bits") << u"fileSize"_s << QJsonValue(1e19);
        QTest::newRow("title as number") << u"activityTitle"_s << QJsonValue(3);
        QTest::newRow("candidates not an array") << u"recommendationCandidates"_s << QJsonValue(u"a"_s);
        QTest::newRow("candidate not a string") << u"recommendationCandidates"_s << QJsonValue(QJsonArray{u"a"_s, 1});
        QTest::newRow("suggestions not an array") << u"aiSuggestions"_s << QJsonValue(QJsonObject{});
        QTest::newRow("date as text") << u"activityDate"_s << QJsonValue(u"2026-03-15T09:00:00Z"_s);
        QTest::newRow("createdAt as Boolean") << u"createdAt"_s << QJsonValue(true);
        QTest::newRow("confirmation as text") << u"dateNeedsConfirmation"_s << QJsonValue(u"true"_s);
        QTest::newRow("evidence flag as number") << u"publishedEvidenceCreated"_s << QJsonValue(1);
        QTest::newRow("attempt ID malformed") << u"deliveryAttemptID"_s << QJsonValue(u"attempt-1"_s);
    }
    void rejectsWrongTypes()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QJsonObject object = minimalObject();
        // Rows with Undefined test a missing key; the others replace or add the key with the wrong
        // value.
        if (value.isUndefined())
            object.remove(key);
        else
            object.insert(key, value);
        const auto record = ActivityRecord::fromJson(object, readingMoment);
        QVERIFY(!record);
        QCOMPARE(record.error().code, ErrorCode::Corrupt);
        // The error detail must name the offending key, so a damaged file can be traced to its
        // field.
        QVERIFY(record.error().detail.contains(key));
        const auto fromTree = readAsTree(object);
        QVERIFY(!fromTree);
        // Both readers must fail with equal errors, not only both fail.
        QCOMPARE(fromTree.error(), record.error());
    }

    // A top-level array or string is not a record, so the read fails.
    void rejectsNonObject()
    {
        QVERIFY(!ActivityRecord::fromJson(QJsonValue(QJsonArray{}), readingMoment));
        QVERIFY(!ActivityRecord::fromJson(QJsonValue(u"record"_s), readingMoment));
    }

    void fullRecordRoundTrips()
    {
        // The single-field checks before the whole-record comparison show which field broke when
        // equality fails.
        const ActivityRecord record = fullRecord(3);
        const auto back = throughFile(record);
        QVERIFY(back);
        QCOMPARE(back->fileSize, record.fileSize);
        QCOMPARE(back->pixelWidth, record.pixelWidth);
        QCOMPARE(back->activityDate, record.activityDate);
        QCOMPARE(back->currentFileURL, record.currentFileURL);
        QCOMPARE(back->ocrText, record.ocrText);
        QCOMPARE(back->recommendationCandidates, record.recommendationCandidates);
        QCOMPARE(back->aiSuggestions, record.aiSuggestions);
        QCOMPARE(back->lastDeliveryError, record.lastDeliveryError);
        QVERIFY(*back == record);
        // The full sample record writes 49 keys, so a key added to or dropped from toJson changes
        // this count.
        QCOMPARE(record.toJson().size(), 49);
    }

    // A record with only id and URLs set writes no key for its absent optional fields, yet writes
    // these 13 keys even at their defaults, and it still round-trips through the file.
    void absentOptionalsWriteNoKey()
    {
        ActivityRecord record;
        record.id = QUuid::createUuid();
        record.originalFileURL = QUrl::fromLocalFile(u"/a/b.png"_s);
        record.currentFileURL = record.originalFileURL;
        const QJsonObject object = record.toJson();
        QStringList expected{u"id"_s, u"originalFileURL"_s, u"currentFileURL"_s, u"originalFilename"_s,
                             u"currentFilename"_s, u"contentHash"_s, u"dateNeedsConfirmation"_s,
                             u"recommendationCandidates"_s, u"renameStatus"_s, u"deliveryStatus"_s,
                             u"reportStatus"_s, u"createdAt"_s, u"updatedAt"_s};
        // QJsonObject::keys returns keys in sorted order, so the expected list is sorted before
        // the comparison.
        expected.sort();
        QCOMPARE(object.keys(), expected);
        const auto back = throughFile(record);
        QVERIFY(back);
        QCOMPARE(*back, record);
    }

    // Canonical forms on write: the id is upper-case without braces, file URLs are percent-encoded
    // with é as %C3%A9 and spaces as %20, rename status is written as a lower-case name, and
    // logTask has exactly the keys epic, initiative and task.
    void writesCanonicalTexts()
    {
        ActivityRecord record = fullRecord();
        record.id = QUuid::fromString(u"6f9619ff-8b86-d011-b42d-00c04fc964ff"_s);
        const QJsonObject object = record.toJson();
        QCOMPARE(object.value(u"id"_s).toString(), u"6F9619FF-8B86-D011-B42D-00C04FC964FF"_s);
        QCOMPARE(object.value(u"originalFileURL"_s).toString(),
                 u"file:///home/ayu/Gambar/Tangkapan%20layar%202026-03-15%20caf%C3%A9%200.png"_s);
        QCOMPARE(object.value(u"renameStatus"_s).toString(), u"renamed"_s);
        QCOMPARE(object.value(u"logTask"_s).toObject().keys(), (QStringList{u"epic"_s, u"initiative"_s, u"task"_s}));
    }

    // isLocallyLogged is true only when both logTask and loggedAt are set; the four rows cover
    // every combination.
    void isLocallyLoggedNeedsTaskAndTime_data()
    {
        QTest::addColumn<bool>("hasTask");
        QTest::addColumn<bool>("hasTime");
        QTest::addColumn<bool>("expected");
        QTest::newRow("both") << true << true << true;
        QTest::newRow("task only") << true << false << false;
        QTest::newRow("time only") << false << true << false;
        QTest::newRow("neither") << false << false << false;
    }
    void isLocallyLoggedNeedsTaskAndTime()
    {
        QFETCH(bool, hasTask);
        QFETCH(bool, hasTime);
        ActivityRecord record;
        if (hasTask)
            record.logTask = LogTaskSelection{u"t"_s, u"i"_s, u"e"_s};
        if (hasTime)
            record.loggedAt = Moment{1};
        QTEST(record.isLocallyLogged(), "expected");
    }

    // displayTitle uses activityTitle when it is present and not empty, even if it holds only
    // spaces. Otherwise it uses the current filename without its last extension, so a.b.png gives
    // a.b and README stays whole.
    void displayTitle_data()
    {
        QTest::addColumn<QString>("title"); // null: absent
        QTest::addColumn<QString>("filename");
        QTest::addColumn<QString>("expected");
        QTest::newRow("title") << u"Rapat"_s << u"IMG_0001.PNG"_s << u"Rapat"_s;
        QTest::newRow("empty title") << u""_s << u"IMG_0001.PNG"_s << u"IMG_0001"_s;
        QTest::newRow("absent title") << QString() << u"a.b.png"_s << u"a.b"_s;
        QTest::newRow("spaces kept") << u"  "_s << u"IMG_0001.PNG"_s << u"  "_s;
        QTest::newRow("no extension") << QString() << u"README"_s << u"README"_s;
    }
    void displayTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, filename);
        ActivityRecord record;
        if (!title.isNull())
            record.activityTitle = title;
        record.currentFilename = filename;
        QTEST(record.displayTitle(), "expected");
    }

    // slackCaption is MM-DD_ followed by the title trimmed of spaces, tabs, no-break and
    // ideographic spaces, while a trailing line break is kept. evidenceLabel puts the date and a
    // space before the caption. Both are empty optionals without a date or without a non-blank
    // title. For example, 15 March with " Rapat koordinasi " gives 03-15_Rapat koordinasi and
    // 03-15 03-15_Rapat koordinasi.
    void captions_data()
    {
        QTest::addColumn<QString>("title"); // null: absent
        QTest::addColumn<bool>("hasDate");
        QTest::addColumn<Moment>("date");
        QTest::addColumn<QString>("caption"); // null: none
        QTest::addColumn<QString>("label");

        // Dates are built from local time, so the expected MM-DD is the local calendar day.
        const Moment march15 = localMoment(2026, 3, 15);
        QTest::newRow("trimmed title") << u" Rapat koordinasi "_s << true << march15 << u"03-15_Rapat koordinasi"_s
                                       << u"03-15 03-15_Rapat koordinasi"_s;
        QTest::newRow("first of October") << u"Nama Aktivitas"_s << true << localMoment(2026, 10, 1)
                                          << u"10-01_Nama Aktivitas"_s << u"10-01 10-01_Nama Aktivitas"_s;
        QTest::newRow("tabs and no-break spaces") << u"\t\u00A0Rapat\u3000"_s << true << march15 << u"03-15_Rapat"_s
                                                  << u"03-15 03-15_Rapat"_s;
        QTest::newRow("line break kept") << u"Rapat\n"_s << true << march15 << u"03-15_Rapat\n"_s
                                         << u"03-15 03-15_Rapat\n"_s;
        QTest::newRow("only spaces") << u"   "_s << true << march15 << QString() << QString();
        QTest::newRow("no title") << QString() << true << march15 << QString() << QString();
        QTest::newRow("no date") << u"Rapat"_s << false << Moment{} << QString() << QString();
        // 20:00 UTC on the 14th is already the 15th in Jakarta.
        QTest::newRow("local day, not UTC")
            << u"Rapat"_s << true << Moment::fromDateTime(QDateTime(QDate(2026, 3, 14), QTime(20, 0), Qt::UTC))
            << u"03-15_Rapat"_s << u"03-15 03-15_Rapat"_s;
    }
    void captions()
    {
        QFETCH(QString, title);
        QFETCH(bool, hasDate);
        QFETCH(Moment, date);
        QFETCH(QString, caption);
        QFETCH(QString, label);
        ActivityRecord record;
        if (!title.isNull())
            record.activityTitle = title;
        if (hasDate)
            record.activityDate = date;
        // A null expected text stands for no caption, so the comparison is made on optionals and
        // an empty string would not pass for none.
        QCOMPARE(record.slackCaption(), caption.isNull() ? std::nullopt : std::optional(caption));
        QCOMPARE(record.evidenceLabel(), label.isNull() ? std::nullopt : std::optional(label));
    }

    // The quick read of plain addresses gives what the parser gives, and
    // writes back the same text.
    void plainAddressesReadAsTheParserReadsThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("plain");
        QTest::newRow("spaces") << u"file:///home/ayu/Gambar/IMG%200001.PNG"_s << true;
        QTest::newRow("non-ASCII") << u"file:///home/ayu/Caf%C3%A9%20%E2%80%94%20%F0%9F%98%80.png"_s << true;
        QTest::newRow("sub-delimiters") << u"file:///a/(1)%20b+c,d;e=f@g:h!$&'*.png"_s << true;
        QTest::newRow("percent, hash, query mark") << u"file:///a%25b%23c%3Fd.png"_s << true;
        QTest::newRow("dot segments") << u"file:///a/./b/../c.png"_s << true;
        QTest::newRow("noncharacter") << u"file:///home/ayu/a%EF%BF%BFb.png"_s << true;
        QTest::newRow("lower-case escape") << u"file:///home/ayu/a%c3%a9.png"_s << false;
        QTest::newRow("escaped letter") << u"file:///home/ayu/%41.png"_s << false;
        QTest::newRow("ill-formed UTF-8") << u"file:///home/ayu/a%C3.png"_s << false;
        QTest::newRow("share") << u"file:////server/share/a.png"_s << false;
        QTest::newRow("host") << u"file://host/a.png"_s << false;
        QTest::newRow("query") << u"file:///a.png?x"_s << false;
        QTest::newRow("web address") << u"https://drive.google.com/file/d/1Ab/view"_s << false;
        QTest::newRow("prefix only") << u"file:///"_s << false;
    }
    void plainAddressesReadAsTheParserReadsThem()
    {
        QFETCH(QString, text);
        QFETCH(bool, plain);
        // Rows marked false (lower-case escapes, escaped letters, ill-formed UTF-8, shares, hosts,
        // queries, web addresses and a bare prefix) are left to the parser by the quick read.
        QCOMPARE(RecordUrl::plainFilePath(text).has_value(), plain);
        const auto read = RecordUrl::read(text);
        const auto parsed = RecordUrl::parse(text);
        // Every row, plain or not, must still read, and read must give the same address as parse.
        QVERIFY(read);
        QVERIFY(parsed);
        QCOMPARE(*read, *parsed);
        // What our files hold is written back as it stands.
        if (plain)
            QCOMPARE(RecordUrl::text(*read), text);
    }

    // Empty text, a bad escape after a raw space, and a space inside the scheme each give no
    // address.
    void textsNoAddressIsReadFrom_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("bad escape") << u"file:///a b%zz"_s;
        QTest::newRow("space in scheme") << u"fi le:///a"_s;
    }
    void textsNoAddressIsReadFrom()
    {
        QFETCH(QString, text);
        QVERIFY(!RecordUrl::read(text));
    }

    // Random texts from the pieces above: the quick read and the parser
    // agree on every one, on the address and on the text written back.
    void quickReadAgreesWithTheParser()
    {
        // Fixed seed 2026 makes the 20000 texts the same on each run, so a failure repeats; each
        // check prints the text that failed it.
        QRandomGenerator random(2026);
        int plain = 0;
        for (int n = 0; n < 20000; ++n) {
            const QString text = randomText(random);
            const auto parsed = RecordUrl::parse(text);
            const auto read = RecordUrl::read(text);
            // Counts texts the quick read accepts, for the check after the loop.
            if (RecordUrl::plainFilePath(text))
                ++plain;
            // Read and parse must also agree on rejection; a text both reject is skipped.
            QVERIFY2(read.has_value() == parsed.has_value(), qPrintable(text));
            if (!read)
                continue;
            QVERIFY2(*read == *parsed, qPrintable(text));
            QVERIFY2(RecordUrl::text(*read) == RecordUrl::text(*parsed), qPrintable(text));
            // Agreement also covers the local path each address maps to, not only the address and
            // its written text.
            QVERIFY2(read->toLocalFile() == parsed->toLocalFile(), qPrintable(text));
        }
        // The fixture reaches the quick read often enough to test it.
        QVERIFY(plain > 2000);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestActivityRecord)

} // namespace ActivityRecordTests
#include "TestActivityRecord.moc"
