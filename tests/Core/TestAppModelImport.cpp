/*
 * Tests how AppModel imports screenshots into the month folder, refuses imports, reports results
 * and rescans that folder, all driven through ModelHarness. Each test builds a harness, writes
 * image fixtures, calls importItems, rescan or rereadText, and waits until h.isIdle() before
 * checking the records, the files in the month folder, the alert or toast text and what the store
 * loads back. Imports run asynchronously: isImporting is already true when importItems returns,
 * and results appear only after the worker finishes. GatedCopies replaces the file operations so a
 * test can stop the worker between the copy and its record. This lets a test check how a rescan
 * and an import are ordered. Alert and toast texts are compared word for word.
 */
#include <QDir>
#include <QSemaphore>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Core/ModelHarness.h"
#include "Persistence/ActivityStore.h"
#include "ScreenshotImport/FileHasher.h"
#include "Support/ImageFixtures.h"
#include "Support/TestFiles.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace AppModelImportTests {

namespace {

// Copies files, then holds the worker until the test opens the gate: the
// copy is in the month folder while its record does not exist yet.
class GatedCopies final : public FileOps
{
public:
    // Does the real copy first, then releases copiedOne so the test thread can see that one copy
    // is on disk. It then blocks on gate and returns the copy's result only after the test
    // releases gate. Each call takes one permit from gate, so a run that copies n files needs n
    // releases.
    Result<void> copyNoReplace(const QString &from, const QString &to, FileKind kind) override
    {
        Result<void> copied = FileOps::copyNoReplace(from, to, kind);
        copiedOne.release();
        gate.acquire();
        return copied;
    }

    // Both semaphores start at zero. copiedOne counts finished copies, and the first acquire on
    // gate blocks until the test releases it.
    QSemaphore copiedOne;
    QSemaphore gate;
};

// Linear scan over a snapshot of the records that returns a copy of the first match, or nullopt
// when no record has that original name.
std::optional<ActivityRecord> byOriginalName(const AppModel &model, const QString &name)
{
    for (const ActivityRecord &record : model.records()) {
        if (record.originalFilename == name)
            return record;
    }
    return std::nullopt;
}

// Gives an empty string when hashing fails, for example when the file is gone.
QString hashOf(const QString &path)
{
    return FileHasher::sha256(path).valueOr(QString());
}

} // namespace

class TestAppModelImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a file name, how to produce the file, the expected activity date, the
    // expected date source, whether that date needs confirmation, and the title expected from the
    // name. An invalid date means the date comes from the file's creation time, so it is not
    // compared. Every row expects periodKey 2026-03. A February date taken from the name is
    // therefore flagged for confirmation. The name 03-14_Rapat Koordinasi yields the date 14 March
    // and the title Rapat Koordinasi.
    void importsScreenshots_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind"); // png, jpeg, exif-jpeg, heic
        QTest::addColumn<QDateTime>("date"); // invalid: dated by the file itself
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("title");
        QTest::newRow("PNG dated by its name") << QStringLiteral("Screenshot 2026-03-09 at 10.15.30.png")
                                               << QStringLiteral("png")
                                               << QDateTime(QDate(2026, 3, 9), QTime(10, 15, 30))
                                               << QStringLiteral("filename") << false << QString();
        QTest::newRow("PNG of another month") << QStringLiteral("Screenshot 2026-02-20 at 08.00.00.png")
                                              << QStringLiteral("png") << QDateTime(QDate(2026, 2, 20), QTime(8, 0))
                                              << QStringLiteral("filename") << true << QString();
        QTest::newRow("JPEG without a date") << QStringLiteral("foto.jpg") << QStringLiteral("jpeg") << QDateTime()
                                             << QStringLiteral("fileCreation") << true << QString();
        QTest::newRow("JPEG with camera date") << QStringLiteral("kamera.jpg") << QStringLiteral("exif-jpeg")
                                               << QDateTime(QDate(2026, 3, 5), QTime(14, 30))
                                               << QStringLiteral("exif") << false << QString();
        QTest::newRow("HEIC with camera date") << QStringLiteral("kamera.heic") << QStringLiteral("heic")
                                               << QDateTime(QDate(2026, 3, 5), QTime(14, 30))
                                               << QStringLiteral("exif") << false << QString();
        QTest::newRow("already named") << QStringLiteral("03-14_Rapat Koordinasi.png") << QStringLiteral("png")
                                       << QDateTime(QDate(2026, 3, 14), QTime(12, 0)) << QStringLiteral("filename")
                                       << true << QStringLiteral("Rapat Koordinasi");
    }
    void importsScreenshots()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QDateTime, date);
        QFETCH(QString, source);
        QFETCH(bool, confirm);
        QFETCH(QString, title);
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        const QString path = QDir(h.sources()).filePath(name);
        const QImage image = ModelHarness::shot(11);
        // PNG and plain JPEG fixtures are saved straight from the image. The other kinds carry the
        // EXIF original date 2026:03:05 14:30:00, which matches their expected date.
        if (kind == u"png" || kind == u"jpeg") {
            QVERIFY(image.save(path, kind == u"png" ? "PNG" : "JPEG"));
        } else {
            const QByteArray jpeg = jpegWithExif(image, exifWithOriginalDate("2026:03:05 14:30:00"));
            if (kind == u"exif-jpeg") {
                QVERIFY(writeFile(path, jpeg));
            } else {
                // HEIC is converted from the EXIF JPEG by heif-enc. The intermediate JPEG is
                // removed so the folder import finds only the target file.
                if (!heifEncAvailable())
                    QSKIP("heif-enc is not installed");
                const QString input = QDir(h.sources()).filePath(QStringLiteral("masukan.jpg"));
                QVERIFY(writeFile(input, jpeg));
                QVERIFY(makeHeic(input, path));
                QVERIFY(QFile::remove(input));
            }
        }
        // Bytes taken before the import, so the test can later show the source was not changed.
        const QByteArray original = readFile(path);

        // The source folder is imported, not a single file. isImporting is true straight after the
        // call because the work runs in the background.
        model.importItems({h.sources()});
        QVERIFY(model.isImporting());
        QTRY_VERIFY(h.isIdle());

        QCOMPARE(model.records().size(), 1);
        const ActivityRecord record = model.records().at(0);
        QCOMPARE(record.originalFilename, name);
        QCOMPARE(record.originalFileURL, QUrl::fromLocalFile(path));
        // The copy lands in the month folder, and it is the only file there.
        QCOMPARE(QFileInfo(record.currentFileURL.toLocalFile()).absolutePath(), h.monthFolder());
        QCOMPARE(ModelHarness::filesIn(h.monthFolder()), QStringList{record.currentFilename});
        // contentHash belongs to the copy and sourceContentHash to the user's file. With no
        // recompression, both hash the same bytes.
        QCOMPARE(record.contentHash, hashOf(record.currentFileURL.toLocalFile()));
        QCOMPARE(record.sourceContentHash, hashOf(path));
        QCOMPARE(readFile(path), original); // the user's file is untouched
        QCOMPARE(record.periodKey, QStringLiteral("2026-03"));
        QCOMPARE(record.dateSource.has_value(), true);
        QCOMPARE(enumToString(*record.dateSource), source);
        if (date.isValid())
            QCOMPARE(record.activityDate->toDateTime(), date);
        // A creation-time date depends on when the fixture was written. So the expected flag is
        // computed: confirmation is needed exactly when that date falls outside March 2026.
        if (source == u"fileCreation") {
            const bool otherMonth = ReportPeriod::containing(record.activityDate->toDateTime()) != ReportPeriod(2026, 3);
            QCOMPARE(record.dateNeedsConfirmation, otherMonth);
        } else {
            QCOMPARE(record.dateNeedsConfirmation, confirm);
        }
        QCOMPARE(record.activityTitle.value_or(QString()), title);
        QCOMPARE(record.renameStatus, title.isEmpty() ? RenameStatus::original : RenameStatus::renamed);
        QVERIFY(!model.alert()); // a clean import says nothing

        // Its text was read afterwards, and the list is on disk.
        QVERIFY(record.ocrText.has_value() || model.record(record.id)->ocrText.has_value());
        QCOMPARE(model.record(record.id)->ocrContentHash, record.contentHash);
        // What is persisted equals the in-memory list.
        QCOMPARE(h.store().load().value(), model.records());
    }

    void knownContentIsSkipped()
    {
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        // z-salinan.png has the same bytes as a.png. The expected message names it as the skipped
        // one, so a.png must be imported first.
        const QString first = h.writeShot(h.sources(), QStringLiteral("a.png"), 1);
        QVERIFY(QFile::copy(first, QDir(h.sources()).filePath(QStringLiteral("z-salinan.png"))));
        h.writeShot(h.sources(), QStringLiteral("b.png"), 2);
        model.importItems({h.sources()});
        QTRY_VERIFY(h.isIdle());
        QCOMPARE(model.records().size(), 2);
        QVERIFY(model.alert());
        QCOMPARE(model.alert()->title, QStringLiteral("Impor selesai"));
        QCOMPARE(model.alert()->message,
                 QStringLiteral("2 screenshot disalin ke folder “03.Maret”. File asal tetap utuh.\n\n"
                                "1 dilewati karena sudah ada: z-salinan.png"));

        // The same sources again, and a copy taken out of the month folder.
        const QString taken = QDir(h.root()).filePath(QStringLiteral("dari-folder-bulan.png"));
        // The copy taken out of the month folder matches the stored copy's hash rather than any
        // source hash, yet it is still reported as already present.
        QVERIFY(QFile::copy(byOriginalName(model, QStringLiteral("b.png"))->currentFileURL.toLocalFile(), taken));
        // catatan.txt was never written in this test, and the expected message has no line about
        // it.
        model.importItems({first, QDir(h.sources()).filePath(QStringLiteral("b.png")), taken,
                           QDir(h.sources()).filePath(QStringLiteral("catatan.txt"))});
        QTRY_VERIFY(h.isIdle());
        QCOMPARE(model.records().size(), 2);
        QCOMPARE(ModelHarness::filesIn(h.monthFolder()).size(), 2);
        QCOMPARE(model.alert()->message,
                 QStringLiteral("0 screenshot disalin ke folder “03.Maret”. File asal tetap utuh.\n\n"
                                "3 dilewati karena sudah ada: a.png, b.png, dari-folder-bulan.png"));
    }

    // One original plus six byte-identical copies gives six duplicates, but the message lists only
    // the first five names followed by an ellipsis. rusak.png has a PNG name but no image inside,
    // so it lands under failures. catatan.txt counts as an unsupported format. The paragraphs are
    // the summary, the duplicates, the unsupported files and the failures, split by blank lines.
    void summaryListsFiveNamesAndFailures()
    {
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        const QString shot = h.writeShot(h.sources(), QStringLiteral("asli.png"), 1);
        for (int i = 1; i <= 6; ++i)
            QVERIFY(QFile::copy(shot, QDir(h.sources()).filePath(QStringLiteral("salinan%1.png").arg(i))));
        QVERIFY(writeFile(QDir(h.sources()).filePath(QStringLiteral("rusak.png")), "bukan gambar"));
        QVERIFY(writeFile(QDir(h.sources()).filePath(QStringLiteral("catatan.txt")), "teks"));
        model.importItems({h.sources()});
        QTRY_VERIFY(h.isIdle());
        const QStringList lines = model.alert()->message.split(QStringLiteral("\n\n"));
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(1), QStringLiteral("6 dilewati karena sudah ada: salinan1.png, salinan2.png, salinan3.png, "
                                             "salinan4.png, salinan5.png, …"));
        QCOMPARE(lines.at(2), QStringLiteral("1 file dilewati karena formatnya tidak didukung."));
        QCOMPARE(lines.at(3), QStringLiteral("Gagal:\nrusak.png: Gambar tidak dapat dibaca."));
    }

    // The 900x700 noise PNG is larger than importTargetBytes, so the copy is recompressed to JPEG.
    // Its hash then differs from sourceContentHash.
    void largeScreenshotIsCompressedAndReadFromItsSource()
    {
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        const QString source = QDir(h.sources()).filePath(QStringLiteral("besar.png"));
        QVERIFY(noiseImage(900, 700, 5).save(source, "PNG"));
        QVERIFY(QFileInfo(source).size() > AppModel::importTargetBytes);
        model.importItems({source});
        QTRY_VERIFY(h.isIdle());

        const ActivityRecord record = model.records().at(0);
        QVERIFY(record.currentFilename.endsWith(QStringLiteral(".jpg")));
        QVERIFY(record.contentHash != *record.sourceContentHash);
        // The recognizer fixture answers with "Teks " plus the file name, so the text shows which
        // file was read. Here it is besar.png, and readPaths confirms the source was the only file
        // read.
        QCOMPARE(record.ocrText, QStringLiteral("Teks besar.png")); // the untouched source
        QCOMPARE(h.recognizer().readPaths, QStringList{source});
        // Reporting the compression is optional, but if an alert appears it must mention it.
        QVERIFY(!model.alert() || model.alert()->message.contains(QStringLiteral("dikompres otomatis")));

        // Once the source has changed, a re-read takes the copy.
        QVERIFY(QFile::remove(source));
        // With the source deleted, a re-read falls back to the copy in the month folder, so the
        // text names the .jpg file.
        model.rereadText(record.id);
        QTRY_VERIFY(h.isIdle());
        QCOMPARE(model.record(record.id)->ocrText, QStringLiteral("Teks ") + record.currentFilename);
    }

    // An empty alert title means the refusal must show no alert. A missing master folder opens
    // setup instead.
    void refusals_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("alertTitle");
        QTest::addColumn<QString>("alertMessage");
        QTest::newRow("no master folder") << QStringLiteral("no master") << QString() << QString();
        QTest::newRow("master of another year")
            << QStringLiteral("other year") << QStringLiteral("Periode di luar Folder Induk")
            << QStringLiteral("Folder Induk berisi tahun 2026. Pilih periode tahun 2026 atau ganti Folder Induk.");
        QTest::newRow("nothing importable") << QStringLiteral("unsupported")
                                            << QStringLiteral("Tidak ada screenshot yang bisa diimpor")
                                            << QStringLiteral("Pilih file PNG, JPEG, atau HEIC.");
    }
    void refusals()
    {
        QFETCH(QString, situation);
        QFETCH(QString, alertTitle);
        QFETCH(QString, alertMessage);
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        // Setup is switched off first, so the check below can tell whether the import turned it
        // on.
        model.setShowSetup(false);
        QString input = h.writeShot(h.sources(), QStringLiteral("a.png"), 1);
        if (situation == u"no master")
            h.settings().setMasterDirectoryPath(std::nullopt);
        else if (situation == u"other year")
            model.selectPeriod(ReportPeriod(2025, 12));
        else
            QVERIFY(writeFile(input = QDir(h.sources()).filePath(QStringLiteral("b.gif")), "GIF89a"));
        // Waits for any work started by changing the settings or the period to settle before
        // importing.
        QTRY_VERIFY(h.isIdle());

        model.importItems({input});
        // A refusal is decided inside the call: nothing starts, and no record appears.
        QVERIFY(!model.isImporting());
        QCOMPARE(model.showSetup(), situation == u"no master");
        QCOMPARE(model.alert().has_value(), !alertTitle.isEmpty());
        if (model.alert()) {
            QCOMPARE(model.alert()->title, alertTitle);
            QCOMPARE(model.alert()->message, alertMessage);
        }
        QVERIFY(model.records().isEmpty());
    }

    void dropWhileImportingIsAnnounced()
    {
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        const QString first = h.writeShot(h.sources(), QStringLiteral("a.png"), 1);
        // b.png sits outside the sources folder, so only the second call could pick it up.
        const QString second = h.writeShot(h.root(), QStringLiteral("b.png"), 2);
        model.importItems({first});
        // This call comes while the first import is still running. It is turned away with a toast
        // and not queued, so only a.png gets a record.
        model.importItems({second});
        QVERIFY(model.toast());
        QCOMPARE(model.toast()->title, QStringLiteral("Impor masih berjalan"));
        QTRY_VERIFY(h.isIdle());
        QCOMPARE(model.records().size(), 1);
        QCOMPARE(model.records().at(0).originalFilename, QStringLiteral("a.png"));
    }

    void failedSaveAfterImportStaysVisible()
    {
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        // Replacing the data folder with a plain file makes every save fail.
        QVERIFY(QDir(h.dataDir()).removeRecursively());
        QVERIFY(writeFile(h.dataDir(), "bukan folder"));
        const QString first = h.writeShot(h.sources(), QStringLiteral("a.png"), 1);
        model.importItems({first});
        QTRY_VERIFY(h.isIdle());
        QVERIFY(model.alert());
        QCOMPARE(model.alert()->title, QStringLiteral("Gagal menyimpan data"));

        // A run with a summary keeps the failure in view above it.
        model.importItems({first});
        QTRY_VERIFY(h.isIdle());
        QCOMPARE(model.alert()->title, QStringLiteral("Gagal menyimpan data"));
        QVERIFY(model.alert()->message.contains(QStringLiteral("1 dilewati karena sudah ada: a.png")));

        // A clean run afterwards does not dismiss it, and saves everything.
        QVERIFY(QFile::remove(h.dataDir()));
        model.importItems({h.writeShot(h.root(), QStringLiteral("c.png"), 3)});
        QTRY_VERIFY(h.isIdle());
        QCOMPARE(model.alert()->title, QStringLiteral("Gagal menyimpan data"));
        QCOMPARE(h.store().load()->size(), 2);
    }

    void rescanAdoptsAndRelinksFiles()
    {
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        model.importItems({h.writeShot(h.sources(), QStringLiteral("impor.png"), 1)});
        QTRY_VERIFY(h.isIdle());
        const ActivityRecord imported = model.records().at(0);

        // By hand: a new screenshot (twice), a renamed recorded one, and a
        // duplicate of a recorded file that is still in place.
        const QString byHand = h.writeShot(h.monthFolder(), QStringLiteral("tangan.png"), 2);
        // tangan.png and tangan lagi.png have the same bytes, so they become one adopted record.
        // kembar.png duplicates the renamed recorded file and is not adopted, which leaves two
        // records.
        QVERIFY(QFile::copy(byHand, QDir(h.monthFolder()).filePath(QStringLiteral("tangan lagi.png"))));
        const QString renamed = QDir(h.monthFolder()).filePath(QStringLiteral("03-09_Rapat Tim.png"));
        QVERIFY(QFile::rename(imported.currentFileURL.toLocalFile(), renamed));
        QVERIFY(QFile::copy(renamed, QDir(h.monthFolder()).filePath(QStringLiteral("kembar.png"))));
        // Moving the clock makes updatedAt on the relinked record distinguishable from its import
        // time.
        h.clock().advance(300);

        // The scan may finish within the call on a busy machine: watch the
        // state change instead of sampling it once.
        QList<bool> scanning;
        connect(&model, &AppModel::isScanningChanged, this, [&]() { scanning.append(model.isScanning()); });
        model.rescan();
        QTRY_VERIFY(h.isIdle());
        // The scan must report exactly one start and one finish.
        QCOMPARE(scanning, (QList<bool>{true, false}));
        QCOMPARE(model.records().size(), 2);
        const ActivityRecord relinked = *model.record(imported.id);
        // The relinked record follows the new name and takes its title from it, but keeps its
        // original URL and text.
        QCOMPARE(relinked.currentFileURL, QUrl::fromLocalFile(renamed));
        QCOMPARE(relinked.currentFilename, QStringLiteral("03-09_Rapat Tim.png"));
        QCOMPARE(relinked.activityTitle, QStringLiteral("Rapat Tim"));
        QCOMPARE(relinked.renameStatus, RenameStatus::renamed);
        QCOMPARE(relinked.originalFileURL, imported.originalFileURL);
        QCOMPARE(relinked.ocrText, imported.ocrText);
        QCOMPARE(relinked.updatedAt, Moment::fromDateTime(h.clock().now()));

        // A copy: the list changes while the adopted file's text is read.
        const ActivityRecord adopted = *std::find_if(model.records().cbegin(), model.records().cend(),
                                                      [&](const ActivityRecord &r) { return r.id != imported.id; });
        QCOMPARE(adopted.periodKey, QStringLiteral("2026-03"));
        QVERIFY(!adopted.sourceContentHash);
        QCOMPARE(adopted.originalFileURL, adopted.currentFileURL);
        QCOMPARE(adopted.contentHash, hashOf(byHand));
        // The adopted file's text is read after the scan, so the test waits for its
        // ocrContentHash.
        QTRY_COMPARE(model.record(adopted.id)->ocrContentHash, adopted.contentHash);
        QCOMPARE(h.store().load()->size(), 2);

        // A deleted file leaves its record in place.
        QVERIFY(QFile::remove(renamed));
        model.rescan();
        QTRY_VERIFY(h.isIdle());
        QVERIFY(model.record(imported.id));
    }

    void rescanBetweenCopyAndRecordWaitsForTheImport()
    {
        ModelHarness h;
        GatedCopies copies;
        // The gated file operations must be set before build so the model uses them.
        h.useFileOps(&copies);
        h.build();
        AppModel &model = h.model();
        model.importItems({h.writeShot(h.sources(), QStringLiteral("a.png"), 1)});
        // Once the first copy is on disk the worker is parked. The file exists, but no record does
        // yet.
        QTRY_VERIFY(copies.copiedOne.available() > 0);
        QCOMPARE(ModelHarness::filesIn(h.monthFolder()).size(), 1);
        QVERIFY(model.records().isEmpty());

        model.rescan();
        QVERIFY(model.isScanning());
        // While the import holds its copy, the rescan must not adopt it.
        QVERIFY(!QTest::qWaitFor([&]() { return !model.records().isEmpty(); }, 500));
        copies.gate.release();
        QTRY_VERIFY(h.isIdle());
        QCOMPARE(model.records().size(), 1);
        // The only record has a source hash, so it came from the import and not from adoption.
        QVERIFY(model.records().at(0).sourceContentHash);
    }

    void rescanDuringImportAddsNoSecondRecord()
    {
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        for (int i = 1; i <= 6; ++i)
            h.writeShot(h.sources(), QStringLiteral("shot%1.png").arg(i), i);
        model.importItems({h.sources()});
        // The rescan starts while six copies are in progress. Afterwards each file has exactly one
        // record, and no two records share a file name.
        model.rescan();
        QTRY_VERIFY(h.isIdle());
        QCOMPARE(ModelHarness::filesIn(h.monthFolder()).size(), 6);
        QCOMPARE(model.records().size(), 6);
        QSet<QString> files;
        for (const ActivityRecord &record : model.records())
            files.insert(record.currentFilename);
        QCOMPARE(files.size(), 6);
    }
};

LUMIO_TEST_MAIN(TestAppModelImport)

} // namespace AppModelImportTests
#include "TestAppModelImport.moc"
