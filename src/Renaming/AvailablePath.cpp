/*
 * Finds a free path by probing the disk: availablePath splits the desired name with
 * splitExtension, then tries "name (n).ext" for n = 2, 3, and so on, until occupied finds nothing
 * there or isSameFile shows the path is the current file.
 */
#include "Renaming/AvailablePath.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Lumio {

namespace {

// Something exists at path, a dangling symbolic link included: a link holds
// its name just as a file does.
bool occupied(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace

SplitName splitExtension(const QString &fileName)
{
    // lastIndexOf gives -1 when there is no dot and 0 for a leading dot, and both keep the whole
    // name as base, so ".hidden" goes on to ".hidden (2)" while "a.tar.gz" splits into "a.tar" and
    // "gz".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return {fileName, {}};
    return {fileName.left(dot), fileName.mid(dot + 1)};
}

bool isSameFile(const QString &a, const QString &b)
{
    struct stat first {};
    struct stat second {};
    // stat follows symbolic links, unlike occupied, so a link and its target compare equal here.
    if (::stat(QFile::encodeName(a).constData(), &first) != 0 || ::stat(QFile::encodeName(b).constData(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

QString availablePath(const QString &desired, const QString &current)
{
    const QFileInfo info(desired);
    const QDir folder = info.dir();
    const SplitName name = splitExtension(info.fileName());
    QString candidate = desired;
    for (qint64 n = 2;; ++n) {
        if (!occupied(candidate))
            return candidate;
        if (!current.isEmpty() && isSameFile(candidate, current))
            return candidate;
        QString numbered = name.base + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
        if (!name.extension.isEmpty())
            numbered += QLatin1Char('.') + name.extension;
        candidate = folder.filePath(numbered);
    }
}

} // namespace Lumio
