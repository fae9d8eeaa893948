#pragma once

#include <QString>

#include "Utils/Result.h"

namespace Lumio {

enum class OCRError {
    unreadableImage, // the file is no image, or its first image cannot be decoded
};

// The Indonesian text shown to the user.
QString ocrErrorDescription(OCRError error);

// As a Result error; detail names the cause for the log (never screen text).
Error makeOcrError(OCRError error, const QString &detail = {});

} // namespace Lumio
