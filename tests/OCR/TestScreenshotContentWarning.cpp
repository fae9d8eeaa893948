/*
 * Table-driven QTest checks for the screenshot warnings. They cover phone-number detection in
 * recognised text, the Indonesian long date, and the id and detail text of each warning kind. They
 * also cover equality and hashing of warnings, and ScreenshotContentWarning::evaluate, which
 * combines text, an optional stored meeting-date context and an optional activity time. Every
 * expected time is built by jakarta in Asia/Jakarta, and evaluate gets that same zone, so a date
 * and an activity compare on one local calendar. Each _data slot adds columns that its paired slot
 * fetches by name and type, so a column added to one must be fetched in the other.
 */
#include <QTest>

#include "Support/TestMain.h"
#include "Utils/Formatters.h"
#include "OCR/ScreenshotContentWarning.h"

using namespace Lumio;

namespace ScreenshotContentWarningTests {

namespace {

using Warning = ScreenshotContentWarning;

// Builds a time on the given day in Asia/Jakarta. The default hour 12 matches the noon time that
// the expected DateMismatch values carry in the evaluate rows. Rows that need a separate activity
// time pass 9 instead.
QDateTime jakarta(int year, int month, int day, int hour = 12)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), QTimeZone("Asia/Jakarta"));
}

} // namespace

