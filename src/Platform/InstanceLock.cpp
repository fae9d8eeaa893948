#include "Platform/InstanceLock.h"

#include <QDir>

namespace Lumio {

InstanceLock::InstanceLock(const QString &dataDirectory)
    : m_path(QDir(dataDirectory).filePath(QStringLiteral("lumio.lock")))
{
}

Result<void> InstanceLock::acquire()
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    m_lock = std::make_unique<QLockFile>(m_path);
    m_lock->setStaleLockTime(0); // only a dead owner makes the lock stale
    if (m_lock->tryLock(0))
        return {};
    if (m_lock->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host;
        QString app;
        m_lock->getLockInfo(&pid, &host, &app);
        return makeError(ErrorCode::Busy,
                         QStringLiteral("Lumio Duradu Divudoduv sudah berjalan. Tutup jendela yang lain terlebih dahulu "
                                        "agar data aktivitas tidak tertimpa."),
                         QStringLiteral("lock held by pid %1").arg(pid));
    }
    return makeError(ErrorCode::Io, QStringLiteral("Folder data tidak dapat dikunci."),
                     QStringLiteral("lock error %1").arg(int(m_lock->error())));
}

} // namespace Lumio
