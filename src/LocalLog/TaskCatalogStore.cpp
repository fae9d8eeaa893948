/*
 * Holds the task catalog in use and replaces it from the planning sheet. The constructor takes the
 * saved file under the data folder when it reads and lists a task, else the bundled catalog.
 * refresh downloads the CSV export through the Fetcher, parses it with CSV::parse and
 * TaskCatalog::parseRows, writes the file through FileOps, and then publishes the new catalog with
 * a signal. refreshIfStale gates automatic refreshes by the catalog's age, the last automatic
 * attempt and the isRefreshing flag, which refresh sets and clears.
 */
#include "LocalLog/TaskCatalogStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>

#include <QCoro/QCoroNetworkReply>

#include "Platform/FileOps.h"

#include "Platform/FileOps.h"

namespace Lumio {

namespace {

// A file that cannot be read, fails to parse or lists no tasks gives nothing, so the constructor
// falls back to the bundled catalog.
std::optional<TaskCatalog> savedCatalog(const QString &path)
{
    // A real catalog is a few hundred kilobytes at most.
    constexpr qint64 maxBytes = 16 << 20;
    // 16 << 20 is 16 MiB, passed as the size cap for the read.
    const auto data = FileOps::readRegularFile(path, maxBytes);
    if (!data)
        return std::nullopt;
    auto catalog = TaskCatalog::fromJson(*data);
    if (!catalog || catalog->tasks.isEmpty())
        return std::nullopt;
    return std::move(catalog).value();
}

FileOps &realFileOps()
{
    // One shared real FileOps, created on first use, for stores given none.
    static FileOps fileOps;
    return fileOps;
}

} // namespace

TaskCatalogStore::TaskCatalogStore(const std::optional<QString> &directory, std::optional<TaskCatalog> bundled,
                                   FileOps *fileOps, QObject *parent)
    : QObject(parent), m_fileOps(fileOps ? fileOps : &realFileOps())
{
    // The store owns the manager, and the default fetcher watches it through a QPointer, so a
    // fetch started after the manager is gone reports Cancelled.
    m_network = std::make_unique<QNetworkAccessManager>();
    m_fetcher = networkFetcher(*m_network);
    if (directory)
        m_filePath = QDir(*directory).filePath(fileName);
    if (m_filePath) {
        // A usable saved file returns early, and bundled is then discarded.
        if (auto saved = savedCatalog(*m_filePath)) {
            m_catalog = std::move(*saved);
            return;
        }
    }
    if (bundled)
        m_catalog = std::move(*bundled);
}

TaskCatalogStore::~TaskCatalogStore() = default;

std::optional<QUrl> TaskCatalogStore::fileURL() const
{
    if (!m_filePath)
        return std::nullopt;
    return QUrl::fromLocalFile(*m_filePath);
}

void TaskCatalogStore::setCatalog(TaskCatalog catalog)
{
    m_catalog = std::move(catalog);
    emit catalogChanged();
}

void TaskCatalogStore::setRefreshing(bool refreshing)
{
    // Emits only on a real change, so repeated calls with the same value stay silent.
    if (m_isRefreshing == refreshing)
        return;
    m_isRefreshing = refreshing;
    emit isRefreshingChanged();
}

QCoro::Task<Result<int>> TaskCatalogStore::refresh(std::optional<QString> sheetID, std::optional<QString> sheetName,
                                                   QDateTime now)
{
    // ID and tab fall back separately: an explicit argument first, then the catalog's stored
    // value, then the built-in default.
    const QString id = sheetID ? *sheetID : m_catalog.sheetID.value_or(TaskCatalog::defaultSheetID);
    const QString tab = sheetName ? *sheetName : m_catalog.sheetName.value_or(TaskCatalog::defaultSheetName);
    const std::optional<QUrl> url = TaskCatalog::csvURL(id, tab);
    if (!url)
        co_return makeError(ErrorCode::InvalidInput, QStringLiteral("Alamat sheet tidak valid."),
                            QStringLiteral("sheet ID cannot form an address"));

    // self guards the resumption: if the store is destroyed while the download is awaited, the
    // coroutine returns Cancelled without touching members.
    QPointer<TaskCatalogStore> self(this);
    setRefreshing(true);
    QCoro::Task<Result<QByteArray>> fetching = m_fetcher(*url);
    const Result<QByteArray> fetched = co_await std::move(fetching);
    if (!self)
        co_return makeError(ErrorCode::Cancelled, QStringLiteral("Dibatalkan."));
    // Every failure after the download clears the refreshing flag before returning; the early
    // address failure happens before the flag is set.
    const auto fail = [this](Error error) -> Result<int> {
        setRefreshing(false);
        return error;
    };
    if (!fetched)
        co_return fail(fetched.error());

    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(*fetched);
    // Bytes that are not valid UTF-8 are reported the same way as a sheet with no tasks.
    if (decoder.hasError())
        co_return fail(TaskCatalog::ParseError{TaskCatalog::ParseError::Kind::empty, {}}.toError());
    auto tasks = TaskCatalog::parseRows(CSV::parse(text));
    if (!tasks)
        co_return fail(tasks.error().toError());

    TaskCatalog fresh;
    fresh.source = QStringLiteral("Google Sheet ") + tab;
    fresh.sheetID = id;
    fresh.sheetName = tab;
    fresh.updatedAt = now.toUTC();
    fresh.tasks = std::move(tasks).value();
    // The folder is created and the file written before setCatalog, so a failed write leaves the
    // in-memory catalog unchanged.
    if (m_filePath) {
        if (auto made = m_fileOps->makePath(QFileInfo(*m_filePath).absolutePath(), FileOps::ownerOnlyFolder()); !made)
            co_return fail(made.error());
        if (auto written = m_fileOps->writeAtomically(*m_filePath, TaskCatalog::encoder()(fresh), FileKind::personal); !written)
            co_return fail(written.error());
    }
    const int count = int(fresh.tasks.size());
    setCatalog(std::move(fresh));
    setRefreshing(false);
    co_return count;
}

QCoro::Task<bool> TaskCatalogStore::refreshIfStale(qint64 maxAge, QDateTime now)
{
    // For a maxAge of 3600 and a catalog updated ten minutes ago, secsTo gives 600, which is below
    // 3600, so nothing runs.
    if (m_catalog.updatedAt && m_catalog.updatedAt->secsTo(now) < maxAge)
        co_return false;
    if (m_lastAutoAttempt && m_lastAutoAttempt->secsTo(now) < autoRetrySeconds)
        co_return false;
    if (m_isRefreshing)
        co_return false;
    // The attempt time is recorded before refreshing, so a failed refresh still holds off the next
    // automatic try for autoRetrySeconds.
    m_lastAutoAttempt = now;
    QCoro::Task<Result<int>> refreshing = refresh(std::nullopt, std::nullopt, now);
    const Result<int> refreshed = co_await std::move(refreshing);
    co_return refreshed.hasValue();
}

namespace {

// A coroutine of its own, so nothing it reads lives in a lambda's captures.
QCoro::Task<Result<QByteArray>> fetchWith(QPointer<QNetworkAccessManager> manager, QUrl url)
{
    if (!manager)
        co_return makeError(ErrorCode::Cancelled, QStringLiteral("Dibatalkan."));
    QNetworkRequest request(url);
    request.setTransferTimeout(TaskCatalogStore::fetchTimeoutMs);
    std::unique_ptr<QNetworkReply> reply(manager->get(request));
    // Suspends until the reply finishes; the unique_ptr deletes the reply when the coroutine ends.
    co_await reply.get();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A status outside 200 to 299 is reported before any transport error, with the code in both
    // messages; a reply without an HTTP status skips this check.
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        co_return makeError(ErrorCode::Network,
                            QStringLiteral("Server menolak permintaan katalog task (HTTP %1).").arg(status.toInt()),
                            QStringLiteral("status %1").arg(status.toInt()));
    if (reply->error() != QNetworkReply::NoError)
        co_return makeError(ErrorCode::Network, QStringLiteral("Gagal mengunduh katalog task: ") + reply->errorString(),
                            reply->errorString());
    co_return reply->readAll();
}

} // namespace

TaskCatalogStore::Fetcher TaskCatalogStore::networkFetcher(QNetworkAccessManager &manager)
{
    // Captures a QPointer, so the fetcher holds no owning reference to the manager.
    return [manager = QPointer<QNetworkAccessManager>(&manager)](const QUrl &url) { return fetchWith(manager, url); };
}

} // namespace Lumio
