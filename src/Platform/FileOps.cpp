#include "Platform/FileOps.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include "Platform/PlatformLog.h"

namespace Lumio {

namespace {

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString temporarySibling(const QString &target)
{
    const QFileInfo info(target);
    const QString token = QString::number(QRandomGenerator::system()->generate64(), 36);
    return info.dir().filePath(QStringLiteral(".%1.%2.part").arg(info.fileName().left(60), token));
}

constexpr mode_t ownerOnlyMode = S_IRUSR | S_IWUSR;

// The mode a new file of kind starts from: owner-only for the program's
// data, what the umask leaves of 0666 for documents (the kernel applies it
// when the file is created with that mode).
mode_t creationMode(FileKind kind)
{
    return kind == FileKind::document ? (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH) : ownerOnlyMode;
}

// Whether path itself is a symbolic link.
bool isLink(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

// Opens a file for reading without blocking (a FIFO returns at once) and
// refuses anything but a regular file; the caller closes the descriptor.
Result<int> openRegularForReading(const QString &path, FileOps::Links links, struct stat &status)
{
    const QString shown = QFileInfo(path).fileName();
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (links == FileOps::Links::refuse ? O_NOFOLLOW : 0);
    const int descriptor = ::open(QFile::encodeName(path).constData(), flags);
    if (descriptor < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR || error == ELOOP)
            return makeError(ErrorCode::NotFound, QStringLiteral("File “%1” tidak ditemukan.").arg(shown),
                             errnoText(error));
        if (error == EACCES || error == EPERM)
            return makeError(ErrorCode::PermissionDenied, QStringLiteral("Tidak ada izin membaca “%1”.").arg(shown),
                             errnoText(error));
        return makeError(ErrorCode::Io, QStringLiteral("File “%1” tidak dapat dibaca.").arg(shown), errnoText(error));
    }
    if (::fstat(descriptor, &status) != 0) {
        const int error = errno;
        ::close(descriptor);
        return makeError(ErrorCode::Io, QStringLiteral("File “%1” tidak dapat dibaca.").arg(shown), errnoText(error));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return makeError(ErrorCode::InvalidInput, QStringLiteral("“%1” bukan file biasa.").arg(shown),
                         QStringLiteral("not a regular file"));
    }
    return descriptor;
}

} // namespace

void FileOps::prepareLargeBuffer(char *data, qsizetype size)
{
    const quintptr page = quintptr(::sysconf(_SC_PAGESIZE));
    // A few pages come as cheaply one by one.
    if (quintptr(size) < 16 * page)
        return;
    constexpr quintptr huge = quintptr(2) << 20;
    const quintptr begin = (quintptr(data) + huge - 1) & ~(huge - 1);
    const quintptr end = (quintptr(data) + quintptr(size)) & ~(huge - 1);
    if (end > begin)
        (void)::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    // Whole pages inside the buffer; an older kernel refuses, and the pages
    // then come as they are written.
    const quintptr first = (quintptr(data) + page - 1) & ~(page - 1);
    const quintptr last = (quintptr(data) + quintptr(size)) & ~(page - 1);
    if (last > first)
        (void)::madvise(reinterpret_cast<void *>(first), last - first, MADV_POPULATE_WRITE);
#endif
}

QFileDevice::Permissions FileOps::defaultFolderPermissions()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
}

QFileDevice::Permissions FileOps::ownerOnlyFolder()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
}

Result<void> FileOps::makePath(const QString &path, QFileDevice::Permissions permissions)
{
    const QFileInfo info(path);
    if (info.isDir())
        return {};
    if (info.exists())
        return makeError(ErrorCode::AlreadyExists, QStringLiteral("“%1” sudah ada dan bukan folder.").arg(path),
                         QStringLiteral("not a directory"));
    // Create the missing folders from the outermost down, each with the mode.
    QStringList missing;
    QString current = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!QFileInfo::exists(current)) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).path();
        if (parent == current)
            break;
        current = parent;
    }
    bool created = true;
    for (const QString &folder : std::as_const(missing)) {
        if (!QDir().mkdir(folder, permissions) && !QFileInfo(folder).isDir()) {
            created = false;
            break;
        }
    }
    if (!created)
        return makeError(ErrorCode::Io, QStringLiteral("Folder “%1” tidak dapat dibuat.").arg(path),
                         QStringLiteral("mkpath failed"));
    return {};
}

