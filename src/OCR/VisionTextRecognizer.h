#pragma once

#include <atomic>
#include <memory>

#include <QImage>
#include <QStringList>

#include "OCR/TextRecognizing.h"
#include "OCR/TextRowFinder.h"

class QThreadPool;

namespace Lumio {

// Text recognition with Tesseract 5 (LSTM engine), Indonesian and English
// when the Indonesian model is installed, else English alone. Lines are the
// engine's text lines, split where words stand more than two line heights
// apart (the engine joins side-by-side panels on one row into one line).
//
// Engines: loading the models costs far more than reading one screenshot, so
// every thread keeps one engine (about 35 MB) that it creates on its first
// image and reuses until the thread ends; its parallel regions are held to
// that thread. recognizeLines() runs on this object's own low-priority
// threads, one engine each, which never expire; recognizeNow() runs on the
// caller's thread with that thread's engine (workers of the pattern learner,
// bench).
//
// One read: the size is chosen (below), the engine lays the page out once,
// and the text lines of the blocks it classes as text are read piece by piece
// from the page's grey pixels, the pieces the engine itself would read; the
// engines of this object that are free meanwhile take pieces too, so one
// large page uses every idle engine. With engines to help, a large page is
// laid out in bands cut across blank space, one band per engine at once, and
// a band's lines are read as soon as it is laid out. Rows of letters that no text line covers
// (light text in dark bubbles and tiles, which the layout may pass over or
// take for pictures) are read as well, keeping the words the engine is sure
// of. The lines come back in the layout's order before the reading order
// below is applied.
//
// Size: the text is measured on the image itself before any layout
// (TextRowFinder); the page is read at half size, which costs far less, only
// when every row of letters found is large enough and dark on light: small
// text anywhere on the screen, light text on dark bars or bubbles, or no text
// found at all keep the full size.
class VisionTextRecognizer final : public TextRecognizing
{
public:
    // engines: how many images are read at the same time.
    explicit VisionTextRecognizer(int engines = defaultEngineCount());
    ~VisionTextRecognizer() override; // waits for the reads under way

    QFuture<RecognitionResult> recognizeLines(const QString &imagePath) override;
    int parallelism() const override;
    void cancelAll() override;

    // One engine per core beside the main thread's, at least 1, at most 4.
    static int defaultEngineCount();

    enum class Scale {
        byTextHeight, // half size when the text is tall enough, else full size
        full,
    };

    // Recognition on the calling thread.
    static RecognitionResult recognizeNow(const QString &imagePath);
    static RecognitionResult recognizeImage(const QImage &image, Scale scale = Scale::byTextHeight);

    // How many times smaller than the image the engine reads it (1 or 2),
    // from the rows of letters found on the full-size image: 2 only when rows
    // were found and every one is dark on light with small letters at least
    // 16 pixels high (14-pixel text on a 2x screen); smaller text begins to
    // lose letters at half size, light text on dark regions loses whole lines.
    static int scaleDivisor(const QList<TextRow> &rows);

    // The screen text kept in the record: the lines' texts joined by line
    // feeds, cut to its first 20000 user-perceived characters.
    static QString joined(const QList<RecognizedLine> &lines);

    // Top to bottom; left to right within a row whose vertical centres lie
    // within 0.01 of the image height. The relation is not transitive (rows
    // chain), so the order comes from a stable insertion that only compares
    // pairs, never from std::sort.
    static bool readsBefore(const RecognizedLine &a, const RecognizedLine &b);
    static QList<RecognizedLine> inReadingOrder(QList<RecognizedLine> lines);

    // "ind+eng" when "ind" is among the installed models, else "eng".
    static QString languagesFor(const QStringList &installed);

private:
    int m_engines;
    std::unique_ptr<QThreadPool> m_pool;
    // Raised by cancelAll(); a read ends when it differs from its start.
    std::shared_ptr<std::atomic<quint64>> m_cancelRound;
    // Reads asked for that wait for an engine: engines helping with another
    // page leave it for them.
    std::shared_ptr<std::atomic<int>> m_waitingReads;
};

} // namespace Lumio
