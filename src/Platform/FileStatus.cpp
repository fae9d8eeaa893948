/*
 * Reads one path's type, size and times with statx, turning errno into the program's error codes,
 * and writes a saved nanosecond modification time onto another path, so a copy can keep its
 * source's time exactly.
 */
#include "Platform/FileStatus.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>

namespace Lumio {

namespace {

QDateTime fromTimestamp(const struct statx_timestamp &time)
{
    // Nanoseconds are cut to milliseconds: 5 s and 999,999,999 ns give 5999 ms.
    return QDateTime::fromMSecsSinceEpoch(qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000);
}

} // namespace

Result<FileStatus> FileStatus::read(const QString &path, Links links)
{
    struct statx info {};
    const QByteArray name = QFile::encodeName(path);
    // With flags 0 a link is followed, so a dangling link fails with ENOENT and reports NotFound.
    const int flags = links == Links::keep ? AT_SYMLINK_NOFOLLOW : 0;
    if (::statx(AT_FDCWD, name.constData(), flags, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
        const int error = errno;
        const QString fileName = QFileInfo(path).fileName();
        const QString detail = QString::fromLocal8Bit(std::strerror(error));
        // ENOTDIR, a regular file used as a folder in the path, counts as missing too.
        if (error == ENOENT || error == ENOTDIR)
            return makeError(ErrorCode::NotFound, QStringLiteral("File “%1” tidak ditemukan.").arg(fileName), detail);
        if (error == EACCES || error == EPERM)
            return makeError(ErrorCode::PermissionDenied,
                             QStringLiteral("Tidak ada izin untuk membaca “%1”.").arg(fileName), detail);
        return makeError(ErrorCode::Io, QStringLiteral("File “%1” tidak dapat dibaca.").arg(fileName), detail);
    }
    FileStatus status;
    status.isRegularFile = S_ISREG(info.stx_mode);
    status.isDirectory = S_ISDIR(info.stx_mode);
    status.size = qint64(info.stx_size);
    // Set only when the file system put the birth time in the returned mask; otherwise
    // creationTime stays empty.
    if (info.stx_mask & STATX_BTIME)
        status.creationTime = fromTimestamp(info.stx_btime);
    status.modificationTime = fromTimestamp(info.stx_mtime);
    status.modificationSeconds = info.stx_mtime.tv_sec;
    status.modificationNanoseconds = info.stx_mtime.tv_nsec;
    return status;
}

bool copyModificationTime(const FileStatus &status, const QString &path)
{
    struct timespec times[2] {};
    // Only the second entry, the modification time, is applied; UTIME_OMIT leaves the access time
    // as it was.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(status.modificationSeconds);
    times[1].tv_nsec = long(status.modificationNanoseconds);
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

} // namespace Lumio
