#pragma once

#include <QByteArray>
#include <QString>

namespace Lumio::Test {

// Writes content to path, creating parent folders; QFAIL-free so it can be
// used in helpers; returns false on failure.
bool writeFile(const QString &path, const QByteArray &content);
QByteArray readFile(const QString &path);

// The POSIX mode bits (e.g. 0600) of a file or folder; -1 when missing.
int unixMode(const QString &path);

} // namespace Lumio::Test
