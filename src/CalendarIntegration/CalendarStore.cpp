/*
 * Collects calendars from one desktop calendar file and every readable .ics file in a folder, and
 * keeps each file's parsed document in a cache keyed by path. read() lists the calendars, loads
 * each file through load(), and drops cache entries for files it no longer saw. events() queries
 * only those cached documents, so it reflects the last read(). watch() follows the folders and the
 * files a Snapshot lists, and every watcher notification restarts a single-shot timer whose
 * timeout emits changed().
 */
#include "CalendarIntegration/CalendarStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "CalendarIntegration/CalendarLog.h"
#include "Platform/FileOps.h"

namespace Lumio {

namespace {

constexpr int debounceMilliseconds = 250;
// Years of a busy calendar take a few megabytes; no real calendar file comes
// near this.
constexpr qint64 maxCalendarBytes = 64 << 20;

} // namespace

const QString CalendarStore::desktopCalendarId = QStringLiteral("evolution/system");
const QString CalendarStore::desktopCalendarTitle = QStringLiteral("Pribadi");
const QString CalendarStore::desktopAccountTitle = QStringLiteral("Evolution");
const QString CalendarStore::folderAccountTitle = QStringLiteral("Folder Kalender");

CalendarStore::CalendarStore(QString calendarsDirectory, QString desktopCalendarPath, QObject *parent)
    : QObject(parent), m_calendarsDirectory(std::move(calendarsDirectory)),
      m_desktopCalendarPath(std::move(desktopCalendarPath))
{
    // An empty folder path means there is no folder calendar, so nothing is created and read() and
    // watch() skip the folder.
    if (!m_calendarsDirectory.isEmpty()) {
        if (const auto made = FileOps().makePath(m_calendarsDirectory, FileOps::ownerOnlyFolder()); !made)
            qCWarning(lcCalendar) << "cannot create the calendars folder:" << made.error().detail;
    }

    // A burst of notifications keeps restarting the single-shot timer, so changed() fires once,
    // 250 ms after the last of them.
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(debounceMilliseconds);
    connect(&m_debounce, &QTimer::timeout, this, &CalendarStore::changed);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_debounce, qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_debounce, qOverload<>(&QTimer::start));

    // No file list exists yet, so only the folders that already exist are watched here.
    watch({});
}

CalendarStore::~CalendarStore() = default;

CalendarStore::Snapshot CalendarStore::read()
{
    const QMutexLocker locker(&m_cacheLock);
    QList<CalendarInfo> result;
    QStringList files;

    // The desktop calendar is listed first, and its path goes into files even when it fails to
    // parse, so watch() still follows it.
    if (!m_desktopCalendarPath.isEmpty() && QFileInfo(m_desktopCalendarPath).isFile()) {
        files << m_desktopCalendarPath;
        if (const ICalendarDocument *document = load(m_desktopCalendarPath)) {
            const QString name = document->name();
            result.append({desktopCalendarId, name.isEmpty() ? desktopCalendarTitle : name, desktopAccountTitle,
                           m_desktopCalendarPath});
        }
    }

    if (!m_calendarsDirectory.isEmpty()) {
        const QDir folder(m_calendarsDirectory);
        const QFileInfoList entries = folder.entryInfoList({QStringLiteral("*.ics")},
                                                           QDir::Files | QDir::Readable, QDir::Name);
        for (const QFileInfo &entry : entries) {
            const QString path = entry.absoluteFilePath();
            files << path;
            if (const ICalendarDocument *document = load(path)) {
                const QString name = document->name();
                // The id is the file name and the title falls back to its base name: "work.ics"
                // without X-WR-CALNAME becomes "work".
                result.append({entry.fileName(), name.isEmpty() ? entry.completeBaseName() : name,
                               folderAccountTitle, path});
            }
        }
    }

    // Forget files that are gone.
    for (auto it = m_cache.begin(); it != m_cache.end();)
        it = files.contains(it->first) ? std::next(it) : m_cache.erase(it);
    return {std::move(result), std::move(files)};
}

QList<CalendarEvent> CalendarStore::events(const QDateTime &from, const QDateTime &to,
                                           const QList<CalendarInfo> &chosen) const
{
    const QMutexLocker locker(&m_cacheLock);
    QList<CalendarEvent> result;
    for (const CalendarInfo &calendar : chosen) {
        const auto it = m_cache.find(calendar.filePath);
        // There is no entry when the last read() did not see this path, and the document is empty
        // when that file failed to load.
        if (it == m_cache.end() || !it->second.document)
            continue;
        result.append(it->second.document->events(calendar.id, from, to));
    }
    return result;
}

const ICalendarDocument *CalendarStore::load(const QString &path)
{
    const QFileInfo info(path);
    // A new entry has size -1, which never equals a real size, so a path seen for the first time
    // is always read.
    Entry &entry = m_cache[path];
    // Failures are cached as well: an unchanged unreadable or malformed file returns null without
    // a new read or a repeated warning.
    if (entry.size == info.size() && entry.modified == info.lastModified())
        return entry.document ? &*entry.document : nullptr;

    // Size and time are stored before reading, so a failure is remembered until the file changes.
    entry.size = info.size();
    entry.modified = info.lastModified();
    entry.document.reset();

    // Checked before reading: a sparse file can claim gigabytes.
    const auto data = FileOps::readRegularFile(path, maxCalendarBytes);
    if (!data) {
        qCWarning(lcCalendar) << "cannot read calendar" << info.fileName() << data.error().detail;
        return nullptr;
    }
    auto parsed = ICalendarDocument::parse(*data);
    if (!parsed) {
        qCWarning(lcCalendar) << "skipping calendar" << info.fileName() << parsed.error().detail;
        return nullptr;
    }
    // The document lives inside the map node, which std::map never moves, so the pointer holds
    // until the entry is reparsed or erased.
    entry.document.emplace(std::move(parsed).value());
    return &*entry.document;
}

void CalendarStore::watch(const QStringList &files)
{
    // The folders, once they exist. The desktop calendar is rewritten by
    // renaming a new file into place, which ends a watch on the file itself;
    // its folder sees every change.
    QStringList folders;
    // Only folders that exist are added; a folder created later is picked up by the next call.
    if (!m_calendarsDirectory.isEmpty() && QFileInfo(m_calendarsDirectory).isDir())
        folders << m_calendarsDirectory;
    if (const QFileInfo desktop(m_desktopCalendarPath); !m_desktopCalendarPath.isEmpty() && desktop.dir().exists())
        folders << desktop.absolutePath();
    const QStringList watchedFolders = m_watcher.directories();
    for (const QString &folder : std::as_const(folders)) {
        if (!watchedFolders.contains(folder))
            m_watcher.addPath(folder);
    }

    QStringList missing;
    const QStringList watched = m_watcher.files();
    // The list of watched files is taken before any are added, so the removal loop below only
    // drops files that were watched before and are no longer given.
    for (const QString &file : files) {
        if (!watched.contains(file))
            missing << file;
    }
    if (!missing.isEmpty())
        m_watcher.addPaths(missing);
    for (const QString &file : watched) {
        if (!files.contains(file))
            m_watcher.removePath(file);
    }
}

} // namespace Lumio
