#pragma once

#include <memory>

#include <QLockFile>
#include <QString>

#include "Utils/Result.h"

namespace Lumio {

// Keeps a second copy of the program from working on the same data folder.
class InstanceLock
{
public:
    explicit InstanceLock(const QString &dataDirectory);

    // Takes the lock; fails with Busy and an Indonesian message when another
    // running copy holds it. A lock left by a crashed copy is taken over.
    Result<void> acquire();

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace Lumio
