/*
 * End-to-end checks of screenshot OCR. VisionTextRecognizer reads files or images into
 * RecognizedLine boxes given as fractions of the image, orders them for reading and joins them to
 * text. TextRowFinder measures rows of letters, PageLayout splits a page into bands for several
 * engines, and scaleDivisor chooses full or half size from the measured rows. Images come from
 * render, which draws text at given baselines, or from ScreenCorpus screens; writeHeic produces
 * HEIC files through libheif. Word checks compare a chosen read with a full-size or whole-page
 * read on the same engine, so they measure words lost rather than absolute accuracy. The last
 * slots cover background reads, cancellation and reuse after cancel.
 */
#include <functional>
#include <memory>

#include <libheif/heif.h>
#include <tesseract/baseapi.h>

#include <QElapsedTimer>
#include <QHash>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

#include "OCR/LinePieces.h"
#include "OCR/MeetingLayoutAnalyzer.h"
#include "OCR/OCRError.h"
#include "OCR/SensitiveDataDetector.h"
#include "OCR/TesseractEngine.h"
#include "OCR/TextRowFinder.h"
#include "OCR/VisionTextRecognizer.h"
#include "ScreenCorpus.h"
#include "Support/TestMain.h"

using namespace Lumio;

namespace VisionTextRecognizerTests {

namespace {

// One line of text to draw. x and baseline go straight to QPainter::drawText, so the letters sit
// above the baseline and descenders below it.
struct TextItem
{
    QString text;
    int x;
    int baseline;
    int pixelSize = 26;
};

// Draws each item on a filled RGB32 image, black on white at 1920×1080 by default. If DejaVu Sans
// is not installed, Qt substitutes another font, which changes the measured letter sizes the
// textRows rows expect.
QImage render(const QList<TextItem> &items, QSize size = {1920, 1080}, QColor background = Qt::white,
              QColor ink = Qt::black)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setPen(ink);
    for (const TextItem &item : items) {
        // The font is rebuilt per item so each item's own pixel size applies.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(item.pixelSize);
        painter.setFont(font);
        painter.drawText(item.x, item.baseline, item.text);
    }
    return image;
}

// The arguments are x, y, width and height as fractions of the image, then text, with a default
// box 0.1 wide and 0.02 high. RecognizedLine itself takes text first.
RecognizedLine box(double x, double y, double width = 0.1, double height = 0.02, const QString &text = {})
{
    return RecognizedLine{text, x, y, width, height};
}

// The first recognised line that contains the word, case-insensitively.
const RecognizedLine *lineWith(const QList<RecognizedLine> &lines, const QString &word)
{
    // The returned pointer points into lines, so it is valid only while that list lives unchanged.
    for (const RecognizedLine &line : lines) {
        if (line.text.contains(word, Qt::CaseInsensitive))
            return &line;
    }
    return nullptr;
}

// Encodes source as a HEIC file. It returns false if any step fails, including when this libheif
// has no HEVC encoder, so readsHeic can skip instead of fail.
bool writeHeic(const QImage &source, const QString &path)
{
    // RGB888 has three bytes per pixel, matching the interleaved RGB plane created below.
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    heif_context *context = heif_context_alloc();
    heif_image *image = nullptr;
    heif_encoder *encoder = nullptr;
    // Each later step runs only if every earlier step succeeded; ok carries that through the
    // chain.
    bool ok = heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code
              == heif_error_Ok;
    ok = ok && heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8).code == heif_error_Ok;
    if (ok) {
        int stride = 0;
        uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        // Rows are copied one at a time because the plane's stride may differ from the QImage's
        // bytes per line. Only width × 3 bytes of each row are pixel data.
        for (int y = 0; y < rgb.height(); ++y)
            memcpy(plane + y * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
    }
    ok = ok && heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok;
    ok = ok && heif_encoder_set_lossy_quality(encoder, 95).code == heif_error_Ok;
    // x265's plain code, on this thread: its hand-written vector code reads
    // bits of its own buffers that it has not set, on threads of its own,
    // which valgrind reports and cannot trace back to here. The picture is
    // the same. (A libheif that refuses a setting encodes as before.)
    if (ok) {
        (void)heif_encoder_set_parameter_string(encoder, "x265:asm", "none");
        (void)heif_encoder_set_parameter_string(encoder, "x265:pools", "none");
        (void)heif_encoder_set_parameter_string(encoder, "x265:frame-threads", "1");
    }
    // The encoded image is kept in the context and then written. encodeName converts the path to
    // the file system's encoding.
    ok = ok && heif_context_encode_image(context, image, encoder, nullptr, nullptr).code == heif_error_Ok;
    ok = ok && heif_context_write_to_file(context, QFile::encodeName(path).constData()).code == heif_error_Ok;
    // Cleanup runs on every path: encoder and image only if they were created, the context always.
    if (encoder)
        heif_encoder_release(encoder);
    if (image)
        heif_image_release(image);
    heif_context_free(context);
    return ok;
}

// The words of the image as the engine reads a whole page at once, on this
// thread's engine.
QStringList wholePageWords(const QImage &image)
{
    // With no engine for this thread the baseline is an empty word list.
    auto engine = TesseractEngine::forThisThread();
    if (!engine)
        return {};
    tesseract::TessBaseAPI &api = **engine;
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // PSM_AUTO lets the engine lay out the whole page itself; this is the single-engine baseline
    // that the banded parallel read is measured against.
    api.SetPageSegMode(tesseract::PSM_AUTO);
    TesseractEngine::setImage(api, grey);
    // GetUTF8Text returns a buffer the caller owns. unique_ptr<char[]> releases it with delete[].
    const std::unique_ptr<char[]> text(api.GetUTF8Text());
    // Clear drops the image and results, so this thread's engine starts clean for its next use.
    api.Clear();
    return ScreenCorpus::wordsOf(QString::fromUtf8(text.get()));
}

// A failed read becomes the single word "gagal". No expected word equals it, so a failure shows up
// as missing words with the read printed.
QStringList wordsRead(const RecognitionResult &result)
{
    return result ? ScreenCorpus::wordsOf(VisionTextRecognizer::joined(*result)) : QStringList{QStringLiteral("gagal")};
}

// Only xHeight and lightOnDark vary between the scaleDivisor rows; the box is twice the x-height
// tall.
TextRow row(int xHeight, bool lightOnDark = false)
{
    return TextRow{QRect(10, 10, 200, 2 * xHeight), xHeight, 12, lightOnDark};
}

} // namespace

