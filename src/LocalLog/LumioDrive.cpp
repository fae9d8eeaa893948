#include "LocalLog/LumioDrive.h"

#include <QDir>

namespace Lumio::LumioDrive {

std::optional<QString> root(const QString &folder)
{
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    // Walk up while the path has more than one component ("/" alone is one).
    while (path.size() > 1) {
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        if (path.mid(slash + 1).startsWith(QStringLiteral("Log Aktivitas Harian ")))
            return path;
        if (slash <= 0)
            break;
        path.truncate(slash);
    }
    return std::nullopt;
}

} // namespace Lumio::LumioDrive
