#include "Platform/FileOps.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <climits>
#include <fcntl.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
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

// --- the desktop's trash, as freedesktop.org desktops keep it (Trash 1.0) --------

struct FileOps::TrashPlace
{
    // The trash: it holds files/ and info/.
    QString folder;
    // The folder the note's Path is relative to (a top folder's trash);
    // empty in the home trash, whose notes hold absolute paths.
    QString origin;
};

namespace {

constexpr qsizetype nameLimit = NAME_MAX;
const QString noteSuffix = QStringLiteral(".trashinfo");

// The nearest folder of path (path itself included) that exists.
QString existingAncestor(QString path)
{
    while (!QFileInfo::exists(path)) {
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            break;
        path = parent;
    }
    return path;
}

// The user's home folder: $HOME, else the account's.
QString homeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (QDir::isAbsolutePath(home))
        return home;
    struct passwd entry {};
    struct passwd *found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return QFile::decodeName(found->pw_dir);
    return {};
}

// Shortens name (before its extension) until its note's name, with room
// for a number added, is one the file system takes.
QString fittingName(QString name)
{
    const qsizetype room = nameLimit - noteSuffix.size() - 8;
    while (QFile::encodeName(name).size() > room && name.size() > 1) {
        const qsizetype dot = name.lastIndexOf(u'.');
        qsizetype cut = dot > 1 && name.size() - dot <= 16 ? dot - 1 : name.size() - 1;
        if (cut > 0 && name.at(cut).isLowSurrogate())
            --cut;
        name.remove(cut, name.at(cut).isHighSurrogate() ? 2 : 1);
    }
    return name;
}

// The name a file takes in the trash at the attempt-th try: its own, then
// "name.2.png", "name.3.png"…, at last with a random number.
QString trashName(const QString &name, int attempt)
{
    if (attempt == 1)
        return name;
    const QString number = attempt <= 1000 ? QString::number(attempt)
                                           : QString::number(QRandomGenerator::system()->generate(), 36);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0)
        return name.left(dot) + u'.' + number + name.mid(dot);
    return name + u'.' + number;
}

// A folder of a top folder's trash: a real folder (never a link) of the
// user's own, made owner-only when missing.
bool ownTrashFolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0) {
        if (errno != ENOENT || (::mkdir(name.constData(), S_IRWXU) != 0 && errno != EEXIST)
            || ::lstat(name.constData(), &status) != 0)
            return false;
    }
    return S_ISDIR(status.st_mode) && status.st_uid == ::getuid();
}

Error trashNotMade(const QString &trash, const QString &shown, const QString &detail)
{
    return makeError(ErrorCode::Io,
                     QStringLiteral("Tempat Sampah di “%1” tidak dapat dibuat, jadi “%2” tetap di tempatnya.")
                         .arg(QDir::toNativeSeparators(trash), shown),
                     detail);
}

Error otherFileSystem(const QString &shown, const QString &topFolder, const QString &detail)
{
    return makeError(ErrorCode::Unavailable,
                     QStringLiteral("“%1” ada di penyimpanan lain (%2) yang tidak punya Tempat Sampah yang dapat "
                                    "dipakai, jadi file itu tetap di tempatnya. Hapus file itu langsung dari "
                                    "penyimpanan tersebut bila memang tidak diperlukan.")
                         .arg(shown, QDir::toNativeSeparators(topFolder)),
                     detail);
}

// The trash chosen lies on another file system than the file after all (a
// folder of it is a mount or a link): the file would have to be copied.
Error trashElsewhere(const QString &shown, const QString &trash, const QString &detail)
{
    return makeError(ErrorCode::Unavailable,
                     QStringLiteral("Tempat Sampah di “%1” ada di penyimpanan lain daripada “%2”. File tidak disalin "
                                    "ke sana, jadi tetap di tempatnya.")
                         .arg(QDir::toNativeSeparators(trash), shown),
                     detail);
}

} // namespace

QString FileOps::homeTrashFolder()
{
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative path in the variable is no data home (XDG base directories).
    if (!QDir::isAbsolutePath(dataHome)) {
        const QString home = homeFolder();
        if (home.isEmpty())
            return {};
        dataHome = home + QStringLiteral("/.local/share");
    }
    return QDir::cleanPath(dataHome + QStringLiteral("/Trash"));
}

std::optional<quint64> FileOps::deviceOf(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return quint64(status.st_dev);
}

