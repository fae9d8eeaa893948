/*
 * Tests the Talenta attendance data layer: the file form of TalentaSnapshot and its reading rules,
 * TalentaDay::minutes, and the TalentaParser readers for identity, leave balances, dates, time-off
 * rows and attendance log tables. Each slot named X_data builds a table of rows, and slot X
 * QFETCHes its columns, so every row runs and reports as its own case. Several tests put a
 * parser's result into a snapshot and require toJson then fromJson to give it back unchanged.
 * Whatever is accepted from outside must therefore save and load again at the next start. The
 * random-input tests, seeded or driven by Test::RandomInputs, check that every parser returns on
 * arbitrary input.
 */
#include <QRandomGenerator>
#include <QTest>

#include "Attendance/TalentaData.h"
#include "Attendance/TalentaParser.h"
#include "Support/RandomInputs.h"
#include "Support/TestFiles.h"
#include "Support/TestMain.h"

using namespace Lumio;

namespace TalentaParserTests {

namespace {

// Builds one snapshot that uses every kind of field: an integer employee ID, a UTC sync time, a
// balance with a total and one without, a day with a clock-in but no clock-out, and a half-day
// time-off entry. snapshotFileForm compares its toJson with a literal, and randomSnapshotFiles
// seeds from it, so a change here means changing that literal too.
TalentaSnapshot sampleSnapshot()
{
    TalentaSnapshot snapshot;
    snapshot.employeeID = 57;
    snapshot.companyName = QStringLiteral("PT Contoh");
    // Qt::UTC makes toJson write the time with a trailing Z, as the expected literal in
    // snapshotFileForm requires.
    snapshot.syncedAt = QDateTime(QDate(2025, 3, 4), QTime(1, 30), Qt::UTC);
    // The second balance has no total; the expected JSON then leaves out its "total" key rather
    // than writing null.
    snapshot.balances = {{QStringLiteral("12"), QStringLiteral("Cuti Tahunan"), 7.5, 12.0},
                         {QStringLiteral("13"), QStringLiteral("Cuti Sakit"), 3, std::nullopt}};
    TalentaDay day;
    day.dayKey = QStringLiteral("2025-03-03");
    day.shift = QStringLiteral("Office");
    day.scheduleIn = QStringLiteral("08:00");
    day.scheduleOut = QStringLiteral("17:00");
    // Only clock-in is set; the expected JSON shows that clockOut, attendanceCode and timeOffCode,
    // left unset, are not written at all.
    day.clockIn = QStringLiteral("07:58");
    // Days are keyed by their own dayKey, and the file form writes both the map key and the field,
    // so the two must agree.
    snapshot.days.insert(day.dayKey, day);
    snapshot.timeOffTaken = {{QStringLiteral("CT"), QStringLiteral("2025-02-10"), 0.5}};
    return snapshot;
}

// A missing or unreadable fixture gives an empty QByteArray rather than throwing, so a lost file
// shows up as a failed comparison in the test that uses it.
QByteArray fixture(const char *name)
{
    QFile file(Test::dataPath(QStringLiteral("data/") + QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString randomText(QRandomGenerator &random, int length)
{
    // The characters are chosen to reach the parsers' syntax: digits, time and date separators,
    // JSON punctuation, lower-case letters, letters from the Indonesian names the date rows use,
    // and a newline.
    static const QString alphabet = QStringLiteral("0123456789:-+ ,.{}[]\"abcdefghijklmnopqrstuvwxyzMeiSenin\n");
    QString text;
    for (int i = 0; i < length; ++i)
        text.append(alphabet.at(random.bounded(alphabet.size())));
    return text;
}

} // namespace

// QTest runs each private slot as a test case in declaration order; a slot ending in _data only
// supplies rows for the slot of the same name without the suffix.
class TestTalentaParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pins the exact bytes of the file form: keys sorted at every level, no whitespace, the total
    // 12.0 written as 12, and unset optionals omitted. Reading those bytes back must give a
    // snapshot equal to the sample.
    void snapshotFileForm()
    {
        const QByteArray expected = QByteArrayLiteral(
            R"({"balances":[{"balance":7.5,"policyID":"12","policyName":"Cuti Tahunan","total":12},)"
            R"({"balance":3,"policyID":"13","policyName":"Cuti Sakit"}],"companyName":"PT Contoh",)"
            R"("days":{"2025-03-03":{"clockIn":"07:58","dayKey":"2025-03-03","scheduleIn":"08:00",)"
            R"("scheduleOut":"17:00","shift":"Office"}},"employeeID":57,"syncedAt":"2025-03-04T01:30:00Z",)"
            R"("timeOffTaken":[{"code":"CT","dayKey":"2025-02-10","days":0.5}]})");
        QCOMPARE(sampleSnapshot().toJson(), expected);
        QCOMPARE(TalentaSnapshot::fromJson(expected).value(), sampleSnapshot());
        // An empty snapshot writes the two lists and the day map even when they are empty, but no
        // employeeID, companyName or syncedAt key.
        QCOMPARE(TalentaSnapshot().toJson(), QByteArray(R"({"balances":[],"days":{},"timeOffTaken":[]})"));
    }

    // Each row is raw file bytes and whether fromJson must accept them. Missing keys and explicit
    // nulls both read as empty values. A wrong type fails the whole snapshot, such as text for the
    // ID or a list for days. So does a missing required field of a nested entry, like a day's
    // shift or a time-off entry's days. A balance may lack its total but not carry a null name.
    void snapshotReading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::newRow("empty object") << QByteArray("{}") << true;
        QTest::newRow("nulls take empty values") << QByteArray(R"({"employeeID":null,"balances":null,"days":null})")
                                                 << true;
        QTest::newRow("employee ID as text") << QByteArray(R"({"employeeID":"57"})") << false;
        QTest::newRow("day without shift") << QByteArray(R"({"days":{"2025-03-03":{"dayKey":"2025-03-03"}}})")
                                           << false;
        QTest::newRow("balance without total") << QByteArray(R"({"balances":[{"policyID":"1","policyName":"A","balance":1}]})")
                                               << true;
        QTest::newRow("balance with null name") << QByteArray(R"({"balances":[{"policyID":"1","policyName":null,"balance":1}]})")
                                                << false;
        QTest::newRow("days as a list") << QByteArray(R"({"days":[]})") << false;
        QTest::newRow("time-off without days") << QByteArray(R"({"timeOffTaken":[{"code":"CT","dayKey":"2025-01-01"}]})")
                                               << false;
        QTest::newRow("bad date") << QByteArray(R"({"syncedAt":"gestern"})") << false;
        QTest::newRow("not JSON") << QByteArray("{") << false;
        // Whole numbers a JSON number holds exactly, checked before any cast.
        QTest::newRow("largest employee ID") << QByteArray(R"({"employeeID":9007199254740991})") << true;
        // The lower bound mirrors the upper one: -(2^53 - 1) is accepted.
        QTest::newRow("lowest employee ID") << QByteArray(R"({"employeeID":-9007199254740991})") << true;
        // 2^53 + 1 has no exact double, so it is refused although it fits a qint64.
        QTest::newRow("employee ID past 2^53") << QByteArray(R"({"employeeID":9007199254740993})") << false;
        // The largest qint64 is far above 2^53, so it fails the same range check.
        QTest::newRow("employee ID of 64 bits") << QByteArray(R"({"employeeID":9223372036854775807})") << false;
        QTest::newRow("employee ID 1e20") << QByteArray(R"({"employeeID":1e20})") << false;
        // Exponent forms far outside the qint64 range, positive or negative, must fail the check
        // on the double instead of reaching a cast.
        QTest::newRow("employee ID 1e300") << QByteArray(R"({"employeeID":-1e300})") << false;
    }
    void snapshotReading()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        const auto read = TalentaSnapshot::fromJson(json);
        QCOMPARE(read.hasValue(), readable);
        // Only the empty object is compared field by field with a default snapshot; the other
        // readable rows check acceptance alone.
        if (readable && json == "{}")
            QCOMPARE(read.value(), TalentaSnapshot());
    }

