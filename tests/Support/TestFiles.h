#pragma once

#include <QByteArray>
#include <QString>

namespace Lumio::Test {

// Writes content to path, creating parent folders; QFAIL-free so it can be
// used in helpers; returns false on failure.
bool writeFile(const QString &path, const QByteArray &content);
QByteArray readFile(const QString &path);

// A file beside the running test's sources (the folder the build names in
// LUMIO_TEST_DATA).
QString dataPath(const QString &relative);

// The POSIX mode bits (e.g. 0600) of a file or folder; -1 when missing.
int unixMode(const QString &path);

// The process's umask for the life of the object, as a login shell sets it;
// the old one comes back at the end.
class ScopedUmask
{
public:
    explicit ScopedUmask(int mask);
    ~ScopedUmask();
    ScopedUmask(const ScopedUmask &) = delete;
    ScopedUmask &operator=(const ScopedUmask &) = delete;

private:
    int m_old;
};

// A home folder of the test program's own for the life of the object,
// removed at the end: HOME and XDG_DATA_HOME point into it, and
// XDG_CONFIG_HOME and XDG_STATE_HOME follow HOME. Whatever the tests move to
// the desktop's trash or write under "~" lands there, never in the user's
// home, a data home the caller set, or the working folder. Made before the
// application object, so that Qt reads these paths from it.
class OwnHome
{
public:
    OwnHome();
    ~OwnHome();
    OwnHome(const OwnHome &) = delete;
    OwnHome &operator=(const OwnHome &) = delete;

private:
    QByteArray m_path;
};

// An environment variable set (or, with a null value, unset) for the life
// of the object; the old value, or its absence, comes back at the end.
class ScopedVariable
{
public:
    ScopedVariable(const char *name, const QByteArray &value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_old;
};

} // namespace Lumio::Test