Result<void> FileOps::makePrivateFolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        return makePath(path, ownerOnlyFolder());
    if (!S_ISDIR(status.st_mode))
        return makeError(ErrorCode::AlreadyExists, QStringLiteral("“%1” sudah ada dan bukan folder.").arg(path),
                         QStringLiteral("not a directory"));
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return {};
    if (::chmod(name.constData(), S_IRWXU) != 0) {
        const int error = errno;
        qCWarning(lcPlatform).nospace() << "data folder " << path << " stays open to others (mode "
                                        << Qt::oct << (status.st_mode & 07777) << "): " << errnoText(error);
        return makeError(ErrorCode::PermissionDenied,
                         QStringLiteral("Izin folder data “%1” tidak dapat dibatasi untuk Anda saja.").arg(path),
                         errnoText(error));
    }
    qCInfo(lcPlatform).nospace() << "data folder " << path << " was open to others (mode " << Qt::oct
                                 << (status.st_mode & 07777) << "), now owner-only (700)";
    return {};
}

Result<void> FileOps::renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return {};
    int error = errno;
    if (error == EINVAL || error == ENOSYS || error == ENOTSUP) {
        // The file system cannot rename without replacing: link then unlink.
        if (::link(source.constData(), target.constData()) == 0) {
            ::unlink(source.constData());
            return {};
        }
        error = errno;
    }
    if (error == EEXIST)
        return makeError(ErrorCode::AlreadyExists, QStringLiteral("File “%1” sudah ada.").arg(QFileInfo(to).fileName()),
                         QStringLiteral("target exists"));
    if (error == ENOENT)
        return makeError(ErrorCode::NotFound, QStringLiteral("File “%1” tidak ditemukan.").arg(QFileInfo(from).fileName()),
                         errnoText(error));
    if (error == EACCES || error == EPERM)
        return makeError(ErrorCode::PermissionDenied,
                         QStringLiteral("Tidak ada izin memindahkan “%1”.").arg(QFileInfo(from).fileName()),
                         errnoText(error));
    return makeError(ErrorCode::Io, QStringLiteral("File “%1” tidak dapat dipindahkan.").arg(QFileInfo(from).fileName()),
                     errnoText(error));
}

// The temporary file of an atomic write. Writes go straight to the disk
// through FileOps::writeToDisk; the first failure sticks, so a caller that
// ignores a write's result still cannot commit a short file.
class FileOps::AtomicDevice : public QIODevice
{
public:
    AtomicDevice(FileOps &ops, int descriptor) : m_ops(ops), m_descriptor(descriptor)
    {
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    qint64 written() const { return m_written; }
    int failure() const { return m_error; }
    bool failed() const { return m_failed; }

protected:
    qint64 readData(char *, qint64) override { return -1; }

    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_failed)
            return -1;
        qint64 done = 0;
        while (done < size) {
            errno = 0;
            const qint64 step = m_ops.writeToDisk(m_descriptor, data + done, size - done);
            if (step < 0 && errno == EINTR)
                continue;
            if (step <= 0 || step > size - done) {
                m_failed = true;
                m_error = step == 0 || errno == 0 ? ENOSPC : errno;
                setErrorString(errnoText(m_error));
                return -1;
            }
            done += step;
        }
        m_written += done;
        return done;
    }

private:
    FileOps &m_ops;
    int m_descriptor;
    qint64 m_written = 0;
    bool m_failed = false;
    int m_error = 0;
};

qint64 FileOps::writeToDisk(int descriptor, const char *data, qint64 size)
{
    return ::write(descriptor, data, std::size_t(std::min<qint64>(size, 1 << 30)));
}

