/*
 * Ties the user's attendance record, the HR connector and the notifier together. The record, a
 * hash from day keys to AttendanceDay, is loaded once in the constructor from a JSON file. After
 * every change, persistAndReschedule writes the whole record back, rebuilds the reminder plan and
 * hands it to the notifier; the plan is also rebuilt after each HR sync and when reminders are
 * toggled. Queries such as today's state, the next kind, the monthly log and leave balances
 * combine the record with the connector's snapshot, and HR data takes precedence where both exist.
 * activate must be called to wire up notification responses, login prompts and the background sync
 * timer, and it does nothing in isolated runs.
 */
#include "Attendance/AttendanceService.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLoggingCategory>

#include "Attendance/SystemAttendanceNotifier.h"
#include "Attendance/AttendancePreferences.h"
#include "Models/ReportPeriod.h"
#include "Notifications/DesktopNotifications.h"
#include "Platform/AppEnvironment.h"
#include "Platform/Clock.h"
#include "Platform/FileOps.h"
#include "Platform/SecretStore.h"
#include "Utils/JsonWriter.h"

Q_LOGGING_CATEGORY(lcAttendance, "lumio.attendance")

namespace Lumio {

namespace {

QString keyOf(const QDate &date)
{
    // This uses the same "yyyy-MM-dd" form as AttendanceSchedule, so keys line up with the stored
    // days and the HR snapshot.
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

} // namespace

AttendanceService::AttendanceService(QString directory, AttendancePreferences &settings, const Clock &clock, FileOps &fileOps,
                                     AttendanceServiceParts parts, QObject *parent)
    : QObject(parent)
    , m_directory(std::move(directory))
    , m_settings(settings)
    , m_clock(clock)
    , m_fileOps(fileOps)
    , m_zone(parts.zone)
    , m_urlOpener(std::move(parts.urlOpener))
    , m_notifier(std::move(parts.notifier))
    , m_secrets(std::move(parts.secrets))
{
    // Missing parts get defaults. Isolated runs get the silent notifier; otherwise the system
    // notifier is built on a DesktopNotifications object that this service owns in m_desktop.
    if (!m_urlOpener)
        m_urlOpener = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    if (!m_notifier) {
        if (AppEnvironment::isIsolatedRun()) {
            m_notifier = std::make_unique<SilentAttendanceNotifier>();
        } else {
            m_desktop = std::make_unique<DesktopNotifications>();
            m_notifier = std::make_unique<SystemAttendanceNotifier>(*m_desktop, m_clock);
        }
    }
    if (!m_secrets)
        m_secrets = SecretStore::createDefault();
    // The connector is created only after m_secrets is settled, because it is given a reference to
    // it.
    m_talenta = std::make_unique<TalentaConnector>(m_directory, *m_secrets, m_clock, m_fileOps,
                                                   std::move(parts.talentaConfig));
    // A sync can change the HR days, so the reminder plan is rebuilt after each one.
    connect(m_talenta.get(), &TalentaConnector::synced, this, [this]() {
        Q_EMIT talentaChanged();
        reschedule();
    });
    // The timer is only configured here. activate starts it.
    m_backgroundSync.setInterval(std::chrono::seconds(backgroundInterval));
    m_backgroundSync.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_backgroundSync, &QTimer::timeout, this, [this]() { m_talenta->syncIfStale(backgroundMaxAge); });
    load();
}

AttendanceService::~AttendanceService() = default;

void AttendanceService::load()
{
    const QString path = QDir(m_directory).filePath(fileName);
    // Only a regular file within the bound is read. Whatever else stands in
    // its place (a FIFO, a device, another owner's file) is moved aside like
    // a damaged file, so the next save neither blocks on it nor loses it.
    const auto data = m_fileOps.readFile(path, maxFileBytes);
    // A missing file leaves the record empty. Any other read error falls through, is treated as
    // unreadable, and leads to the file being moved aside.
    if (!data && data.error().code == ErrorCode::NotFound)
        return;
    if (!data)
        qCWarning(lcAttendance) << "attendance file cannot be read:" << data.error().detail;
    QJsonParseError parseError{};
    const QJsonDocument document = data ? QJsonDocument::fromJson(*data, &parseError) : QJsonDocument();
    QHash<QString, AttendanceDay> days;
    // Once this flag is false, the loop stops at the first bad day, so one bad entry makes the
    // whole file unreadable.
    bool readable = data && parseError.error == QJsonParseError::NoError && document.isObject();
    const QJsonObject root = document.object();
    for (auto it = root.constBegin(); readable && it != root.constEnd(); ++it) {
        auto day = AttendanceDay::fromJson(it.value());
        if (!day)
            readable = false;
        else
            days.insert(it.key(), *day);
    }
    if (!readable) {
        // The aside name carries the current seconds since the epoch. The rename never replaces an
        // existing file, and a failed rename is only logged.
        const QString aside = QDir(m_directory).filePath(QStringLiteral("attendance.corrupt-")
                                                          + QString::number(m_clock.now().toSecsSinceEpoch())
                                                          + QStringLiteral(".json"));
        if (auto moved = m_fileOps.renameNoReplace(path, aside); !moved)
            qCWarning(lcAttendance) << "unreadable attendance file not moved aside:" << moved.error().detail;
        return;
    }
    // m_days is replaced only when every day in the file parsed.
    m_days = std::move(days);
}

void AttendanceService::persistAndReschedule()
{
    // A folder failure is only logged, and the write is still tried. The signal and the reschedule
    // below run even when saving fails, so the memory state and the reminders still reflect the
    // change.
    if (auto made = m_fileOps.makePath(m_directory, FileOps::ownerOnlyFolder()); !made)
        qCWarning(lcAttendance) << "data folder:" << made.error().detail;
    QJsonObject root;
    for (auto it = m_days.cbegin(); it != m_days.cend(); ++it)
        root.insert(it.key(), it.value().toJson());
    if (auto written = m_fileOps.writeAtomically(QDir(m_directory).filePath(fileName), JsonWriter::write(root),
                                                     FileKind::personal);
        !written)
        qCWarning(lcAttendance) << "attendance file not saved:" << written.error().detail;
    Q_EMIT daysChanged();
    reschedule();
}

QString AttendanceService::todayKey() const
{
    return AttendanceSchedule::dayKey(m_clock.now(), m_zone);
}

bool AttendanceService::remindersEnabled() const
{
    return m_settings.remindersEnabled();
}

QString AttendanceService::reminderProblem() const
{
    // A message appears only when reminders are on and notifications are known to be refused; in
    // every other case the text is empty.
    if (m_settings.remindersEnabled() && m_notificationsAllowed == false) {
        return QStringLiteral("Notifikasi desktop tidak tersedia: pengingat absen tidak akan muncul. "
                              "Pastikan layanan notifikasi desktop berjalan.");
    }
    return {};
}

void AttendanceService::setNotificationsAllowed(bool allowed)
{
    // The signal fires only when the value actually changes.
    if (m_notificationsAllowed == allowed)
        return;
    m_notificationsAllowed = allowed;
    Q_EMIT notificationsAllowedChanged();
}

QDateTime AttendanceService::now() const
{
    return m_clock.now();
}

bool AttendanceService::openPage(TalentaPage page) const
{
    const auto address = url(page);
    // Returns false without opening anything when no HR address is configured.
    if (!address)
        return false;
    m_urlOpener(*address);
    return true;
}

AttendanceDay AttendanceService::today() const
{
    return m_days.value(todayKey());
}

std::optional<TalentaDay> AttendanceService::talentaToday() const
{
    const auto &days = m_talenta->snapshot().days;
    const auto found = days.constFind(todayKey());
    if (found == days.cend())
        return std::nullopt;
    return *found;
}

bool AttendanceService::isWorkdayToday() const
{
    // A known HR day decides the answer. Without one, the check falls back to the weekday of the
    // local date in m_zone.
    if (const auto hrDay = talentaToday())
        return !hrDay->isDayOff();
    return !AttendanceSchedule::isWeekend(m_clock.now().toTimeZone(m_zone).date());
}

std::optional<AttendanceService::Recorded> AttendanceService::recorded(AttendanceKind kind) const
{
    // An HR clock time is preferred, shown with dots (08:05 becomes "08.05") and flagged true.
    // Otherwise the user's own mark is shown as local HH.mm and flagged false.
    if (const auto hrDay = talentaToday()) {
        const auto &time = kind == AttendanceKind::clockIn ? hrDay->clockIn : hrDay->clockOut;
        if (time)
            return Recorded{QString(*time).replace(QLatin1Char(':'), QLatin1Char('.')), true};
    }
    const AttendanceDay day = today();
    if (const auto &mark = day.mark(kind))
        return Recorded{mark->toTimeZone(m_zone).toString(QStringLiteral("HH.mm")), false};
    return std::nullopt;
}

int AttendanceService::plannedMinutes(AttendanceKind kind) const
{
    // The HR time is used only when the setting is on, today's HR day exists, and its time parses.
    // Unlike the reminder plan, clock-in gets no ten-minute shift here.
    if (m_settings.useTalentaSchedule()) {
        if (const auto hrDay = talentaToday()) {
            if (const auto minutes =
                    TalentaDay::minutes(kind == AttendanceKind::clockIn ? hrDay->scheduleIn : hrDay->scheduleOut))
                return *minutes;
        }
    }
    return static_cast<int>(kind == AttendanceKind::clockIn ? m_settings.clockInMinutes()
                                                            : m_settings.clockOutMinutes());
}

std::optional<AttendanceKind> AttendanceService::nextKind() const
{
    // No kind is due on non-workdays, leave days or HR time-off days. Otherwise clock-in is due
    // until it is recorded, then clock-out, then nothing.
    if (!isWorkdayToday() || today().leave)
        return std::nullopt;
    if (const auto hrDay = talentaToday(); hrDay && hrDay->timeOffCode)
        return std::nullopt;
    if (!recorded(AttendanceKind::clockIn))
        return AttendanceKind::clockIn;
    if (!recorded(AttendanceKind::clockOut))
        return AttendanceKind::clockOut;
    return std::nullopt;
}

std::optional<QUrl> AttendanceService::url(TalentaPage page) const
{
    const std::optional<QUrl> base = m_settings.talentaURL();
    if (!base)
        return std::nullopt;
    // The path is replaced and the query cleared, so only the scheme, host and port of the
    // configured address remain.
    const auto withPath = [&base](const QString &path) {
        QUrl address = *base;
        address.setPath(QLatin1Char('/') + path);
        address.setQuery(QString());
        return address;
    };
    switch (page) {
    case TalentaPage::dashboard:
    case TalentaPage::timeOff:
        return withPath(QStringLiteral("employee/dashboard"));
    case TalentaPage::liveAttendance:
        return withPath(QStringLiteral("live-attendance"));
    case TalentaPage::attendanceLogs:
        // The employee ID from the snapshot is tried first. Next comes the configured log address,
        // but only if its host matches the base. Otherwise the dashboard is used.
        if (const auto id = m_talenta->snapshot().employeeID)
            return withPath(QStringLiteral("employee/view-attendance/") + QString::number(*id) + QStringLiteral("/detail"));
        if (const auto logURL = m_settings.talentaAttendanceLogURL(); logURL && logURL->host() == base->host())
            return *logURL;
        return withPath(QStringLiteral("employee/dashboard"));
    }
    return std::nullopt;
}

QList<AttendanceService::LogRow> AttendanceService::log(const ReportPeriod &period) const
{
    // An invalid year or month gives no rows.
    const QDate first(static_cast<int>(period.year()), static_cast<int>(period.month()), 1);
    if (!first.isValid())
        return {};
    const QDate today = m_clock.now().toTimeZone(m_zone).date();
    const auto &hrDays = m_talenta->snapshot().days;
    QList<LogRow> rows;
    // Rows run from the 1st to the end of the month, but never past today, so a future month gives
    // none.
    for (QDate date = first; date.month() == first.month() && date <= today; date = date.addDays(1)) {
        const QString key = keyOf(date);
        const auto hrDay = hrDays.constFind(key);
        const bool hasHrDay = hrDay != hrDays.cend();
        if (!hasHrDay && AttendanceSchedule::isWeekend(date))
            continue;
        // HR days off are shown only if someone clocked on them anyway.
        if (hasHrDay && hrDay->isDayOff() && !hrDay->clockIn && !hrDay->clockOut)
            continue;
        LogRow row{date, std::nullopt, std::nullopt};
        if (const auto manual = m_days.constFind(key); manual != m_days.cend())
            row.manual = *manual;
        if (hasHrDay)
            row.talenta = *hrDay;
        // Each row is prepended, so the newest day comes first. Example: the current month with
        // today the 10th gives at most ten rows, starting with the 10th.
        rows.prepend(row);
    }
    return rows;
}

std::optional<AttendanceService::BalanceEstimate> AttendanceService::balanceEstimate(LeaveType type) const
{
    const QString key = leaveTypeName(type);
    const auto balances = m_settings.leaveBalances();
    if (!balances.contains(key))
        return std::nullopt;
    BalanceEstimate estimate;
    estimate.balance = balances.value(key);
    // Without a stored date, "0000-00-00" sorts before every real key, so all recorded leave days
    // of that type count as used.
    estimate.asOf = m_settings.leaveBalanceDates().value(key, QStringLiteral("0000-00-00"));
    for (auto it = m_days.cbegin(); it != m_days.cend(); ++it) {
        // Keys are compared as zero-padded text, so this counts days strictly after the entry day,
        // including future planned leave. Example: balance 12 entered on day K, with three annual
        // leave days after K, gives usedSince 3.
        if (it.key() > estimate.asOf && it.value().leave == type)
            ++estimate.usedSince;
    }
    return estimate;
}

void AttendanceService::setBalance(LeaveType type, std::optional<qint64> value)
{
    const QString key = leaveTypeName(type);
    auto balances = m_settings.leaveBalances();
    auto dates = m_settings.leaveBalanceDates();
    if (value) {
        // Negative values are stored as 0. The date is stamped as today, so leave is counted from
        // here onward. Only the settings change; the day record is untouched.
        balances.insert(key, std::max<qint64>(0, *value));
        dates.insert(key, todayKey());
    } else {
        balances.remove(key);
        dates.remove(key);
    }
    m_settings.setLeaveBalances(balances);
    m_settings.setLeaveBalanceDates(dates);
}

QMap<LeaveType, int> AttendanceService::leaveUsage(int year) const
{
    // Example: year 5 gives the prefix "0005-". Every leave type is counted, holidays included.
    const QString prefix = QString::asprintf("%04d-", year);
    QMap<LeaveType, int> usage;
    for (auto it = m_days.cbegin(); it != m_days.cend(); ++it) {
        if (it.key().startsWith(prefix) && it.value().leave)
            ++usage[*it.value().leave];
    }
    return usage;
}

void AttendanceService::mark(AttendanceKind kind, const std::optional<QString> &dayKey)
{
    // A day key from a notification is used exactly as given. Without one, today is used.
    const QString key = dayKey.value_or(todayKey());
    AttendanceDay record = m_days.value(key);
    // An existing mark keeps its first time. Marking a kind also clears leave on that day.
    if (!record.mark(kind))
        record.mark(kind) = m_clock.now().toUTC();
    record.leave.reset();
    m_days.insert(key, record);
    persistAndReschedule();
}

void AttendanceService::unmark(AttendanceKind kind)
{
    // This acts on today only. A record emptied here is still stored and saved as {}.
    AttendanceDay record = today();
    record.mark(kind).reset();
    m_days.insert(todayKey(), record);
    persistAndReschedule();
}

int AttendanceService::setLeave(std::optional<LeaveType> leave, const QDate &from, const QDate &to)
{
    // The bounds may come in either order. Weekends are skipped and not counted. At most 366
    // weekdays are changed in one call.
    const QDate first = std::min(from, to);
    const QDate last = std::max(from, to);
    int count = 0;
    for (QDate day = first; day.isValid() && day <= last && count < 366; day = day.addDays(1)) {
        if (AttendanceSchedule::isWeekend(day))
            continue;
        const QString key = keyOf(day);
        AttendanceDay record = m_days.value(key);
        record.leave = leave;
        // Clearing leave removes a record that has become empty, so the file drops that day.
        if (record.isEmpty())
            m_days.remove(key);
        else
            m_days.insert(key, record);
        ++count;
    }
    // The record is saved and the plan rebuilt even when no day was changed.
    persistAndReschedule();
    return count;
}

QCoro::Task<> AttendanceService::setRemindersEnabled(bool enabled)
{
    QPointer<AttendanceService> self(this);
    // Permission is asked only when turning reminders on. The QPointer stops the call after an
    // await if the service was destroyed. The setting is written even when permission is refused,
    // which is what makes reminderProblem show its message.
    if (enabled) {
        const bool allowed = co_await m_notifier->requestAuthorization();
        if (!self)
            co_return;
        setNotificationsAllowed(allowed);
    }
    m_settings.setRemindersEnabled(enabled);
    Q_EMIT remindersChanged();
    co_await reschedule();
}

QCoro::Task<> AttendanceService::reschedule()
{
    QList<AttendanceReminder> plan;
    // With reminders off, an empty plan is passed on, which clears every pending reminder. The
    // schedule is rebuilt from the current settings each time.
    if (m_settings.remindersEnabled()) {
        AttendanceSchedule schedule;
        schedule.clockInMinutes = static_cast<int>(m_settings.clockInMinutes());
        schedule.clockOutMinutes = static_cast<int>(m_settings.clockOutMinutes());
        schedule.zone = m_zone;
        plan = schedule.reminders(m_clock.now(), m_days, m_talenta->snapshot().days, m_settings.useTalentaSchedule());
    }
    co_await m_notifier->replace(plan);
}

QCoro::Task<> AttendanceService::refreshNotificationsAllowed()
{
    QPointer<AttendanceService> self(this);
    const bool allowed = co_await m_notifier->authorizationGranted();
    // The QPointer check makes sure the service still exists after the await before the result is
    // stored.
    if (self)
        setNotificationsAllowed(allowed);
}

void AttendanceService::activate()
{
    if (AppEnvironment::isIsolatedRun())
        return;
    // Disconnecting first means calling activate more than once does not double the handlers.
    QObject::disconnect(m_notifier.get(), &AttendanceNotifying::responded, this, nullptr);
    connect(m_notifier.get(), &AttendanceNotifying::responded, this, &AttendanceService::onResponded);
    QObject::disconnect(m_talenta.get(), &TalentaConnector::loginNeeded, this, nullptr);
    connect(m_talenta.get(), &TalentaConnector::loginNeeded, this, [this]() { m_notifier->sendLoginNeeded(); });
    m_backgroundSync.start();
    startActivation();
}

QCoro::Task<> AttendanceService::startActivation()
{
    QPointer<AttendanceService> self(this);
    // The session restore runs as its own coroutine that is not awaited, so the authorization
    // check below runs alongside it. The copied QPointer is checked before syncing.
    const auto restore = [](QPointer<AttendanceService> service) -> QCoro::Task<> {
        co_await service->m_talenta->restoreSession();
        if (service)
            service->m_talenta->syncIfStale(activationMaxAge);
    };
    restore(self);
    const bool allowed = co_await m_notifier->authorizationGranted();
    if (!self)
        co_return;
    setNotificationsAllowed(allowed);
    co_await reschedule();
}

void AttendanceService::onWake()
{
    // Missed reminders go out before any sync starts. The sync runs only if the data is older than
    // wakeMaxAge.
    m_notifier->recheck();
    m_talenta->syncIfStale(wakeMaxAge);
}

void AttendanceService::onActivated()
{
    m_talenta->syncIfStale(activeMaxAge);
}

void AttendanceService::onResponded(const QString &action, const QVariantMap &userInfo)
{
    // Login notices are recognized by the "talentaLogin" flag and are handled before any kind or
    // day is read.
    if (userInfo.value(QStringLiteral("talentaLogin")) == QVariant(true)) {
        m_talenta->showLogin();
        return;
    }
    if (!userInfo.contains(QStringLiteral("kind")))
        return;
    const QVariant kindValue = userInfo.value(QStringLiteral("kind"));
    // Kind and day are accepted only as strings; any other type becomes nullopt.
    const std::optional<AttendanceKind> kind =
        kindValue.typeId() == QMetaType::QString ? attendanceKindFromName(kindValue.toString()) : std::nullopt;
    const QVariant dayValue = userInfo.value(QStringLiteral("day"));
    const std::optional<QString> day =
        dayValue.typeId() == QMetaType::QString ? std::optional<QString>(dayValue.toString()) : std::nullopt;
    // Any other action is ignored.
    if (action == AttendanceNotifying::markDoneAction || action == AttendanceNotifying::openAction
        || action == DesktopNotifications::defaultAction)
        handleNotificationAction(action, kind, day);
}

void AttendanceService::handleNotificationAction(const QString &action, std::optional<AttendanceKind> kind,
                                                 const std::optional<QString> &dayKey)
{
    // Mark-done with no kind does nothing. Every other accepted action opens the live-attendance
    // page, whatever the kind.
    if (action == AttendanceNotifying::markDoneAction) {
        if (kind)
            mark(*kind, dayKey);
        return;
    }
    if (const auto address = url(TalentaPage::liveAttendance))
        m_urlOpener(*address);
}

} // namespace Lumio
