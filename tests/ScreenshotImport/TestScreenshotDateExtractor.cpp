/*
 * Data-driven tests for the screenshot date helpers: dates from file names, month and day from
 * renamed names, EXIF stamps, and resolve, which weighs all of them against a report period and
 * the file's own date. Each _data slot builds a table and its partner slot fetches one row at a
 * time, calls the helper and compares the result. A missing optional is mapped to an invalid
 * QDateTime, so rows that expect nothing can write QDateTime(). The local() and withOriginal()
 * helpers build the local-time expectations and the minimal ImageProperties that the rows share,
 * and a random-input run checks invariants rather than exact values.
 */
#include <QTest>

#include "Platform/ImageMetadata.h"
#include "ScreenshotImport/ScreenshotDateExtractor.h"
#include "Support/RandomInputs.h"
#include "Support/TestMain.h"

using namespace Lumio;
namespace ScreenshotDateExtractorTests {

namespace Dates = Lumio::ScreenshotDateExtractor;

namespace {

// Expectations are built with Qt::LocalTime, so each row states wall-clock time on the machine
// running the test; minute and second default to 0, so local(2025, 3, 4, 12) is exactly 12:00:00.
QDateTime local(int year, int month, int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
}

// Gives 10×10 pixel properties and sets the original EXIF date only for non-empty text, so an
// empty cell in a table models an absent tag rather than an empty one.
ImageProperties withOriginal(const QString &text)
{
    ImageProperties properties;
    properties.pixelWidth = 10;
    properties.pixelHeight = 10;
    if (!text.isEmpty())
        properties.exifDateTimeOriginal = text;
    return properties;
}

} // namespace

class TestScreenshotDateExtractor : public QObject
{
    Q_OBJECT

private slots:
    void dateFromFilename_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDateTime>("expected");

        const QDateTime evening = local(2025, 3, 4, 21, 41, 7);
        // The first rows spell the same moment, 21:41:07 on 4 March 2025, four ways: with an
        // ordinary space, U+202F or U+00A0 before the PM marker, or in 24-hour form with colons; 9
        // PM must become hour 21.
        QTest::newRow("desktop screenshot, PM") << QStringLiteral("Screenshot 2025-03-04 at 9.41.07 PM.png") << evening;
        QTest::newRow("narrow no-break space before PM")
            << QStringLiteral("Screenshot 2025-03-04 at 9.41.07\u202FPM.png") << evening;
        QTest::newRow("no-break space before p.m.")
            << QStringLiteral("Screen Shot 2025-03-04 at 9.41.07\u00A0p.m..png") << evening;
        QTest::newRow("24-hour time with colons") << QStringLiteral("Screenshot 2025-03-04 21:41:07.png") << evening;
        // When the name holds no full time (none at all, or hour and minute without seconds), the
        // time falls back to noon, so "at 10.15" yields 12:00 rather than 10:15.
        QTest::newRow("date without time gives noon") << QStringLiteral("Rapat 2025-03-04.png") << local(2025, 3, 4, 12);
        QTest::newRow("time without seconds gives noon")
            << QStringLiteral("Screenshot 2025-03-04 at 10.15.png") << local(2025, 3, 4, 12);
        // The 12-hour edge cases: 12 AM maps to hour 0 and 12 PM stays 12, so 12.30.00 AM gives
        // 00:30 and 12.30.00 PM gives 12:30.
        QTest::newRow("12 AM is midnight") << QStringLiteral("Screenshot 2025-03-04 at 12.30.00 AM.png")
                                           << local(2025, 3, 4, 0, 30);
        QTest::newRow("12 PM is noon") << QStringLiteral("Screenshot 2025-03-04 at 12.30.00 PM.png")
                                       << local(2025, 3, 4, 12, 30);
        // A marker hour outside 1–12, or an hour past 23 with no marker, gives no date at all; the
        // next row shows that a bad marked time also stops the valid compact 20250304_214107 later
        // in the same name from being used.
        QTest::newRow("marker with hour 0") << QStringLiteral("Screenshot 2025-03-04 at 0.05.00 AM.png") << QDateTime();
        QTest::newRow("marker with hour 13 beats a compact date")
            << QStringLiteral("Screenshot 2025-03-04 at 13.05.00 PM 20250304_214107.png") << QDateTime();
        QTest::newRow("hour 25 without marker") << QStringLiteral("Screenshot 2025-03-04 at 25.10.00.png") << QDateTime();
        // Compact stamps are yyyyMMdd and HHmmss joined by an underscore or hyphen; an extra digit
        // touching either end (120250304, 2141070) makes the whole stamp be rejected instead of
        // trimmed.
        QTest::newRow("compact with underscore") << QStringLiteral("IMG_20250304_214107.jpg") << evening;
        QTest::newRow("compact with hyphen") << QStringLiteral("Screenshot_20250304-214107.png") << evening;
        QTest::newRow("compact with a digit in front") << QStringLiteral("IMG_120250304_214107.jpg") << QDateTime();
        QTest::newRow("compact with a digit behind") << QStringLiteral("IMG_20250304_2141070.jpg") << QDateTime();
        // Calendar checks: 30 February, month 13 and 29 February 2025 all fail, while 29 February
        // 2024 is a real leap day and gets noon.
        QTest::newRow("30 February") << QStringLiteral("2025-02-30.png") << QDateTime();
        QTest::newRow("month 13") << QStringLiteral("2025-13-01.png") << QDateTime();
        QTest::newRow("leap day") << QStringLiteral("2024-02-29.png") << local(2024, 2, 29, 12);
        QTest::newRow("leap day of a common year") << QStringLiteral("2025-02-29.png") << QDateTime();
        // Years 1999 and 2100 both give nothing, and a digit in front of the year (12025) also
        // blocks the match.
        QTest::newRow("year 1999") << QStringLiteral("Screenshot 1999-03-04 at 9.41.07 PM.png") << QDateTime();
        QTest::newRow("year 2100") << QStringLiteral("2100-03-04.png") << QDateTime();
        QTest::newRow("digit before the year") << QStringLiteral("12025-03-04.png") << QDateTime();
        QTest::newRow("no date") << QStringLiteral("Rapat Koordinasi.png") << QDateTime();
    }
    void dateFromFilename()
    {
        QFETCH(QString, name);
        QFETCH(QDateTime, expected);
        // value_or turns a missing result into an invalid QDateTime so it compares equal to the
        // QDateTime() written in the rejecting rows.
        QCOMPARE(Dates::dateFromFilename(name).value_or(QDateTime()), expected);
    }

