/*
 * Checks the pure planning functions of GoogleSheetPlanner against hand-built value grids, with no
 * network involved. The cases cover where new log rows are inserted into a block ordered by day,
 * which rows count as already present and are skipped, and what the cell updates carry. They also
 * cover how a single cell becomes a day string, and which task counts and PD-7 requests are
 * produced. The helpers build a log tab shaped like the real sheet (title, header, data, blank
 * row, count labels) and read insert positions back out of the request array. Each planned row is
 * expected to yield four requests in order: an insert, then the date, text and evidence updates.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "Google/GoogleSheetPlanner.h"
#include "Support/TestMain.h"

using namespace Lumio;

namespace GoogleSheetPlannerTests {

using Planner = GoogleSheetPlanner;

namespace {

// Every case uses the year 2026. The hour lets rows on one day differ in time, so tests can show
// that time does not reorder them.
QDateTime day(int month, int d, int hour = 9)
{
    return QDateTime(QDate(2026, month, d), QTime(hour, 0));
}

Planner::Row row(int month, int d, const QString &activity, int hour = 9)
{
    // Only the day, the activity and, in one test, the link vary between rows; the other columns
    // hold fixed texts and the link starts empty.
    return {day(month, d, hour), u"Platform A"_qs, u"Sprint 1"_qs, u"Init"_qs, u"Epic"_qs, u"Task"_qs, activity,
            u"ev"_qs, std::nullopt};
}

// A log tab: a title row, the "Tanggal" header in row 2, then data rows of
// (serial day, activity), a blank row and the count labels.
QList<QJsonArray> logTab(const QList<std::pair<double, QString>> &rows)
{
    // The empty second row pushes the header to index 2, so data starts at index 3, which is the
    // firstDataRow the tests expect.
    QList<QJsonArray> values{QJsonArray{u"Log Aktivitas Harian Individu"_qs}, QJsonArray{}, QJsonArray{u"Tanggal"_qs}};
    for (const auto &[serial, activity] : rows)
        values.append(QJsonArray{serial, u"P"_qs, u"S"_qs, u"I"_qs, u"E"_qs, u"T"_qs, activity, u"ev"_qs});
    values.append(QJsonArray{});
    values.append(QJsonArray{u"Jumlah Task Platform Utama"_qs});
    return values;
}

double serial(int month, int d)
{
    // The day serial is counted from 30 December 1899, the spreadsheet epoch. A fractional part
    // adds a time of day, as in serial(3, 5) + 0.75.
    return double(QDate(1899, 12, 30).daysTo(QDate(2026, month, d)));
}

// Start indexes of the insertDimension requests, in order.
QList<int> insertedRows(const QJsonArray &requests)
{
    QList<int> rows;
    for (const QJsonValue &request : requests) {
        // Requests other than insertDimension give an empty object here and are skipped, so only
        // insert positions are collected, in request order.
        const QJsonObject insert = request.toObject().value(u"insertDimension"_qs).toObject();
        if (!insert.isEmpty())
            rows.append(insert.value(u"range"_qs).toObject().value(u"startIndex"_qs).toInt());
    }
    return rows;
}

} // namespace

class TestGoogleSheetPlanner : public QObject
{
    Q_OBJECT

private slots:
    void insertionPoints_data()
    {
        QTest::addColumn<QList<Planner::Row>>("given");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<int>("skipped");
        // Existing: 3 Mar (row 3), 5 Mar (row 4), 5 Mar (row 5).
        QTest::newRow("earlier than all goes below the header") << QList{row(3, 1, u"a"_qs)} << QList{3} << 0;
        // The existing 5 March rows sit at indexes 4 and 5, so a new 5 March row goes right after
        // them, at 6.
        QTest::newRow("same day goes below its last row") << QList{row(3, 5, u"new"_qs)} << QList{6} << 0;
        // The blank row below the three data rows is at index 6, so inserting there keeps the new
        // row inside the block and pushes the blank row down.
        QTest::newRow("later than all goes above the blank row") << QList{row(3, 20, u"z"_qs)} << QList{6} << 0;
        // All three fall between 3 March (index 3) and 5 March (index 4). Each lands after the one
        // before, at 4, 5 and 6, in the given order even though the hours are 11, 9 and 11.
        QTest::newRow("three on one day keep their order")
            << QList{row(3, 4, u"x"_qs, 11), row(3, 4, u"y"_qs, 9), row(3, 4, u"w"_qs, 11)} << QList{4, 5, 6} << 0;
        // The expected skip shows that an activity differing from an existing one only in date
        // prefix, case and spacing counts as present. Only the 6 March row is inserted, at 6.
        QTest::newRow("same activity after normalising is skipped")
            << QList{row(3, 5, u"Rapat  Koordinasi "_qs), row(3, 6, u"b"_qs)} << QList{6} << 1;
    }
    void insertionPoints()
    {
        QFETCH(QList<Planner::Row>, given);
        QFETCH(QList<int>, rows);
        QFETCH(int, skipped);
        // The sheet's own 5 March rows are not ordered by time (the 0.75 one comes first), so
        // placement can only depend on the day.
        const auto values = logTab({{serial(3, 3), u"03-03_Apel"_qs},
                                    {serial(3, 5) + 0.75, u"03-05_rapat koordinasi"_qs},
                                    {serial(3, 5), u"Lain"_qs}});
        const auto plan = Planner::plan(values, given, 7);
        QVERIFY(plan);
        QCOMPARE(insertedRows(plan->requests()), rows);
        QCOMPARE(plan->skipped, skipped);
        QCOMPARE(plan->firstDataRow, 3);
        // Four requests per inserted row, so the request count follows from the number of inserts.
        QCOMPARE(plan->requests().size(), rows.size() * 4);
    }

    void emptyBlockInheritsOnlyAfterTheFirst()
    {
        // The rows are given out of day order. added.first() being the 1 March row shows the
        // planner sorts them by day before placing them at 3 and 4.
        const auto plan = Planner::plan(logTab({}), {row(3, 2, u"a"_qs), row(3, 1, u"b"_qs)}, 7);
        QVERIFY(plan);
        QCOMPARE(insertedRows(plan->requests()), (QList{3, 4}));
        // The first row into an empty block sits right under the header, so it must not copy the
        // header's format; request 4 is the second row's insert, which can copy the data row above
        // it.
        QCOMPARE(plan->requests().at(0)[u"insertDimension"_qs][u"inheritFromBefore"_qs].toBool(), false);
        QCOMPARE(plan->requests().at(4)[u"insertDimension"_qs][u"inheritFromBefore"_qs].toBool(), true);
        QCOMPARE(plan->added.first().activity, u"b"_qs);
    }

    void rowCellsCarryDateSerialAndLink()
    {
        // Text that must survive the JSON: quotes, backslash, control
        // characters and letters beyond ASCII.
        const QString awkward = u"Rapat \"A\" \\ b\n\t\u0001 ☃ é"_qs;
        auto linked = row(3, 9, awkward);
        linked.link = u"https://drive/x?a=\"1\""_qs;
        const auto plan = Planner::plan(logTab({}), {linked}, 7);
        QVERIFY(plan);
        // Request 1 is the date cell, starting at column index 1 (B) and holding the day serial as
        // a number rather than text.
        const QJsonObject date = plan->requests().at(1)[u"updateCells"_qs].toObject();
        QCOMPARE(date[u"range"_qs][u"startColumnIndex"_qs].toInt(), 1);
        QCOMPARE(date[u"rows"_qs][0][u"values"_qs][0][u"userEnteredValue"_qs][u"numberValue"_qs].toDouble(), serial(3, 9));
        // Request 3 writes the evidence cell with a text format run whose link carries the row's
        // link unchanged, quotes included.
        const QJsonObject evidence = plan->requests().at(3)[u"updateCells"_qs].toObject();
        QCOMPARE(evidence[u"fields"_qs].toString(), u"userEnteredValue,textFormatRuns"_qs);
        QCOMPARE(evidence[u"rows"_qs][0][u"values"_qs][0][u"textFormatRuns"_qs][0][u"format"_qs][u"link"_qs][u"uri"_qs]
                     .toString(),
                 linked.link.value());
        const QJsonObject texts = plan->requests().at(2)[u"updateCells"_qs].toObject();
        // Request 2 writes the text columns; index 5 in it is the activity, which must come back
        // character for character.
        QCOMPARE(texts[u"rows"_qs][0][u"values"_qs][5][u"userEnteredValue"_qs][u"stringValue"_qs].toString(), awkward);
    }

    void headerMissingFails_data()
    {
        QTest::addColumn<int>("headerRow");
        QTest::addColumn<int>("column");
        // Index 40 lies past the rows the planner searches for the header; the second case puts
        // the header in the wrong column.
        QTest::newRow("row 41") << 40 << 0;
        QTest::newRow("other column") << 2 << 1;
    }
    void headerMissingFails()
    {
        QFETCH(int, headerRow);
        QFETCH(int, column);
        // Every other row stays an empty array, so the only "Tanggal" is the misplaced one.
        QList<QJsonArray> values(headerRow + 1);
        QJsonArray header;
        for (int c = 0; c < column; ++c)
            header.append(QString());
        header.append(u"Tanggal"_qs);
        values[headerRow] = header;
        const auto plan = Planner::plan(values, {row(3, 1, u"a"_qs)}, 0);
        QVERIFY(!plan);
        QVERIFY(plan.error().description().startsWith(u"Baris judul \"Tanggal\""_qs));
    }

    void dayStrings_data()
    {
        QTest::addColumn<QJsonValue>("cell");
        QTest::addColumn<QString>("day");
        // The time fraction .9 is dropped and only the day is kept.
        QTest::newRow("serial with time") << QJsonValue(serial(3, 5) + 0.9) << u"2026-03-05"_qs;
        // Leading space is trimmed and text after the ten-character date is ignored.
        QTest::newRow("long text") << QJsonValue(u" 2026-03-05 extra"_qs) << u"2026-03-05"_qs;
        // A value that is neither a number nor a date comes back as its own text.
        QTest::newRow("boolean") << QJsonValue(true) << u"true"_qs;
        // Serials from outside are checked before any cast.
        QTest::newRow("serial 1e20") << QJsonValue(1e20) << QString();
        QTest::newRow("serial -1e300") << QJsonValue(-1e300) << QString();
        // The largest serial tested still yields its day, with the fraction dropped like any
        // other.
        QTest::newRow("serial of year 9999") << QJsonValue(2958465.5) << u"9999-12-31"_qs;
    }
    void dayStrings()
    {
        QFETCH(QJsonValue, cell);
        QFETCH(QString, day);
        QCOMPARE(Planner::dayString(cell), day);
    }

    void tasksCountsAndPd7()
    {
        // The header is at index 0, so data rows start at index 1.
        QList<QJsonArray> values{QJsonArray{u"Tanggal"_qs}};
        const auto line = [](const QString &platform, const QString &task) {
            // Each line has the serial, the platform at index 1 and the task at index 5.
            return QJsonArray{1.0, platform, u""_qs, u""_qs, u""_qs, task};
        };
        // "Sakit" never appears in the result, and Task A, used by two platforms, is kept once
        // under the first one, Mine. The second "Utama" label row is a repeat: counts go to index
        // 6 (the first Utama label) and index 8 (Perbantuan) only.
        values << line(u"Mine"_qs, u"Task A"_qs) << line(u"Other"_qs, u"Sakit"_qs) << line(u"Other"_qs, u"Task A"_qs)
               << line(u"Other"_qs, u"Task B"_qs) << QJsonArray{} << QJsonArray{u"Jumlah Task Platform Utama"_qs}
               << QJsonArray{u"Jumlah Task Platform Utama"_qs} << QJsonArray{u"Jumlah Task Platform Perbantuan"_qs};
        const auto tasks = Planner::uniqueTasks(values);
        QCOMPARE(tasks, (QList<Planner::TaskPair>{{u"Task A"_qs, u"Mine"_qs}, {u"Task B"_qs, u"Other"_qs}}));
        const QJsonArray counts = Planner::countRequests(values, tasks, u"Mine"_qs, 3);
        QCOMPARE(counts.size(), 2);
        QCOMPARE(counts.at(0)[u"updateCells"_qs][u"range"_qs][u"startRowIndex"_qs].toInt(), 6);
        QCOMPARE(counts.at(1)[u"updateCells"_qs][u"range"_qs][u"startRowIndex"_qs].toInt(), 8);

        // PD-7: header in row 1, five free rows, then a full window.
        QList<QJsonArray> pd7{QJsonArray{}, QJsonArray{u"Nama Platform"_qs}};
        // The five empty rows are indexes 2 to 6; "Listed 5" to "Listed 30" fill indexes 7 to 32,
        // and "Below window" follows at 33.
        for (int r = 0; r < 31; ++r)
            pd7.append(r < 5 ? QJsonArray{} : QJsonArray{u"P"_qs, QStringLiteral("Listed %1").arg(r)});
        pd7.append(QJsonArray{u"P"_qs, u"Below window"_qs});
        QList<Planner::TaskPair> seven;
        for (int i = 0; i < 7; ++i)
            seven.append({QStringLiteral("New %1").arg(i), u"P"_qs});
        seven.append({u"Listed 9"_qs, u"P"_qs});
        seven.append({u"Below window"_qs, u"P"_qs});
        const QJsonArray requests = Planner::pd7Requests(pd7, seven, 4);
        // Listed 9 is already in the window and is not added again. Of the new tasks, five fill
        // the free rows with three requests each, and two need inserted rows at 33 and 34, right
        // above the row below the window.
        QCOMPARE(insertedRows(requests), (QList{33, 34}));
        QCOMPARE(requests.size(), 5 * 3 + 2 * (4 + 3));
    }
};

LUMIO_TEST_GUILESS_MAIN(TestGoogleSheetPlanner)

} // namespace GoogleSheetPlannerTests
#include "TestGoogleSheetPlanner.moc"
