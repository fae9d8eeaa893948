#include "CalendarIntegration/CalendarService.h"

#include <algorithm>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>
#include <QDir>
#include <QMap>
#include <QPointer>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include "CalendarIntegration/CalendarStore.h"
#include "Utils/SignalWait.h"

namespace Lumio {

namespace {

struct Loaded
{
    CalendarStore::Snapshot snapshot;
    // Absent when no month is to be loaded.
    std::optional<QList<CalendarEvent>> events;
};

// Reads the calendars and, given a range, expands the chosen ones' events
// into it, ascending by start. Runs on the worker.
Loaded loadNow(CalendarStore *store, std::optional<std::pair<QDateTime, QDateTime>> range, QStringList selectedIDs)
{
    Loaded loaded{store->read(), std::nullopt};
    if (!range)
        return loaded;
    QList<CalendarInfo> chosen;
    for (const CalendarInfo &calendar : std::as_const(loaded.snapshot.calendars)) {
        if (selectedIDs.isEmpty() || selectedIDs.contains(calendar.id))
            chosen.append(calendar);
    }
    QList<CalendarEvent> events;
    if (!chosen.isEmpty())
        events = store->events(range->first, range->second, chosen);
    std::stable_sort(events.begin(), events.end(),
                     [](const CalendarEvent &a, const CalendarEvent &b) { return a.start < b.start; });
    loaded.events = std::move(events);
    return loaded;
}

// A link found in running text ends before the punctuation of the sentence
// around it (RFC 3986, appendix C): a full stop, comma, semicolon, colon,
// exclamation or question mark, quote or asterisk at its end, and a closing
// bracket that opens nowhere within it.
QString trimLinkInText(QString link)
{
    static const QString trailing = QStringLiteral(".,;:!?'*");
    for (;;) {
        if (link.isEmpty())
            return link;
        const QChar last = link.back();
        if (trailing.contains(last)) {
            link.chop(1);
            continue;
        }
        if ((last == u')' && link.count(u')') > link.count(u'('))
            || (last == u']' && link.count(u']') > link.count(u'['))) {
            link.chop(1);
            continue;
        }
        return link;
    }
}

} // namespace

CalendarService::CalendarService(QString calendarsDirectory, QString desktopCalendarPath, CalendarConsent consent,
                                 QObject *parent)
    : QObject(parent), m_calendarsFolder(calendarsDirectory), m_consent(std::move(consent)),
      m_store(std::make_unique<CalendarStore>(std::move(calendarsDirectory), std::move(desktopCalendarPath)))
{
    Q_ASSERT(m_consent.load && m_consent.save);
    m_pool.setMaxThreadCount(1);
    m_status = readStatus();
    connect(m_store.get(), &CalendarStore::changed, this, &CalendarService::reloadIfNeeded);
}

CalendarService::~CalendarService()
{
    // A running read uses the store; the expansion is bounded, so this wait is short.
    m_pool.waitForDone();
}

QString CalendarService::calendarsDirectory(const QString &dataDirectory)
{
    return QDir(dataDirectory).filePath(QStringLiteral("calendars"));
}

QString CalendarService::desktopCalendarPath(const QString &xdgDataHome)
{
    return QDir(xdgDataHome).filePath(QStringLiteral("evolution/calendar/system/calendar.ics"));
}

QString CalendarService::statusText() const
{
    switch (m_status) {
    case AccessStatus::NotDetermined:
        return QStringLiteral("Belum diminta");
    case AccessStatus::Denied:
        return QStringLiteral("Ditolak — izinkan lewat Buka Pengaturan Privasi di halaman Kalender");
    case AccessStatus::FullAccess:
        return QStringLiteral("Diizinkan · %1 kalender").arg(m_calendars.size());
    }
    return {};
}

CalendarService::AccessStatus CalendarService::readStatus() const
{
    const std::optional<bool> answer = m_consent.load();
    if (!answer)
        return AccessStatus::NotDetermined;
    return *answer ? AccessStatus::FullAccess : AccessStatus::Denied;
}

void CalendarService::refresh(AccessStatus status, QList<CalendarInfo> calendars)
{
    const QString oldText = statusText();
    if (status != m_status) {
        m_status = status;
        Q_EMIT statusChanged();
    }
    if (calendars != m_calendars) {
        m_calendars = std::move(calendars);
        Q_EMIT calendarsChanged();
    }
    if (statusText() != oldText)
        Q_EMIT statusTextChanged();
}

void CalendarService::replaceEvents(QList<CalendarEvent> events)
{
    m_events = std::move(events);
    indexDays();
    ++m_version;
    Q_EMIT eventsChanged();
    Q_EMIT versionChanged();
}

void CalendarService::reloadIfNeeded()
{
    reload(); // the task runs on by itself
}

QCoro::Task<> CalendarService::reload()
{
    const quint64 generation = ++m_generation;
    const AccessStatus status = readStatus();
    if (status != AccessStatus::FullAccess) {
        refresh(status, {});
        if (!m_events.isEmpty()) {
            m_events.clear();
            indexDays();
            Q_EMIT eventsChanged();
        }
        m_appliedGeneration = generation;
        Q_EMIT reloadFinished();
        co_return;
    }

    std::optional<std::pair<QDateTime, QDateTime>> range;
    if (m_loadedPeriod) {
        const QDate firstDay = m_loadedPeriod->firstDay();
        const QDateTime from(firstDay, QTime(0, 0));
        const QDateTime to(firstDay.addMonths(1), QTime(0, 0));
        if (firstDay.isValid() && from.isValid() && to.isValid())
            range.emplace(from, to);
    }

    QPointer<CalendarService> self(this);
    // Made outside the await: the compiler mishandles temporaries with
    // captures inside a co_await expression.
    QFuture<Loaded> loading = QtConcurrent::run(&m_pool, loadNow, m_store.get(), range, m_selectedIDs);
    Loaded loaded = co_await loading;
    if (!self || generation != m_generation)
        co_return;

    m_store->watch(loaded.snapshot.files);
    refresh(status, std::move(loaded.snapshot.calendars));
    if (loaded.events)
        replaceEvents(std::move(*loaded.events));
    m_appliedGeneration = generation;
    Q_EMIT reloadFinished();
}

QCoro::Task<std::optional<QString>> CalendarService::requestAccess()
{
    QPointer<CalendarService> self(this);
    std::optional<Error> failure;
    bool granted = true;

    // Like a system permission, an answer already given as yes is not asked again.
    if (readStatus() != AccessStatus::FullAccess) {
        const auto ask = m_consent.ask;
        if (!ask) {
            failure = makeError(ErrorCode::Unavailable, QStringLiteral("Dialog persetujuan tidak tersedia."),
                                QStringLiteral("no consent dialog"));
        } else {
            granted = co_await ask();
            if (!self)
                co_return std::nullopt; // nobody is left to show a message to
            if (const Result<void> saved = m_consent.save(granted); !saved)
                failure = saved.error();
        }
    }

    co_await reload();
    // A newer reload may have superseded this one: its results answer.
    while (self && m_appliedGeneration != m_generation)
        co_await nextSignal(this, &CalendarService::reloadFinished);
    if (!self)
        co_return std::nullopt;
    if (hasAccess())
        co_return std::nullopt;
    if (failure)
        co_return QStringLiteral("Permintaan akses Kalender gagal: ") + failure->message;
    if (granted)
        co_return statusText();
    co_return QStringLiteral("Akses Kalender tidak diberikan. Klik Buka Pengaturan Privasi untuk mengizinkan "
                             "Lumio Duradu Divudoduv membaca kalender Anda.");
}

QList<CalendarAccount> CalendarService::accounts() const
{
    // QMap orders its keys by QString's operator<: plain code-point order.
    QMap<QString, QList<CalendarInfo>> groups;
    for (const CalendarInfo &calendar : m_calendars)
        groups[calendar.accountTitle].append(calendar);

    QList<CalendarAccount> result;
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        QList<CalendarInfo> calendars = it.value();
        std::stable_sort(calendars.begin(), calendars.end(),
                         [](const CalendarInfo &a, const CalendarInfo &b) { return a.title < b.title; });
        result.append({it.key(), std::move(calendars)});
    }
    return result;
}

