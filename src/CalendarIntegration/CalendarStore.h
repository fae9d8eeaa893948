#pragma once

#include <map>
#include <optional>

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QTimer>

#include "CalendarIntegration/CalendarEvent.h"
#include "CalendarIntegration/CalendarInfo.h"
#include "CalendarIntegration/ICalendarDocument.h"

namespace Lumio {

// The calendars on this computer: every .ics file in the calendars folder
// (files or symbolic links to them) and the desktop's local calendar file.
// Files are parsed again only when their size or modification time changed.
// A watcher on the folders and files reports changes, debounced.
// read() and events() may be called from any thread, one at a time (a lock
// sees to it); the watcher belongs to the thread that made the store.
class CalendarStore final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalendarStore)

public:
    // Identifier, default title and account of the desktop's local calendar.
    static const QString desktopCalendarId;
    static const QString desktopCalendarTitle;
    static const QString desktopAccountTitle;
    // Account of the files in the calendars folder.
    static const QString folderAccountTitle;

    // Both paths may be missing; the calendars folder is created.
    CalendarStore(QString calendarsDirectory, QString desktopCalendarPath, QObject *parent = nullptr);
    ~CalendarStore() override;

    // What one reading found: the calendars, and every calendar file seen
    // (readable or not), which is what watch() is to follow.
    struct Snapshot
    {
        QList<CalendarInfo> calendars;
        QStringList files;
    };

    // Reads the calendars afresh: the desktop calendar first, then the
    // folder's files by name. Unreadable or malformed files are left out.
    Snapshot read();

    // Occurrences overlapping [from, to) in the given calendars, calendar by
    // calendar in the given order, then in file order. Uses what the last
    // read() found.
    QList<CalendarEvent> events(const QDateTime &from, const QDateTime &to, const QList<CalendarInfo> &chosen) const;

    // Follows the folders and the given files, and drops the files no longer
    // given. On the store's own thread only.
    void watch(const QStringList &files);

Q_SIGNALS:
    // Something in the watched folders or files changed.
    void changed();

private:
    struct Entry
    {
        QDateTime modified;
        qint64 size = -1;
        std::optional<ICalendarDocument> document;
    };

    const ICalendarDocument *load(const QString &path);

    QString m_calendarsDirectory;
    QString m_desktopCalendarPath;
    // Guards m_cache, and with it every use of a parsed document: walking a
    // document moves its iterators.
    mutable QMutex m_cacheLock;
    std::map<QString, Entry> m_cache;
    QFileSystemWatcher m_watcher;
    QTimer m_debounce;
};

} // namespace Lumio
