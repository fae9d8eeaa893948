#include <libheif/heif.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

#include "OCR/MeetingLayoutAnalyzer.h"
#include "OCR/OCRError.h"
#include "OCR/SensitiveDataDetector.h"
#include "OCR/VisionTextRecognizer.h"

using namespace Lumio;

namespace {

struct TextItem
{
    QString text;
    int x;
    int baseline;
    int pixelSize = 26;
};

QImage render(const QList<TextItem> &items, QSize size = {1920, 1080}, QColor background = Qt::white,
              QColor ink = Qt::black)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setPen(ink);
    for (const TextItem &item : items) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(item.pixelSize);
        painter.setFont(font);
        painter.drawText(item.x, item.baseline, item.text);
    }
    return image;
}

RecognizedLine box(double x, double y, double width = 0.1, double height = 0.02, const QString &text = {})
{
    return RecognizedLine{text, x, y, width, height};
}

// The first recognised line that contains the word, case-insensitively.
const RecognizedLine *lineWith(const QList<RecognizedLine> &lines, const QString &word)
{
    for (const RecognizedLine &line : lines) {
        if (line.text.contains(word, Qt::CaseInsensitive))
            return &line;
    }
    return nullptr;
}

bool writeHeic(const QImage &source, const QString &path)
{
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    heif_context *context = heif_context_alloc();
    heif_image *image = nullptr;
    heif_encoder *encoder = nullptr;
    bool ok = heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code
              == heif_error_Ok;
    ok = ok && heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8).code == heif_error_Ok;
    if (ok) {
        int stride = 0;
        uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < rgb.height(); ++y)
            memcpy(plane + y * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
    }
    ok = ok && heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok;
    ok = ok && heif_encoder_set_lossy_quality(encoder, 95).code == heif_error_Ok;
    ok = ok && heif_context_encode_image(context, image, encoder, nullptr, nullptr).code == heif_error_Ok;
    ok = ok && heif_context_write_to_file(context, QFile::encodeName(path).constData()).code == heif_error_Ok;
    if (encoder)
        heif_encoder_release(encoder);
    if (image)
        heif_image_release(image);
    heif_context_free(context);
    return ok;
}

} // namespace

class TestVisionTextRecognizer : public QObject
{
    Q_OBJECT

private slots:
    void readingOrder_data()
    {
        QTest::addColumn<QList<RecognizedLine>>("input");
        QTest::addColumn<QList<RecognizedLine>>("expected");
        const auto lowerLeft = box(0.1, 0.505 - 0.01);  // centre 0.505
        const auto higherRight = box(0.6, 0.500 - 0.01); // centre 0.500
        QTest::newRow("centres 0.005 apart: left first though lower")
            << QList{higherRight, lowerLeft} << QList{lowerLeft, higherRight};
        const auto farLeft = box(0.1, 0.52 - 0.01);   // centre 0.52
        const auto farRight = box(0.6, 0.50 - 0.01);  // centre 0.50
        QTest::newRow("centres 0.02 apart: higher first though right")
            << QList{farLeft, farRight} << QList{farRight, farLeft};
        // a before c by rows, c before b and b before a within rows: a cycle.
        const auto a = box(0.9, 0.100 - 0.01);
        const auto b = box(0.5, 0.108 - 0.01);
        const auto c = box(0.1, 0.116 - 0.01);
        QTest::newRow("cycle a b c") << QList{a, b, c} << QList{b, a, c};
        QTest::newRow("cycle c b a") << QList{c, b, a} << QList{c, b, a};
        QTest::newRow("cycle b c a") << QList{b, c, a} << QList{c, b, a};
        const auto twin = box(0.1, 0.3, 0.2, 0.02, QStringLiteral("second"));
        const auto first = box(0.1, 0.3, 0.2, 0.02, QStringLiteral("first"));
        QTest::newRow("equal boxes keep their order") << QList{first, twin} << QList{first, twin};
        QTest::newRow("empty") << QList<RecognizedLine>{} << QList<RecognizedLine>{};
    }
    void readingOrder()
    {
        QFETCH(QList<RecognizedLine>, input);
        QFETCH(QList<RecognizedLine>, expected);
        QCOMPARE(VisionTextRecognizer::inReadingOrder(input), expected);
    }

