/*
 * Tests MeetingLayoutAnalyzer on recognised lines given as boxes with coordinates between 0 and 1.
 * The helpers place lines on purpose: textLines stacks texts 0.03 apart, column stacks rows of
 * chosen heights 0.01 apart. The slots check the stages one by one: naming the meeting app,
 * grouping lines into blocks and picking dates from lines taller than the rest. Then analyze is
 * checked as a whole for its app, its meeting dates and its ignoredOtherContent flag. The last
 * slot feeds text split by RecognizedLine::stacked, the form stored text takes.
 */
#include <QTest>

#include "OCR/MeetingLayoutAnalyzer.h"
#include "Support/TestMain.h"

using namespace Lumio;

namespace MeetingLayoutAnalyzerTests {

namespace {

using Lines = QList<RecognizedLine>;

RecognizedLine line(const QString &text, double x = 0.1, double y = 0.5, double width = 0.3, double height = 0.02)
{
    // Positional order of the fields as built here: text, x, y, width, height; the defaults give a
    // 0.3-wide, 0.02-tall line at (0.1, 0.5).
    return RecognizedLine{text, x, y, width, height};
}

Lines textLines(const QStringList &texts)
{
    Lines lines;
    for (qsizetype i = 0; i < texts.size(); ++i)
        lines.append(line(texts.at(i), 0.1, 0.1 + double(i) * 0.03));
    return lines;
}

// Lines in one column, each given its height, 0.01 apart.
Lines column(const QList<std::pair<QString, double>> &rows, double x = 0.1, double top = 0.1)
{
    Lines lines;
    double y = top;
    for (const auto &[text, height] : rows) {
        lines.append(line(text, x, y, 0.3, height));
        // The next top is this line's bottom plus 0.01, so heights 0.026 then 0.02 from 0.1 give
        // tops at 0.1 and 0.136.
        y += height + 0.01;
    }
    return lines;
}

} // namespace

class TestMeetingLayoutAnalyzer : public QObject
{
    Q_OBJECT

private slots:
    void detectApp_data()
    {
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<QString>("expected"); // empty: no app
        // Converts UTF-8 literals and stacks them with textLines.
        auto texts = [](std::initializer_list<const char *> list) {
            QStringList result;
            for (const char *text : list)
                result.append(QString::fromUtf8(text));
            return textLines(result);
        };
        QTest::newRow("no lines") << Lines{} << QString();
        // The expected value is zoom although the other app's line comes first, so line order
        // alone does not pick the app.
        QTest::newRow("earlier app wins") << texts({"Microsoft Teams", "Zoom Meeting"}) << QStringLiteral("zoom");
        QTest::newRow("taking notes") << texts({"Budi is taking notes"}) << QStringLiteral("googleMeet");
        QTest::newRow("meet link") << texts({"https://meet.google.com/abc-defg-hij"}) << QStringLiteral("googleMeet");
        QTest::newRow("teams link") << texts({"teams.microsoft.com/l/meetup-join"}) << QStringLiteral("teams");
        QTest::newRow("webex") << texts({"Cisco Webex"}) << QStringLiteral("webex");
        QTest::newRow("other by name") << texts({"Jitsi Meet"}) << QStringLiteral("other");
        // A time, a bar and a title count only near the top left: at (0.05, 0.03) they match, at x
        // 0.5 or y 0.1 they do not.
        QTest::newRow("title bar top left") << Lines{line(QStringLiteral("10:30 | Rapat Mingguan"), 0.05, 0.03)}
                                            << QStringLiteral("googleMeet");
        QTest::newRow("title bar with PM") << Lines{line(QStringLiteral(" 2.05 PM | x"), 0.05, 0.03)}
                                           << QStringLiteral("googleMeet");
        QTest::newRow("title bar in the middle") << Lines{line(QStringLiteral("10:30 | Rapat Mingguan"), 0.5, 0.03)}
                                                 << QString();
        QTest::newRow("title bar lower") << Lines{line(QStringLiteral("10:30 | Rapat Mingguan"), 0.05, 0.1)} << QString();
        // One control word alone gives no app; two different ones give other.
        QTest::newRow("two controls") << texts({"Mute", "Participants"}) << QStringLiteral("other");
        QTest::newRow("one control") << texts({"Mute"}) << QString();
        // A trimmed "Unmute" alone gives no app, yet together with "Raise hand" it gives other.
        QTest::newRow("unmute is not mute") << texts({"  Unmute\t"}) << QString();
        QTest::newRow("unmute and raise hand") << texts({"Unmute", "Raise hand"}) << QStringLiteral("other");
        QTest::newRow("count after peserta") << texts({"Peserta (12)", "Nyalakan kamera"}) << QStringLiteral("other");
        // Controls count as a line's last word, as in "Budi leave", but not in the middle of a
        // line, as in "please mute now".
        QTest::newRow("control at line end") << texts({"Budi leave", "Andi merekam"}) << QStringLiteral("other");
        QTest::newRow("control inside a line") << texts({"please mute now", "the participants list"}) << QString();
    }
    void detectApp()
    {
        QFETCH(Lines, lines);
        QFETCH(QString, expected);
        const auto app = MeetingLayoutAnalyzer::detectApp(lines);
        QCOMPARE(app ? meetingAppToString(*app) : QString(), expected);
    }

