/*
 * Hashes a file with SHA-256 by streaming it through one reused buffer and returns lower-case hex.
 */
#include "ScreenshotImport/FileHasher.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace Lumio::FileHasher {

Result<QString> sha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // NotFound is chosen only when opening failed and the path does not exist; a file that
        // exists but will not open gives Io.
        const ErrorCode code = file.error() == QFileDevice::OpenError && !QFileInfo::exists(path) ? ErrorCode::NotFound
                                                                                                  : ErrorCode::Io;
        return makeError(code, QStringLiteral("File “%1” tidak dapat dibaca.").arg(QFileInfo(path).fileName()),
                         file.errorString());
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray buffer(chunkSize, Qt::Uninitialized);
    for (;;) {
        // read gives 0 at end of file and -1 on error; only count bytes are hashed, because the
        // last chunk is usually short.
        const qint64 count = file.read(buffer.data(), chunkSize);
        if (count < 0)
            return makeError(ErrorCode::Io, QStringLiteral("File “%1” tidak dapat dibaca.").arg(QFileInfo(path).fileName()),
                             file.errorString());
        if (count == 0)
            break;
        hash.addData(QByteArrayView(buffer.constData(), count));
    }
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace Lumio::FileHasher
