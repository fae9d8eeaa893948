#pragma once

#include <atomic>
#include <memory>

#include <QImage>
#include <QStringList>

#include "OCR/TextRecognizing.h"

class QThreadPool;

namespace Lumio {

// Text recognition with Tesseract 5 (LSTM engine), Indonesian and English
// when the Indonesian model is installed, else English alone. Lines are the
// engine's text lines, split where words stand more than two line heights
// apart (the engine joins side-by-side panels on one row into one line).
//
// Engine lifetime: loading the models costs far more than reading one
// screenshot, so every thread keeps one engine (thread_local, about 35 MB)
// that it creates on its first image and reuses until the thread ends. Each
// engine works on its own thread only: its OpenMP runtime is held to that
// thread, since its worker threads cost several times the CPU for little
// gain and fight with the other engines over the cores. recognizeLines()
// runs on this object's own low-priority threads, one engine each, which
// never expire, so the queue pays for the models once per engine;
// recognizeNow() runs on the caller's thread with that thread's engine
// (workers of the pattern learner, bench).
//
// Size: text lines the engine can read well at half size (a 2x display, or
// large text) are read at half size, which costs far less; the choice comes
// from the text heights a layout pass measures on the half-size image, so
// small text on a large screen keeps its full size.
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
    // from how far, in pixels, the text lines found on the half-size image
    // rise above their baselines: 2 only when lines were found and the lowest
    // tenth of them still rises 11 pixels there (14-pixel text on a 1x
    // screen); smaller text begins to lose letters at half size.
    static int scaleDivisor(QList<int> halfSizeTextHeights);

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
};

} // namespace Lumio
