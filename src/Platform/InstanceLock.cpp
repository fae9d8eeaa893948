#include "Platform/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include "Platform/FileOps.h"
#include "Platform/PlatformLog.h"

namespace Lumio {

namespace {

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

Error lockError(const QString &detail)
{
    return makeError(ErrorCode::Io, QStringLiteral("Folder data tidak dapat dikunci."), detail);
}

Error notAFile(const QString &path)
{
    return makeError(ErrorCode::InvalidInput,
                     QStringLiteral("Folder data tidak dapat dikunci: “%1” bukan file biasa. Hapus atau pindahkan "
                                    "“%1”, lalu buka Lumio Duradu Divudoduv lagi.")
                         .arg(QDir::toNativeSeparators(path)),
                     QStringLiteral("lock path is no regular file"));
}

// The process id a holder wrote into the file; 0 when it cannot be read.
qint64 holderOf(const QString &path)
{
    const auto data = FileOps::readRegularFile(path, 64, FileOps::Links::refuse);
    return data ? data->trimmed().toLongLong() : 0;
}

int openLockFile(const QByteArray &name, int extra = 0)
{
    // Non-blocking: a FIFO put there since it was looked at does not hold
    // the start up; it is refused below.
    int descriptor = -1;
    do {
        descriptor = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | extra,
                            0600);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

} // namespace

InstanceLock::InstanceLock(const QString &dataDirectory)
    : m_path(QDir(dataDirectory).filePath(QStringLiteral("lumio.lock")))
{
}

InstanceLock::~InstanceLock()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

Result<void> InstanceLock::acquire()
{
    if (m_descriptor >= 0)
        return {};
    const QString folder = QFileInfo(m_path).absolutePath();
    QDir().mkpath(folder);
    const QByteArray name = QFile::encodeName(m_path);

    // Copies that start at the same moment take turns over the steps below
    // (the folder's own lock, held for as long as they take), so that none
    // replaces a lock file another has just made and locked.
    const int folderDescriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const auto closeFolder = qScopeGuard([folderDescriptor] {
        if (folderDescriptor >= 0)
            ::close(folderDescriptor);
    });
    if (folderDescriptor >= 0) {
        while (::flock(folderDescriptor, LOCK_EX) != 0 && errno == EINTR) {
        }
    }

    // What stands at the name is looked at, never opened, before it is used.
    struct stat status {};
    if (::lstat(name.constData(), &status) == 0) {
        if (S_ISLNK(status.st_mode)) {
            // Never followed: the link goes and its target stays as it was.
            if (::unlink(name.constData()) != 0 && errno != ENOENT)
                return lockError(QStringLiteral("link not removed: ") + errnoText(errno));
            qCInfo(lcPlatform) << "instance lock: link in the lock file's place replaced";
        } else if (S_ISDIR(status.st_mode)) {
            if (::rmdir(name.constData()) != 0)
                return notAFile(m_path);
            qCInfo(lcPlatform) << "instance lock: empty folder in the lock file's place replaced";
        } else if (!S_ISREG(status.st_mode)) {
            return notAFile(m_path);
        }
    } else if (errno != ENOENT) {
        return lockError(QStringLiteral("lstat: ") + errnoText(errno));
    }

    int descriptor = openLockFile(name);
    if (descriptor < 0 && (errno == EACCES || errno == EPERM)) {
        // A file this user may not write is no lock a running copy holds:
        // each copy makes its lock file itself, owner-only. It is replaced.
        const int error = errno;
        if (::unlink(name.constData()) != 0)
            return lockError(QStringLiteral("open: %1; unlink: %2").arg(errnoText(error), errnoText(errno)));
        qCInfo(lcPlatform) << "instance lock: file that could not be opened replaced";
        descriptor = openLockFile(name, O_EXCL);
    }
    if (descriptor < 0) {
        const int error = errno;
        if (error == ELOOP || error == EISDIR || error == ENXIO)
            return notAFile(m_path);
        return lockError(QStringLiteral("open: ") + errnoText(error));
    }
    auto closeLock = qScopeGuard([descriptor] { ::close(descriptor); });
    if (::fstat(descriptor, &status) != 0)
        return lockError(QStringLiteral("fstat: ") + errnoText(errno));
    if (!S_ISREG(status.st_mode))
        return notAFile(m_path);

    int locked = -1;
    do {
        locked = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK)
            return makeError(ErrorCode::Busy,
                             QStringLiteral("Lumio Duradu Divudoduv sudah berjalan. Tutup jendela yang lain terlebih "
                                            "dahulu agar data aktivitas tidak tertimpa."),
                             QStringLiteral("lock held by pid %1").arg(holderOf(m_path)));
        return lockError(QStringLiteral("flock: ") + errnoText(error));
    }

    // The holder's id, for the log of a copy that is refused; owner-only as
    // every file of the data folder. A failure here leaves the lock as good
    // as it is.
    if (::fchmod(descriptor, 0600) != 0)
        qCWarning(lcPlatform) << "instance lock: mode not set:" << errnoText(errno);
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(descriptor, 0) != 0 || ::pwrite(descriptor, pid.constData(), std::size_t(pid.size()), 0) != pid.size())
        qCWarning(lcPlatform) << "instance lock: process id not written:" << errnoText(errno);
    closeLock.dismiss();
    m_descriptor = descriptor;
    return {};
}

} // namespace Lumio
