#pragma once

#include <functional>

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include "Utils/Result.h"

namespace Lumio {

// File-system changes that must be safe or that tests need to fail on demand.
// The default implementation works on the real file system; tests subclass it
// to inject faults a temporary folder cannot produce (CI runs as root).
class FileOps
{
public:
    virtual ~FileOps() = default;

    // Creates the folder and its missing parents. Existing folders are left as
    // they are. permissions apply to folders this call creates.
    virtual Result<void> makePath(const QString &path,
                                  QFileDevice::Permissions permissions = defaultFolderPermissions());

    // Moves from to to in one step and never replaces an existing file:
    // fails with AlreadyExists when to is taken, PermissionDenied when the
    // system refuses access.
    virtual Result<void> renameNoReplace(const QString &from, const QString &to);

    // Copies from to to without replacing anything: the data goes to a
    // temporary file beside the target, which is then renamed into place.
    // The copy keeps the source's modification time. On failure nothing is
    // left at to and the temporary file is removed.
    virtual Result<void> copyNoReplace(const QString &from, const QString &to);

    // Writes data to a temporary file beside the target and renames it into
    // place without replacing anything.
    virtual Result<void> writeNewFile(const QString &path, const QByteArray &data);

    // Replaces path atomically with data; the file gets permissions before it
    // becomes visible under its name. The old file stays on failure.
    virtual Result<void> writeAtomically(const QString &path, const QByteArray &data,
                                         QFileDevice::Permissions permissions = defaultFilePermissions());

    // The same for data too large to hold at once: write fills the temporary
    // file and returns false on failure, and then nothing replaces path.
    virtual Result<void> streamAtomically(const QString &path, const std::function<bool(QIODevice &)> &write,
                                          QFileDevice::Permissions permissions = defaultFilePermissions());

    // Moves the file to the desktop trash; never deletes it.
    virtual Result<QString> moveToTrash(const QString &path);

    static QFileDevice::Permissions defaultFolderPermissions();
    static QFileDevice::Permissions defaultFilePermissions();
    static QFileDevice::Permissions ownerOnlyFile();
    static QFileDevice::Permissions ownerOnlyFolder();
};

} // namespace Lumio