    void blocks_data()
    {
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<QList<int>>("blockSizes");
        const RecognizedLine first = line(QStringLiteral("a"), 0.1, 0.1, 0.3, 0.02); // bottom 0.12
        // Places a line the given gap below first's bottom edge at 0.12.
        auto below = [](double gap, double height, double x = 0.1) {
            return line(QStringLiteral("b"), x, 0.12 + gap, 0.3, height);
        };
        // These rows pin the join limit: under 0.02-tall text a 0.06 gap joins and 0.08 splits,
        // while 0.004-tall text joins at 0.0149 and splits at 0.0152.
        QTest::newRow("four line heights below") << Lines{first, below(0.08, 0.02)} << QList{1, 1};
        QTest::newRow("three line heights below") << Lines{first, below(0.06, 0.02)} << QList{2};
        QTest::newRow("small text joins within 0.015") << Lines{first, below(0.0149, 0.004)} << QList{2};
        QTest::newRow("small text beyond 0.015") << Lines{first, below(0.0152, 0.004)} << QList{1, 1};
        // b sits beside a at the same height and forms its own block; c lies under a and joins it.
        QTest::newRow("side by side columns")
            << Lines{line(QStringLiteral("a"), 0.1, 0.1, 0.3, 0.02), line(QStringLiteral("b"), 0.38, 0.1, 0.3, 0.02),
                     line(QStringLiteral("c"), 0.1, 0.13, 0.3, 0.02)}
            << QList{2, 1};
        // Left edges 0.1 and 0.115 differ by 0.015, under 0.02, so the lines join despite widths
        // of 0.05 and 0.5.
        QTest::newRow("left edges within 0.02 align")
            << Lines{line(QStringLiteral("a"), 0.1, 0.1, 0.05, 0.02), line(QStringLiteral("b"), 0.115, 0.13, 0.5, 0.02)}
            << QList{2};
        // b's top at 0.15 lies above tall's bottom at 0.2, so it is not below that block and
        // starts its own.
        QTest::newRow("line above bottom edge does not join")
            << Lines{line(QStringLiteral("tall"), 0.1, 0.1, 0.3, 0.1), line(QStringLiteral("b"), 0.1, 0.15, 0.3, 0.02)}
            << QList{1, 1};
        // The white-space line is skipped, leaving a 0.06 gap that joins.
        QTest::newRow("blank lines skipped") << Lines{first, line(QStringLiteral(" \t"), 0.1, 0.15), below(0.06, 0.02)}
                                             << QList{2};
        // Two empty lines between stacked lines keep one block of three; three empty lines split
        // it.
        QTest::newRow("stacked text with two blank lines") << RecognizedLine::stacked(QStringLiteral("a\nb\n\n\nc"))
                                                           << QList{3};
        QTest::newRow("stacked text with three blank lines")
            << RecognizedLine::stacked(QStringLiteral("a\nb\n\n\n\nc")) << QList{2, 1};
    }
    void blocks()
    {
        QFETCH(Lines, lines);
        QFETCH(QList<int>, blockSizes);
        QList<int> sizes;
        for (const MeetingLayoutAnalyzer::Block &block : MeetingLayoutAnalyzer::blocks(lines))
            sizes.append(int(block.lines.size()));
        QCOMPARE(sizes, blockSizes);
    }

