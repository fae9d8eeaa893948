#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QUrl>

#include "CalendarIntegration/CalendarEvent.h"
#include "CalendarIntegration/CalendarInfo.h"
#include "Utils/Result.h"
#include "Models/ReportPeriod.h"

namespace Lumio {

class CalendarStore;

// The user's answer to our request to read their calendars, and the dialog
// that asks for it. load and save are required; ask may be left empty while
// no dialog is available.
struct CalendarConsent
{
    // The stored answer; absent while the user has not answered.
    std::function<std::optional<bool>()> load;
    // Stores the answer.
    std::function<Result<void>(bool granted)> save;
    // Shows the consent dialog; true when the user agrees.
    std::function<QCoro::Task<bool>()> ask;
};

// Read access to the user's calendars: the access state and its request, the
// calendars grouped by account, the events of the loaded month in the chosen
// calendars, the events of one day and the video-meeting link of an event.
// Lives on the main thread; only reads, never changes a calendar. Files are
// read and expanded on a worker: a reload's calendars and events arrive
// later, all at once, followed by reloadFinished().
class CalendarService final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalendarService)
    Q_PROPERTY(AccessStatus status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool hasAccess READ hasAccess NOTIFY statusChanged)
    Q_PROPERTY(bool isDenied READ isDenied NOTIFY statusChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
    Q_PROPERTY(QList<Lumio::CalendarInfo> calendars READ calendars NOTIFY calendarsChanged)
    Q_PROPERTY(QList<Lumio::CalendarEvent> events READ events NOTIFY eventsChanged)
    Q_PROPERTY(qint64 version READ version NOTIFY versionChanged)

public:
    enum class AccessStatus { NotDetermined, Denied, FullAccess };
    Q_ENUM(AccessStatus)

    // "calendars" inside the data directory: where the user puts .ics files.
    static QString calendarsDirectory(const QString &dataDirectory);
    // The desktop's (Evolution's) local calendar under the XDG data home.
    static QString desktopCalendarPath(const QString &xdgDataHome);

    // Reads the access state; loads nothing until reloadIfNeeded().
    CalendarService(QString calendarsDirectory, QString desktopCalendarPath, CalendarConsent consent,
                    QObject *parent = nullptr);
    ~CalendarService() override;

    // Where the user puts calendar files.
    const QString &calendarsFolder() const { return m_calendarsFolder; }

    AccessStatus status() const { return m_status; }
    bool hasAccess() const { return m_status == AccessStatus::FullAccess; }
    bool isDenied() const { return m_status == AccessStatus::Denied; }
    QString statusText() const;

    // Every calendar; empty without access.
    const QList<CalendarInfo> &calendars() const { return m_calendars; }
    // Events of the loaded month in the chosen calendars, ascending by start.
    const QList<CalendarEvent> &events() const { return m_events; }
    // Raised by one each time a load replaces events.
    qint64 version() const { return m_version; }

    const std::optional<ReportPeriod> &loadedPeriod() const { return m_loadedPeriod; }
    void setLoadedPeriod(std::optional<ReportPeriod> period) { m_loadedPeriod = std::move(period); }
    // Identifiers of the chosen calendars; empty means every calendar.
    const QStringList &selectedIDs() const { return m_selectedIDs; }
    void setSelectedIDs(QStringList ids) { m_selectedIDs = std::move(ids); }

    // Asks the user for access unless it is granted already. Returns nothing
    // when access is granted afterwards, else the message to show.
    QCoro::Task<std::optional<QString>> requestAccess();

    // Refreshes the access state and calendars, and the events when a month
    // is set. Returns at once: without access the lists are emptied at once,
    // with access they are replaced when the files have been read. A newer
    // reload supersedes one still running.
    void reloadIfNeeded();

    // Calendars grouped by account; accounts and calendars by title in
    // code-point order.
    QList<CalendarAccount> accounts() const;

    // Loaded events that start on the local day of the given moment, in the
    // loaded order. The events are sorted into days once per load.
    QList<CalendarEvent> events(const QDateTime &day) const;

    // The link to join the event's video meeting.
    static std::optional<QUrl> meetingLink(const CalendarEvent &event);

Q_SIGNALS:
    void statusChanged();
    void statusTextChanged();
    void calendarsChanged();
    void eventsChanged();
    void versionChanged();
    // A reload's results are in place (access state, calendars and events).
    void reloadFinished();

private:
    QCoro::Task<> reload();
    AccessStatus readStatus() const;
    void refresh(AccessStatus status, QList<CalendarInfo> calendars);
    void replaceEvents(QList<CalendarEvent> events);
    void indexDays();

    QString m_calendarsFolder;
    CalendarConsent m_consent;
    std::unique_ptr<CalendarStore> m_store;
    AccessStatus m_status = AccessStatus::NotDetermined;
    QList<CalendarInfo> m_calendars;
    QList<CalendarEvent> m_events;
    // Places in m_events of each local day's events, ascending.
    QHash<QDate, QList<qsizetype>> m_byDay;
    qint64 m_version = 0;
    std::optional<ReportPeriod> m_loadedPeriod;
    QStringList m_selectedIDs;
    // Raised by each reload; a result of an older one is dropped.
    quint64 m_generation = 0;
    quint64 m_appliedGeneration = 0;
    // One thread: libical is used from one thread at a time.
    QThreadPool m_pool;
};

} // namespace Lumio
