#pragma once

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
// screenshot, so every thread keeps one engine (thread_local) that it creates
// on its first image and reuses until the thread ends. recognizeLines() runs
// on this object's own single low-priority thread, which never expires, so
// the queue pays for the models once; recognizeNow() runs on the caller's
// thread with that thread's engine (workers of the pattern learner, bench).
class VisionTextRecognizer final : public TextRecognizing
{
public:
    VisionTextRecognizer();
    ~VisionTextRecognizer() override; // waits for the running recognition

    QFuture<RecognitionResult> recognizeLines(const QString &imagePath) override;

    // Recognition on the calling thread.
    static RecognitionResult recognizeNow(const QString &imagePath);
    static RecognitionResult recognizeImage(const QImage &image);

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
    std::unique_ptr<QThreadPool> m_pool;
};

} // namespace Lumio
