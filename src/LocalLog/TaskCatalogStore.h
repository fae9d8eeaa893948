#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include "LocalLog/TaskCatalog.h"
#include "Utils/Result.h"

class QNetworkAccessManager;

namespace Lumio {

class FileOps;

// The task catalog in use: the one saved in the data folder as
// "task-catalog.json", else the built-in one. Lives on the main thread.
class TaskCatalogStore : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TaskCatalogStore)

public:
    static inline const QString fileName = QStringLiteral("task-catalog.json");
    // Downloads an address; fails on a transport error or a status outside
    // 200...299.
    using Fetcher = std::function<QCoro::Task<Result<QByteArray>>(const QUrl &url)>;
    static constexpr int fetchTimeoutMs = 60000;
    // An automatic refresh is not tried again sooner than this after the
    // last automatic attempt, whatever its outcome.
    static constexpr qint64 autoRetrySeconds = 300;

    // The saved catalog of directory when it reads and lists at least one
    // task; otherwise bundled, else the empty catalog. A saved file that
    // cannot be read is passed over silently. Cannot fail. fileOps writes
    // the saved catalog (the real file system when absent).
    TaskCatalogStore(const std::optional<QString> &directory, std::optional<TaskCatalog> bundled,
                     FileOps *fileOps = nullptr, QObject *parent = nullptr);
    ~TaskCatalogStore() override;

    const TaskCatalog &catalog() const { return m_catalog; }
    void setCatalog(TaskCatalog catalog);
    // The saved catalog's path; nothing when no folder was given.
    const std::optional<QString> &filePath() const { return m_filePath; }
    std::optional<QUrl> fileURL() const;
    bool isRefreshing() const { return m_isRefreshing; }
    const std::optional<QDateTime> &lastAutoAttempt() const { return m_lastAutoAttempt; }
    void setFetcher(Fetcher fetcher) { m_fetcher = std::move(fetcher); }

    // Downloads the planning sheet's CSV export (the given sheet and tab, else
    // the catalog's own, else the built-in ones), reads its tasks, saves and
    // publishes them. Answers the number of tasks; on any failure the catalog
    // and its file stay as they were.
    QCoro::Task<Result<int>> refresh(std::optional<QString> sheetID, std::optional<QString> sheetName, QDateTime now);
    // An automatic refresh unless the catalog is younger than maxAge seconds,
    // the last automatic attempt is less than 300 s old, or a refresh runs.
    // True when one ran and succeeded.
    QCoro::Task<bool> refreshIfStale(qint64 maxAge, QDateTime now);

    // Downloads through manager with the store's time-out.
    static Fetcher networkFetcher(QNetworkAccessManager &manager);

signals:
    void catalogChanged();
    void isRefreshingChanged();

private:
    void setRefreshing(bool refreshing);

    TaskCatalog m_catalog;
    std::optional<QString> m_filePath;
    FileOps *m_fileOps;
    std::unique_ptr<QNetworkAccessManager> m_network;
    Fetcher m_fetcher;
    bool m_isRefreshing = false;
    std::optional<QDateTime> m_lastAutoAttempt;
};

} // namespace Lumio
