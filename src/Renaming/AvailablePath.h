#pragma once

#include <QString>

namespace Lumio {

// The first free path for a file that wants the name of desired: desired
// itself when nothing is there, else "name (2).ext", "name (3).ext" and so on.
// A path held by current (the very file whose name is to change) counts as
// free. Nothing is created: another writer may take the name before the
// caller does, so callers write with a no-replace operation.
QString availablePath(const QString &desired, const QString &current = {});

// True when both paths name the same file-system object (device and inode).
// A path that cannot be read on either side gives false.
bool isSameFile(const QString &a, const QString &b);

// The name split at its last dot: base and extension (without the dot). A
// name whose only dot leads it (".hidden") has no extension.
struct SplitName
{
    QString base;
    QString extension;
};
SplitName splitExtension(const QString &fileName);

} // namespace Lumio
