#include "Platform/FileOps.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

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

} // namespace

QFileDevice::Permissions FileOps::defaultFolderPermissions()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
}

QFileDevice::Permissions FileOps::defaultFilePermissions()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
}

QFileDevice::Permissions FileOps::ownerOnlyFile()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner;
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

Result<void> FileOps::copyNoReplace(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return makeError(ErrorCode::NotFound, QStringLiteral("File “%1” tidak dapat dibaca.").arg(QFileInfo(from).fileName()),
                         source.errorString());
    if (QFileInfo::exists(to))
        return makeError(ErrorCode::AlreadyExists, QStringLiteral("File “%1” sudah ada.").arg(QFileInfo(to).fileName()),
                         QStringLiteral("target exists"));
    const QString temporary = temporarySibling(to);
    QFile out(temporary);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return makeError(ErrorCode::Io, QStringLiteral("File “%1” tidak dapat ditulis.").arg(QFileInfo(to).fileName()),
                         out.errorString());
    auto fail = [&](const QString &detail) -> Result<void> {
        out.close();
        QFile::remove(temporary);
        return makeError(ErrorCode::Io, QStringLiteral("File “%1” tidak dapat disalin.").arg(QFileInfo(from).fileName()),
                         detail);
    };
    QByteArray buffer;
    while (!source.atEnd()) {
        buffer = source.read(1 << 20);
        if (buffer.isEmpty() && source.error() != QFileDevice::NoError)
            return fail(source.errorString());
        if (out.write(buffer) != buffer.size())
            return fail(out.errorString());
    }
    if (!out.flush() || ::fsync(out.handle()) != 0)
        return fail(out.errorString());
    out.setFileTime(source.fileTime(QFileDevice::FileModificationTime), QFileDevice::FileModificationTime);
    out.close();
    auto moved = renameNoReplace(temporary, to);
    if (!moved) {
        QFile::remove(temporary);
        return moved;
    }
    return {};
}

Result<void> FileOps::writeNewFile(const QString &path, const QByteArray &data)
{
    if (QFileInfo::exists(path))
        return makeError(ErrorCode::AlreadyExists, QStringLiteral("File “%1” sudah ada.").arg(QFileInfo(path).fileName()),
                         QStringLiteral("target exists"));
    const QString temporary = temporarySibling(path);
    QFile out(temporary);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return makeError(ErrorCode::Io, QStringLiteral("File “%1” tidak dapat ditulis.").arg(QFileInfo(path).fileName()),
                         out.errorString());
    if (out.write(data) != data.size() || !out.flush() || ::fsync(out.handle()) != 0) {
        const QString detail = out.errorString();
        out.close();
        QFile::remove(temporary);
        return makeError(ErrorCode::Io, QStringLiteral("File “%1” tidak dapat ditulis.").arg(QFileInfo(path).fileName()),
                         detail);
    }
    out.close();
    auto moved = renameNoReplace(temporary, path);
    if (!moved)
        QFile::remove(temporary);
    return moved;
}

Result<void> FileOps::writeAtomically(const QString &path, const QByteArray &data, QFileDevice::Permissions permissions)
{
    return streamAtomically(path, [&](QIODevice &file) { return file.write(data) == data.size(); }, permissions);
}

Result<void> FileOps::streamAtomically(const QString &path, const std::function<bool(QIODevice &)> &write,
                                       QFileDevice::Permissions permissions)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return makeError(ErrorCode::Io, QStringLiteral("File “%1” tidak dapat ditulis.").arg(QFileInfo(path).fileName()),
                         file.errorString());
    // Set the mode on the temporary file before any data goes in, so the new
    // file is never readable by others, not even for a moment.
    if (!file.setPermissions(permissions)) {
        file.cancelWriting();
        return makeError(ErrorCode::Io, QStringLiteral("Izin file “%1” tidak dapat diatur.").arg(QFileInfo(path).fileName()),
                         file.errorString());
    }
    if (!write(file)) {
        const QString detail = file.errorString();
        file.cancelWriting();
        return makeError(ErrorCode::Io, QStringLiteral("File “%1” tidak dapat ditulis.").arg(QFileInfo(path).fileName()),
                         detail);
    }
    if (!file.commit())
        return makeError(ErrorCode::Io, QStringLiteral("File “%1” tidak dapat disimpan.").arg(QFileInfo(path).fileName()),
                         file.errorString());
    return {};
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
