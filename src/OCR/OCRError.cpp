/*
 * Maps each OCRError to its Indonesian user text and to a Result Error. An unreadable image is
 * reported as ErrorCode::Corrupt, with the caller's detail.
 */
#include "OCR/OCRError.h"

namespace Lumio {

QString ocrErrorDescription(OCRError error)
{
    switch (error) {
    case OCRError::unreadableImage:
        return QStringLiteral("Gambar tidak dapat dibaca untuk OCR.");
    }
    Q_UNREACHABLE();
}

Error makeOcrError(OCRError error, const QString &detail)
{
    switch (error) {
    case OCRError::unreadableImage:
        return makeError(ErrorCode::Corrupt, ocrErrorDescription(error), detail);
    }
    Q_UNREACHABLE();
}

} // namespace Lumio
