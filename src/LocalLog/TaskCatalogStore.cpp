#include "LocalLog/TaskCatalogStore.h"

#include <QDir>
#include <QFile>

#include "Platform/FileOps.h"

namespace Lumio {

namespace {

std::optional<TaskCatalog> savedCatalog(const QString &path)
{
    // A real catalog is a few hundred kilobytes at most.
    constexpr qint64 maxBytes = 16 << 20;
    const auto data = FileOps::readRegularFile(path, maxBytes);
    if (!data)
        return std::nullopt;
    auto catalog = TaskCatalog::fromJson(*data);
    if (!catalog || catalog->tasks.isEmpty())
        return std::nullopt;
    return std::move(catalog).value();
}

} // namespace

TaskCatalogStore::TaskCatalogStore(const std::optional<QString> &directory, std::optional<TaskCatalog> bundled,
                                   QObject *parent)
    : QObject(parent)
{
    if (directory)
        m_filePath = QDir(*directory).filePath(fileName);
    if (m_filePath) {
        if (auto saved = savedCatalog(*m_filePath)) {
            m_catalog = std::move(*saved);
            return;
        }
    }
    if (bundled)
        m_catalog = std::move(*bundled);
}

void TaskCatalogStore::setCatalog(TaskCatalog catalog)
{
    m_catalog = std::move(catalog);
    emit catalogChanged();
}

} // namespace Lumio
