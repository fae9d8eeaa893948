#pragma once

#include <QImage>
#include <QString>

#include "Utils/Result.h"

namespace tesseract {
class TessBaseAPI;
}

namespace Lumio::TesseractEngine {

// This thread's engine (Tesseract 5, LSTM), created with its models on the
// thread's first call and kept until the thread ends: Indonesian and English
// when the Indonesian model is installed, else English alone. Its parallel
// regions run on this thread alone. Fails with ErrorCode::Unavailable when
// the models cannot be loaded.
Result<tesseract::TessBaseAPI *> forThisThread();

// Hands an 8-bit grey image to the engine at screen resolution.
void setImage(tesseract::TessBaseAPI &api, const QImage &grey);

Error unavailable(const QString &detail);

} // namespace Lumio::TesseractEngine
