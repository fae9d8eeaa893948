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
    // OCRError::unreadableImage, or the engine's own failure.
    virtual QFuture<RecognitionResult> recognizeLines(const QString &imagePath) = 0;
};

} // namespace Lumio
