/*
 * QTest checks for ScreenshotDateExtractor. datesInText pulls day, month and an optional year from
 * recognised screen text in Indonesian and English forms, flagging dates that a date label
 * directly precedes. The same slots check the meeting-notes pattern, and mismatchedMeetingDate,
 * which returns a meeting date that falls on another local day than the activity. The toString
 * overload lets QCOMPARE print TextDateMatch lists when rows fail. A randomised run pushes
 * generated screen text through datesInText and mismatchedMeetingDate, checking that every
 * returned match keeps month 1–12 and day 1–31.
 */
#include <QTest>

#include "OCR/ScreenshotTextDates.h"
#include "Support/RandomInputs.h"
#include "Support/TestMain.h"

using namespace Lumio;

namespace Lumio {
// Defined in namespace Lumio so QCOMPARE finds it by argument-dependent lookup for TextDateMatch.
// It prints year-month-day, with ? for a missing year and " labelled" when flagged, e.g. "2025-5-5
// labelled". QTest frees the returned buffer.
char *toString(const TextDateMatch &m)
{
    return QTest::toString(QStringLiteral("%1-%2-%3%4")
                               .arg(m.year ? QString::number(*m.year) : QStringLiteral("?"))
                               .arg(m.month)
                               .arg(m.day)
                               .arg(m.isLabeled ? QStringLiteral(" labelled") : QString()));
}
} // namespace Lumio

