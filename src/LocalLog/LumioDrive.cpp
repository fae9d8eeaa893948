#include "LocalLog/LumioDrive.h"

#include <QDir>
#include <QStringList>

namespace Lumio::LumioDrive {

std::optional<QUrl> root(const QUrl &folder)
{
    QString path = QDir::cleanPath(folder.toLocalFile());
    // Walk up while the path has more than one component ("/" alone is one).
    while (path.size() > 1 && path.contains(QLatin1Char('/'))) {
        const QString name = path.section(QLatin1Char('/'), -1);
        if (name.startsWith(QStringLiteral("Log Aktivitas Harian ")))
            return QUrl::fromLocalFile(path);
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            break;
        path.truncate(slash);
    }
    return std::nullopt;
}

} // namespace Lumio::LumioDrive