bool FileOps::syncToDisk(int descriptor)
{
    return ::fsync(descriptor) == 0;
}

Result<void> FileOps::writeAtomically(const QString &path, const QByteArray &data, FileKind kind)
{
    return streamAtomically(path, [&](QIODevice &file) { return file.write(data) == data.size(); }, kind);
}

namespace {

Error saveError(const QString &shown, int error, const QString &what)
{
    const QString detail = what + QStringLiteral(": ") + errnoText(error);
    if (error == ENOSPC || error == EDQUOT)
        return makeError(ErrorCode::Io, QStringLiteral("Ruang disk tidak cukup untuk menyimpan “%1”.").arg(shown), detail);
    if (error == EACCES || error == EPERM || error == EROFS)
        return makeError(ErrorCode::PermissionDenied, QStringLiteral("Tidak ada izin menyimpan “%1”.").arg(shown), detail);
    return makeError(ErrorCode::Io, QStringLiteral("File “%1” tidak dapat disimpan.").arg(shown), detail);
}

// Makes a name change in folder durable; the data already is.
void syncFolder(const QString &folder)
{
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

} // namespace

Result<QString> FileOps::writeTemporary(const QString &target, const std::function<bool(QIODevice &)> &write,
                                        FileKind kind, const QString &replaced, const std::function<bool(int)> &finish)
{
    const QString shown = QFileInfo(target).fileName();
    const QString temporary = temporarySibling(target);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    const int descriptor = ::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                                  creationMode(kind));
    if (descriptor < 0)
        return saveError(shown, errno, QStringLiteral("create"));
    bool stillOpen = true;
    const auto discard = [&](int error, const QString &what) -> Error {
        if (stillOpen)
            ::close(descriptor);
        ::unlink(temporaryName.constData());
        return saveError(shown, error, what);
    };

    // The mode is set before any data goes in, so the new file is never
    // readable by others, not even for a moment. A document keeps what the
    // umask left of its creation mode; the program's data is owner-only
    // whatever the umask. The file replaced keeps its limits: group and
    // others get no access it did not give them.
    mode_t mode = ownerOnlyMode;
    if (kind == FileKind::document) {
        struct stat created {};
        if (::fstat(descriptor, &created) != 0)
            return discard(errno, QStringLiteral("stat"));
        mode = created.st_mode & 0777;
    }
    // Personal data looks at the file itself, never through a link.
    const auto lookAt = kind == FileKind::personal ? ::lstat : ::stat;
    if (struct stat old {}; !replaced.isEmpty() && lookAt(QFile::encodeName(replaced).constData(), &old) == 0
                            && S_ISREG(old.st_mode))
        mode = (mode & S_IRWXU) | (mode & old.st_mode & (S_IRWXG | S_IRWXO));
    if (::fchmod(descriptor, mode) != 0)
        return discard(errno, QStringLiteral("chmod"));

    AtomicDevice device(*this, descriptor);
    const bool completed = write(device);
    if (device.failed())
        return discard(device.failure(), QStringLiteral("write"));
    if (!completed)
        return discard(EIO, QStringLiteral("writer gave up"));
    errno = 0;
    if (finish && !finish(descriptor))
        return discard(errno ? errno : EIO, QStringLiteral("finish"));
    errno = 0;
    if (!syncToDisk(descriptor))
        return discard(errno ? errno : EIO, QStringLiteral("sync"));
    // The file must hold exactly what was written before it takes the name.
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return discard(errno, QStringLiteral("stat"));
    if (status.st_size != device.written())
        return discard(EIO, QStringLiteral("size %1 of %2").arg(qint64(status.st_size)).arg(device.written()));
    stillOpen = false;
    if (::close(descriptor) != 0)
        return discard(errno, QStringLiteral("close"));
    return temporary;
}