namespace ScreenshotTextDatesTests {

namespace {
// date builds a match with a year; noYear below leaves the year empty, as "5 Mei" is read.
TextDateMatch date(int year, int month, int day, bool labelled = false)
{
    return TextDateMatch{year, month, day, labelled};
}
TextDateMatch noYear(int month, int day, bool labelled = false)
{
    return TextDateMatch{std::nullopt, month, day, labelled};
}
using Dates = QList<TextDateMatch>;
} // namespace

class TestScreenshotTextDates : public QObject
{
    Q_OBJECT

private slots:
    // contextAbove holds lines shown above the text. Rows that pass no context use the lambda's
    // empty default.
    void datesInText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("contextAbove");
        QTest::addColumn<Dates>("expected");
        const QString s = QStringLiteral("5 Mei 2025");
        // Context comes last with an empty default, so most rows give only a name, the text and
        // the expected dates.
        auto row = [](const char *name, const QString &text, const Dates &expected, const QStringList &context = {}) {
            QTest::newRow(name) << text << context << expected;
        };
        // labels
        row("label and weekday", QStringLiteral("Tanggal: Senin, 5 Mei 2025"), {date(2025, 5, 5, true)});
        // A label alone on its line labels the date on the next line.
        row("label on the line above", QStringLiteral("Hari/Tanggal :\nKamis, 12 Juni 2025"), {date(2025, 6, 12, true)});
        // A blank line between keeps the label in force; any other text line drops it, as the next
        // row shows.
        row("blank line keeps the label", QStringLiteral("Hari / Tanggal:\n  \nKamis, 12 Juni 2025"),
            {date(2025, 6, 12, true)});
        row("other line clears the label", QStringLiteral("Tanggal:\nRuang Rapat 3\n12 Juni 2025"), {date(2025, 6, 12)});
        // With a \r\n line end the label on the line above still counts.
        row("carriage return and line feed", QStringLiteral("Tanggal:\r\n5 Mei 2025"), {date(2025, 5, 5, true)});
        // A full-width colon U+FF1A after the short label Tgl counts like ":".
        row("full-width colon", QStringLiteral("Tgl\uFF1A 5/5/2025"), {date(2025, 5, 5, true)});
        row("english label and weekday", QStringLiteral("Meeting date: Monday, May 5, 2025"), {date(2025, 5, 5, true)});
        // The label must sit directly before the date. With words between, the date is still found
        // but unlabelled.
        row("label not right before the date", QStringLiteral("Tanggal rapat dipindah ke 5 Mei 2025"), {date(2025, 5, 5)});
        // dates of another purpose
        row("deadline label", QStringLiteral("Deadline: 5 Mei 2025"), {});
        // Only the date after the upload word is dropped; the earlier date on the same line stays.
        row("upload word before on the line", QStringLiteral("Rapat 5 Mei 2025, diunggah 6 Mei 2025"), {date(2025, 5, 5)});
        row("upload word on the line above", QStringLiteral("File diunggah oleh Budi\n") + s, {});
        // Blank lines are not counted, so the upload word is three text lines up and still
        // suppresses. At four lines up (next row) it no longer does.
        row("upload word three lines above", QStringLiteral("diunggah\nsatu\n\ndua\n") + s, {});
        row("upload word four lines above", QStringLiteral("diunggah\nsatu\ndua\ntiga\n") + s, {date(2025, 5, 5)});
        // numeric forms
        row("year first", QStringLiteral("2025-05-06"), {date(2025, 5, 6)});
        row("day first", QStringLiteral("06/05/2025"), {date(2025, 5, 6)});
        // 06/05/2025 reads day first. Only when the second number is over 12, as with 13, is the
        // first taken as the month.
        row("month first when second number over 12", QStringLiteral("05/13/2025"), {date(2025, 5, 13)});
        // A two-digit year 25 becomes 2025.
        row("two-digit year", QStringLiteral("13/05/25"), {date(2025, 5, 13)});
        row("dotted", QStringLiteral("Jakarta, 06.05.2025"), {date(2025, 5, 6)});
        // Slash then hyphen: the separators must match, so nothing is found.
        row("mixed separators", QStringLiteral("06/05-2025"), {});
        // When a year is present the day is checked against the calendar. 30 or 31 February, and
        // 29 February outside a leap year, give nothing.
        row("30 February", QStringLiteral("2025-02-30"), {});
        row("31 February day first", QStringLiteral("31/02/2025"), {});
        row("29 February of a leap year", QStringLiteral("29/02/2024"), {date(2024, 2, 29)});
        row("29 February of another year", QStringLiteral("29/02/2025"), {});
        row("month 13", QStringLiteral("2025-13-01"), {});
        // Times like 10:30 and 12.00 have two parts only and are not taken as dates.
        row("time is no date", QStringLiteral("Mulai 10:30, selesai 12.00"), {});
        row("version number is no date", QStringLiteral("v1.2.3"), {});
        // names
        row("name without year", QStringLiteral("5 Mei"), {noYear(5, 5)});
        // Without a year there is no calendar check, so 31 Februari is kept. mismatchedMeetingDate
        // later rejects it, as its "no such day" row shows.
        row("no calendar test without year", QStringLiteral("31 Februari"), {noYear(2, 31)});
        row("english ordinal", QStringLiteral("May 5th, 2025"), {date(2025, 5, 5)});
        row("ordinal before month", QStringLiteral("5th May 2025"), {date(2025, 5, 5)});
        row("abbreviation after day", QStringLiteral("5 Sept"), {noYear(9, 5)});
        row("abbreviation before day", QStringLiteral("Sept 5"), {noYear(9, 5)});
        row("capitals", QStringLiteral("RABU, 7 MEI 2025"), {date(2025, 5, 7)});
        // A month name must end at a word boundary: Meijer is no Mei.
        row("name inside a word", QStringLiteral("Jumlah 5 Meijer"), {});
        // The output is grouped by pattern, not by position in the line. The year-first numeric
        // date comes first, then the day-month-year name, then the yearless month-day, though the
        // text has them in reverse order.
        row("order by pattern within a line", QStringLiteral("Juni 9 lalu, 5 Mei 2025 dan 2025-05-06"),
            {date(2025, 5, 6), date(2025, 5, 5), noYear(6, 9)});
        // A date repeated on two lines is returned twice; matches are not merged.
        row("same date twice", s + QLatin1Char('\n') + s, {date(2025, 5, 5), date(2025, 5, 5)});
        // context above
        row("context label does not label", s, {date(2025, 5, 5)}, {QStringLiteral("Tanggal:")});
        // Context lines suppress but never label: a label in the context leaves the date
        // unlabelled (previous row), while an upload word three context lines up drops it.
        row("context upload word suppresses", s, {},
            {QStringLiteral("Diunggah"), QStringLiteral("a"), QStringLiteral("b")});
        // Only the last three context lines count. deadline is fourth from the end, so the date
        // stays.
        row("only last three context lines count", s, {date(2025, 5, 5)},
            {QStringLiteral("deadline"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    }
    void datesInText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, contextAbove);
        QFETCH(Dates, expected);
        // The overlap slot below calls datesInText with text alone, so the context argument has a
        // default.
        QCOMPARE(ScreenshotDateExtractor::datesInText(text, contextAbove), expected);
    }

    void overlappingTextCountsOnce()
    {
        // The year-first match takes 2025-05-06; "25-05-06" inside it is no second date.
        QCOMPARE(ScreenshotDateExtractor::datesInText(QStringLiteral("2025-05-06")).size(), 1);
    }

    // The pattern matches regardless of case (NOTULEN) and only on whole words: mom inside moment
    // does not match.
    void meetingNotesSignal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");
        QTest::newRow("notulen") << QStringLiteral("NOTULEN RAPAT") << true;
        QTest::newRow("action item") << QStringLiteral("Action item: kirim draf") << true;
        // Blanks around the slash are allowed.
        QTest::newRow("hari/tanggal") << QStringLiteral("Hari / Tanggal") << true;
        QTest::newRow("mom inside a word") << QStringLiteral("moment") << false;
    }
    void meetingNotesSignal()
    {
        QFETCH(QString, text);
        QFETCH(bool, matches);
        QCOMPARE(ScreenshotDateExtractor::meetingNotesSignal().match(text).hasMatch(), matches);
    }

