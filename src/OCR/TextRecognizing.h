#pragma once

#include <QFuture>
#include <QList>
#include <QString>

#include "Utils/Result.h"
#include "OCR/RecognizedLine.h"

namespace Lumio {

using RecognitionResult = Result<QList<RecognizedLine>>;

// Reads the text lines of one image file. The central model holds one and
// awaits its futures (QCoro); the work never runs on the caller's thread.
class TextRecognizing
{
public:
    virtual ~TextRecognizing() = default;

    // The lines of the image at imagePath in reading order, or an error:
    // OCRError::unreadableImage, the engine's own failure, or Cancelled.
    virtual QFuture<RecognitionResult> recognizeLines(const QString &imagePath) = 0;

    // How many images are read at the same time; the queue keeps that many
    // requests under way.
    virtual int parallelism() const { return 1; }

    // Ends every read under way or waiting, soon, with an ErrorCode::Cancelled
    // error. Reads asked for afterwards run normally.
    virtual void cancelAll() {}
};

} // namespace Lumio