Result<void> FileOps::streamAtomically(const QString &path, const std::function<bool(QIODevice &)> &write,
                                       FileKind kind)
{
    // Settings and documents are written through a link to the file it
    // names, as editors do. Personal data never is: its file replaces the
    // link, so a link planted in the data folder cannot make the program
    // overwrite, or widen, a file elsewhere.
    QString target = path;
    QString replaced = path;
    if (isLink(path)) {
        if (kind == FileKind::personal) {
            replaced.clear();
            qCWarning(lcPlatform) << "a link stood in place of" << QFileInfo(path).fileName()
                                  << "; it is replaced by the file, its target is left alone";
        } else {
            target = replaced = QFileInfo(path).symLinkTarget();
        }
    }
    auto temporary = writeTemporary(target, write, kind, replaced);
    if (!temporary)
        return temporary.error();
    if (::rename(QFile::encodeName(*temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        QFile::remove(*temporary);
        return saveError(QFileInfo(path).fileName(), error, QStringLiteral("rename"));
    }
    syncFolder(QFileInfo(target).absolutePath());
    return {};
}

Result<void> FileOps::writeNewFile(const QString &path, const QByteArray &data, FileKind kind)
{
    if (QFileInfo::exists(path))
        return makeError(ErrorCode::AlreadyExists, QStringLiteral("File “%1” sudah ada.").arg(QFileInfo(path).fileName()),
                         QStringLiteral("target exists"));
    auto temporary = writeTemporary(
        path, [&](QIODevice &file) { return file.write(data) == data.size(); }, kind, {});
    if (!temporary)
        return temporary.error();
    auto moved = renameNoReplace(*temporary, path);
    if (!moved) {
        QFile::remove(*temporary);
        return moved;
    }
    syncFolder(QFileInfo(path).absolutePath());
    return {};
}

Result<void> FileOps::copyNoReplace(const QString &from, const QString &to, FileKind kind)
{
    QFile source(from);
    struct stat sourceStatus {};
    if (!source.open(QIODevice::ReadOnly) || ::fstat(source.handle(), &sourceStatus) != 0)
        return makeError(ErrorCode::NotFound, QStringLiteral("File “%1” tidak dapat dibaca.").arg(QFileInfo(from).fileName()),
                         source.errorString());
    if (QFileInfo::exists(to))
        return makeError(ErrorCode::AlreadyExists, QStringLiteral("File “%1” sudah ada.").arg(QFileInfo(to).fileName()),
                         QStringLiteral("target exists"));
    QString readFailure;
    auto temporary = writeTemporary(
        to,
        [&](QIODevice &out) {
            while (!source.atEnd()) {
                const QByteArray buffer = source.read(1 << 20);
                if (buffer.isEmpty() && source.error() != QFileDevice::NoError) {
                    readFailure = source.errorString();
                    return false;
                }
                if (out.write(buffer) != buffer.size())
                    return false;
            }
            return true;
        },
        kind, {},
        // The copy keeps the source's modification time, to the nanosecond.
        [&](int descriptor) {
            const struct timespec times[2] = {{0, UTIME_OMIT}, sourceStatus.st_mtim};
            return ::futimens(descriptor, times) == 0;
        });
    if (!temporary)
        return makeError(temporary.error().code,
                         QStringLiteral("File “%1” tidak dapat disalin.").arg(QFileInfo(from).fileName()),
                         readFailure.isEmpty() ? temporary.error().detail : readFailure);
    auto moved = renameNoReplace(*temporary, to);
    if (!moved) {
        QFile::remove(*temporary);
        return moved;
    }
    syncFolder(QFileInfo(to).absolutePath());
    return {};
}

Result<QByteArray> FileOps::readFile(const QString &path, qint64 maxBytes, Links links)
{
    return readRegularFile(path, maxBytes, links);
}

Result<QByteArray> FileOps::readRegularFile(const QString &path, qint64 maxBytes, Links links, qsizetype spare)
{
    const QString shown = QFileInfo(path).fileName();
    struct stat status {};
    const Result<int> opened = openRegularForReading(path, links, status);
    if (!opened)
        return opened.error();
    const int descriptor = *opened;
    const auto closer = qScopeGuard([descriptor] { ::close(descriptor); });
    const auto tooLarge = [&] {
        return makeError(ErrorCode::InvalidInput, QStringLiteral("File “%1” terlalu besar.").arg(shown),
                         QStringLiteral("larger than %1 bytes").arg(maxBytes));
    };
    if (status.st_size > maxBytes)
        return tooLarge();
    // The size may change while the file is read: read to the end, within the bound.
    QByteArray data;
    data.reserve(qsizetype(std::min<qint64>(maxBytes, status.st_size) + 1 + spare));
    prepareLargeBuffer(data.data(), data.capacity());
    data.resize(qsizetype(std::min<qint64>(maxBytes, status.st_size) + 1));
    qint64 filled = 0;
    for (;;) {
        if (filled == data.size()) {
            if (filled > maxBytes)
                return tooLarge();
            const qint64 grown = std::min<qint64>(maxBytes + 1, std::max<qint64>(filled * 2, 4096));
            data.reserve(qsizetype(grown + spare));
            prepareLargeBuffer(data.data(), data.capacity());
            data.resize(qsizetype(grown));
        }
        const ssize_t step = ::read(descriptor, data.data() + filled, std::size_t(data.size() - filled));
        if (step < 0 && errno == EINTR)
            continue;
        if (step < 0)
            return makeError(ErrorCode::Io, QStringLiteral("File “%1” tidak dapat dibaca.").arg(shown),
                             errnoText(errno));
        if (step == 0)
            break;
        filled += step;
    }
    if (filled > maxBytes)
        return tooLarge();
    // Another program cut the file short meanwhile: what was read is no
    // whole file, so it is a read error rather than a damaged file.
    if (filled < status.st_size)
        return makeError(ErrorCode::Io, QStringLiteral("File “%1” tidak dapat dibaca.").arg(shown),
                         QStringLiteral("file shrank while being read"));
    data.resize(qsizetype(filled));
    return data;
}

Result<QByteArray> FileOps::readFileTail(const QString &path, qint64 maxBytes, Links links)
{
    return readRegularFileTail(path, maxBytes, links);
}

Result<QByteArray> FileOps::readRegularFileTail(const QString &path, qint64 maxBytes, Links links)
{
    const QString shown = QFileInfo(path).fileName();
    struct stat status {};
    const Result<int> opened = openRegularForReading(path, links, status);
    if (!opened)
        return opened.error();
    const int descriptor = *opened;
    const auto closer = qScopeGuard([descriptor] { ::close(descriptor); });
    const auto readError = [&shown](const QString &detail) {
        return makeError(ErrorCode::Io, QStringLiteral("File “%1” tidak dapat dibaca.").arg(shown), detail);
    };
    const qint64 start = std::max<qint64>(0, qint64(status.st_size) - std::max<qint64>(maxBytes, 0));
    // Read what is there from start on, within the bound, even when the file
    // grows or shrinks meanwhile.
    QByteArray data(qsizetype(qint64(status.st_size) - start), Qt::Uninitialized);
    qint64 filled = 0;
    while (filled < data.size()) {
        const ssize_t step = ::pread(descriptor, data.data() + filled, std::size_t(data.size() - filled), start + filled);
        if (step < 0 && errno == EINTR)
            continue;
        if (step < 0)
            return readError(errnoText(errno));
        if (step == 0)
            break;
        filled += step;
    }
    data.resize(qsizetype(filled));
    return data;
}

Result<QString> FileOps::moveToTrash(const QString &path)
{
    QString inTrash;
    if (!QFile::exists(path))
        return makeError(ErrorCode::NotFound, QStringLiteral("File “%1” tidak ditemukan.").arg(QFileInfo(path).fileName()),
                         QStringLiteral("missing"));
    if (!QFile::moveToTrash(path, &inTrash))
        return makeError(ErrorCode::Io,
                         QStringLiteral("File “%1” tidak dapat dipindahkan ke Tempat Sampah.").arg(QFileInfo(path).fileName()),
                         QStringLiteral("moveToTrash failed"));
    return inTrash;
}

} // namespace Lumio