Result<FileOps::TrashPlace> FileOps::trashFor(const QString &folder, quint64 device, const QString &shown)
{
    const QString home = homeTrashFolder();
    if (home.isEmpty())
        return makeError(ErrorCode::Unavailable,
                         QStringLiteral("Tempat Sampah tidak ditemukan karena folder rumah Anda tidak diketahui, jadi "
                                        "“%1” tetap di tempatnya.")
                             .arg(shown),
                         QStringLiteral("no HOME and no XDG_DATA_HOME"));
    // The home trash takes the files of its own file system: a missing data
    // home or trash is made (owner-only, as desktops make them).
    if (deviceOf(existingAncestor(home)) == device) {
        for (const QString &part : {QStringLiteral("/files"), QStringLiteral("/info")}) {
            if (auto made = makePath(home + part, ownerOnlyFolder()); !made)
                return trashNotMade(home, shown, made.error().detail);
            if (!QFileInfo(home + part).isDir())
                return trashNotMade(home, shown, QStringLiteral("%1 is no folder").arg(part));
        }
        return TrashPlace{home, {}};
    }
    // Another file system: the trash of its top folder, the highest folder
    // of the path still on it.
    QString top = folder;
    for (;;) {
        const QString parent = QFileInfo(top).path();
        if (parent == top || deviceOf(parent) != device)
            break;
        top = parent;
    }
    return topFolderTrash(top, device, shown);
}

Result<FileOps::TrashPlace> FileOps::topFolderTrash(const QString &topFolder, quint64 device, const QString &shown)
{
    const auto ready = [&](const QString &trash) {
        return ownTrashFolder(trash) && ownTrashFolder(trash + QStringLiteral("/files"))
            && ownTrashFolder(trash + QStringLiteral("/info")) && deviceOf(trash + QStringLiteral("/files")) == device;
    };
    const QString uid = QString::number(::getuid());
    const QString base = topFolder == u'/' ? QString() : topFolder;
    // (1) The administrator's shared trash: used only when it is a real
    // folder (no link) with the sticky bit, so no user can take another's.
    const QString shared = base + QStringLiteral("/.Trash");
    struct stat status {};
    if (::lstat(QFile::encodeName(shared).constData(), &status) == 0) {
        if (S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX) != 0) {
            const QString own = shared + u'/' + uid;
            if (ready(own))
                return TrashPlace{own, topFolder};
            qCWarning(lcPlatform) << "trash: the shared trash" << shared << "has no usable folder" << uid;
        } else {
            qCWarning(lcPlatform) << "trash:" << shared
                                  << "is not used: it is no real folder with the sticky bit";
        }
    }
    // (2) The user's own trash of the top folder.
    const QString own = base + QStringLiteral("/.Trash-") + uid;
    if (ready(own))
        return TrashPlace{own, topFolder};
    return otherFileSystem(shown, topFolder, QStringLiteral("no usable trash under %1").arg(topFolder));
}

bool FileOps::writeTrashInfo(const QString &path, const QByteArray &content)
{
    const QByteArray name = QFile::encodeName(path);
    const int descriptor = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, ownerOnlyMode);
    if (descriptor < 0)
        return false;
    const auto fail = [&](int error) {
        ::close(descriptor);
        ::unlink(name.constData());
        errno = error;
        return false;
    };
    qint64 done = 0;
    while (done < content.size()) {
        errno = 0;
        const qint64 step = writeToDisk(descriptor, content.constData() + done, content.size() - done);
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            return fail(step == 0 || errno == 0 ? ENOSPC : errno);
        done += step;
    }
    errno = 0;
    if (!syncToDisk(descriptor))
        return fail(errno ? errno : EIO);
    if (::close(descriptor) != 0) {
        const int error = errno;
        ::unlink(name.constData());
        errno = error;
        return false;
    }
    return true;
}