    void monthDayFromRenamedFilename_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        // Renamed names start with a two-digit month, a hyphen, a two-digit day and an underscore;
        // the month must be 1–12 and the day nonzero, but 02-31 passes because no calendar check
        // is made here.
        QTest::newRow("renamed") << QStringLiteral("03-14_Rapat.png") << 3 << 14;
        QTest::newRow("no calendar check") << QStringLiteral("02-31_Rapat.png") << 2 << 31;
        QTest::newRow("month 13") << QStringLiteral("13-01_Rapat.png") << 0 << 0;
        QTest::newRow("day 0") << QStringLiteral("03-00_Rapat.png") << 0 << 0;
        QTest::newRow("one-digit month") << QStringLiteral("3-14_Rapat.png") << 0 << 0;
        QTest::newRow("not at the start") << QStringLiteral("x03-14_Rapat.png") << 0 << 0;
        QTest::newRow("no underscore") << QStringLiteral("03-14 Rapat.png") << 0 << 0;
    }
    void monthDayFromRenamedFilename()
    {
        QFETCH(QString, name);
        QFETCH(int, month);
        QFETCH(int, day);
        const auto found = Dates::monthDayFromRenamedFilename(name);
        // The month column doubles as a flag: 0 means no result is expected, so has_value() must
        // equal month != 0, and only then is the pair compared.
        QCOMPARE(found.has_value(), month != 0);
        if (found)
            QCOMPARE(*found, (Dates::MonthDay{month, day}));
    }

    void exifDate_data()
    {
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("digitized");
        QTest::addColumn<QString>("tiffDate");
        QTest::addColumn<QDateTime>("expected");
        // EXIF stamps use colons in the date part, "yyyy:MM:dd HH:mm:ss"; the dashed form in a
        // later row is refused.
        const QString march4 = QStringLiteral("2025:03:04 21:41:07");
        // Priority is original, then digitized, then the TIFF date: with all three set the
        // original's 4 March wins over 5 and 6 March, and each of the others is accepted when it
        // is the only one set.
        QTest::newRow("original wins") << march4 << QStringLiteral("2025:03:05 10:00:00")
                                       << QStringLiteral("2025:03:06 10:00:00") << local(2025, 3, 4, 21, 41, 7);
        QTest::newRow("digitized alone") << QString() << march4 << QString() << local(2025, 3, 4, 21, 41, 7);
        QTest::newRow("tiff date alone") << QString() << QString() << march4 << local(2025, 3, 4, 21, 41, 7);
        QTest::newRow("none") << QString() << QString() << QString() << QDateTime();
        // All-zero, out-of-range and all-blank stamps give no date rather than a clamped or
        // partial one.
        QTest::newRow("zeros") << QStringLiteral("0000:00:00 00:00:00") << QString() << QString() << QDateTime();
        QTest::newRow("out of range") << QStringLiteral("2025:13:45 25:61:61") << QString() << QString() << QDateTime();
        QTest::newRow("dashes") << QStringLiteral("2025-03-04 21:41:07") << QString() << QString() << QDateTime();
        QTest::newRow("blank") << QStringLiteral("                   ") << QString() << QString() << QDateTime();
        // An unreadable original is not skipped in favour of the digitised one.
        QTest::newRow("broken original hides digitized")
            << QStringLiteral("garbage") << march4 << QString() << QDateTime();
    }
    void exifDate()
    {
        QFETCH(QString, original);
        QFETCH(QString, digitized);
        QFETCH(QString, tiffDate);
        QFETCH(QDateTime, expected);
        // Only non-empty cells are written, so an empty string in the table leaves that property
        // unset.
        ImageProperties properties = withOriginal(original);
        if (!digitized.isEmpty())
            properties.exifDateTimeDigitized = digitized;
        if (!tiffDate.isEmpty())
            properties.tiffDateTime = tiffDate;
        QCOMPARE(Dates::exifDate(properties).value_or(QDateTime()), expected);
    }

    void resolve_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("exif");
        QTest::addColumn<QDateTime>("fileDate");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("confirm");

        // Every row that supplies a file date uses 20 March 2025 08:00, so rows can test whether a
        // prefix lands on that day.
        const QDateTime fileDate = local(2025, 3, 20, 8, 0);
        // A full date in the name wins with source "filename"; confirmation is asked only when the
        // EXIF date falls on another calendar day, so 23:59:59 the same day passes but 13 March
        // against 14 March does not.
        QTest::newRow("name date, no photo date") << QStringLiteral("2025-03-14 at 10.15.30.png") << QString()
                                                  << fileDate << QString() << local(2025, 3, 14, 10, 15, 30)
                                                  << QStringLiteral("filename") << false;
        QTest::newRow("name date, photo date the same day")
            << QStringLiteral("2025-03-14 at 10.15.30.png") << QStringLiteral("2025:03:14 23:59:59") << fileDate
            << QString() << local(2025, 3, 14, 10, 15, 30) << QStringLiteral("filename") << false;
        QTest::newRow("name date, photo date another day")
            << QStringLiteral("2025-03-14 at 10.15.30.png") << QStringLiteral("2025:03:13 10:15:30") << fileDate
            << QString() << local(2025, 3, 14, 10, 15, 30) << QStringLiteral("filename") << true;
        // A month-day prefix takes its year from the period key "yyyy-MM" and gets noon; it needs
        // confirming when its month differs from the period's, so 03-15 under 2025-04 is flagged,
        // and 12-31 under 2026-01 becomes 31 December 2026 and is flagged too.
        QTest::newRow("prefix in the period's month")
            << QStringLiteral("03-15_Rapat.png") << QString() << fileDate << QStringLiteral("2025-03")
            << local(2025, 3, 15, 12) << QStringLiteral("filename") << false;
        QTest::newRow("prefix in another month") << QStringLiteral("03-15_Rapat.png") << QString() << fileDate
                                                 << QStringLiteral("2025-04") << local(2025, 3, 15, 12)
                                                 << QStringLiteral("filename") << true;
        QTest::newRow("December prefix takes the period's year")
            << QStringLiteral("12-31_Rapat.png") << QString() << fileDate << QStringLiteral("2026-01")
            << local(2026, 12, 31, 12) << QStringLiteral("filename") << true;
        // Without a period, the year comes from the file date, and the prefix needs no
        // confirmation only when it names the file date's own day: 03-20 passes, 03-15 is flagged.
        QTest::newRow("prefix without period, file date's day")
            << QStringLiteral("03-20_Rapat.png") << QString() << fileDate << QString() << local(2025, 3, 20, 12)
            << QStringLiteral("filename") << false;
        QTest::newRow("prefix without period, another day")
            << QStringLiteral("03-15_Rapat.png") << QString() << fileDate << QString() << local(2025, 3, 15, 12)
            << QStringLiteral("filename") << true;
        // With neither a period nor a file date the prefix cannot get a year, so the EXIF date is
        // used, unconfirmed.
        QTest::newRow("prefix without period or file date falls to EXIF")
            << QStringLiteral("03-15_Rapat.png") << QStringLiteral("2025:03:13 09:00:00") << QDateTime() << QString()
            << local(2025, 3, 13, 9) << QStringLiteral("exif") << false;
        // An impossible prefix such as 02-30 is dropped: EXIF wins if present, otherwise the file
        // date is used with source fileCreation and is flagged for confirmation.
        QTest::newRow("30 February prefix falls to EXIF")
            << QStringLiteral("02-30_Rapat.png") << QStringLiteral("2025:03:13 09:00:00") << fileDate
            << QStringLiteral("2025-02") << local(2025, 3, 13, 9) << QStringLiteral("exif") << false;
        QTest::newRow("30 February prefix falls to the file date")
            << QStringLiteral("02-30_Rapat.png") << QString() << fileDate << QStringLiteral("2025-02") << fileDate
            << QStringLiteral("fileCreation") << true;
        QTest::newRow("photo date only") << QStringLiteral("IMG.jpg") << QStringLiteral("2025:03:13 09:00:00")
                                         << fileDate << QString() << local(2025, 3, 13, 9) << QStringLiteral("exif")
                                         << false;
        QTest::newRow("file date only") << QStringLiteral("IMG.jpg") << QString() << fileDate << QString() << fileDate
                                        << QStringLiteral("fileCreation") << true;
        // With nothing usable, the result has no date and no source and still needs confirmation.
        QTest::newRow("nothing") << QStringLiteral("IMG.jpg") << QString() << QDateTime() << QString() << QDateTime()
                                 << QString() << true;
    }
    void resolve()
    {
        QFETCH(QString, name);
        QFETCH(QString, exif);
        QFETCH(QDateTime, fileDate);
        QFETCH(QString, period);
        QFETCH(QDateTime, date);
        QFETCH(QString, source);
        QFETCH(bool, confirm);

        // An invalid fileDate becomes nullopt, and the period string goes through
        // ReportPeriod::fromKey, empty or not.
        const auto result = Dates::resolve(name, withOriginal(exif),
                                           fileDate.isValid() ? std::optional(fileDate) : std::nullopt,
                                           ReportPeriod::fromKey(period));
        DateExtractionResult expected;
        if (date.isValid())
            expected.date = date;
        expected.source = enumFromString<DateSource>(source);
        expected.needsConfirmation = confirm;
        // The date and source are checked on their own before the whole-struct comparison, so a
        // failure points at the field that differs.
        QCOMPARE(result.date.value_or(QDateTime()), date);
        QCOMPARE(result.source.has_value(), !source.isEmpty());
        QCOMPARE(result, expected);
    }

    // Any name gives a valid date or none, and a time only when it held one.
    void randomFileNames()
    {
        // The seeds and dictionary give the generator realistic names and separators to build
        // inputs from; inputs are capped at 300 bytes.
        Test::RandomInputs inputs;
        inputs.name = QStringLiteral("file-name-dates");
        inputs.seeds = {"Screenshot 2025-03-04 at 9.41.07 PM.png", "IMG_20250304_214107.jpg", "03-14_Rapat Koordinasi.png",
                        "Tangkapan layar dari 2026-03-09 12-00-00.png", "2024-02-29.png"};
        inputs.dictionary = {" at ", ".", "-", "_", "PM", "a.m.", "2099", "00", "99", "12"};
        inputs.maxSize = 300;
        QVERIFY(inputs.run([](const QByteArray &input) {
            // Arbitrary bytes are decoded as UTF-8, so invalid sequences reach the parsers as
            // replacement characters rather than being dropped.
            const QString name = QString::fromUtf8(input);
            if (const auto named = Dates::namedDateFromFilename(name)) {
                QVERIFY(named->date.isValid());
                // namedDateFromFilename and dateFromFilename must agree on every input, and a name
                // without a time must always carry noon.
                QCOMPARE(Dates::dateFromFilename(name), std::optional(named->date));
                if (!named->hasTime)
                    QCOMPARE(named->date.time(), QTime(12, 0));
            }
            if (const auto monthDay = Dates::monthDayFromRenamedFilename(name))
                QVERIFY(monthDay->month >= 1 && monthDay->month <= 12 && monthDay->day >= 1 && monthDay->day <= 31);
            // The result of resolve is discarded; the call only has to return for any name with a
            // fixed file date and period.
            Q_UNUSED(Dates::resolve(name, {}, QDateTime(QDate(2026, 3, 9), QTime(8, 0)), ReportPeriod(2026, 3)));
        }) > 100);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestScreenshotDateExtractor)

} // namespace ScreenshotDateExtractorTests
#include "TestScreenshotDateExtractor.moc"
