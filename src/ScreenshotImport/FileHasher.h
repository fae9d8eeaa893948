#pragma once

#include <QString>

#include "Utils/Result.h"

namespace Lumio::FileHasher {

// Bytes read per step; memory use does not grow with the file.
inline constexpr qint64 chunkSize = 1024 * 1024;

// SHA-256 of the file's bytes as 64 lower-case hexadecimal digits. Open and
// read failures are reported; no partial hash is ever returned.
Result<QString> sha256(const QString &path);

} // namespace Lumio::FileHasher