    void blockJoinsTheClosestAbove()
    {
        // Two blocks end above the line; it joins the lower one, and the
        // block's edges grow to hold it.
        const Lines lines{line(QStringLiteral("upper"), 0.1, 0.10, 0.3, 0.02),
                          line(QStringLiteral("lower"), 0.35, 0.14, 0.3, 0.02),
                          line(QStringLiteral("new"), 0.2, 0.17, 0.6, 0.02)};
        const auto blocks = MeetingLayoutAnalyzer::blocks(lines);
        QCOMPARE(blocks.size(), 2);
        QCOMPARE(blocks.at(1).lines, (Lines{lines.at(1), lines.at(2)}));
        // The block grows to new's box: minX 0.2, maxX 0.2 + 0.6 = 0.8 and maxY 0.17 + 0.02 =
        // 0.19.
        QCOMPARE(blocks.at(1).minX, 0.2);
        QCOMPARE(blocks.at(1).maxX, 0.8);
        QCOMPARE(blocks.at(1).maxY, 0.19);
    }

    void headlineDates_data()
    {
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<QList<TextDateMatch>>("expected");
        const QString heading = QStringLiteral("Rapat 5 Mei 2025");
        const QString body = QStringLiteral("Tindak lanjut sebelum 9 Mei 2025");
        const QString filler = QStringLiteral("Pembahasan anggaran");
        const TextDateMatch may5{2025, 5, 5, false};
        const TextDateMatch may9{2025, 5, 9, false};
        // Only the 0.026-tall heading's date is taken over the 0.02 lines; the body date is not.
        QTest::newRow("tall heading date only")
            << column({{heading, 0.026}, {filler, 0.02}, {body, 0.02}, {filler, 0.02}}) << QList{may5};
        QTest::newRow("two lines as tall as the heading")
            << column({{heading, 0.026}, {body, 0.0255}, {filler, 0.02}, {filler, 0.02}, {filler, 0.02}}) << QList{may5, may9};
        QTest::newRow("next date line too close")
            << column({{heading, 0.026}, {body, 0.024}, {filler, 0.02}, {filler, 0.02}, {filler, 0.02}}) << QList<TextDateMatch>{};
        // Equal heights, no date, zero height and a heading under an upload line each give an
        // empty list.
        QTest::newRow("equal heights") << column({{heading, 0.02}, {body, 0.02}, {filler, 0.02}})
                                       << QList<TextDateMatch>{};
        QTest::newRow("no date") << column({{filler, 0.03}, {filler, 0.02}}) << QList<TextDateMatch>{};
        QTest::newRow("no height") << column({{heading, 0.0}}) << QList<TextDateMatch>{};
        QTest::newRow("heading under upload line")
            << column({{QStringLiteral("Diunggah kemarin"), 0.02}, {heading, 0.03}, {filler, 0.02}})
            << QList<TextDateMatch>{};
    }
    void headlineDates()
    {
        QFETCH(Lines, lines);
        QFETCH(QList<TextDateMatch>, expected);
        QCOMPARE(MeetingLayoutAnalyzer::headlineDates(lines), expected);
    }