    void readingOrderOfLongNonTransitiveChain()
    {
        // A staircase whose neighbours share a row but whose ends do not: a
        // comparison sort may run off its range here; ours must keep every line.
        QList<RecognizedLine> lines;
        for (int i = 0; i < 300; ++i)
            lines.append(box(double((i * 37) % 100) / 100.0, 0.1 + i * 0.006, 0.05, 0.01, QString::number(i)));
        std::reverse(lines.begin(), lines.end());
        const QList<RecognizedLine> ordered = VisionTextRecognizer::inReadingOrder(lines);
        QCOMPARE(ordered.size(), lines.size());
        for (const RecognizedLine &line : lines)
            QVERIFY(ordered.contains(line));
        for (qsizetype i = 1; i < ordered.size(); ++i)
            QVERIFY(!VisionTextRecognizer::readsBefore(ordered.at(i), ordered.at(i - 1)));
    }

    void joined_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no lines") << QStringList{} << QString();
        QTest::newRow("empty line keeps its place")
            << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")} << QStringLiteral("a\n\nb");
        QTest::newRow("not trimmed") << QStringList{QStringLiteral(" a "), QStringLiteral("b\r")}
                                     << QStringLiteral(" a \nb\r");
    }
    void joined()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, expected);
        QList<RecognizedLine> lines;
        for (const QString &text : texts)
            lines.append(RecognizedLine{text, 0, 0, 0, 0});
        QCOMPARE(VisionTextRecognizer::joined(lines), expected);
    }

    void joinedKeepsFirst20000Characters()
    {
        // "e" with a combining acute accent is one character of two code units.
        const QString accented = QStringLiteral("e\u0301");
        const QList<RecognizedLine> lines{RecognizedLine{accented.repeated(15000), 0, 0, 0, 0},
                                          RecognizedLine{QStringLiteral("x").repeated(10000), 0, 0, 0, 0}};
        const QString text = VisionTextRecognizer::joined(lines);
        QCOMPARE(text, accented.repeated(15000) + QLatin1Char('\n') + QStringLiteral("x").repeated(4999));
        const QList<RecognizedLine> exact{RecognizedLine{QStringLiteral("y").repeated(20000), 0, 0, 0, 0}};
        QCOMPARE(VisionTextRecognizer::joined(exact).size(), 20000);
    }

    void stacked()
    {
        QCOMPARE(RecognizedLine::stacked(QStringLiteral("a\n\nb")),
                 (QList{RecognizedLine{QStringLiteral("a"), 0, 0, 1, 0.015}, RecognizedLine{QString(), 0, 0.02, 1, 0.015},
                        RecognizedLine{QStringLiteral("b"), 0, 0.04, 1, 0.015}}));
        QCOMPARE(RecognizedLine::stacked(QString()), (QList{RecognizedLine{QString(), 0, 0, 1, 0.015}}));
        QCOMPARE(RecognizedLine::stacked(QStringLiteral("a\r\nb")).first().text, QStringLiteral("a\r"));
    }

    void languages()
    {
        QCOMPARE(VisionTextRecognizer::languagesFor({QStringLiteral("eng"), QStringLiteral("ind"), QStringLiteral("osd")}),
                 QStringLiteral("ind+eng"));
        QCOMPARE(VisionTextRecognizer::languagesFor({QStringLiteral("eng"), QStringLiteral("osd")}), QStringLiteral("eng"));
    }

    void unreadableFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("name");
        QTest::newRow("text named png") << QByteArray("catatan rapat\n") << QStringLiteral("notes.png");
        QTest::newRow("truncated png") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << QStringLiteral("cut.png");
        QTest::newRow("empty heic") << QByteArray() << QStringLiteral("empty.heic");
        QTest::newRow("missing file") << QByteArray() << QString();
    }
    void unreadableFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("absent.png"));
        if (!name.isEmpty()) {
            path = dir.filePath(name);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const RecognitionResult result = VisionTextRecognizer::recognizeNow(path);
        QVERIFY(!result);
        QCOMPARE(result.error().message, QStringLiteral("Gambar tidak dapat dibaca untuk OCR."));
        QCOMPARE(result.error(), makeOcrError(OCRError::unreadableImage, result.error().detail));
    }

    void readsIndonesianAndEnglishLines()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("screen.png"));
        QVERIFY(render({{QStringLiteral("Laporan Kegiatan Harian"), 40, 50, 30},
                        {QStringLiteral("Rapat koordinasi anggaran tanggal 5 Mei 2025"), 40, 400},
                        {QStringLiteral("Quarterly review on May 12th, 2025"), 960, 410},
                        {QStringLiteral("Pembaruan terakhir 2025-05-06"), 40, 1050}})
                    .save(path));
        const RecognitionResult result = VisionTextRecognizer::recognizeNow(path);
        QVERIFY2(result, qPrintable(result ? QString() : result.error().detail));
        const QList<RecognizedLine> &lines = *result;

        const RecognizedLine *title = lineWith(lines, QStringLiteral("Kegiatan"));
        const RecognizedLine *meeting = lineWith(lines, QStringLiteral("koordinasi"));
        const RecognizedLine *review = lineWith(lines, QStringLiteral("Quarterly"));
        const RecognizedLine *footer = lineWith(lines, QStringLiteral("terakhir"));
        QVERIFY(title && meeting && review && footer);
        QVERIFY(meeting->text.contains(QStringLiteral("5 Mei 2025")));
        QVERIFY(review->text.contains(QStringLiteral("2025")));
        QVERIFY(footer->text.contains(QStringLiteral("2025-05-06")));

        // Boxes count from the top-left corner, as fractions of the image.
        QVERIFY(title->y < 0.05);
        QVERIFY(footer->y + footer->height > 0.95 && footer->y + footer->height <= 1.0);
        QVERIFY(qAbs(meeting->x - 40.0 / 1920) < 0.01);
        QVERIFY(review->x > 0.49 && review->x < 0.51);
        QVERIFY(title->height > meeting->height);

        // Reading order: the two middle lines share a row, left one first,
        // though the right one sits 10 pixels lower.
        QCOMPARE(lines.indexOf(*title), 0);
        QVERIFY(lines.indexOf(*meeting) + 1 == lines.indexOf(*review));
        QCOMPARE(lines.indexOf(*footer), lines.size() - 1);
    }

    void readsPhoneNumberAndDarkScreen()
    {
        const QImage image = render({{QStringLiteral("Hubungi Bu Rina di 0812-3456-7890"), 100, 300},
                                     {QStringLiteral("untuk konfirmasi kehadiran"), 100, 360}},
                                    {1280, 720}, QColor(32, 33, 36), QColor(232, 234, 237));
        const RecognitionResult result = VisionTextRecognizer::recognizeImage(image);
        QVERIFY(result);
        const QString text = VisionTextRecognizer::joined(*result);
        QVERIFY2(text.contains(QStringLiteral("konfirmasi")), qPrintable(text));
        QCOMPARE(SensitiveDataDetector::detect(text), QSet{SensitiveDataKind::phone});
    }

    void transparentBackgroundReadsAsWhite()
    {
        // Black text on transparent pixels, which are black themselves.
        QImage image(600, 200, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(30);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(40, 80, QStringLiteral("Laporan Transparan"));
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("alpha.png"));
        QVERIFY(image.save(path));
        const RecognitionResult result = VisionTextRecognizer::recognizeNow(path);
        QVERIFY(result);
        QVERIFY2(lineWith(*result, QStringLiteral("Transparan")), qPrintable(VisionTextRecognizer::joined(*result)));
    }

    void emptyScreenHasNoLines()
    {
        const RecognitionResult result = VisionTextRecognizer::recognizeImage(render({}, {800, 600}));
        QVERIFY(result);
        QVERIFY(result->isEmpty());
    }

    void readsUprightByOrientationTag()
    {
        // Stored turned a quarter to the left, tagged to be shown turned right.
        const QImage upright = render({{QStringLiteral("Evaluasi Program Kerja"), 60, 120, 32}}, {900, 400});
        const QImage stored = upright.transformed(QTransform().rotate(-90));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("turned.jpg"));
        QImageWriter writer(path);
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
        writer.setQuality(95);
        QVERIFY(writer.write(stored));
        const RecognitionResult result = VisionTextRecognizer::recognizeNow(path);
        QVERIFY(result);
        const RecognizedLine *line = lineWith(*result, QStringLiteral("Program"));
        QVERIFY2(line, qPrintable(VisionTextRecognizer::joined(*result)));
        QVERIFY(line->width > line->height * 5); // horizontal, so upright
    }

    void readsHeic()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("IMG_0001.HEIC"));
        if (!writeHeic(render({{QStringLiteral("Notulen Rapat Mingguan"), 60, 120, 32}}, {900, 400}), path))
            QSKIP("no HEVC encoder in this libheif");
        const RecognitionResult result = VisionTextRecognizer::recognizeNow(path);
        QVERIFY2(result, qPrintable(result ? QString() : result.error().detail));
        QVERIFY(lineWith(*result, QStringLiteral("Mingguan")));
    }

    void meetingScreenEndToEnd()
    {
        // A video call sharing minutes: app name in the title bar, participant
        // tiles on the right, the minutes with a dated title, call controls.
        QImage image = render({{QStringLiteral("Zoom Meeting"), 860, 30, 22},
                               {QStringLiteral("Notulen Rapat Evaluasi Program"), 80, 160, 40},
                               {QStringLiteral("Tanggal: Senin, 5 Mei 2025"), 80, 230},
                               {QStringLiteral("Peserta rapat: tim perencanaan"), 80, 275},
                               {QStringLiteral("Pembahasan: target triwulan kedua"), 80, 320},
                               {QStringLiteral("Mute"), 200, 1050, 22},
                               {QStringLiteral("Participants"), 700, 1050, 22},
                               {QStringLiteral("Leave"), 1700, 1050, 22}});
        {
            QPainter painter(&image);
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(22);
            painter.setFont(font);
            const QStringList names{QStringLiteral("Budi Santoso"), QStringLiteral("Sari Dewi"),
                                    QStringLiteral("Andi Pratama")};
            for (int i = 0; i < names.size(); ++i) {
                const QRect tile(1450, 100 + i * 300, 420, 260);
                painter.fillRect(tile, QColor(60, 64, 67));
                painter.setPen(Qt::white);
                painter.drawText(tile.adjusted(16, 0, 0, -16), Qt::AlignLeft | Qt::AlignBottom, names.at(i));
            }
        }
        const RecognitionResult result = VisionTextRecognizer::recognizeImage(image);
        QVERIFY(result);
        QVERIFY2(lineWith(*result, QStringLiteral("Santoso")), qPrintable(VisionTextRecognizer::joined(*result)));
        const MeetingDateContext context = MeetingLayoutAnalyzer::analyze(*result);
        QCOMPARE(context.app, std::optional(MeetingApp::zoom));
        QCOMPARE(context.meetingDates, (QList{TextDateMatch{2025, 5, 5, false}}));
        QVERIFY(!context.ignoredOtherContent);
    }

    void scaleDivisor_data()
    {
        QTest::addColumn<QList<int>>("heights");
        QTest::addColumn<int>("divisor");
        QTest::newRow("no lines found") << QList<int>{} << 1;
        QTest::newRow("all lines 11 high") << QList<int>(12, 11) << 2;
        QTest::newRow("all lines 10 high") << QList<int>(12, 10) << 1;
        QList<int> fewSmall(18, 20);
        fewSmall << 6 << 6;
        QTest::newRow("a tenth small is let go") << fewSmall << 2;
        QList<int> manySmall(17, 20);
        manySmall << 6 << 6 << 6;
        QTest::newRow("more than a tenth small keeps full size") << manySmall << 1;
    }
    void scaleDivisor()
    {
        QFETCH(QList<int>, heights);
        QFETCH(int, divisor);
        QCOMPARE(VisionTextRecognizer::scaleDivisor(heights), divisor);
    }

    void sameWordsAtEitherScale_data()
    {
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("scale");
        // Read at full size, at half size, and at half size of a large screen.
        QTest::newRow("1x, small text") << 13 << 1;
        QTest::newRow("2x, small text") << 13 << 2;
        QTest::newRow("2x, usual text") << 16 << 2;
        QTest::newRow("1x, large text") << 30 << 1;
        QTest::newRow("2x, large text") << 30 << 2;
    }
    void sameWordsAtEitherScale()
    {
        QFETCH(int, pixelSize);
        QFETCH(int, scale);
        const QStringList rows{QStringLiteral("Notulen Rapat Koordinasi, Senin 5 Mei 2025"),
                               QStringLiteral("Review dokumen anggaran (tahap 2) bersama tim keuangan"),
                               QStringLiteral("Update the project timeline for the next sprint!"),
                               QStringLiteral("Hubungi Bu Rina: 0812-3456-7890 sebelum 14.00")};
        QList<TextItem> items;
        const int step = pixelSize * 2;
        for (qsizetype i = 0; i < rows.size(); ++i)
            items.append({rows.at(i), 30 * scale, (40 + int(i) * step) * scale, pixelSize * scale});
        const int width = std::max(900, pixelSize * 34) * scale;
        const QImage image = render(items, {width, (60 + int(rows.size()) * step) * scale});

        const auto words = [](const RecognitionResult &result) {
            return result ? VisionTextRecognizer::joined(*result).split(QRegularExpression(QStringLiteral("\\s+")),
                                                                          Qt::SkipEmptyParts)
                          : QStringList{QStringLiteral("gagal")};
        };
        const QStringList chosen = words(VisionTextRecognizer::recognizeImage(image));
        const QStringList full = words(VisionTextRecognizer::recognizeImage(image, VisionTextRecognizer::Scale::full));
        QCOMPARE(chosen, full);
        for (const QString &word : {QStringLiteral("Koordinasi,"), QStringLiteral("anggaran"), QStringLiteral("timeline"),
                                    QStringLiteral("0812-3456-7890")})
            QVERIFY2(chosen.contains(word), qPrintable(chosen.join(u' ')));
    }

    void cancelEndsTheReadsUnderWayAndWaiting()
    {
        // Dense small text: a read of some seconds at full size.
        QList<TextItem> items;
        for (int i = 0; i < 45; ++i) {
            for (int column = 0; column < 3; ++column)
                items.append({QStringLiteral("Baris %1 kolom %2 laporan kegiatan harian tim").arg(i).arg(column),
                              20 + column * 640, 24 + i * 23, 14});
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("padat.png"));
        QVERIFY(render(items).save(path));
        const QString small = dir.filePath(QStringLiteral("kecil.png"));
        QVERIFY(render({{QStringLiteral("Daftar Hadir"), 40, 80, 30}}, {600, 200}).save(small));
        VisionTextRecognizer recognizer(1);
        QFuture<RecognitionResult> warm = recognizer.recognizeLines(small); // the engine loads its models
        QTRY_VERIFY_WITH_TIMEOUT(warm.isFinished(), 120000);
        QElapsedTimer clock;
        clock.start();
        QFuture<RecognitionResult> whole = recognizer.recognizeLines(path);
        QTRY_VERIFY_WITH_TIMEOUT(whole.isFinished(), 120000);
        QVERIFY(whole.result());
        const qint64 wholeMs = clock.elapsed();

        clock.restart();
        QFuture<RecognitionResult> running = recognizer.recognizeLines(path);
        QFuture<RecognitionResult> waiting = recognizer.recognizeLines(path);
        // Well into the read, past the layout pass.
        QTRY_VERIFY_WITH_TIMEOUT(clock.elapsed() > wholeMs / 3, 120000);
        recognizer.cancelAll();
        QTRY_VERIFY_WITH_TIMEOUT(running.isFinished() && waiting.isFinished(), 120000);
        const qint64 cancelledMs = clock.elapsed();
        for (const auto &future : {running, waiting}) {
            QVERIFY(!future.result());
            QCOMPARE(future.result().error().code, ErrorCode::Cancelled);
        }
        QVERIFY2(cancelledMs < wholeMs, qPrintable(QStringLiteral("%1 ms, whole read %2 ms").arg(cancelledMs).arg(wholeMs)));

        // Reads asked for afterwards run as usual.
        QFuture<RecognitionResult> later = recognizer.recognizeLines(small);
        QTRY_VERIFY_WITH_TIMEOUT(later.isFinished(), 120000);
        QVERIFY(later.result());
        QVERIFY(lineWith(*later.result(), QStringLiteral("Hadir")));
    }

    void asyncRecognitionReusesItsThread()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.png"));
        QVERIFY(render({{QStringLiteral("Daftar Hadir"), 40, 80, 30}}, {600, 200}).save(path));
        VisionTextRecognizer recognizer;
        QFuture<RecognitionResult> first = recognizer.recognizeLines(path);
        QFuture<RecognitionResult> second = recognizer.recognizeLines(dir.filePath(QStringLiteral("missing.png")));
        QTRY_VERIFY_WITH_TIMEOUT(first.isFinished() && second.isFinished(), 60000);
        QVERIFY(first.result());
        QVERIFY(lineWith(*first.result(), QStringLiteral("Hadir")));
        QVERIFY(!second.result());
    }
};

QTEST_MAIN(TestVisionTextRecognizer)
#include "TestVisionTextRecognizer.moc"
