#pragma once

#include <optional>

#include <QObject>
#include <QString>

#include "LocalLog/TaskCatalog.h"

namespace Lumio {

// The task catalog in use: the one saved in the data folder as
// "task-catalog.json", else the built-in one. Lives on the main thread.
class TaskCatalogStore : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TaskCatalogStore)

public:
    static inline const QString fileName = QStringLiteral("task-catalog.json");

    // The saved catalog of directory when it reads and lists at least one
    // task; otherwise bundled, else the empty catalog. A saved file that
    // cannot be read is passed over silently. Cannot fail.
    TaskCatalogStore(const std::optional<QString> &directory, std::optional<TaskCatalog> bundled,
                     QObject *parent = nullptr);

    const TaskCatalog &catalog() const { return m_catalog; }
    void setCatalog(TaskCatalog catalog);
    // The saved catalog's path; nothing when no folder was given.
    const std::optional<QString> &filePath() const { return m_filePath; }

signals:
    void catalogChanged();

private:
    TaskCatalog m_catalog;
    std::optional<QString> m_filePath;
};

} // namespace Lumio