    void analyze_data()
    {
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<QList<TextDateMatch>>("meetingDates");
        QTest::addColumn<bool>("ignoredOtherContent");
        const TextDateMatch may5{2025, 5, 5, false};
        const TextDateMatch may6{2025, 5, 6, false};
        QTest::newRow("no lines") << Lines{} << QList<TextDateMatch>{} << false;
        // The taller heading's date is taken over the deadline below it.
        QTest::newRow("minutes with a heading date")
            << column({{QStringLiteral("Notulen Rapat 5 Mei 2025"), 0.03}, {QStringLiteral("Peserta: tim"), 0.02},
                       {QStringLiteral("Tenggat 9 Mei 2025"), 0.02}, {QStringLiteral("Catatan"), 0.02}})
            << QList{may5} << false;
        // With no taller heading, a date after the label "Tanggal:" is taken and an unlabelled
        // date in the same block is not.
        QTest::newRow("minutes with a labelled date")
            << column({{QStringLiteral("Notulen"), 0.02}, {QStringLiteral("Tanggal: 6 Mei 2025"), 0.02},
                       {QStringLiteral("Kamis 8 Mei 2025"), 0.02}})
            << QList{may6} << false;
        QTest::newRow("two-line minutes block with a labelled date")
            << column({{QStringLiteral("Hasil rapat"), 0.02}, {QStringLiteral("Tanggal: 6 Mei 2025"), 0.02}})
            << QList{may6} << false;
        QTest::newRow("minutes with only unlabelled dates")
            << column({{QStringLiteral("Notulen"), 0.02}, {QStringLiteral("Kamis 8 Mei 2025"), 0.02},
                       {QStringLiteral("Selesai"), 0.02}})
            << QList<TextDateMatch>{} << false;
        // A lone line outside any minutes: a "Deadline:" date leaves ignoredOtherContent false, a
        // plain weekday date sets it.
        QTest::newRow("other block with a deadline date")
            << column({{QStringLiteral("Deadline: 5 Mei 2025"), 0.02}}) << QList<TextDateMatch>{} << false;
        QTest::newRow("other block with a plain date")
            << column({{QStringLiteral("Rabu, 5 Mei 2025"), 0.02}}) << QList<TextDateMatch>{} << true;
        // Tops at 0.05 and 0.6 make two blocks; the second repeats 6 May as 06/05/2025, which is
        // kept once, and adds 5 May after it.
        QTest::newRow("same date in two minutes blocks")
            << column({{QStringLiteral("Notulen"), 0.02}, {QStringLiteral("Tanggal: 6 Mei 2025"), 0.02}}, 0.05)
                   + column({{QStringLiteral("Catatan rapat"), 0.02}, {QStringLiteral("Tgl. 06/05/2025"), 0.02},
                             {QStringLiteral("Tgl. 5 Mei 2025"), 0.02}},
                            0.6)
            << QList{may6, may5} << false;
    }
    void analyze()
    {
        QFETCH(Lines, lines);
        QFETCH(QList<TextDateMatch>, meetingDates);
        QFETCH(bool, ignoredOtherContent);
        const MeetingDateContext context = MeetingLayoutAnalyzer::analyze(lines);
        QCOMPARE(context.meetingDates, meetingDates);
        QCOMPARE(context.ignoredOtherContent, ignoredOtherContent);
    }

    void analyzeStoredText()
    {
        // Stored screen text comes back as stacked pseudo-lines of equal height:
        // no heading, so the labelled date of the minutes counts.
        const QString text = QStringLiteral("Google Meet\nNotulen Rapat 7 Mei 2025\nHari/Tanggal:\nRabu, 7 Mei 2025\n"
                                            "Pembahasan program\n\n\n\nDiunggah 9 Mei 2025");
        // The three blank lines set the upload line apart, as in the stacked block rows above, so
        // its 9 May is not a meeting date; the date follows the "Hari/Tanggal:" label on its own
        // line.
        const MeetingDateContext context = MeetingLayoutAnalyzer::analyze(RecognizedLine::stacked(text));
        QCOMPARE(context.app, std::optional(MeetingApp::googleMeet));
        QCOMPARE(context.meetingDates, (QList{TextDateMatch{2025, 5, 7, false}}));
        QVERIFY(!context.ignoredOtherContent);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestMeetingLayoutAnalyzer)

} // namespace MeetingLayoutAnalyzerTests
#include "TestMeetingLayoutAnalyzer.moc"
