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

} // namespace Lumio::Test