void CalendarService::indexDays()
{
    m_byDay.clear();
    for (qsizetype i = 0; i < m_events.size(); ++i)
        m_byDay[m_events.at(i).start.toLocalTime().date()].append(i);
}

QList<CalendarEvent> CalendarService::events(const QDateTime &day) const
{
    const auto found = m_byDay.constFind(day.toLocalTime().date());
    if (found == m_byDay.cend())
        return {};
    QList<CalendarEvent> result;
    result.reserve(found->size());
    for (const qsizetype index : *found)
        result.append(m_events.at(index));
    return result;
}

std::optional<QUrl> CalendarService::meetingLink(const CalendarEvent &event)
{
    // Only a web address: "Gabung" hands the link to the desktop, which
    // would start whatever handles another scheme.
    const QString scheme = event.url.scheme().toLower();
    if (event.url.isValid() && !event.url.host().isEmpty()
        && (scheme == QLatin1String("https") || scheme == QLatin1String("http")))
        return event.url;

    // Case-sensitive on purpose: links are written in lower case. A link is
    // made of the characters a URI may hold (RFC 3986: unreserved, reserved
    // and percent escapes); anything else ends it.
    static const QRegularExpression meetingPattern(
        QStringLiteral("https://(?:meet\\.google\\.com|[a-z0-9.-]*zoom\\.us|teams\\.microsoft\\.com)/"
                       "[A-Za-z0-9\\-._~:/?#\\[\\]@!$&'()*+,;=%]+"));
    Q_ASSERT(meetingPattern.isValid());

    QStringList parts;
    if (!event.location.isEmpty())
        parts << event.location;
    if (!event.notes.isEmpty())
        parts << event.notes;
    const QRegularExpressionMatch match = meetingPattern.match(parts.join(QLatin1Char(' ')));
    if (!match.hasMatch())
        return std::nullopt;
    const QUrl link(trimLinkInText(match.captured()), QUrl::StrictMode);
    // Nothing but the host is left: no meeting to join.
    if (!link.isValid() || link.path().size() <= 1)
        return std::nullopt;
    return link;
}

} // namespace Lumio
