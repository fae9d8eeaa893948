#pragma once

#include <array>

#include <QByteArray>
#include <QString>

#include "Utils/Result.h"

namespace Lumio {

class FileOps;

// Makes the copy of a screenshot that goes into its month folder: small files
// byte for byte, larger ones re-encoded as JPEG, trying high quality at full
// size first and shrinking the longest side no further than 1600 pixels.
namespace ImageCompressor {

// Qualities tried in this order; none below 0.60.
inline constexpr std::array<double, 5> qualities{0.85, 0.78, 0.70, 0.64, 0.60};
inline constexpr int longestSideFloor = 1600;
inline constexpr double scaleStep = 0.85;

struct Output
{
    QString path;
    // A re-encoded JPEG rather than a byte-for-byte copy.
    bool compressed = false;
    // The JPEG is larger than the target (never for a plain copy).
    bool exceedsTarget = false;
    // The JPEG is larger than the fallback too.
    bool exceedsFallback = false;

    friend bool operator==(const Output &, const Output &) = default;
};

struct Compressed
{
    QByteArray jpeg;
    bool withinTarget = false;
    bool withinFallback = false;
};

enum class ImageCompressionError { unreadable, encodeFailed };

// The error value of a case; its message is what the user reads.
Error error(ImageCompressionError reason);

// Copies source into folder under a free name ("shot.jpg", "shot (2).jpg"...)
// and gives the copy the source's modification time. Nothing is ever
// replaced, and a failed write or copy leaves nothing in folder.
Result<Output> copyForImport(const QString &source, const QString &folder, qint64 targetBytes, qint64 fallbackBytes,
                             FileOps &fileOps);

// The first JPEG within targetBytes, else the first within fallbackBytes,
// else the smallest one tried.
Result<Compressed> compressedJPEG(const QString &source, qint64 targetBytes, qint64 fallbackBytes);

} // namespace ImageCompressor

} // namespace Lumio
