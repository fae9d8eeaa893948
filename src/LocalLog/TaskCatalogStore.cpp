#include "LocalLog/TaskCatalogStore.h"

#include <QDir>
#include <QFile>

namespace Lumio {

namespace {

std::optional<TaskCatalog> savedCatalog(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    auto catalog = TaskCatalog::fromJson(file.readAll());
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
