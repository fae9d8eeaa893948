#include "Platform/InstanceLock.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>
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

Error runningCopy(const QString &path)
{
    return makeError(ErrorCode::Busy,
                     QStringLiteral("Lumio Duradu Divudoduv sudah berjalan. Tutup jendela yang lain terlebih "
                                    "dahulu agar data aktivitas tidak tertimpa."),
                     QStringLiteral("lock held by pid %1").arg(holderOf(path)));
}

Error folderHeld(const QString &folder, std::chrono::milliseconds waited)
{
    return makeError(ErrorCode::Busy,
                     QStringLiteral("Folder data tidak dapat dikunci: “%1” sedang dikunci oleh program lain. Tutup "
                                    "program itu, lalu buka Lumio Duradu Divudoduv lagi.")
                         .arg(QDir::toNativeSeparators(folder)),
                     QStringLiteral("data folder lock held for more than %1 ms").arg(waited.count()));
}

// Takes the data folder's own lock, polling for at most wait. False only
// when another holds it all that time; a file system without such locks
// lets the start go on without it, as before.
bool lockFolder(int descriptor, std::chrono::milliseconds wait)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + wait;
    std::chrono::milliseconds pause{2};
    for (;;) {
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return true;
        const Clock::time_point now = Clock::now();
        if (now >= deadline)
            return false;
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(100));
    }
}

// Whether a running copy holds the lock on the file at name, looked at
// through a descriptor of its own that is only read: a file with other
// names is never opened for writing.
bool heldByRunningCopy(const QByteArray &name, const struct stat &seen)
{
    const int probe = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (probe < 0)
        return false;
    const auto closeProbe = qScopeGuard([probe] { ::close(probe); });
    struct stat status {};
    if (::fstat(probe, &status) != 0 || status.st_dev != seen.st_dev || status.st_ino != seen.st_ino)
        return false;
    int locked = -1;
    do {
        locked = ::flock(probe, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    return locked != 0 && errno == EWOULDBLOCK;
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

InstanceLock::InstanceLock(const QString &dataDirectory, std::chrono::milliseconds folderWait)
    : m_path(QDir(dataDirectory).filePath(QStringLiteral("lumio.lock"))), m_folderWait(folderWait)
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
    // Never for long: a stopped copy or a script holding the folder's lock
    // ends the start with a message instead of holding it without a window.
    if (folderDescriptor >= 0 && !lockFolder(folderDescriptor, m_folderWait)) {
        qCWarning(lcPlatform) << "instance lock: the data folder stayed locked for" << m_folderWait.count() << "ms";
        return folderHeld(folder, m_folderWait);
    }

    // What stands at the name is looked at, never opened for writing, before
    // it is used. A name put back by another program meanwhile is looked at
    // again, a few times.
    int descriptor = -1;
    struct stat status {};
    for (int round = 0;; ++round) {
        int exclusive = 0;
        if (::lstat(name.constData(), &status) == 0) {
            if (S_ISLNK(status.st_mode)) {
                // Never followed: the link goes and its target stays as it was.
                if (::unlink(name.constData()) != 0 && errno != ENOENT)
                    return lockError(QStringLiteral("link not removed: ") + errnoText(errno));
                qCInfo(lcPlatform) << "instance lock: link in the lock file's place replaced";
                exclusive = O_EXCL;
            } else if (S_ISDIR(status.st_mode)) {
                if (::rmdir(name.constData()) != 0)
                    return notAFile(m_path);
                qCInfo(lcPlatform) << "instance lock: empty folder in the lock file's place replaced";
                exclusive = O_EXCL;
            } else if (!S_ISREG(status.st_mode)) {
                return notAFile(m_path);
            } else if (status.st_nlink > 1) {
                // The same file under another name, perhaps the user's own
                // anywhere on the file system: its data is never written.
                // A copy that runs on it still holds its lock.
                if (heldByRunningCopy(name, status))
                    return runningCopy(m_path);
                if (::unlink(name.constData()) != 0 && errno != ENOENT)
                    return lockError(QStringLiteral("hard link not removed: ") + errnoText(errno));
                qCInfo(lcPlatform) << "instance lock: a file with" << qulonglong(status.st_nlink)
                                   << "names in the lock file's place replaced by one of its own";
                exclusive = O_EXCL;
            }
        } else if (errno != ENOENT) {
            return lockError(QStringLiteral("lstat: ") + errnoText(errno));
        }

        descriptor = openLockFile(name, exclusive);
        if (descriptor < 0 && !exclusive && (errno == EACCES || errno == EPERM)) {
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
            if (error == EEXIST && round < 3)
                continue;
            if (error == ELOOP || error == EISDIR || error == ENXIO)
                return notAFile(m_path);
            return lockError(QStringLiteral("open: ") + errnoText(error));
        }
        if (::fstat(descriptor, &status) != 0) {
            const int error = errno;
            ::close(descriptor);
            return lockError(QStringLiteral("fstat: ") + errnoText(error));
        }
        if (!S_ISREG(status.st_mode)) {
            ::close(descriptor);
            return notAFile(m_path);
        }
        if (status.st_nlink <= 1)
            break;
        // A second name came between the look and the opening: nothing was
        // written; the next round replaces it.
        ::close(descriptor);
        descriptor = -1;
        if (round >= 3)
            return lockError(QStringLiteral("the lock file keeps getting other names"));
    }
    auto closeLock = qScopeGuard([descriptor] { ::close(descriptor); });

    int locked = -1;
    do {
        locked = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK)
            return runningCopy(m_path);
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