    void mismatchedMeetingDate_data()
    {
        QTest::addColumn<Dates>("meetingDates");
        QTest::addColumn<QDateTime>("activity");
        QTest::addColumn<QDateTime>("expected"); // invalid: nothing
        const QTimeZone jakarta("Asia/Jakarta");
        // The activity is 09:00 on 5 May 2025 in Jakarta.
        const QDateTime may5(QDate(2025, 5, 5), QTime(9, 0), jakarta);
        // A 6 May without a year takes the activity's year, and the result comes back at noon
        // Jakarta time.
        QTest::newRow("other day without year") << Dates{noYear(5, 6)} << may5
                                                << QDateTime(QDate(2025, 5, 6), QTime(12, 0), jakarta);
        // If any one meeting date is the activity day, no mismatch is reported.
        QTest::newRow("one agrees") << Dates{noYear(5, 6), noYear(5, 5)} << may5 << QDateTime();
        // A different year is a mismatch even on the same day and month.
        QTest::newRow("other year") << Dates{date(2024, 5, 5)} << may5
                                    << QDateTime(QDate(2024, 5, 5), QTime(12, 0), jakarta);
        QTest::newRow("no meeting dates") << Dates{} << may5 << QDateTime();
        // 20:00 UTC on 4 May is 03:00 on 5 May in Jakarta (UTC+7). The day is taken in the local
        // zone, so 5 May agrees.
        QTest::newRow("day in the local zone")
            << Dates{date(2025, 5, 5)} << QDateTime(QDate(2025, 5, 4), QTime(20, 0), QTimeZone::utc()) << QDateTime();
        // 31 February exists in no year, so it yields nothing rather than a rolled-over date.
        QTest::newRow("no such day") << Dates{noYear(2, 31)} << may5 << QDateTime();
    }
    void mismatchedMeetingDate()
    {
        QFETCH(Dates, meetingDates);
        QFETCH(QDateTime, activity);
        QFETCH(QDateTime, expected);
        const MeetingDateContext context{MeetingApp::zoom, meetingDates, true};
        const auto result = ScreenshotDateExtractor::mismatchedMeetingDate(context, activity, QTimeZone("Asia/Jakarta"));
        // has_value is compared with isValid first, so an unexpected empty or present result fails
        // before *result is read.
        QCOMPARE(result.has_value(), expected.isValid());
        if (result)
            QCOMPARE(*result, expected);
    }

    // Any screen text gives dates that exist on a calendar.
    void randomScreenText()
    {
        // seeds, dictionary and maxSize shape the generated inputs. The value run returns must
        // exceed 100, and each QVERIFY in the lambda must hold for every input.
        Test::RandomInputs inputs;
        inputs.name = QStringLiteral("screen-text-dates");
        inputs.seeds = {"Notulen Rapat\nTanggal: Senin, 9 Maret 2026\nPukul 10.00 WIB",
                        "Meeting notes 03/09/2026 and 2026-03-10, 31 Februari 2026",
                        "Rabu, 11 Mar\nKamis 12/3\nJumat 13 Maret"};
        // The pieces include out-of-range numbers (9999, 31), separators and line breaks, to build
        // text near invalid days, years and labels.
        inputs.dictionary = {"Maret ", "Februari ", "Senin, ", "/", "-", "\n", "Tanggal: ", "9999", "2026", "31 "};
        inputs.maxSize = 4000;
        QVERIFY(inputs.run([](const QByteArray &input) {
            // fromUtf8 takes any byte sequence, replacing invalid ones, so every generated input
            // becomes text.
            const QString text = QString::fromUtf8(input);
            const auto dates = ScreenshotDateExtractor::datesInText(text, {QStringLiteral("Notulen")});
            for (const TextDateMatch &match : dates) {
                QVERIFY(match.month >= 1 && match.month <= 12);
                QVERIFY(match.day >= 1 && match.day <= 31);
                MeetingDateContext context;
                context.meetingDates = {match};
                // Called with a default context holding one match and no zone argument, so the
                // default zone path is exercised. Only returning without a crash is required; the
                // result is discarded.
                Q_UNUSED(ScreenshotDateExtractor::mismatchedMeetingDate(context, QDateTime(QDate(2026, 3, 9), QTime(9, 0))));
            }
        }) > 100);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestScreenshotTextDates)

} // namespace ScreenshotTextDatesTests
#include "TestScreenshotTextDates.moc"
