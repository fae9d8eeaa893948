#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

#include "Utils/Result.h"

namespace Lumio {

// What the file system says about one path, read with statx.
struct FileStatus
{
    bool isRegularFile = false;
    bool isDirectory = false;
    qint64 size = 0;
    // Birth time, where the file system records one.
    std::optional<QDateTime> creationTime;
    QDateTime modificationTime;
    // The modification time to the nanosecond, for carrying it over exactly.
    qint64 modificationSeconds = 0;
    qint64 modificationNanoseconds = 0;

    // The creation time, else the modification time.
    QDateTime creationOrModification() const { return creationTime.value_or(modificationTime); }

    enum class Links { keep, follow };

    // With Links::keep a symbolic link is itself read: it is neither a
    // regular file nor a folder. Reports NotFound, PermissionDenied or Io
    // with the file name.
    static Result<FileStatus> read(const QString &path, Links links = Links::keep);
};

// Gives path the modification time of status (nanoseconds included); the
// access time is left alone. False when the file system refuses.
bool copyModificationTime(const FileStatus &status, const QString &path);

} // namespace Lumio