class TestVisionTextRecognizer : public QObject
{
    Q_OBJECT

private slots:
    // Lines whose vertical centres are close count as one row and read left to right. Farther
    // apart, the higher line reads first, even if it is to the right.
    void readingOrder_data()
    {
        QTest::addColumn<QList<RecognizedLine>>("input");
        QTest::addColumn<QList<RecognizedLine>>("expected");
        // Centres 0.505 and 0.500 are 0.005 apart: same row, so the left box leads although it is
        // lower.
        const auto lowerLeft = box(0.1, 0.505 - 0.01);  // centre 0.505
        const auto higherRight = box(0.6, 0.500 - 0.01); // centre 0.500
        QTest::newRow("centres 0.005 apart: left first though lower")
            << QList{higherRight, lowerLeft} << QList{lowerLeft, higherRight};
        const auto farLeft = box(0.1, 0.52 - 0.01);   // centre 0.52
        const auto farRight = box(0.6, 0.50 - 0.01);  // centre 0.50
        // Centres 0.52 and 0.50 are 0.02 apart: different rows, so the higher box leads although
        // it is to the right.
        QTest::newRow("centres 0.02 apart: higher first though right")
            << QList{farLeft, farRight} << QList{farRight, farLeft};
        // a before c by rows, c before b and b before a within rows: a cycle.
        const auto a = box(0.9, 0.100 - 0.01);
        const auto b = box(0.5, 0.108 - 0.01);
        const auto c = box(0.1, 0.116 - 0.01);
        // With the cycle, the outcome depends on the input order. The expected orders match
        // inserting each line, in input order, after the lines that read before it. Trace for a b
        // c: b reads before a, so b a; a reads before c, so c goes after a, giving b a c.
        QTest::newRow("cycle a b c") << QList{a, b, c} << QList{b, a, c};
        QTest::newRow("cycle c b a") << QList{c, b, a} << QList{c, b, a};
        QTest::newRow("cycle b c a") << QList{b, c, a} << QList{c, b, a};
        const auto twin = box(0.1, 0.3, 0.2, 0.02, QStringLiteral("second"));
        const auto first = box(0.1, 0.3, 0.2, 0.02, QStringLiteral("first"));
        // Identical boxes keep their input order: the ordering is stable.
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
        // x runs 0, 0.37, 0.74, 0.11, … while y climbs 0.006 per line. Neighbours' centres are
        // 0.006 apart, and left-right order within a row keeps disagreeing with top-down order
        // across rows.
        for (int i = 0; i < 300; ++i)
            lines.append(box(double((i * 37) % 100) / 100.0, 0.1 + i * 0.006, 0.05, 0.01, QString::number(i)));
        // The list is reversed so the input starts bottom-up, far from any reading order.
        std::reverse(lines.begin(), lines.end());
        const QList<RecognizedLine> ordered = VisionTextRecognizer::inReadingOrder(lines);
        QCOMPARE(ordered.size(), lines.size());
        for (const RecognizedLine &line : lines)
            QVERIFY(ordered.contains(line));
        // Only the pairwise condition is checked: no line may read before the one placed ahead of
        // it. A cyclic case has no single correct order to compare against.
        for (qsizetype i = 1; i < ordered.size(); ++i)
            QVERIFY(!VisionTextRecognizer::readsBefore(ordered.at(i), ordered.at(i - 1)));
    }

