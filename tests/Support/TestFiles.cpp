#include "Support/TestFiles.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Lumio::Test {

bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(content) == content.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString dataPath(const QString &relative)
{
    return QDir(qEnvironmentVariable("LUMIO_TEST_DATA")).filePath(relative);
}

int unixMode(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

ScopedUmask::ScopedUmask(int mask) : m_old(int(::umask(mode_t(mask)))) {}

ScopedUmask::~ScopedUmask()
{
    ::umask(mode_t(m_old));
}

} // namespace Lumio::Test
