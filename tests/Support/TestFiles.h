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

} // namespace Lumio::Test
