/*
 * Checks how LearnedPatternStore finds titles in a master folder of month-named screenshot folders
 * and learns keywords from them. FakeRecognizer answers from a table one event-loop turn later and
 * records each request and how many overlap. The helpers render real images with chosen text and
 * modification times, and read back the saved learned-patterns.json. The tests cover which files
 * yield titles, progress on empty and filled folders, recognition of one file at a time, where
 * keywords and use times come from, a second run that learns nothing, a failed save, and a run
 * with the real VisionTextRecognizer.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPromise>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QCoro/QCoroTask>

#include "EngineFixtures.h"
#include "OCR/OCRError.h"
#include "OCR/VisionTextRecognizer.h"
#include "Platform/FileOps.h"
#include "Recommendation/LearnedPatternStore.h"
#include "Recommendation/RecommendationEngine.h"
#include "Support/FakeClock.h"
#include "Support/TestFiles.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace LearnHistoryTests {

namespace {

using Progress = QList<std::pair<int, int>>;

// Answers from a table of file names, a turn of the event loop later, and
// records which files it was asked for and how many were in flight at once.
class FakeRecognizer final : public TextRecognizing
{
public:
    // Looks up the bare file name, so the table does not care which folder the image is in. The
    // future is returned unfinished, and a timer fulfils it later, as an asynchronous recognizer
    // would.
    QFuture<RecognitionResult> recognizeLines(const QString &imagePath) override
    {
        const QString name = QFileInfo(imagePath).fileName();
        asked.append(name);
        // inFlight counts requests that are still unanswered. maxInFlight keeps its peak, so a
        // test can tell whether recognitions overlapped.
        ++inFlight;
        maxInFlight = std::max(maxInFlight, inFlight);
        // QPromise cannot be copied, so a shared pointer keeps it alive inside the timer lambda
        // after this call returns.
        auto promise = std::make_shared<QPromise<RecognitionResult>>();
        promise->start();
        // A zero-delay single shot runs on the next turn of the event loop. It captures this, so
        // the recognizer must outlive the wait.
        QTimer::singleShot(0, [this, promise, name] {
            --inFlight;
            // Any name missing from the table gets a Corrupt error instead of lines.
            if (texts.contains(name)) {
                QList<RecognizedLine> lines;
                for (const QString &line : texts.value(name))
                    lines.append(RecognizedLine{line, 0.1, 0.1, 0.5, 0.05});
                promise->addResult(RecognitionResult(lines));
            } else {
                promise->addResult(RecognitionResult(
                    makeError(ErrorCode::Corrupt, QStringLiteral("rusak"), QStringLiteral("fake failure"))));
            }
            promise->finish();
        });
        return promise->future();
    }

    // File name mapped to the lines returned for it. Any name not listed fails recognition.
    QHash<QString, QStringList> texts; // file name -> lines; others fail
    // Every requested file name in call order, failed ones included.
    QStringList asked;
    int inFlight = 0;
    int maxInFlight = 0;
};

// Draws each line in black, 32-pixel type on a white 1280 by 720 image, one line every 70 pixels
// from y 120, so the third line sits at 260. The text must be legible for the real recognizer
// test.
QImage screenshot(const QStringList &lines)
{
    QImage image(1280, 720, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(32);
    painter.setFont(font);
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(60, 120 + int(i) * 70, lines.at(i));
    return image;
}

// Writes a rendered screenshot at master/relative with the given modification
// time.
bool addScreenshot(const QString &master, const QString &relative, const QStringList &lines = {},
                   const QDateTime &modified = {})
{
    // Creates any missing folders first. Each step returns false on failure, so the caller's
    // QVERIFY catches it.
    const QString path = QDir(master).filePath(relative);
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    if (!screenshot(lines).save(path))
        return false;
    // An invalid time leaves the file with the time it was written at.
    if (!modified.isValid())
        return true;
    QFile file(path);
    // The file must be open before its modification time can be set.
    return file.open(QIODevice::ReadWrite) && file.setFileTime(modified, QFileDevice::FileModificationTime);
}

QJsonArray savedPatterns(const QTemporaryDir &data)
{
    // A missing or unparsable store file reads as an empty array.
    return QJsonDocument::fromJson(readFile(data.filePath(QStringLiteral("learned-patterns.json")))).array();
}

QJsonObject savedPattern(const QJsonArray &patterns, const QString &title)
{
    // Returns the first pattern with this exact title, or an empty object that the tests check
    // with isEmpty.
    for (const QJsonValue &value : patterns) {
        if (value[QLatin1String("title")].toString() == title)
            return value.toObject();
    }
    return {};
}

QStringList strings(const QJsonValue &array)
{
    QStringList out;
    for (const QJsonValue &value : array.toArray())
        out.append(value.toString());
    return out;
}

QString name(const QString &path)
{
    // Keeps only the parent folder and file name, so "<tmp>/03.Maret/03-02_X.png" becomes
    // "03.Maret/03-02_X.png".
    return QDir(QFileInfo(path).path()).dirName() + QLatin1Char('/') + QFileInfo(path).fileName();
}

// Fixed screenshot times, kept apart from the fake clock's time so that tests can tell which one
// was stored.
const QDateTime march(QDate(2026, 3, 2), QTime(10, 15));
const QDateTime april(QDate(2026, 4, 11), QTime(14, 0));

} // namespace

class TestLearnHistory : public QObject
{
    Q_OBJECT

private slots:
    // Among the screenshots below, only three may give titles. The April copy of "Rapat
    // Koordinasi" differs in case and spacing and is dropped in favour of the March one. Also
    // dropped are a title already known, a file without the date prefix, an empty title, a text
    // file, compressed folders, a non-month folder and a file in the root. Tabs and spaces around
    // a title are trimmed.
    void collectsEachNewTitleOnce()
    {
        QTemporaryDir master;
        const QString root = master.path();
        QVERIFY(addScreenshot(root, QStringLiteral("04.April/04-11_rapat  koordinasi.jpg")));
        QVERIFY(addScreenshot(root, QStringLiteral("04.April/04-12_Evaluasi Kinerja.png")));
        QVERIFY(addScreenshot(root, QStringLiteral("03.Maret/03-02_Rapat Koordinasi.png")));
        QVERIFY(addScreenshot(root, QStringLiteral("03.Maret/IMG_2024.png")));
        QVERIFY(addScreenshot(root, QStringLiteral("03.Maret/03-02_.png")));
        QVERIFY(addScreenshot(root, QStringLiteral("03.Maret/03-05_ \tSosialisasi Anggaran\t.png")));
        QVERIFY(writeFile(QDir(root).filePath(QStringLiteral("03.Maret/03-06_Catatan.txt")), "teks"));
        QVERIFY(addScreenshot(root, QStringLiteral("03.Maret compressed/03-02_Arsip Lama.png")));
        QVERIFY(addScreenshot(root, QStringLiteral("03.MaretCompressed/03-02_Arsip Kecil.png")));
        QVERIFY(addScreenshot(root, QStringLiteral("Lainnya/03-03_Bukan Bulan.png")));
        QVERIFY(addScreenshot(root, QStringLiteral("01.Januari/01-20_Pelatihan Sistem.png")));
        QVERIFY(addScreenshot(root, QStringLiteral("01-21_Di Folder Induk.png")));

        // The known title differs from "Evaluasi Kinerja" only in case and accent, yet that file
        // must still be skipped.
        const QList<LearnedPattern> known{pattern("0b4c9a2e-5f1d-4c3a-9e8b-7a6d5c4b3a21", "ÉVALUASI kinerja", {})};
        const QList<LearnedPatternStore::HistoryFile> files = LearnedPatternStore::historyFiles(root, known);

        QStringList got;
        for (const auto &file : files)
            got.append(name(file.path) + QStringLiteral(" = ") + file.title);
        // Only the order inside a folder is left open, so everything after the January entry is
        // sorted. std::min keeps begin() + 1 from passing the end of an empty list.
        std::sort(got.begin() + std::min<qsizetype>(1, got.size()),
                  got.end()); // listing order within a folder
        const QStringList expected{
            QStringLiteral("01.Januari/01-20_Pelatihan Sistem.png = Pelatihan Sistem"),
            QStringLiteral("03.Maret/03-02_Rapat Koordinasi.png = Rapat Koordinasi"),
            QStringLiteral("03.Maret/03-05_ \tSosialisasi Anggaran\t.png = "
                           "Sosialisasi Anggaran"),
        };
        QCOMPARE(got, expected);
    }

    void emptyMasterReportsZeroOfZero_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::newRow("no month folders") << true;
        QTest::newRow("missing master folder") << false;
    }
    // Whether the master folder exists with only a non-month folder in it, or does not exist at
    // all, nothing is learned. Progress is reported once as 0 of 0, and no store file is created.
    void emptyMasterReportsZeroOfZero()
    {
        QFETCH(bool, exists);
        QTemporaryDir master;
        QTemporaryDir data;
        QVERIFY(addScreenshot(master.path(), QStringLiteral("Lainnya/03-03_Bukan Bulan.png")));
        const QString root = exists ? master.path() : master.filePath(QStringLiteral("hilang"));
        FileOps ops;
        FakeClock clock;
        LearnedPatternStore store(data.path(), ops, clock);
        RecommendationEngine engine(dictionary({}));
        FakeRecognizer recognizer;
        Progress progress;

        // waitFor spins the event loop until the task finishes, which the fake recognizer's timers
        // need.
        const int count = QCoro::waitFor(LearnedPatternStore::learnHistory(
            root, engine, recognizer, store,
            [&](int done, int total) {
                progress.append({done, total});
            },
            clock));

        QCOMPARE(count, 0);
        QCOMPARE(progress, (Progress{{0, 0}}));
        QVERIFY(recognizer.asked.isEmpty());
        QVERIFY(!QFileInfo::exists(store.filePath()));
    }

    // Of four screenshots, two share a title, one fails recognition and one succeeds. The three
    // distinct titles are each recognised once, in folder order and strictly one at a time.
    void learnsOneScreenshotPerTitle()
    {
        QTemporaryDir master;
        QTemporaryDir data;
        const QString root = master.path();
        QVERIFY(addScreenshot(root, QStringLiteral("03.Maret/03-02_Rapat Koordinasi.png"), {}, march));
        QVERIFY(addScreenshot(root, QStringLiteral("04.April/04-11_rapat  koordinasi.jpg"), {}, april));
        QVERIFY(addScreenshot(root, QStringLiteral("04.April/04-12_Evaluasi Kinerja.png"), {}, april));
        QVERIFY(addScreenshot(root, QStringLiteral("05.Mei/05-04_Sosialisasi Pajak.png"), {}, april));

        FileOps ops;
        // June differs from every screenshot time, which proves that lastUsedAt comes from the
        // file.
        FakeClock clock(QDateTime(QDate(2026, 6, 1), QTime(8, 0)));
        LearnedPatternStore store(data.path(), ops, clock);
        RecommendationEngine engine(dictionary({entry("a1", "Rapat Koordinasi Anggaran", 3)}));
        FakeRecognizer recognizer;
        recognizer.texts.insert(QStringLiteral("03-02_Rapat Koordinasi.png"),
                                {QStringLiteral("Agenda anggaran daerah"), QStringLiteral("Notulen peserta")});
        recognizer.texts.insert(QStringLiteral("05-04_Sosialisasi Pajak.png"), {QStringLiteral("Formulir pajak")});
        // "04-12_Evaluasi Kinerja.png" fails to be recognised.
        Progress progress;

        const int count = QCoro::waitFor(LearnedPatternStore::learnHistory(
            root, engine, recognizer, store,
            [&](int done, int total) {
                progress.append({done, total});
            },
            clock));

        QCOMPARE(count, 3);
        // Progress starts at 0 of 3 before any recognition and then rises by one per file.
        QCOMPARE(progress, (Progress{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
        QCOMPARE(
            recognizer.asked,
            (QStringList{QStringLiteral("03-02_Rapat Koordinasi.png"), QStringLiteral("04-12_Evaluasi Kinerja.png"),
                         QStringLiteral("05-04_Sosialisasi Pajak.png")}));
        QCOMPARE(recognizer.maxInFlight, 1);

        const QJsonArray saved = savedPatterns(data);
        QCOMPARE(saved.size(), 3);
        const QJsonObject meeting = savedPattern(saved, QStringLiteral("Rapat Koordinasi"));
        QVERIFY(!meeting.isEmpty());
        const QStringList meetingWords = strings(meeting[QLatin1String("keywords")]);
        // The title's words come first, lowercased and in order. Words read from the screen, such
        // as "anggaran" and "notulen", follow them.
        QCOMPARE(meetingWords.mid(0, 2), (QStringList{QStringLiteral("rapat"), QStringLiteral("koordinasi")}));
        QVERIFY2(meetingWords.contains(QStringLiteral("anggaran")), qPrintable(meetingWords.join(u',')));
        QVERIFY(meetingWords.contains(QStringLiteral("notulen")));
        QCOMPARE(meeting[QLatin1String("useCount")].toInt(), 1);
        // The time of use is the screenshot's, not the run's.
        QCOMPARE(meeting[QLatin1String("lastUsedAt")].toDouble(), Moment::fromDateTime(march).seconds);
        // Nothing here sets a project category, so the key is either left out or null.
        QVERIFY(!meeting.contains(QLatin1String("projectCategory"))
                || meeting[QLatin1String("projectCategory")].isNull());

        // A screenshot whose text could not be read keeps its title's words.
        const QJsonObject failed = savedPattern(saved, QStringLiteral("Evaluasi Kinerja"));
        QCOMPARE(strings(failed[QLatin1String("keywords")]),
                 (QStringList{QStringLiteral("evaluasi"), QStringLiteral("kinerja")}));
        QCOMPARE(failed[QLatin1String("lastUsedAt")].toDouble(), Moment::fromDateTime(april).seconds);

        // A second run knows every title and recognises nothing.
        LearnedPatternStore reloaded(data.path(), ops, clock);
        FakeRecognizer second;
        Progress again;
        const int secondCount = QCoro::waitFor(LearnedPatternStore::learnHistory(
            root, engine, second, reloaded,
            [&](int done, int total) {
                again.append({done, total});
            },
            clock));
        QCOMPARE(secondCount, 0);
        QCOMPARE(again, (Progress{{0, 0}}));
        QVERIFY(second.asked.isEmpty());
        QCOMPARE(savedPatterns(data), saved);
    }

    void failedSaveStillCountsTheFile()
    {
        QTemporaryDir master;
        QTemporaryDir data;
        QVERIFY(addScreenshot(master.path(), QStringLiteral("03.Maret/03-02_Rapat Koordinasi.png")));
        // A folder where the file should be: every save fails.
        QVERIFY(QDir(data.path()).mkpath(QStringLiteral("learned-patterns.json/x")));
        FileOps ops;
        FakeClock clock;
        LearnedPatternStore store(data.path(), ops, clock);
        RecommendationEngine engine(dictionary({}));
        FakeRecognizer recognizer;
        Progress progress;
        const int count = QCoro::waitFor(LearnedPatternStore::learnHistory(
            master.path(), engine, recognizer, store,
            [&](int done, int total) {
                progress.append({done, total});
            },
            clock));
        QCOMPARE(count, 1);
        QCOMPARE(progress, (Progress{{0, 1}, {1, 1}}));
    }

    // Uses the real recognizer on a rendered image. "anggaran" and "realisasi" appear only in the
    // drawn text, not in the title, so finding them proves the screen was read.
    void learnsScreenWordsWithTesseract()
    {
        QTemporaryDir master;
        QTemporaryDir data;
        QVERIFY(addScreenshot(
            master.path(), QStringLiteral("03.Maret/03-14_Rapat Koordinasi.png"),
            {QStringLiteral("Rapat Koordinasi Anggaran"), QStringLiteral("Pembahasan Realisasi Belanja")}, march));
        FileOps ops;
        FakeClock clock;
        LearnedPatternStore store(data.path(), ops, clock);
        RecommendationEngine engine(dictionary({}));
        VisionTextRecognizer recognizer;
        const int count =
            QCoro::waitFor(LearnedPatternStore::learnHistory(master.path(), engine, recognizer, store, {}, clock));
        QCOMPARE(count, 1);
        const QJsonObject learned = savedPattern(savedPatterns(data), QStringLiteral("Rapat Koordinasi"));
        const QStringList words = strings(learned[QLatin1String("keywords")]);
        QVERIFY2(words.contains(QStringLiteral("anggaran")), qPrintable(words.join(u',')));
        QVERIFY2(words.contains(QStringLiteral("realisasi")), qPrintable(words.join(u',')));
    }
};

LUMIO_TEST_MAIN(TestLearnHistory)

} // namespace LearnHistoryTests
#include "TestLearnHistory.moc"
