// The Google account commands of the settings and setup views: sign-in and
// sign-out, the month's folder and sheet, the master-task sheet grant, and
// the master-task refresh from the best source at hand.
#include "Core/AppModel.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>

#include "Core/AppSettings.h"
#include "Google/GoogleAPI.h"
#include "Google/GoogleAuth.h"
#include "Google/GooglePicker.h"
#include "Google/MasterTaskEndpoint.h"
#include "LocalLog/DriveLocator.h"
#include "LocalLog/TaskCatalogStore.h"
#include "Platform/FileOps.h"

namespace Lumio {

namespace {

// 1800 seconds, that is 30 minutes. A catalog younger than this is not fetched again unless
// forced. The same window goes to refreshIfStale.
constexpr qint64 freshSeconds = 1800;

AppToast successToast(QString title, QString message, double duration)
{
    AppToast toast;
    toast.kind = AppToast::Kind::success;
    toast.title = std::move(title);
    toast.message = std::move(message);
    toast.duration = duration;
    return toast;
}

// False when the catalog has no update time. Example: updated 29 minutes ago gives 1740 < 1800, so
// fresh. Updated exactly 30 minutes ago gives 1800, so not fresh.
bool isFresh(const TaskCatalog &catalog, const QDateTime &now)
{
    return catalog.updatedAt && catalog.updatedAt->secsTo(now) < freshSeconds;
}

} // namespace

// The token closure holds a QPointer to the auth object. An API that outlives it gets a
// notSignedIn error instead of a call on a deleted object. The first provider asks for a token
// without forcing. The second passes force=true.
GoogleAPI AppModel::googleAPI() const
{
    QPointer<GoogleAuth> auth(m_google.get());
    const auto token = [auth](bool force) -> QCoro::Task<GoogleResult<QString>> {
        if (!auth)
            co_return GoogleError::of(GoogleError::Kind::notSignedIn);
        co_return co_await auth->validAccessToken(force);
    };
    return GoogleAPI([token]() { return token(false); }, [token]() { return token(true); }, m_google->network(),
                     m_google->endpoints(), m_googleRetryWait);
}

// An injected opener wins. Without one, URLs go to the desktop's default handler.
AppModel::UrlOpener AppModel::urlOpener() const
{
    if (m_urlOpener)
        return m_urlOpener;
    return [](const QUrl &url) { QDesktopServices::openUrl(url); };
}

// A cancelled operation shows no alert. Every other error kind does.
void AppModel::alertGoogleFailure(const QString &title, const GoogleError &error)
{
    if (error.kind != GoogleError::Kind::cancelled)
        setAlert(AppAlert::make(title, error.description()));
}

// Alerts under the given title when no token can be had. Returns nothing in that case and also
// when the model was destroyed during the await. Callers must still clear their picking state.
QCoro::Task<std::optional<QString>> AppModel::pickerToken(QString failureTitle)
{
    QPointer<AppModel> self(this);
    // The await may outlive the model, so self is checked before any member is touched.
    const auto token = co_await m_google->validAccessToken(false);
    if (!self)
        co_return std::nullopt;
    if (!token) {
        alertGoogleFailure(failureTitle, token.error());
        co_return std::nullopt;
    }
    co_return *token;
}

// An empty optional removes the endpoint, which turns off the first source in refreshMasterTasks.
void AppModel::setMasterTaskEndpoint(std::optional<MasterTaskEndpoint> endpoint)
{
    m_masterEndpoint = endpoint ? std::make_unique<MasterTaskEndpoint>(std::move(*endpoint)) : nullptr;
}

QCoro::Task<> AppModel::signInGoogle()
{
    QPointer<AppModel> self(this);
    // The opener is resolved before the await, so the sign-in uses the opener that was current
    // when it started.
    const UrlOpener opener = urlOpener();
    const auto signedIn = co_await m_google->signIn(opener);
    if (!self)
        co_return;
    if (signedIn) {
        // The toast shows the account email, or an empty message when none is known. A cancelled
        // sign-in shows nothing.
        setToast(successToast(QStringLiteral("Akun Google tersambung"), m_google->email().value_or(QString()), 5));
    } else if (signedIn.error().kind != GoogleError::Kind::cancelled) {
        setAlert(AppAlert::make(QStringLiteral("Gagal masuk ke Google"), signedIn.error().description()));
    }
}

QCoro::Task<> AppModel::signOutGoogle()
{
    co_await m_google->signOut();
}

// Emits googleStateChanged only when the value actually changes.
void AppModel::setGooglePicking(const std::optional<QString> &picking)
{
    if (m_googlePicking == picking)
        return;
    m_googlePicking = picking;
    Q_EMIT googleStateChanged();
}

// The picking value is the month's key, so views can tell which month is being picked. Once it is
// set, every exit after the await must clear it; the only exit that leaves it set is the model's
// own destruction.
QCoro::Task<> AppModel::chooseGoogleTarget(ReportPeriod period)
{
    if (!m_google->config()) {
        setAlert(AppAlert::make(QStringLiteral("Google belum dikonfigurasi"),
                                GoogleError::of(GoogleError::Kind::notConfigured).description()));
        co_return;
    }
    // One picker page at a time: it waits for the user for minutes.
    if (m_googlePicking)
        co_return;
    setGooglePicking(period.key());
    const QString failureTitle = QStringLiteral("Gagal memilih folder & Google Sheet");
    QPointer<AppModel> self(this);
    const std::optional<QString> token = co_await pickerToken(failureTitle);
    if (!self)
        co_return;
    if (!token) {
        setGooglePicking(std::nullopt);
        co_return;
    }
    GooglePicker::Options options;
    options.loaderBase = m_google->endpoints().pickerLoader;
    const UrlOpener opener = urlOpener();
    const auto picked = co_await GooglePicker::pickFolderAndSheet(*m_google->config(), *token, period.title(),
                                                                  DriveLocator::folderID(DriveLocator::reportRootLink()),
                                                                  m_google->email(), opener, options);
    if (!self)
        co_return;
    // Cleared before the result is checked, so a failed or cancelled pick never leaves the flag
    // set.
    setGooglePicking(std::nullopt);
    if (!picked) {
        alertGoogleFailure(failureTitle, picked.error());
        co_return;
    }
    // The pick replaces any earlier target stored under this month's key.
    auto targets = m_settings.googleTargets();
    targets.insert(period.key(), {{QStringLiteral("folderID"), picked->folderID},
                                  {QStringLiteral("folderName"), picked->folderName},
                                  {QStringLiteral("sheetID"), picked->sheetID},
                                  {QStringLiteral("sheetName"), picked->sheetName}});
    m_settings.setGoogleTargets(targets);
    setToast(successToast(QStringLiteral("Google ") + period.title() + QStringLiteral(" tersambung"), picked->folderName, 6));
    // Runs a sync with announce=true, so a toast shows even when the sheet was already complete.
    co_await syncToGoogle(period, true);
}

// With a file path, this makes the owner-only folder, writes the encoded catalog atomically, and
// only then swaps the in-memory catalog. Any failure is returned and leaves the in-memory catalog
// as it was. Without a path, only memory changes.
Result<void> AppModel::saveAndPublishCatalog(TaskCatalog catalog)
{
    if (const auto &path = m_taskCatalog->filePath()) {
        if (auto made = m_fileOps.makePath(QFileInfo(*path).absolutePath(), FileOps::ownerOnlyFolder()); !made)
            return made.error();
        if (auto written = m_fileOps.writeAtomically(*path, TaskCatalog::encoder()(catalog), FileKind::personal);
            !written)
            return written.error();
    }
    m_taskCatalog->setCatalog(std::move(catalog));
    return {};
}

// The sources are tried in order. A failed endpoint fetch alerts (when announced) and falls
// through to the granted sheet, or else to the catalog's own download. The granted-sheet branch
// always returns, success or not, so the third source runs only when neither of the first two
// applied or the endpoint failed without a grant.
QCoro::Task<> AppModel::refreshMasterTasks(bool force, bool announce)
{
    QPointer<AppModel> self(this);

    // 1. The deployment's master-task service.
    if (m_masterEndpoint) {
        const TaskCatalog &current = m_taskCatalog->catalog();
        if (!force && isFresh(current, now()) && current.source && current.source->startsWith(u"Master pusat"))
            co_return;
        // Copied before the await, so replacing m_masterEndpoint during the fetch cannot leave the
        // running fetch on a freed object.
        const MasterTaskEndpoint endpoint = *m_masterEndpoint;
        const auto fetched = co_await endpoint.fetch(m_google->network());
        if (!self)
            co_return;
        std::optional<QString> problem;
        if (fetched) {
            TaskCatalog catalog;
            catalog.source = QStringLiteral("Master pusat · ") + fetched->source;
            catalog.sheetID = fetched->fileID.value_or(QString());
            catalog.sheetName = fetched->sheet;
            catalog.updatedAt = now().toUTC();
            catalog.tasks = fetched->tasks;
            // Counted before the catalog is moved into the save.
            const qsizetype count = catalog.tasks.size();
            if (const auto saved = saveAndPublishCatalog(std::move(catalog)); saved) {
                if (announce) {
                    setToast(successToast(QStringLiteral("Master task diperbarui"),
                                          QString::number(count) + QStringLiteral(" task · ") + fetched->source, 5));
                }
                co_return;
            } else {
                problem = saved.error().message;
            }
        } else {
            problem = fetched.error().description();
        }
        if (announce)
            setAlert(AppAlert::make(QStringLiteral("Master task belum diperbarui"), *problem));
    }

    // 2. The master sheet the user granted.
    if (m_google->isSignedIn() && m_settings.masterSheetGranted()) {
        const TaskCatalog &current = m_taskCatalog->catalog();
        const QString sheetID = m_settings.masterSheetID();
        // Skips the read only when the catalog is fresh and was read from this same sheet.
        if (!force && isFresh(current, now()) && current.sheetID == sheetID)
            co_return;
        const GoogleAPI api = googleAPI();
        const auto read = co_await api.rows(sheetID, m_settings.masterSheetGID());
        if (!self)
            co_return;
        std::optional<QString> problem;
        if (read) {
            auto tasks = TaskCatalog::parseRows(read->rows);
            if (tasks) {
                TaskCatalog catalog;
                catalog.source = QStringLiteral("Master (akun Google) · ") + read->title;
                catalog.sheetID = sheetID;
                catalog.sheetName = read->title;
                catalog.updatedAt = now().toUTC();
                catalog.tasks = std::move(tasks).value();
                const qsizetype count = catalog.tasks.size();
                if (const auto saved = saveAndPublishCatalog(std::move(catalog)); saved) {
                    if (announce) {
                        setToast(successToast(QStringLiteral("Master task diperbarui"),
                                              QString::number(count) + QStringLiteral(" task dari file master"), 5));
                    }
                    co_return;
                } else {
                    problem = saved.error().message;
                }
            } else {
                problem = tasks.error().description();
            }
        } else if (read.error().kind == GoogleError::Kind::http
                   && (read.error().status == 403 || read.error().status == 404)) {
            m_settings.setMasterSheetGranted(false);
            if (announce) {
                setAlert(AppAlert::make(QStringLiteral("Master task belum bisa dibaca"),
                                        QStringLiteral("Sambungkan ulang master task di Pengaturan › Akun Google.")));
            }
            co_return;
        } else {
            problem = read.error().description();
        }
        if (announce)
            setAlert(AppAlert::make(QStringLiteral("Master task belum diperbarui"), *problem));
        co_return;
    }

    // 3. The catalog's own download of the sheet export.
    if (force) {
        // A forced refresh passes no overrides and discards its result. Any feedback is up to the
        // catalog.
        const auto ignored = co_await m_taskCatalog->refresh(std::nullopt, std::nullopt, now());
        Q_UNUSED(ignored)
    } else {
        co_await m_taskCatalog->refreshIfStale(freshSeconds, now());
    }
}

// A blank or absent link keeps the stored sheet ID and gid. A link that does not parse alerts and
// stops before any picker opens. Settings change only after the picker succeeds, so a cancelled
// pick leaves the old sheet in place.
QCoro::Task<> AppModel::connectMasterTasks(std::optional<QString> link)
{
    if (!m_google->config()) {
        setAlert(AppAlert::make(QStringLiteral("Google belum dikonfigurasi"),
                                GoogleError::of(GoogleError::Kind::notConfigured).description()));
        co_return;
    }
    QString sheetID = m_settings.masterSheetID();
    std::optional<qint64> gid = m_settings.masterSheetGID();
    if (link && !link->trimmed().isEmpty()) {
        const auto parsed = AppSettings::parseSheetLink(*link);
        if (!parsed) {
            setAlert(AppAlert::make(QStringLiteral("Link tidak dikenali"),
                                    QStringLiteral("Salin link Google Sheet dari browser (diawali "
                                                   "https://docs.google.com/spreadsheets/d/…).")));
            co_return;
        }
        sheetID = parsed->id;
        gid = parsed->gid;
    }
    // Checked after the link is parsed, so a bad link is reported even while another picker page
    // is open.
    if (m_googlePicking)
        co_return;
    setGooglePicking(masterPicking);
    const QString failureTitle = QStringLiteral("Gagal menyambungkan master task");
    QPointer<AppModel> self(this);
    const std::optional<QString> token = co_await pickerToken(failureTitle);
    if (!self)
        co_return;
    if (!token) {
        setGooglePicking(std::nullopt);
        co_return;
    }
    GooglePicker::Options options;
    options.loaderBase = m_google->endpoints().pickerLoader;
    // 600 seconds, that is ten minutes, for the spreadsheet picker.
    options.timeout = std::chrono::seconds(600);
    const UrlOpener opener = urlOpener();
    const auto picked = co_await GooglePicker::pickSpreadsheet(*m_google->config(), *token, sheetID,
                                                               QStringLiteral("Sambungkan master task"),
                                                               m_google->email(), opener, options);
    if (!self)
        co_return;
    setGooglePicking(std::nullopt);
    if (!picked) {
        alertGoogleFailure(failureTitle, picked.error());
        co_return;
    }
    // The stored ID comes from the link or the settings, not from the picker's result.
    m_settings.setMasterSheetID(sheetID);
    m_settings.setMasterSheetGID(gid);
    m_settings.setMasterSheetGranted(true);
    // Forced and announced, so the new sheet is read at once and the user sees the outcome.
    co_await refreshMasterTasks(true, true);
}

} // namespace Lumio