Result<QString> FileOps::moveToTrash(const QString &path)
{
    const QFileInfo info(path);
    const QString shown = info.fileName();
    const QByteArray source = QFile::encodeName(info.absoluteFilePath());
    struct stat before {};
    if (shown.isEmpty() || ::lstat(source.constData(), &before) != 0)
        return makeError(ErrorCode::NotFound, QStringLiteral("File “%1” tidak ditemukan.").arg(shown),
                         QStringLiteral("missing"));
    const auto failed = [&shown](const QString &detail) {
        return makeError(ErrorCode::Io, QStringLiteral("File “%1” tidak dapat dipindahkan ke Tempat Sampah.").arg(shown),
                         detail);
    };
    // The folder that holds the file, links resolved: the original path the
    // note keeps and the file system come from it.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    const std::optional<quint64> device = folder.isEmpty() ? std::nullopt : deviceOf(folder);
    if (!device)
        return failed(QStringLiteral("folder not found"));
    auto place = trashFor(folder, *device, shown);
    if (!place)
        return place.error();
    const QString files = place->folder + QStringLiteral("/files");
    const QString notes = place->folder + QStringLiteral("/info");
    // Never a copy: a trash on another file system than the file is refused.
    if (deviceOf(files) != device)
        return trashElsewhere(shown, place->folder, QStringLiteral("trash on another file system"));
    const QString filesFound = QFileInfo(files).canonicalFilePath();

    const QString original = (folder == u'/' ? QString() : folder) + u'/' + shown;
    const QString noted = place->origin.isEmpty() ? original : QDir(place->origin).relativeFilePath(original);
    const QByteArray note = QByteArrayLiteral("[Trash Info]\nPath=") + QFile::encodeName(noted).toPercentEncoding("/")
        + QByteArrayLiteral("\nDeletionDate=")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")).toLatin1() + '\n';
    const QString base = fittingName(shown);
    for (int attempt = 1; attempt <= 1020; ++attempt) {
        const QString name = trashName(base, attempt);
        // The note comes first and only where none is: it claims the name.
        const QString notePath = notes + u'/' + name + noteSuffix;
        if (!writeTrashInfo(notePath, note)) {
            const int error = errno;
            if (error == EEXIST)
                continue;
            return makeError(error == EACCES || error == EPERM || error == EROFS ? ErrorCode::PermissionDenied
                                                                                : ErrorCode::Io,
                             QStringLiteral("Tempat Sampah di “%1” tidak dapat dipakai, jadi “%2” tetap di tempatnya.")
                                 .arg(QDir::toNativeSeparators(place->folder), shown),
                             QStringLiteral("trash info: ") + errnoText(error));
        }
        const QByteArray noteName = QFile::encodeName(notePath);
        const QString target = files + u'/' + name;
        const QByteArray targetName = QFile::encodeName(target);
        int moved = ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, targetName.constData(), RENAME_NOREPLACE);
        if (moved != 0 && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)) {
            // The file system cannot rename without replacing: the name is
            // looked at first (it was claimed by the note just made).
            struct stat taken {};
            if (::lstat(targetName.constData(), &taken) == 0)
                errno = EEXIST;
            else
                moved = ::rename(source.constData(), targetName.constData());
        }
        if (moved != 0) {
            const int error = errno;
            ::unlink(noteName.constData());
            if (error == EEXIST)
                continue;
            if (error == EXDEV)
                return trashElsewhere(shown, place->folder, errnoText(error));
            if (error == ENOENT)
                return makeError(ErrorCode::NotFound, QStringLiteral("File “%1” tidak ditemukan.").arg(shown),
                                 errnoText(error));
            if (error == EACCES || error == EPERM || error == EROFS)
                return makeError(ErrorCode::PermissionDenied,
                                 QStringLiteral("Tidak ada izin memindahkan “%1” ke Tempat Sampah.").arg(shown),
                                 errnoText(error));
            return failed(QStringLiteral("rename: ") + errnoText(error));
        }
        // Done only when the file now lies in the trash's files/ as it was
        // found before the move; otherwise it goes back where it was.
        struct stat after {};
        const bool ours = ::lstat(targetName.constData(), &after) == 0 && after.st_dev == before.st_dev
            && after.st_ino == before.st_ino;
        if (!ours || QFileInfo(QFileInfo(target).path()).canonicalFilePath() != filesFound) {
            const bool back = ours
                && ::renameat2(AT_FDCWD, targetName.constData(), AT_FDCWD, source.constData(), RENAME_NOREPLACE) == 0;
            if (back)
                ::unlink(noteName.constData());
            qCWarning(lcPlatform) << "trash: the moved file is not in" << filesFound << (back ? "; put back" : "");
            return failed(QStringLiteral("not in the trash after the move"));
        }
        syncFolder(files);
        syncFolder(notes);
        return target;
    }
    return failed(QStringLiteral("no free name in the trash"));
}

} // namespace Lumio
