/*
 * Small file and environment helpers for tests. Reads and writes go through QFile, permission
 * checks through stat, and OwnHome, ScopedUmask and ScopedVariable change process-wide state in
 * their constructors and restore or remove it in their destructors, so their lifetimes bracket the
 * code that depends on them.
 */
#include "Support/TestFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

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
    // A short write counts as failure.
    return file.write(content) == content.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file gives the same empty result as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString dataPath(const QString &relative)
{
    // With the variable unset, relative resolves against the working folder.
    return QDir(qEnvironmentVariable("LUMIO_TEST_DATA")).filePath(relative);
}

int unixMode(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // 07777 keeps permission, setuid, setgid and sticky bits and drops the file type: a regular
    // file with 0100644 gives 0644.
    return int(info.st_mode & 07777);
}

// umask returns the mask it replaces, which the destructor puts back.
ScopedUmask::ScopedUmask(int mask) : m_old(int(::umask(mode_t(mask)))) {}

ScopedUmask::~ScopedUmask()
{
    ::umask(mode_t(m_old));
}

OwnHome::OwnHome()
{
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    std::string pattern = ((error ? std::filesystem::path("/tmp") : temporary) / "lumio-test-home-XXXXXX").string();
    // mkdtemp replaces the X's in place and creates the folder readable only by its owner; the
    // tests cannot go on without it.
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("lumio tests: no home folder of their own");
        std::abort();
    }
    // With XDG_CONFIG_HOME and XDG_STATE_HOME unset, lookups fall back to defaults under the new
    // HOME.
    m_path = QByteArray(pattern.c_str());
    ::setenv("HOME", m_path.constData(), 1);
    ::setenv("XDG_DATA_HOME", (m_path + "/.local/share").constData(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_STATE_HOME");
}

OwnHome::~OwnHome()
{
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(m_path.constData()), ignored);
}

// Only the pointer is kept, so name must outlive the object, as a string literal does.
ScopedVariable::ScopedVariable(const char *name, const QByteArray &value)
    : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
{
    // A null value unsets the variable, while an empty non-null one sets it to the empty string.
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

ScopedVariable::~ScopedVariable()
{
    if (m_wasSet)
        qputenv(m_name, m_old);
    else
        qunsetenv(m_name);
}

} // namespace Lumio::Test