    // TalentaDay::minutes gives hours*60 + minutes since midnight: "7:5" gives 7*60 + 5 = 425, and
    // "+8:05" gives 8*60 + 5 = 485, so single digits and a leading plus are accepted. Hours must
    // be 0 to 23 and minutes 0 to 59, so "24:00" and "08:60" give nullopt. So do a minus sign, a
    // dot, a seconds part, a trailing zone, an empty string and no value.
    void minutes_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<std::optional<int>>("expected");
        // The lambda takes optionals directly, so the "none" row can pass std::nullopt as the
        // text, a case distinct from the empty QString in the row before it.
        const auto row = [](const char *name, std::optional<QString> text, std::optional<int> expected) {
            QTest::newRow(name) << text << expected;
        };
        row("08:00", QStringLiteral("08:00"), 480);
        row("23:59", QStringLiteral("23:59"), 1439);
        row("7:5", QStringLiteral("7:5"), 425);
        row("+8:05", QStringLiteral("+8:05"), 485);
        // "08::30" still gives 8*60 + 30 = 510, so a doubled colon is tolerated.
        row("08::30", QStringLiteral("08::30"), 510);
        row("24:00", QStringLiteral("24:00"), std::nullopt);
        row("08:60", QStringLiteral("08:60"), std::nullopt);
        row("-1:00", QStringLiteral("-1:00"), std::nullopt);
        row("08.00", QStringLiteral("08.00"), std::nullopt);
        row("08:00:00", QStringLiteral("08:00:00"), std::nullopt);
        row("with zone", QStringLiteral("08:00 WIB"), std::nullopt);
        row("empty", QString(), std::nullopt);
        row("none", std::nullopt, std::nullopt);
    }
    void minutes()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(std::optional<int>, expected);
        QCOMPARE(TalentaDay::minutes(text), expected);
    }

    // codeMatches compares a time-off code with a policy name. It ignores case and the hyphen, so
    // "ct" and "C-T" match like "CT". Order counts: "TC" fails where "CT" matches. A code of
    // digits and an empty policy name give no match.
    void codeMatching_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("policy");
        QTest::addColumn<bool>("matches");
        QTest::newRow("CT annual") << "CT" << "Cuti Tahunan" << true;
        QTest::newRow("C-T annual") << "C-T" << "Cuti Tahunan" << true;
        QTest::newRow("lower case") << "ct" << "Cuti Tahunan" << true;
        QTest::newRow("CS sick") << "CS" << "Cuti Sakit" << true;
        QTest::newRow("CS not annual") << "CS" << "Cuti Tahunan" << false;
        QTest::newRow("first letter differs") << "TC" << "Cuti Tahunan" << false;
        QTest::newRow("digits only") << "12" << "Cuti Tahunan" << false;
        QTest::newRow("empty name") << "CT" << "" << false;
    }
    void codeMatching()
    {
        QFETCH(QString, code);
        QFETCH(QString, policy);
        QFETCH(bool, matches);
        QCOMPARE(TalentaParser::codeMatches(code, policy), matches);
    }

    // taken(policy, year) sums the days of the entries whose code matches the policy and whose day
    // falls in that year. The three CT entries of 2025 give 0.5 + 0.5 + 1.0 = 2.0. The CT entry
    // from the year before and the CS entry are left out. A policy that no code matches gives 0.0,
    // not an error.
    void takenCountsOneYearAndPolicy()
    {
        TalentaSnapshot snapshot;
        snapshot.timeOffTaken = {{QStringLiteral("CT"), QStringLiteral("2025-01-06"), 0.5},
                                 {QStringLiteral("CT"), QStringLiteral("2025-01-07"), 0.5},
                                 {QStringLiteral("CT"), QStringLiteral("2025-02-03"), 1.0},
                                 {QStringLiteral("CT"), QStringLiteral("2024-12-30"), 1.0},
                                 {QStringLiteral("CS"), QStringLiteral("2025-03-03"), 1.0}};
        QCOMPARE(snapshot.taken(QStringLiteral("Cuti Tahunan"), 2025), 2.0);
        QCOMPARE(snapshot.taken(QStringLiteral("Izin Khusus"), 2025), 0.0);
    }

    // One day of leave counts under one tile: a code that matches several
    // of the snapshot's policies goes to the one whose words' initials it
    // spells; a code that matches one policy counts there as it always did.
    void takenCountsACodeUnderItsBestPolicy_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QList<double>>("taken"); // Tahunan, Sakit, Tanpa Tanggungan
        QTest::newRow("CT") << "CT" << QList<double>{1.0, 0.0, 0.0};
        QTest::newRow("CS") << "CS" << QList<double>{0.0, 1.0, 0.0};
        // CTT counts only under the three-word policy whose initials it spells, not under the
        // two-word ones.
        QTest::newRow("CTT") << "CTT" << QList<double>{0.0, 0.0, 1.0};
        QTest::newRow("C-T") << "C-T" << QList<double>{1.0, 0.0, 0.0};
        QTest::newRow("ct") << "ct" << QList<double>{1.0, 0.0, 0.0};
        // CTH matches only one of the three policies, so it counts there without spelling any
        // policy's initials.
        QTest::newRow("one match, no initials") << "CTH" << QList<double>{1.0, 0.0, 0.0};
        // CUTI matches all three and spells none of their initials, so no single policy is chosen
        // and the one day counts under every tile.
        QTest::newRow("several matches, no initials") << "CUTI" << QList<double>{1.0, 1.0, 1.0};
    }
    // Builds one balance per policy, adds a single one-day entry with the row's code, and reads
    // taken() per policy in the same order as the expected list.
    void takenCountsACodeUnderItsBestPolicy()
    {
        QFETCH(QString, code);
        QFETCH(QList<double>, taken);
        const QStringList policies{QStringLiteral("Cuti Tahunan"), QStringLiteral("Cuti Sakit"),
                                   QStringLiteral("Cuti Tanpa Tanggungan")};
        TalentaSnapshot snapshot;
        for (const QString &policy : policies)
            snapshot.balances.append({QStringLiteral("p-") + policy, policy, 12.0, std::nullopt});
        snapshot.timeOffTaken = {{code, QStringLiteral("2025-04-14"), 1.0}};
        QList<double> counted;
        for (const QString &policy : policies)
            counted.append(snapshot.taken(policy, 2025));
        QCOMPARE(counted, taken);
    }

    // identity reads data.id as a JSON integer or as digit-only text, so "057" gives 57. A
    // fraction, letters, a missing id or an ID above 2^53 - 1 fails with section "identity.id". A
    // data value that is not an object, or absent, fails with "identity". Rows that succeed carry
    // an empty error.
    void identity_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("error");
        QTest::newRow("number and company") << fixture("identity.json") << qint64(57) << QString();
        QTest::newRow("id as text") << QByteArray(R"({"data":{"id":"057"}})") << qint64(57) << QString();
        QTest::newRow("fraction") << QByteArray(R"({"data":{"id":57.5}})") << qint64(0) << "identity.id";
        QTest::newRow("text with letters") << QByteArray(R"({"data":{"id":"57a"}})") << qint64(0) << "identity.id";
        QTest::newRow("no id") << QByteArray(R"({"data":{}})") << qint64(0) << "identity.id";
        QTest::newRow("data array") << QByteArray(R"({"data":[]})") << qint64(0) << "identity";
        QTest::newRow("empty object") << QByteArray("{}") << qint64(0) << "identity";
        // An ID the snapshot file cannot hold exactly is refused where it
        // enters, never saved to fail the whole snapshot at the next start.
        QTest::newRow("largest ID") << QByteArray(R"({"data":{"id":9007199254740991}})") << qint64(9007199254740991)
                                    << QString();
        QTest::newRow("largest ID as text") << QByteArray(R"({"data":{"id":"9007199254740991"}})")
                                            << qint64(9007199254740991) << QString();
        // 2^53 itself is refused: the bound is 2^53 - 1, although 2^53 is exact in a double.
        QTest::newRow("ID past 2^53") << QByteArray(R"({"data":{"id":9007199254740992}})") << qint64(0)
                                      << "identity.id";
        // Text that would parse as a valid qint64 meets the same bound as a number.
        QTest::newRow("ID of 64 bits as text") << QByteArray(R"({"data":{"id":"9223372036854775807"}})") << qint64(0)
                                               << "identity.id";
        QTest::newRow("ID 1e20") << QByteArray(R"({"data":{"id":1e20}})") << qint64(0) << "identity.id";
        QTest::newRow("ID 1e300") << QByteArray(R"({"data":{"id":1e300}})") << qint64(0) << "identity.id";
        QTest::newRow("ID -1e300") << QByteArray(R"({"data":{"id":-1e300}})") << qint64(0) << "identity.id";
    }
    // A success must also survive saving: its ID goes into a snapshot that must read back equal. A
    // failure must be a format-change error for the expected section, with the user-facing message
    // built around that section name.
    void identity()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, id);
        QFETCH(QString, error);
        const auto read = TalentaParser::identity(json);
        if (error.isEmpty()) {
            // read-> uses the success value; this branch runs only for rows that expect success.
            QCOMPARE(read->employeeID, id);
            // What is taken in is saved and read back the same.
            TalentaSnapshot snapshot;
            snapshot.employeeID = read->employeeID;
            QCOMPARE(TalentaSnapshot::fromJson(snapshot.toJson()).value(), snapshot);
        } else {
            QVERIFY(!read);
            QVERIFY(TalentaParser::isFormatChanged(read.error(), error));
            // The message is fixed text with the section name in parentheses, so any change to its
            // wording breaks this comparison.
            QCOMPARE(read.error().message,
                     QStringLiteral("Format data Talenta berubah (") + error + QStringLiteral("). Data lama tetap dipakai."));
        }
    }

    // The fixture's company name is kept alongside the ID. Truncated JSON fails, but
    // isFormatChanged is false for it, so a syntax error is reported apart from a changed format.
    void identityKeepsCompanyAndRejectsSyntax()
    {
        QCOMPARE(TalentaParser::identity(fixture("identity.json"))->companyName, QStringLiteral("PT Contoh Sejahtera"));
        const auto broken = TalentaParser::identity("{\"data\":");
        QVERIFY(!broken);
        QVERIFY(!TalentaParser::isFormatChanged(broken.error(), QStringLiteral("identity")));
    }

    // Reads the fixture's entries, in order, into TalentaBalance values. The second entry shows a
    // text policy ID kept as it stands, and a missing total left as nullopt.
    void balances()
    {
        const auto read = TalentaParser::balances(fixture("time-off-balance.json"));
        QVERIFY(read);
        const QList<TalentaBalance> expected{
            {QStringLiteral("12"), QStringLiteral("Cuti Tahunan"), 7.5, 12.0},
            {QStringLiteral("CS-1"), QStringLiteral("Cuti Sakit"), 3.0, std::nullopt},
            // A decimal comma reads as nothing; a missing ID takes the name.
            {QStringLiteral("Cuti Khusus"), QStringLiteral("Cuti Khusus"), 0.0, std::nullopt},
        };
        QCOMPARE(*read, expected);
        // An empty data array is a valid answer with no balances. Data that is an object, or that
        // holds a non-object element, fails as a changed time-off-balance format.
        QCOMPARE(TalentaParser::balances(R"({"data":[]})")->size(), 0);
        QVERIFY(TalentaParser::isFormatChanged(TalentaParser::balances(R"({"data":{}})").error(),
                                               QStringLiteral("time-off-balance")));
        QVERIFY(TalentaParser::isFormatChanged(TalentaParser::balances(R"({"data":[1]})").error(),
                                               QStringLiteral("time-off-balance")));
    }

    // Policy IDs and amounts from outside: checked as doubles before any
    // cast, and never a number the snapshot file would write as null.
    void balanceNumbers_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("policyID");
        QTest::addColumn<double>("balance");
        QTest::newRow("largest exact ID") << QByteArray(R"("policy_id":9007199254740991,"balance":1)")
                                          << QStringLiteral("9007199254740991") << 1.0;
        // An ID outside the exact range is dropped instead of cast. The entry is still read, with
        // the policy name as its ID, as when the ID is missing.
        QTest::newRow("ID 1e20 takes the name") << QByteArray(R"("policy_id":1e20,"balance":1)") << QStringLiteral("Cuti")
                                                << 1.0;
        QTest::newRow("ID 1e300 takes the name") << QByteArray(R"("policy_id":-1e300,"balance":1)")
                                                 << QStringLiteral("Cuti") << 1.0;
        // Text balances that parse to NaN or infinity, or that overflow a double like 1e400, read
        // as 0.0.
        QTest::newRow("balance NaN as text") << QByteArray(R"("policy_id":1,"balance":"nan")") << QStringLiteral("1")
                                             << 0.0;
        QTest::newRow("balance infinite as text") << QByteArray(R"("policy_id":1,"balance":"inf")") << QStringLiteral("1")
                                                  << 0.0;
        QTest::newRow("balance 1e400 as text") << QByteArray(R"("policy_id":1,"balance":"1e400")") << QStringLiteral("1")
                                               << 0.0;
    }
    // Wraps each entry in a one-element data array with the fixed policy name "Cuti", so a dropped
    // ID shows as that name. The result must then round-trip through the snapshot file.
    void balanceNumbers()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, policyID);
        QFETCH(double, balance);
        const auto read = TalentaParser::balances(R"({"data":[{"policy_name":"Cuti",)" + entry + "}]}");
        QVERIFY(read);
        QCOMPARE(read->size(), 1);
        QCOMPARE(read->first().policyID, policyID);
        QCOMPARE(read->first().balance, balance);
        TalentaSnapshot snapshot;
        snapshot.balances = *read;
        QCOMPARE(TalentaSnapshot::fromJson(snapshot.toJson()).value(), snapshot);
    }

    // parseDate reads a day, a month name and a year, optionally after a weekday and a comma.
    // Names may be English or Indonesian, full or short, and the two languages may mix across the
    // comma. It also reads ISO yyyy-MM-dd and trims blanks and line breaks around the text. Slash
    // dates and empty text give no date.
    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("English short weekday") << "Mon, 3 Mar 2025" << QDate(2025, 3, 3);
        QTest::newRow("English weekday") << "Monday, 3 Mar 2025" << QDate(2025, 3, 3);
        QTest::newRow("English full month") << "Monday, 3 March 2025" << QDate(2025, 3, 3);
        QTest::newRow("English day month") << "3 Mar 2025" << QDate(2025, 3, 3);
        QTest::newRow("ISO") << "2025-03-03" << QDate(2025, 3, 3);
        QTest::newRow("Indonesian short weekday") << "Sen, 3 Mar 2025" << QDate(2025, 3, 3);
        QTest::newRow("Indonesian weekday") << "Senin, 3 Mar 2025" << QDate(2025, 3, 3);
        QTest::newRow("Indonesian full month") << "Sabtu, 3 Mei 2025" << QDate(2025, 5, 3);
        QTest::newRow("Indonesian full month name") << "Kamis, 14 Agustus 2025" << QDate(2025, 8, 14);
        QTest::newRow("Indonesian day month") << "3 Mei 2025" << QDate(2025, 5, 3);
        QTest::newRow("Indonesian abbreviated") << "17 Agu 2025" << QDate(2025, 8, 17);
        QTest::newRow("mixed through the comma") << "Monday, 3 Mei 2025" << QDate(2025, 5, 3);
        QTest::newRow("blanks and line breaks") << "\n  3 Mar 2025 \n" << QDate(2025, 3, 3);
        QTest::newRow("slashes") << "03/03/2025" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        // value_or(QDate()) turns no result into an invalid QDate, so the failing rows compare
        // with QDate().
        QCOMPARE(TalentaParser::parseDate(text).value_or(QDate()), expected);
    }

    // Each row is a code, date text and an optional duration text. "Half Day" and "Setengah hari"
    // give 0.5, and a row without a duration gives 1.0. The code is trimmed and the date comes out
    // as an ISO day key. Rows with no date, an empty code or an unreadable date are dropped
    // without failing the rest.
    void timeOffRows()
    {
        const TalentaParser::Rows rows{
            {QStringLiteral("CT"), QStringLiteral("Monday, 3 Mar 2025"), QStringLiteral("Half Day")},
            {QStringLiteral("CS"), QStringLiteral("Selasa, 4 Mar 2025"), QStringLiteral("Setengah hari")},
            {QStringLiteral(" CT "), QStringLiteral("5 Mar 2025")},
            {QStringLiteral("CT")},
            {QString(), QStringLiteral("6 Mar 2025")},
            {QStringLiteral("CT"), QStringLiteral("kemarin")},
        };
        const QList<TalentaTimeOffTaken> expected{{QStringLiteral("CT"), QStringLiteral("2025-03-03"), 0.5},
                                                  {QStringLiteral("CS"), QStringLiteral("2025-03-04"), 0.5},
                                                  {QStringLiteral("CT"), QStringLiteral("2025-03-05"), 1.0}};
        QCOMPARE(TalentaParser::timeOffTaken(rows), expected);
    }

    // attendanceRows finds the date, clock-in and clock-out columns by header. It trims headers,
    // ignores case, accepts English or Indonesian, and matches by containment, so "Clock In (WIB)"
    // counts. A schedule header is never taken for the clock even though it holds the same word,
    // and "-" reads as no clock-out. With eight unrecognised headers, the columns are taken by
    // position: clock-in fifth, clock-out sixth. A row too short for the clock-out column leaves
    // it unset.
    void attendanceColumns_data()
    {
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<QString>("clockIn");
        QTest::addColumn<QString>("clockOut");
        QTest::newRow("Indonesian, any case, blanks")
            << QStringList{QStringLiteral(" Tanggal "), QStringLiteral("JAM MASUK"), QStringLiteral("Jam Keluar")}
            << QStringList{QStringLiteral("3 Mar 2025"), QStringLiteral("07:58"), QStringLiteral("17:02")} << "07:58"
            << "17:02";
        QTest::newRow("containment with a blank")
            << QStringList{QStringLiteral("Date"), QStringLiteral("Clock In (WIB)"), QStringLiteral("Clock Out (WIB)")}
            << QStringList{QStringLiteral("3 Mar 2025"), QStringLiteral("07:58"), QStringLiteral("17:02")} << "07:58"
            << "17:02";
        QTest::newRow("schedule is never the clock")
            << QStringList{QStringLiteral("Tanggal"), QStringLiteral("Jadwal Masuk"), QStringLiteral("Masuk"),
                           QStringLiteral("Keluar")}
            << QStringList{QStringLiteral("3 Mar 2025"), QStringLiteral("08:00"), QStringLiteral("07:58"),
                           QStringLiteral("-")}
            << "07:58" << "";
        QTest::newRow("eight unknown headers by position")
            << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                           QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g"), QStringLiteral("h")}
            << QStringList{QStringLiteral("3 Mar 2025"), QStringLiteral("Office"), QStringLiteral("08:00"),
                           QStringLiteral("17:00"), QStringLiteral("07:58"), QStringLiteral("17:02")}
            << "07:58" << "17:02";
        QTest::newRow("short row has no clock-out")
            << QStringList{QStringLiteral("Date"), QStringLiteral("Clock In"), QStringLiteral("Clock Out")}
            << QStringList{QStringLiteral("3 Mar 2025"), QStringLiteral("07:58")} << "07:58" << "";
    }
    // Every row here has the date in the first column, so the ISO day key also shows the date
    // column was found.
    void attendanceColumns()
    {
        QFETCH(QStringList, headers);
        QFETCH(QStringList, row);
        QFETCH(QString, clockIn);
        QFETCH(QString, clockOut);
        const auto days = TalentaParser::attendanceRows(headers, {row});
        QVERIFY(days);
        QCOMPARE(days->size(), 1);
        QCOMPARE(days->first().dayKey, QStringLiteral("2025-03-03"));
        // value_or(QString()) lets an unset clock compare with an empty expected string.
        QCOMPARE(days->first().clockIn.value_or(QString()), clockIn);
        QCOMPARE(days->first().clockOut.value_or(QString()), clockOut);
    }

    // With the full eight-column header, a row whose date is "-" is skipped, so four rows give
    // three days in input order. A DAYOFF shift with "00:00" schedules reads as having no
    // schedule, and "-" clock values and an empty time-off code stay unset. A row with only a
    // time-off code keeps that code and gets an empty shift.
    void attendanceRowsOfTheLog()
    {
        const QStringList headers{QStringLiteral("Date"), QStringLiteral("Shift"), QStringLiteral("Schedule In"),
                                  QStringLiteral("Schedule Out"), QStringLiteral("Clock In"), QStringLiteral("Clock Out"),
                                  QStringLiteral("Attendance Code"), QStringLiteral("Time Off Code")};
        const TalentaParser::Rows rows{
            {QStringLiteral("Mon, 3 Mar 2025"), QStringLiteral("Office"), QStringLiteral("08:00"),
             QStringLiteral("17:00"), QStringLiteral("07:58"), QStringLiteral("-"), QStringLiteral("H"), QString()},
            {QStringLiteral("-"), QStringLiteral("Office")},
            {QStringLiteral("Sat, 8 Mar 2025"), QStringLiteral("DAYOFF"), QStringLiteral("00:00"),
             QStringLiteral("00:00"), QStringLiteral("-"), QStringLiteral("-"), QString(), QString()},
            {QStringLiteral("Tue, 4 Mar 2025"), QString(), QString(), QString(), QString(), QString(), QString(),
             QStringLiteral("CT")},
        };
        const auto days = TalentaParser::attendanceRows(headers, rows);
        QVERIFY(days);
        QCOMPARE(days->size(), 3);
        TalentaDay first;
        first.dayKey = QStringLiteral("2025-03-03");
        first.shift = QStringLiteral("Office");
        first.scheduleIn = QStringLiteral("08:00");
        first.scheduleOut = QStringLiteral("17:00");
        first.clockIn = QStringLiteral("07:58");
        first.attendanceCode = QStringLiteral("H");
        QCOMPARE(days->at(0), first);
        QCOMPARE(days->at(1).shift, QStringLiteral("DAYOFF"));
        QVERIFY(!days->at(1).scheduleIn && !days->at(1).scheduleOut);
        QCOMPARE(days->at(2).timeOffCode, std::optional<QString>(QStringLiteral("CT")));
        QCOMPARE(days->at(2).shift, QString());
    }

    // attendanceRows fails with section "kolom tabel log" when it cannot place its columns. Seven
    // unknown headers do not trigger the positional fallback that eight do, and a table without a
    // clock-out column or without any headers is refused.
    void attendanceTableWithoutItsColumns_data()
    {
        QTest::addColumn<QStringList>("headers");
        QTest::newRow("seven unknown headers") << QStringList(7, QStringLiteral("x"));
        QTest::newRow("no clock-out") << QStringList{QStringLiteral("Date"), QStringLiteral("Clock In")};
        QTest::newRow("no headers") << QStringList();
    }
    void attendanceTableWithoutItsColumns()
    {
        QFETCH(QStringList, headers);
        const auto days = TalentaParser::attendanceRows(headers, {{QStringLiteral("3 Mar 2025")}});
        QVERIFY(!days);
        QVERIFY(TalentaParser::isFormatChanged(days.error(), QStringLiteral("kolom tabel log")));
    }

    // A table one row longer than TalentaParser::maxRows is refused as a whole.
    void hugeTableIsRefused()
    {
        // Every row holds only a readable date, which short rows are allowed to be, so the refusal
        // comes from the row count, not the content.
        const TalentaParser::Rows rows(TalentaParser::maxRows + 1, {QStringLiteral("3 Mar 2025")});
        const auto days = TalentaParser::attendanceRows(
            {QStringLiteral("Date"), QStringLiteral("Clock In"), QStringLiteral("Clock Out")}, rows);
        QVERIFY(!days);
    }

    // Whatever the bytes, a snapshot file reads or fails; what reads is
    // written and read back the same, so a saved snapshot never fails the
    // next start. Known inputs: data/random/talenta-snapshot.
    void randomSnapshotFiles()
    {
        Test::RandomInputs inputs;
        inputs.name = QStringLiteral("talenta-snapshot");
        // The seeds are the full sample and the empty snapshot. The dictionary lists key fragments
        // and JSON tokens for RandomInputs to build inputs from.
        inputs.seeds = {sampleSnapshot().toJson(), TalentaSnapshot().toJson()};
        inputs.dictionary = {"\"employeeID\":", "\"balance\":", "\"syncedAt\":\"", "\"days\":{", "\"total\":",
                             "\"timeOffTaken\":[", "null", "\"", "{", "[", ",", ":", "]", "}"};
        const int tried = inputs.run([](const QByteArray &input) {
            const auto read = TalentaSnapshot::fromJson(input);
            if (!read)
                return;
            // Writing, reading and writing again must give the same bytes, so one save fixes the
            // file form for every later load.
            const QByteArray written = read->toJson();
            const auto again = TalentaSnapshot::fromJson(written);
            // The written bytes serve as the failure message, so a failing case shows the file
            // that did not read back.
            QVERIFY2(again, written.constData());
            QCOMPARE(again->toJson(), written);
        });
        // run returns how many inputs it tried; requiring more than 100 keeps the check from
        // passing by barely running.
        QVERIFY(tried > 100);
    }

    // Whatever the HR service answers, what the parsers take in is saved in
    // the snapshot and read back the same, so it never fails the next start;
    // no number is cast before its check. Known inputs: data/random/
    // talenta-identity and talenta-balances.
    void randomHrAnswers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("identity") << QStringLiteral("talenta-identity");
        QTest::newRow("balances") << QStringLiteral("talenta-balances");
    }
    // Puts only what the parser returned into an otherwise empty snapshot: the ID and company for
    // identity, the list for balances. The written file must then read back byte for byte. The
    // employeeID comparison also checks that the ID survives the trip.
    void randomHrAnswers()
    {
        QFETCH(QString, name);
        // The row name picks the parser and its seeds; any name other than the identity one takes
        // the balances branch.
        const bool identity = name == QLatin1String("talenta-identity");
        Test::RandomInputs inputs;
        inputs.name = name;
        inputs.seeds = identity ? QList<QByteArray>{fixture("identity.json"), R"({"data":{"id":"57"}})"}
                                : QList<QByteArray>{fixture("time-off-balance.json")};
        inputs.dictionary = {"\"id\":", "\"company_name\":", "\"policy_id\":", "\"balance\":", "\"total\":",
                             "\"data\":", "null", "\"", "{", "[", ",", ":", "]", "}"};
        // Inside the lambda, a failing QVERIFY or QCOMPARE returns from the lambda, not from the
        // slot, so run moves on to the next input.
        const int tried = inputs.run([identity](const QByteArray &input) {
            TalentaSnapshot snapshot;
            if (identity) {
                const auto read = TalentaParser::identity(input);
                if (!read)
                    return;
                snapshot.employeeID = read->employeeID;
                snapshot.companyName = read->companyName;
            } else {
                const auto read = TalentaParser::balances(input);
                if (!read)
                    return;
                snapshot.balances = *read;
            }
            const QByteArray written = snapshot.toJson();
            const auto again = TalentaSnapshot::fromJson(written);
            QVERIFY2(again, written.constData());
            QCOMPARE(again->toJson(), written);
            QCOMPARE(again->employeeID, snapshot.employeeID);
        });
        QVERIFY(tried > 100);
    }

    // Random bytes and texts: every parser answers, none crashes or hangs.
    void randomInput()
    {
        // A fixed seed makes the 400 rounds the same on every run, so a crash found here repeats.
        // Each round feeds one text of 0 to 79 characters to every parser, as bytes and as text.
        // The same text also goes in as rows split at blanks and as headers split at commas.
        QRandomGenerator random(20250303);
        for (int round = 0; round < 400; ++round) {
            const QString text = randomText(random, random.bounded(80));
            const QByteArray bytes = text.toUtf8();
            // Q_UNUSED discards each result; only returning at all is checked.
            Q_UNUSED(TalentaParser::identity(bytes));
            Q_UNUSED(TalentaParser::balances(bytes));
            Q_UNUSED(TalentaSnapshot::fromJson(bytes));
            Q_UNUSED(TalentaParser::parseDate(text));
            Q_UNUSED(TalentaDay::minutes(text));
            TalentaParser::Rows rows;
            // Zero to four copies of the same split row, so empty tables are tried as well.
            for (int r = random.bounded(5); r > 0; --r)
                rows.append(text.split(QLatin1Char(' ')));
            Q_UNUSED(TalentaParser::timeOffTaken(rows));
            Q_UNUSED(TalentaParser::attendanceRows(text.split(QLatin1Char(',')), rows));
        }
    }
};

LUMIO_TEST_GUILESS_MAIN(TestTalentaParser)

} // namespace TalentaParserTests
#include "TestTalentaParser.moc"
