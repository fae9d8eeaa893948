#pragma once

#include <QSet>

#include "Platform/FileOps.h"

namespace Lumio::Test {

// File operations for which some files exist but cannot be read, as a file
// of another owner or of mode 000 is for a normal user. Tests run as root in
// CI, where chmod takes nothing away.
class UnreadableFileOps : public FileOps
{
public:
    explicit UnreadableFileOps(QSet<QString> unreadable = {}) : m_unreadable(std::move(unreadable)) {}

    void refuse(const QString &path) { m_unreadable.insert(path); }

    Result<QByteArray> readFile(const QString &path, qint64 maxBytes, Links links) override
    {
        if (m_unreadable.contains(path))
            return makeError(ErrorCode::PermissionDenied, QStringLiteral("Tidak ada izin membaca file."),
                             QStringLiteral("Permission denied"));
        return FileOps::readFile(path, maxBytes, links);
    }

    Result<QByteArray> readFileTail(const QString &path, qint64 maxBytes, Links links) override
    {
        if (m_unreadable.contains(path))
            return makeError(ErrorCode::PermissionDenied, QStringLiteral("Tidak ada izin membaca file."),
                             QStringLiteral("Permission denied"));
        return FileOps::readFileTail(path, maxBytes, links);
    }

private:
    QSet<QString> m_unreadable;
};

} // namespace Lumio::Test