    // joined puts one newline between lines, keeps an empty line as a blank line and trims
    // nothing, \r included.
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
        // 15000 accented pairs are 30000 code units but 15000 characters. Adding the newline gives
        // 15001, so 4999 x's reach 20000: the limit counts characters, not QChar units.
        const QList<RecognizedLine> lines{RecognizedLine{accented.repeated(15000), 0, 0, 0, 0},
                                          RecognizedLine{QStringLiteral("x").repeated(10000), 0, 0, 0, 0}};
        const QString text = VisionTextRecognizer::joined(lines);
        QCOMPARE(text, accented.repeated(15000) + QLatin1Char('\n') + QStringLiteral("x").repeated(4999));
        const QList<RecognizedLine> exact{RecognizedLine{QStringLiteral("y").repeated(20000), 0, 0, 0, 0}};
        // A line of exactly 20000 characters is kept whole.
        QCOMPARE(VisionTextRecognizer::joined(exact).size(), 20000);
    }

    void stacked()
    {
        // stacked splits at \n into boxes of width 1 and height 0.015, stepping 0.02 down the
        // image per line.
        QCOMPARE(RecognizedLine::stacked(QStringLiteral("a\n\nb")),
                 (QList{RecognizedLine{QStringLiteral("a"), 0, 0, 1, 0.015}, RecognizedLine{QString(), 0, 0.02, 1, 0.015},
                        RecognizedLine{QStringLiteral("b"), 0, 0.04, 1, 0.015}}));
        QCOMPARE(RecognizedLine::stacked(QString()), (QList{RecognizedLine{QString(), 0, 0, 1, 0.015}}));
        // Empty text still gives one empty line, and the \r of a \r\n ending stays in the text.
        QCOMPARE(RecognizedLine::stacked(QStringLiteral("a\r\nb")).first().text, QStringLiteral("a\r"));
    }

    void languages()
    {
        // Trained data ind and eng give "ind+eng", with ind first. osd is left out in both cases,
        // and eng alone stays "eng".
        QCOMPARE(VisionTextRecognizer::languagesFor({QStringLiteral("eng"), QStringLiteral("ind"), QStringLiteral("osd")}),
                 QStringLiteral("ind+eng"));
        QCOMPARE(VisionTextRecognizer::languagesFor({QStringLiteral("eng"), QStringLiteral("osd")}), QStringLiteral("eng"));
    }

    // Each row gives a file that cannot be decoded: text under a png name, a PNG header cut off
    // after ten bytes, an empty heic file, and, with an empty name, no file at all.
    void unreadableFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("name");
        QTest::newRow("text named png") << QByteArray("catatan rapat\n") << QStringLiteral("notes.png");
        // The explicit length 10 keeps the two zero bytes, where a plain C string would end.
        QTest::newRow("truncated png") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << QStringLiteral("cut.png");
        QTest::newRow("empty heic") << QByteArray() << QStringLiteral("empty.heic");
        QTest::newRow("missing file") << QByteArray() << QString();
    }
    void unreadableFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QTemporaryDir dir;
        // With an empty name the path stays at absent.png, which is never written.
        QString path = dir.filePath(QStringLiteral("absent.png"));
        if (!name.isEmpty()) {
            path = dir.filePath(name);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // file closes when it leaves this scope, so the content is on disk before recognizeNow
            // opens the path.
            file.write(content);
        }
        const RecognitionResult result = VisionTextRecognizer::recognizeNow(path);
        QVERIFY(!result);
        QCOMPARE(result.error().message, QStringLiteral("Gambar tidak dapat dibaca untuk OCR."));
        // The detail is copied from the result itself, so this comparison checks the error kind
        // and message but not the detail.
        QCOMPARE(result.error(), makeOcrError(OCRError::unreadableImage, result.error().detail));
    }

    void readsIndonesianAndEnglishLines()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("screen.png"));
        // A 30 px title, two 26 px lines at baselines 400 and 410 in the left and right halves,
        // and a footer at 1050 near the bottom of the 1080 rows.
        QVERIFY(render({{QStringLiteral("Laporan Kegiatan Harian"), 40, 50, 30},
                        {QStringLiteral("Rapat koordinasi anggaran tanggal 5 Mei 2025"), 40, 400},
                        {QStringLiteral("Quarterly review on May 12th, 2025"), 960, 410},
                        {QStringLiteral("Pembaruan terakhir 2025-05-06"), 40, 1050}})
                    .save(path));
        const RecognitionResult result = VisionTextRecognizer::recognizeNow(path);
        // The ternary keeps error() from being called on a successful result; on failure the error
        // detail is printed.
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
        // The footer baseline is at 1050 of 1080 (0.972). Its box bottom must lie below 0.95 (1026
        // px) and within the image.
        QVERIFY(footer->y + footer->height > 0.95 && footer->y + footer->height <= 1.0);
        // 40 / 1920 ≈ 0.021: the left edge is reported within 0.01 of where the text was drawn.
        QVERIFY(qAbs(meeting->x - 40.0 / 1920) < 0.01);
        // The review line starts at 960 / 1920 = 0.5.
        QVERIFY(review->x > 0.49 && review->x < 0.51);
        // The 30 px title must get a taller box than the 26 px line.
        QVERIFY(title->height > meeting->height);

        // Reading order: the two middle lines share a row, left one first,
        // though the right one sits 10 pixels lower.
        QCOMPARE(lines.indexOf(*title), 0);
        QVERIFY(lines.indexOf(*meeting) + 1 == lines.indexOf(*review));
        QCOMPARE(lines.indexOf(*footer), lines.size() - 1);
    }

    void readsPhoneNumberAndDarkScreen()
    {
        // Light grey text on a near-black 1280×720 screen, as a dark theme shows it, with a
        // hyphenated phone number.
        const QImage image = render({{QStringLiteral("Hubungi Bu Rina di 0812-3456-7890"), 100, 300},
                                     {QStringLiteral("untuk konfirmasi kehadiran"), 100, 360}},
                                    {1280, 720}, QColor(32, 33, 36), QColor(232, 234, 237));
        const RecognitionResult result = VisionTextRecognizer::recognizeImage(image);
        QVERIFY(result);
        const QString text = VisionTextRecognizer::joined(*result);
        QVERIFY2(text.contains(QStringLiteral("konfirmasi")), qPrintable(text));
        // The detector must find exactly the phone kind in the joined text, so the digits and
        // hyphens must survive recognition.
        QCOMPARE(SensitiveDataDetector::detect(text), QSet{SensitiveDataKind::phone});
    }

    void transparentBackgroundReadsAsWhite()
    {
        // Black text on transparent pixels, which are black themselves.
        QImage image(600, 200, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            // The painter is scoped so it finishes before the image is saved.
            QPainter painter(&image);
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(30);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(40, 80, QStringLiteral("Laporan Transparan"));
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("alpha.png"));
        // PNG keeps the alpha channel, so the recogniser receives the transparent pixels and must
        // read them as white for the black text to show.
        QVERIFY(image.save(path));
        const RecognitionResult result = VisionTextRecognizer::recognizeNow(path);
        QVERIFY(result);
        QVERIFY2(lineWith(*result, QStringLiteral("Transparan")), qPrintable(VisionTextRecognizer::joined(*result)));
    }

    void emptyScreenHasNoLines()
    {
        // A blank white image is a success with no lines, not a failure.
        const RecognitionResult result = VisionTextRecognizer::recognizeImage(render({}, {800, 600}));
        QVERIFY(result);
        QVERIFY(result->isEmpty());
    }

    void readsUprightByOrientationTag()
    {
        // Stored turned a quarter to the left, tagged to be shown turned right.
        const QImage upright = render({{QStringLiteral("Evaluasi Program Kerja"), 60, 120, 32}}, {900, 400});
        // rotate(-90) stores the pixels turned a quarter to the left. TransformationRotate90 tags
        // them to be turned back when shown, so the read is upright only if the tag is applied.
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
        // The 900 px wide single line read upright is far wider than tall; read sideways, its box
        // would be tall and narrow.
        QVERIFY(line->width > line->height * 5); // horizontal, so upright
    }

    void readsHeic()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("IMG_0001.HEIC"));
        // Without an HEVC encoder the slot is skipped, not failed.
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
            // Three dark grey 420×260 tiles at x 1450, with tops at 100, 400 and 700, each with a
            // white name at its bottom left. They give the recogniser light-on-dark text beside
            // the dark-on-light minutes.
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
                // adjusted moves the text box 16 px in from the left and 16 px up from the bottom.
                painter.drawText(tile.adjusted(16, 0, 0, -16), Qt::AlignLeft | Qt::AlignBottom, names.at(i));
            }
        }
        const RecognitionResult result = VisionTextRecognizer::recognizeImage(image);
        QVERIFY(result);
        QVERIFY2(lineWith(*result, QStringLiteral("Santoso")), qPrintable(VisionTextRecognizer::joined(*result)));
        const MeetingDateContext context = MeetingLayoutAnalyzer::analyze(*result);
        // The app is expected from the title text, and the only meeting date is 5 May 2025 from
        // the minutes. Neither the tiles nor the call controls add a date.
        QCOMPARE(context.app, std::optional(MeetingApp::zoom));
        QCOMPARE(context.meetingDates, (QList{TextDateMatch{2025, 5, 5, false}}));
        QVERIFY(!context.ignoredOtherContent);
    }

    void textRows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<int>("minXHeight");
        QTest::addColumn<int>("maxXHeight");
        QTest::addColumn<bool>("lightOnDark");
        const QString sentence = QStringLiteral("Rapat koordinasi anggaran bersama tim");
        // DejaVu Sans: small letters 0.55 of the pixel size.
        QTest::newRow("13 px on white") << sentence << 13 << QColor(Qt::white) << QColor(Qt::black) << 7 << 8 << false;
        // 28 × 0.55 = 15.4, hence 15–16. The 13 px row above allows 7–8 for 13 × 0.55 ≈ 7.2.
        QTest::newRow("28 px on white") << sentence << 28 << QColor(Qt::white) << QColor(Qt::black) << 15 << 16 << false;
        QTest::newRow("28 px on a dark bar") << sentence << 28 << QColor(40, 60, 90) << QColor(Qt::white) << 15 << 16
                                             << true;
        // Grey on light grey, low contrast, must still be found and classed dark on light.
        QTest::newRow("grey on light grey") << sentence << 28 << QColor(240, 240, 240) << QColor(90, 90, 90) << 15
                                            << 16 << false;
        // Digits stand as high as capitals: their small letters would be lower.
        QTest::newRow("digits only") << QStringLiteral("10:12 20:45 2025") << 28 << QColor(Qt::white)
                                     << QColor(Qt::black) << 14 << 16 << false;
        // The inside of an o is no letter of its own.
        QTest::newRow("round letters") << QStringLiteral("ooo bob ooo") << 40 << QColor(Qt::white)
                                       << QColor(Qt::black) << 21 << 24 << false;
    }
    void textRows()
    {
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        QFETCH(QColor, background);
        QFETCH(QColor, ink);
        QFETCH(int, minXHeight);
        QFETCH(int, maxXHeight);
        QFETCH(bool, lightOnDark);
        // One line drawn at baseline 100 on a 1200×200 image, so exactly one row is expected.
        const QImage image = render({{text, 40, 100, pixelSize}}, {1200, 200}, background, ink);
        const QList<TextRow> rows = TextRowFinder::find(image.convertToFormat(QImage::Format_Grayscale8));
        QCOMPARE(rows.size(), 1);
        QVERIFY2(rows.first().xHeight >= minXHeight && rows.first().xHeight <= maxXHeight,
                 qPrintable(QString::number(rows.first().xHeight)));
        QCOMPARE(rows.first().lightOnDark, lightOnDark);
        // The row must start at or right of x 40 and end no lower than a third of the pixel size
        // under the baseline, which leaves room for descenders.
        QVERIFY(rows.first().box.left() >= 40 && rows.first().box.bottom() <= 100 + pixelSize / 3);
    }

    void noTextRows()
    {
        QVERIFY(TextRowFinder::find(render({}, {800, 600}).convertToFormat(QImage::Format_Grayscale8)).isEmpty());
        // A null QImage gives no rows rather than an error.
        QVERIFY(TextRowFinder::find(QImage()).isEmpty());
        // Two letters are no row.
        QVERIFY(TextRowFinder::find(render({{QStringLiteral("OK"), 40, 100, 30}}, {400, 200})
                                        .convertToFormat(QImage::Format_Grayscale8))
                    .isEmpty());
    }

    void pageBands_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expected");
        // The dense page's rows are crossed by the rules between its columns.
        QTest::newRow("dense page in two") << QStringLiteral("dense page") << 2 << 2;
        // The number of bands follows the engine count when the page has room and blank rows to
        // cut at.
        QTest::newRow("dense page in four") << QStringLiteral("dense page") << 4 << 4;
        QTest::newRow("one engine") << QStringLiteral("dense page") << 1 << 1;
        // No blank space anywhere: a picture from top to bottom.
        QTest::newRow("picture") << QStringLiteral("picture") << 2 << 1;
        // Too low for two bands of 240 rows.
        QTest::newRow("low page") << QStringLiteral("low") << 2 << 1;
    }
    void pageBands()
    {
        QFETCH(QString, page);
        QFETCH(int, count);
        QFETCH(int, expected);
        QImage image;
        if (page == QLatin1String("dense page")) {
            image = ScreenCorpus::densePage(1).image;
        } else if (page == QLatin1String("picture")) {
            // The grey value (x·31 + y·17) mod 256 changes along every row, so there is no blank
            // row to cut at and the page stays one band.
            image = QImage(1200, 900, QImage::Format_RGB32);
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const int grey = (x * 31 + y * 17) % 256;
                    image.setPixel(x, y, qRgb(grey, grey, grey));
                }
            }
        } else {
            // The page is 400 px high, and two bands of at least 240 rows would need 480.
            image = render({{QStringLiteral("Notulen rapat"), 40, 100, 20}}, {1200, 400});
        }
        const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
        // Asks for count bands, each at least 240 rows high.
        const QList<QRect> bands = PageLayout::bands(grey, count, 240);
        QCOMPARE(bands.size(), expected);
        // The bands cover the page, top to bottom, none lower than asked.
        int top = 0;
        for (const QRect &band : bands) {
            // Each band starts on the row after the previous band ends, so no pixel row is skipped
            // or read twice.
            QCOMPARE(band.top(), top);
            QCOMPARE(band.width(), grey.width());
            QVERIFY(bands.size() == 1 || band.height() >= 240);
            top = band.bottom() + 1;
        }
        QCOMPARE(top, grey.height());
        // No row of letters is cut.
        for (const TextRow &row : TextRowFinder::find(grey)) {
            // A row is cut when it starts above a later band's top and ends at or below it.
            for (qsizetype i = 1; i < bands.size(); ++i)
                QVERIFY2(row.box.top() >= bands.at(i).top() || row.box.bottom() < bands.at(i).top(),
                         qPrintable(QStringLiteral("row at %1, cut at %2").arg(row.box.top()).arg(bands.at(i).top())));
        }
    }

    // In these rows the divisor is 2 only when every row has an x-height of at least 16 and is
    // dark on light. One row at 15, or a light-on-dark row, keeps full size; no rows at all also
    // keeps full size.
    void scaleDivisor_data()
    {
        QTest::addColumn<QList<TextRow>>("rows");
        QTest::addColumn<int>("divisor");
        QTest::newRow("no rows found") << QList<TextRow>{} << 1;
        // The x-heights are 16 and 30, so the smallest reaches 16 and the read may halve.
        QTest::newRow("all rows 16 high") << QList<TextRow>{row(16), row(30)} << 2;
        QTest::newRow("one row 15 high") << QList<TextRow>{row(30), row(15), row(30)} << 1;
        QTest::newRow("large light text on dark") << QList<TextRow>{row(30), row(30, true)} << 1;
    }
    void scaleDivisor()
    {
        QFETCH(QList<TextRow>, rows);
        QFETCH(int, divisor);
        QCOMPARE(VisionTextRecognizer::scaleDivisor(rows), divisor);
    }

    void chatWithLargeTextIsRead_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<bool>("photo");
        // A layout pass on the half-size image once found a single "line"
        // some 370 pixels high, the photo, in a block it took for a picture:
        // the text looked large, and the read at half size came back blank.
        QTest::newRow("under a photo, 2x") << 2 << true;
        QTest::newRow("under a photo, 1x") << 1 << true;
        // Here it found the header alone, and the read lost every message.
        QTest::newRow("under a header, 2x") << 2 << false;
    }
    void chatWithLargeTextIsRead()
    {
        // 24-pixel light messages in dark bubbles on a phone screen.
        QFETCH(int, scale);
        QFETCH(bool, photo);
        // chat(scale, true) is the chat with dark bubbles; chatWithPhoto puts the photo above the
        // messages.
        const ScreenCorpus::Screen chat = photo ? ScreenCorpus::chatWithPhoto(scale) : ScreenCorpus::chat(scale, true);
        const QStringList read = wordsRead(VisionTextRecognizer::recognizeImage(chat.image));
        for (const QString &message : {QStringLiteral("Selamat pagi, rapat anggaran jam 10"),
                                       QStringLiteral("Baik, saya siapkan bahannya"),
                                       QStringLiteral("Jangan lupa laporan bulan Mei"),
                                       QStringLiteral("Siap, terima kasih")}) {
            // Every word of every message must appear among the words read, whatever size the
            // recogniser chose.
            for (const QString &word : message.split(QLatin1Char(' ')))
                QVERIFY2(read.contains(word), qPrintable(read.join(QLatin1Char(' '))));
        }
    }

    void sizeChoiceKeepsEveryWord_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("divisor");
        // Small text somewhere, or light text on dark bars and bubbles: full size.
        for (int scale : {1, 2}) {
            // Each screen at both scales expects full size. addRow names the rows like "chat 2x".
            for (const QString &screen : {QStringLiteral("chat"), QStringLiteral("chat, dark bubbles"),
                                          QStringLiteral("chat with a photo"),
                                          QStringLiteral("meeting"), QStringLiteral("minutes"),
                                          QStringLiteral("spreadsheet"), QStringLiteral("dense page"),
                                          QStringLiteral("dark editor")})
                QTest::addRow("%s %dx", qPrintable(screen), scale) << screen << scale << 1;
        }
        QTest::newRow("article 1x") << QStringLiteral("article") << 1 << 1;
        // Nothing but large dark text: half size.
        QTest::newRow("article 2x") << QStringLiteral("article") << 2 << 2;
        QTest::newRow("slide 1x") << QStringLiteral("slide") << 1 << 2;
        QTest::newRow("slide 2x") << QStringLiteral("slide") << 2 << 2;
    }
    void sizeChoiceKeepsEveryWord()
    {
        QFETCH(QString, screen);
        QFETCH(int, scale);
        QFETCH(int, divisor);
        // Maps row names to ScreenCorpus builders taking the scale; for chat, the bool selects
        // dark bubbles.
        const QHash<QString, std::function<ScreenCorpus::Screen(int)>> screens{
            {QStringLiteral("chat"), [](int s) { return ScreenCorpus::chat(s, false); }},
            {QStringLiteral("chat, dark bubbles"), [](int s) { return ScreenCorpus::chat(s, true); }},
            {QStringLiteral("chat with a photo"), ScreenCorpus::chatWithPhoto},
            {QStringLiteral("meeting"), ScreenCorpus::meeting},
            {QStringLiteral("minutes"), ScreenCorpus::minutes},
            {QStringLiteral("spreadsheet"), ScreenCorpus::spreadsheet},
            {QStringLiteral("dense page"), ScreenCorpus::densePage},
            {QStringLiteral("dark editor"), ScreenCorpus::darkEditor},
            {QStringLiteral("slide"), ScreenCorpus::slide},
            {QStringLiteral("article"), ScreenCorpus::article},
        };
        const ScreenCorpus::Screen shot = screens.value(screen)(scale);
        // The divisor is first checked directly from the rows TextRowFinder measures on the
        // screen.
        QCOMPARE(VisionTextRecognizer::scaleDivisor(
                     TextRowFinder::find(shot.image.convertToFormat(QImage::Format_Grayscale8))),
                 divisor);
        if (divisor == 1)
            return; // the chosen read is the full-size read
        const QStringList chosen = wordsRead(VisionTextRecognizer::recognizeImage(shot.image));
        const QStringList full =
            wordsRead(VisionTextRecognizer::recognizeImage(shot.image, VisionTextRecognizer::Scale::full));
        QStringList lost;
        // knownWordsRead keeps the screen's known words that the full-size read found. Each one
        // missing from the chosen read counts as lost, so words the full read missed are not
        // required of the half-size read.
        for (const QString &word : ScreenCorpus::knownWordsRead(shot, full)) {
            if (!chosen.contains(word))
                lost.append(word);
        }
        QVERIFY2(lost.isEmpty(), qPrintable(lost.join(QLatin1Char(' '))));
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
        // Rows are two pixel sizes apart, and every position and size is multiplied by scale, so a
        // 2x screen is the same layout doubled.
        const int step = pixelSize * 2;
        for (qsizetype i = 0; i < rows.size(); ++i)
            items.append({rows.at(i), 30 * scale, (40 + int(i) * step) * scale, pixelSize * scale});
        // At least 900 px wide, or 34 px per pixel of font size for large text: 30 px gives 1020,
        // times the scale.
        const int width = std::max(900, pixelSize * 34) * scale;
        const QImage image = render(items, {width, (60 + int(rows.size()) * step) * scale});

        // Splitting on whitespace keeps punctuation on the words ("Koordinasi,"), so the reads
        // must agree character for character.
        const auto words = [](const RecognitionResult &result) {
            return result ? VisionTextRecognizer::joined(*result).split(QRegularExpression(QStringLiteral("\\s+")),
                                                                          Qt::SkipEmptyParts)
                          : QStringList{QStringLiteral("gagal")};
        };
        const QStringList chosen = words(VisionTextRecognizer::recognizeImage(image));
        const QStringList full = words(VisionTextRecognizer::recognizeImage(image, VisionTextRecognizer::Scale::full));
        // Whatever size is chosen, the word list must equal the full-size read, in order.
        QCOMPARE(chosen, full);
        for (const QString &word : {QStringLiteral("Koordinasi,"), QStringLiteral("anggaran"), QStringLiteral("timeline"),
                                    QStringLiteral("0812-3456-7890")})
            QVERIFY2(chosen.contains(word), qPrintable(chosen.join(u' ')));
    }

    void pageReadInParallelKeepsTheWholePageWords_data()
    {
        QTest::addColumn<int>("engines");
        QTest::newRow("two engines") << 2;
        QTest::newRow("four engines") << 4;
    }
    void pageReadInParallelKeepsTheWholePageWords()
    {
        // A dense 1920 x 1080 page through a recogniser of several engines:
        // each lays out a band of it, all read its lines. As many of the
        // words on the screen as the engine finds reading the page whole, on
        // one engine.
        QFETCH(int, engines);
        const ScreenCorpus::Screen page = ScreenCorpus::densePage(1);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("padat.png"));
        QVERIFY(page.image.save(path));
        // The recogniser is built with the row's number of engines, so the page is laid out in
        // that many bands.
        VisionTextRecognizer recognizer(engines);
        QFuture<RecognitionResult> reading = recognizer.recognizeLines(path);
        QTRY_VERIFY_WITH_TIMEOUT(reading.isFinished(), 120000);
        const RecognitionResult result = reading.result();
        QVERIFY(result);
        // knownWordCount counts the screen's known words among those read. The banded read must
        // find at least as many as one engine reading the page whole.
        const int parallel = ScreenCorpus::knownWordCount(page, wordsRead(result));
        const int whole = ScreenCorpus::knownWordCount(page, wholePageWords(page.image));
        QVERIFY2(parallel >= whole, qPrintable(QStringLiteral("%1 words, whole page %2").arg(parallel).arg(whole)));
        // The lines come back in reading order: the title bar first, the
        // three columns row by row.
        const QList<RecognizedLine> &lines = *result;
        for (qsizetype i = 1; i < lines.size(); ++i)
            QVERIFY(!VisionTextRecognizer::readsBefore(lines.at(i), lines.at(i - 1)));
        const RecognizedLine *folder = lineWith(lines, QStringLiteral("Kotak Masuk 1"));
        const RecognizedLine *task = lineWith(lines, QStringLiteral("Menyusun laporan"));
        const RecognizedLine *chat = lineWith(lines, QStringLiteral("Budi: Baik"));
        QVERIFY(folder && task && chat);
        QVERIFY(lines.indexOf(*folder) < lines.indexOf(*task) && lines.indexOf(*task) < lines.indexOf(*chat));
    }

    void cancelEndsTheReadsUnderWayAndWaiting()
    {
        // Dense small text: a read of some seconds at full size.
        QList<TextItem> items;
        // 45 rows of three 14 px columns, 23 px apart (last baseline 24 + 44 × 23 = 1036), fill
        // most of the 1080 rows.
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
        // One engine, so the second read below must wait behind the first.
        VisionTextRecognizer recognizer(1);
        QFuture<RecognitionResult> warm = recognizer.recognizeLines(small); // the engine loads its models
        QTRY_VERIFY_WITH_TIMEOUT(warm.isFinished(), 120000);
        // Times a full read of the dense page, the bar the cancelled pair must beat.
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
        // cancelAll must end both the read under way and the one still queued.
        recognizer.cancelAll();
        QTRY_VERIFY_WITH_TIMEOUT(running.isFinished() && waiting.isFinished(), 120000);
        const qint64 cancelledMs = clock.elapsed();
        for (const auto &future : {running, waiting}) {
            QVERIFY(!future.result());
            // Both futures finish with the Cancelled code, not a result or another error.
            QCOMPARE(future.result().error().code, ErrorCode::Cancelled);
        }
        // Both finishing sooner than one whole read shows the running read stopped early; dropping
        // the queued read alone would take at least a full read.
        QVERIFY2(cancelledMs < wholeMs, qPrintable(QStringLiteral("%1 ms, whole read %2 ms").arg(cancelledMs).arg(wholeMs)));

        // Reads asked for afterwards run as usual.
        QFuture<RecognitionResult> later = recognizer.recognizeLines(small);
        // A read asked for after cancelAll runs to a normal result.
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
        // A missing file read on the same recogniser fails on its own, and the first read still
        // succeeds.
        QFuture<RecognitionResult> second = recognizer.recognizeLines(dir.filePath(QStringLiteral("missing.png")));
        QTRY_VERIFY_WITH_TIMEOUT(first.isFinished() && second.isFinished(), 120000); // engines load their models
        QVERIFY(first.result());
        QVERIFY(lineWith(*first.result(), QStringLiteral("Hadir")));
        QVERIFY(!second.result());
    }
};

LUMIO_TEST_MAIN(TestVisionTextRecognizer)

} // namespace VisionTextRecognizerTests
#include "TestVisionTextRecognizer.moc"