class TestScreenshotContentWarning : public QObject
{
    Q_OBJECT

private slots:
    // The true rows show the accepted shapes: 08 or 62 or +62, then 8, with single blanks, hyphens
    // or dots between digit groups. The false rows pin the edges: a 0 right after the 8, too few
    // digits (081 plus six), sixteen digits in a row, a letter, digit or second plus directly in
    // front, and two separators in a row.
    void detectsPhoneNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("phone");
        QTest::newRow("blanks") << QStringLiteral("Hubungi 0812 3456 7890") << true;
        QTest::newRow("hyphens, short") << QStringLiteral("0812-3456-789") << true;
        QTest::newRow("plus 62") << QStringLiteral("+62 812 3456 7890") << true;
        QTest::newRow("plus 62 in parentheses") << QStringLiteral("WA (+62)812-3456-7890") << true;
        QTest::newRow("62 with dots") << QStringLiteral("62.812.345.678") << true;
        QTest::newRow("after a colon") << QStringLiteral("HP:081234567890.") << true;
        QTest::newRow("8 then 0") << QStringLiteral("0800 1234 567") << false;
        QTest::newRow("no 8 after the 0") << QStringLiteral("021 555 1234") << false;
        QTest::newRow("six digits after 081") << QStringLiteral("081 234 567") << false;
        QTest::newRow("letter in front") << QStringLiteral("ID081234567890") << false;
        QTest::newRow("digit in front") << QStringLiteral("1081234567890") << false;
        QTest::newRow("digit in front of 62") << QStringLiteral("162812345678") << false;
        QTest::newRow("too many digits") << QStringLiteral("0812345678901234") << false;
        QTest::newRow("doubled plus") << QStringLiteral("++62 812 3456 7890") << false;
        QTest::newRow("two separators in a row") << QStringLiteral("0812 - 3456 - 7890") << false;
        // The first number fails (0 after the 8), so the expected true shows detection keeps
        // scanning past a rejected candidate and accepts the later one.
        QTest::newRow("second match counts") << QStringLiteral("0800 1234 567 atau 0813 1111 2222") << true;
        // A null QString must give an empty set, not an error.
        QTest::newRow("no text") << QString() << false;
    }
    void detectsPhoneNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, phone);
        // detect returns a set of kinds. These rows expect either phone alone or nothing, so any
        // other kind reported for this text fails the comparison.
        QCOMPARE(SensitiveDataDetector::detect(text),
                 phone ? QSet<SensitiveDataKind>{SensitiveDataKind::phone} : QSet<SensitiveDataKind>{});
    }

    void longDate()
    {
        // 3 March 2025 is a Monday, so the weekday Senin leads. The day follows without a leading
        // zero, then the full month name and the year.
        QCOMPARE(Formatters::longDate(jakarta(2025, 3, 3)), QStringLiteral("Senin, 3 Maret 2025"));
        // Shown in local time (Asia/Jakarta in the tests): 20:00 UTC is the next day.
        QCOMPARE(Formatters::longDate(QDateTime(QDate(2025, 8, 16), QTime(20, 0), QTimeZone::utc())),
                 QStringLiteral("Minggu, 17 Agustus 2025"));
    }

    // Each row pairs one warning with its kind's id and its Indonesian detail. The DateMismatch
    // rows add the app label in parentheses only when an app is set, and MeetingApp::other has a
    // generic label. The DuplicateName rows end with the suggestion sentence, or with "Gunakan
    // nama lain." when there is no suggestion.
    void details_data()
    {
        QTest::addColumn<Warning>("warning");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("detail");
        QTest::newRow("date without app") << Warning(Warning::DateMismatch{jakarta(2025, 3, 3), std::nullopt})
                                          << QStringLiteral("date")
                                          << QStringLiteral("Terbaca di catatan meeting: Senin, 3 Maret 2025");
        QTest::newRow("date with Teams") << Warning(Warning::DateMismatch{jakarta(2025, 5, 6), MeetingApp::teams})
                                         << QStringLiteral("date")
                                         << QStringLiteral("Terbaca di catatan meeting (Microsoft Teams): Selasa, 6 Mei 2025");
        QTest::newRow("date with other app") << Warning(Warning::DateMismatch{jakarta(2025, 5, 6), MeetingApp::other})
                                             << QStringLiteral("date")
                                             << QStringLiteral("Terbaca di catatan meeting (aplikasi meeting): Selasa, 6 Mei 2025");
        // SensitiveData carries a set of kinds; with phone alone the detail names the phone
        // number.
        QTest::newRow("phone") << Warning(Warning::SensitiveData{{SensitiveDataKind::phone}})
                               << QStringLiteral("sensitive") << QStringLiteral("Terbaca nomor HP di screenshot");
        QTest::newRow("duplicate with suggestion")
            << Warning(Warning::DuplicateName{QStringLiteral("05-06_Rapat.jpg"), QStringLiteral("Rapat Evaluasi")})
            << QStringLiteral("duplicate")
            << QStringLiteral("Sama dengan “05-06_Rapat.jpg”. Rename & Catat ke Log diblokir sampai nama diganti. "
                              "Saran nama lain: “Rapat Evaluasi”");
        QTest::newRow("duplicate without suggestion")
            << Warning(Warning::DuplicateName{QStringLiteral("a.png"), std::nullopt}) << QStringLiteral("duplicate")
            << QStringLiteral("Sama dengan “a.png”. Rename & Catat ke Log diblokir sampai nama diganti. Gunakan nama lain.");
    }
    // id is the short key per kind (date, sensitive, duplicate). detail is the text shown to the
    // user. They are compared separately so that each mismatch is reported on its own.
    void details()
    {
        QFETCH(Warning, warning);
        QFETCH(QString, id);
        QFETCH(QString, detail);
        QCOMPARE(warning.id(), id);
        QCOMPARE(warning.detail(), detail);
    }

    // Equality and qHash must cover every payload field: an optional suggestion or an optional app
    // set on one side only makes two warnings differ.
    void equality()
    {
        const Warning withSuggestion(Warning::DuplicateName{QStringLiteral("a.png"), QStringLiteral("b")});
        const Warning withoutSuggestion(Warning::DuplicateName{QStringLiteral("a.png"), std::nullopt});
        // Same file name, differing only in whether a suggestion is present: the warnings must
        // compare unequal.
        QVERIFY(withSuggestion != withoutSuggestion);
        QCOMPARE(withSuggestion, Warning(Warning::DuplicateName{QStringLiteral("a.png"), QStringLiteral("b")}));
        // Equal warnings must hash equal, or QSet and QHash lookups would miss them.
        QCOMPARE(qHash(withSuggestion), qHash(Warning(Warning::DuplicateName{QStringLiteral("a.png"), QStringLiteral("b")})));
        const Warning noApp(Warning::DateMismatch{jakarta(2025, 5, 6), std::nullopt});
        QVERIFY(noApp != Warning(Warning::DateMismatch{jakarta(2025, 5, 6), MeetingApp::zoom}));
        // noApp inserted twice counts once, plus withSuggestion once: size 2.
        QCOMPARE(QSet({noApp, noApp, withSuggestion}).size(), 2);
    }

    // Rows drive evaluate with the recognised text, an optional stored context and an optional
    // activity time, all against the 5 May 09:00 Jakarta activity unless stated.
    void evaluate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<MeetingDateContext>>("context");
        QTest::addColumn<std::optional<QDateTime>>("activity");
        QTest::addColumn<QList<Warning>>("expected");
        // Stored context: app zoom, one unlabelled 6 May date without a year, last field false.
        // Against the 5 May 2025 activity it yields dateWarning on 6 May 2025, the activity's
        // year.
        const MeetingDateContext zoomMay6{MeetingApp::zoom, {TextDateMatch{std::nullopt, 5, 6, false}}, false};
        const QString minutes = QStringLiteral("Notulen\nTanggal: 6 Mei 2025\nPembahasan anggaran");
        const Warning dateWarning(Warning::DateMismatch{jakarta(2025, 5, 6), MeetingApp::zoom});
        const Warning phoneWarning(Warning::SensitiveData{{SensitiveDataKind::phone}});
        const std::optional<QDateTime> may5 = jakarta(2025, 5, 5, 9);
        // Empty text gives no warnings, even though the stored context alone would mismatch the
        // activity, as the next row shows.
        QTest::newRow("empty text") << QString() << std::optional(zoomMay6) << may5 << QList<Warning>{};
        // The text holds no date, yet the stored context still produces the warning: when a
        // context is given, it decides.
        QTest::newRow("stored context used")
            << QStringLiteral("layar tanpa tanggal") << std::optional(zoomMay6) << may5 << QList{dateWarning};
        // A present but empty context is used as is. The 6 May in the minutes text is not
        // analysed, so there is no warning.
        QTest::newRow("stored context agrees")
            << minutes << std::optional(MeetingDateContext{}) << may5 << QList<Warning>{};
        // Without a context the text itself is analysed. The 6 May found there mismatches, and the
        // warning carries no app.
        QTest::newRow("text analysed without context")
            << minutes << std::optional<MeetingDateContext>{} << may5
            << QList{Warning(Warning::DateMismatch{jakarta(2025, 5, 6), std::nullopt})};
        // The expected list order puts the date warning before the phone warning.
        QTest::newRow("date warning first")
            << QStringLiteral("HP 0812 3456 7890") << std::optional(zoomMay6) << may5 << QList{dateWarning, phoneWarning};
        // With no activity time there is nothing to compare a date against, so only the phone
        // warning remains.
        QTest::newRow("without activity date only the phone")
            << minutes + QStringLiteral("\nHP 0812 3456 7890") << std::optional(zoomMay6) << std::optional<QDateTime>{}
            << QList{phoneWarning};
        // The text's 6 May equals the activity day: no warning.
        QTest::newRow("same day") << minutes << std::optional<MeetingDateContext>{} << std::optional(jakarta(2025, 5, 6))
                                  << QList<Warning>{};
    }
    void evaluate()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<MeetingDateContext>, context);
        QFETCH(std::optional<QDateTime>, activity);
        QFETCH(QList<Warning>, expected);
        // QList equality checks order as well as content, so the date-before-phone order is
        // enforced.
        QCOMPARE(Warning::evaluate(text, context, activity, QTimeZone("Asia/Jakarta")), expected);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestScreenshotContentWarning)

} // namespace ScreenshotContentWarningTests
#include "TestScreenshotContentWarning.moc"
