#pragma once

#include <chrono>

#include <QString>

#include "Utils/Result.h"

namespace Lumio {

// Keeps a second copy of the program from working on the same data folder.
//
// The lock is the kernel's lock (flock) on the open file "lumio.lock": it
// goes with its holder however the holder ends, so a file left by a crash
// or a power cut never holds up a start. The file carries the holder's
// process id, for the log; what it holds otherwise does not matter.
class InstanceLock
{
public:
    // How long a start waits for the data folder's own lock (see acquire).
    static constexpr std::chrono::milliseconds defaultFolderWait{5000};

    explicit InstanceLock(const QString &dataDirectory, std::chrono::milliseconds folderWait = defaultFolderWait);
    // Closing the file gives the lock back; the file stays.
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Takes the lock; fails with Busy and an Indonesian message when another
    // running copy holds it. Whatever else stands at the lock's name is
    // taken over: a file of any content, a file that cannot be opened, an
    // empty folder, a link (replaced, never followed), a file with other
    // names (hard links: replaced by a file of its own, never written). A
    // FIFO, a socket, a device or a folder with content is left as it is
    // and fails at once with InvalidInput and a message that names it.
    //
    // Copies started together take turns through a lock on the data folder
    // itself. It is waited for folderWait at most: when anything else holds
    // it longer (a stopped copy, a script's flock), the start fails with
    // Busy and a message that names the folder.
    Result<void> acquire();

    const QString &filePath() const { return m_path; }

private:
    QString m_path;
    std::chrono::milliseconds m_folderWait;
    int m_descriptor = -1;
};

} // namespace Lumio
