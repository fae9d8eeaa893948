#include <sys/xattr.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

#include "../Core/ModelHarness.h"
#include "Core/AppSettings.h"
#include "Google/GoogleAuth.h"
#include "Google/MasterTaskEndpoint.h"
#include "LocalLog/TaskCatalogStore.h"
#include "Persistence/ActivityStore.h"
#include "Support/AwaitTask.h"
#include "Support/FakeHttpServer.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace GoogleSyncTests {

namespace {

using Grid = QList<QList<QJsonValue>>; // column 0 is A

// One tab of the fake spreadsheet; id is matched against the sheetId in incoming requests.
struct Tab
{
    qint64 id = 0;
    QString title;
    // Index 0 is column A, so written cells land at their true column index.
    Grid rows;
};

// Google on loopback: sign-in, a spreadsheet held as a grid that applies
// batch updates, and a Drive folder that keeps uploaded files by name.
class FakeGoogle
{
public:
    QList<Tab> tabs;
    // Keyed by name, so a second upload with the same name replaces the entry and the size keeps
    // counting distinct names, while uploads keeps every upload.
    QHash<QString, QString> drive; // file name -> id
    QStringList uploads;           // names, in order
    // Counts batchUpdate calls; tests compare it before and after a run to prove a run wrote
    // nothing, or only its summary.
    int batches = 0;
    // Dropped answers are cut off after the grid or drive has already changed, so the client
    // cannot tell whether its request took effect.
    double dropChance = 0;         // of answers lost after the work is done
    // Any value other than 200 makes the metadata call fail with that status.
    int metadataStatus = 200;      // answer to the tab properties
    // The fixed seed makes the pattern of dropped answers repeat from run to run.
    QRandomGenerator random{4242};
    FakeHttpServer server{[this](const FakeRequest &request) { return answer(request); }};

    FakeGoogle()
    {
        // Column A stays empty in each row; the header sits at index 2 with an empty data block at
        // 3, then the blank row and the two count labels at 4 and 5.
        Tab log{0, u"Sheet1"_qs, {}};
        log.rows = {{QString(), u"Log Aktivitas Harian Individu"_qs}, {}, {QString(), u"Tanggal"_qs}, {},
                    {QString(), u"Jumlah Task Platform Utama"_qs}, {QString(), u"Jumlah Task Platform Perbantuan"_qs}};
        // Sheet id 7; its header row is followed by 31 empty rows for the task table.
        Tab pd7{7, u"Lampiran pd - 7"_qs, {{QString(), u"Nama Platform"_qs}}};
        for (int i = 0; i < 31; ++i)
            pd7.rows.append(QList<QJsonValue>());
        tabs = {log, pd7};
    }

    Tab &tab(qint64 id)
    {
        for (Tab &t : tabs) {
            if (t.id == id)
                return t;
        }
        // An unknown id stops the test at once instead of quietly returning a wrong tab.
        qFatal("no tab");
    }

    // The activities (column H) of the log's data block.
    QStringList activities()
    {
        QStringList result;
        const Grid &rows = tab(0).rows;
        // Walks the data block from index 3 and stops at the first row with no date in column B,
        // reading the activity from column H (index 7).
        for (qsizetype r = 3; r < rows.size() && rows.at(r).size() > 1 && !rows.at(r).at(1).toVariant().toString().isEmpty(); ++r)
            result << rows.at(r).value(7).toString();
        return result;
    }

    GoogleEndpoints endpoints() const
    {
        GoogleEndpoints e;
        // Every endpoint points at the same server; sheets and driveUpload use the base URL, so
        // API paths arrive unchanged in answer().
        e.authorize = server.url().resolved(QUrl(u"/auth"_qs));
        e.token = server.url().resolved(QUrl(u"/token"_qs));
        e.revoke = server.url().resolved(QUrl(u"/revoke"_qs));
        e.sheets = server.url();
        e.driveUpload = server.url();
        return e;
    }

private:
    FakeReply maybeDropped(FakeReply reply)
    {
        // Called only after the request has changed state, so a lost answer still leaves its work
        // done.
        if (dropChance > 0 && random.generateDouble() < dropChance)
            return FakeReply::cutOff();
        return reply;
    }

    static void set(Grid &rows, qsizetype r, qsizetype c, const QJsonValue &value)
    {
        // Grows the grid with empty rows and empty-string cells as needed, so writes past the end
        // behave like a sheet that has room.
        while (rows.size() <= r)
            rows.append(QList<QJsonValue>());
        while (rows[r].size() <= c)
            rows[r].append(QString());
        rows[r][c] = value;
    }

    // Handles only insertDimension and updateCells. Other requests are ignored, and only the first
    // row of an update and its userEnteredValue are applied, so formats and links are not kept.
    void apply(const QJsonArray &requests)
    {
        for (const QJsonValue &value : requests) {
            const QJsonObject request = value.toObject();
            if (request.contains(u"insertDimension"_qs)) {
                const QJsonObject range = request[u"insertDimension"_qs][u"range"_qs].toObject();
                Tab &t = tab(range[u"sheetId"_qs].toInteger());
                // The insert position is clamped to the end of the grid, and the new row is empty,
                // as a sheet's inserted row would be.
                t.rows.insert(std::min<qsizetype>(range[u"startIndex"_qs].toInt(), t.rows.size()), QList<QJsonValue>());
            } else if (request.contains(u"updateCells"_qs)) {
                const QJsonObject update = request[u"updateCells"_qs].toObject();
                const QJsonObject range = update[u"range"_qs].toObject();
                Tab &t = tab(range[u"sheetId"_qs].toInteger());
                const QJsonArray cells = update[u"rows"_qs][0][u"values"_qs].toArray();
                for (qsizetype k = 0; k < cells.size(); ++k) {
                    const QJsonObject entered = cells[k][u"userEnteredValue"_qs].toObject();
                    set(t.rows, range[u"startRowIndex"_qs].toInt(), range[u"startColumnIndex"_qs].toInt() + k,
                        entered.contains(u"numberValue"_qs) ? entered[u"numberValue"_qs] : entered[u"stringValue"_qs]);
                }
            }
        }
    }

    FakeReply answer(const FakeRequest &request)
    {
        const QString path = request.path;
        if (path == u"/auth") {
            // Sign-in completes without a user: the page redirects straight back to redirect_uri
            // with a fixed code and the state it was given.
            const QString redirect = request.query.queryItemValue(u"redirect_uri"_qs, QUrl::FullyDecoded);
            const QString state = request.query.queryItemValue(u"state"_qs, QUrl::FullyDecoded);
            FakeReply reply = FakeReply::json("", 302);
            reply.headers.append({"Location", (redirect + u"?code=c&state="_qs + state).toUtf8()});
            return reply;
        }
        if (path == u"/token") {
            // The access token "at" is the one every later call must send as its bearer token.
            const QJsonObject tokens{{u"access_token"_qs, u"at"_qs}, {u"refresh_token"_qs, u"rt"_qs},
                                     {u"expires_in"_qs, 3600},
                                     {u"id_token"_qs, u"h.eyJlbWFpbCI6ImFuYUBleGFtcGxlLm9yZyJ9.s"_qs}};
            return FakeReply::json(QJsonDocument(tokens).toJson());
        }
        // Every path below requires that token; anything else gets 401.
        if (request.headers.value("authorization") != "Bearer at")
            return FakeReply::json("{}", 401);
        if (path == u"/upload/drive/v3/files") {
            // The name is cut out of the request body after the 8-character marker "name":", up to
            // the next quote.
            const qsizetype at = request.body.indexOf("\"name\":\"") + 8;
            const QString name = QString::fromUtf8(request.body.mid(at, request.body.indexOf('"', at) - at));
            uploads << name;
            const QString id = QStringLiteral("file-%1").arg(drive.size() + 1);
            drive.insert(name, id);
            return maybeDropped(FakeReply::json(QJsonDocument(QJsonObject{{u"id"_qs, id}}).toJson()));
        }
        if (path == u"/drive/v3/files") {
            // Only a query that starts with name = 'x' for a stored name finds that file.
            const QString q = request.query.queryItemValue(u"q"_qs, QUrl::FullyDecoded);
            QJsonArray files;
            for (auto it = drive.begin(); it != drive.end(); ++it) {
                if (q.startsWith(u"name = '"_qs + it.key() + u"'"_qs))
                    files.append(QJsonObject{{u"id"_qs, it.value()}, {u"name"_qs, it.key()}});
            }
            return maybeDropped(FakeReply::json(QJsonDocument(QJsonObject{{u"files"_qs, files}}).toJson()));
        }
        if (path.endsWith(u":batchUpdate"_qs)) {
            // The batch is counted and applied before the answer can be dropped.
            ++batches;
            apply(QJsonDocument::fromJson(request.body)[u"requests"_qs].toArray());
            return maybeDropped(FakeReply::json("{}"));
        }
        if (path.contains(u"/values/"_qs)) {
            // For a range such as 'Sheet1'!B1:I6 the title is Sheet1, with doubled quotes
            // unescaped, and last is 6. Columns B to I (indexes 1 to 8) of the first 6 rows are
            // returned.
            const QString range = path.mid(path.indexOf(u"/values/"_qs) + 8);
            const QString title = range.section(u"'!"_qs, 0, 0).mid(1).replace(u"''"_qs, u"'"_qs);
            const int last = range.section(u":I"_qs, 1).toInt();
            for (const Tab &t : std::as_const(tabs)) {
                if (t.title != title)
                    continue;
                QJsonArray values;
                for (qsizetype r = 0; r < std::min<qsizetype>(last, t.rows.size()); ++r) {
                    QJsonArray row;
                    for (qsizetype c = 1; c < std::min<qsizetype>(9, t.rows.at(r).size()); ++c)
                        row.append(t.rows.at(r).at(c));
                    values.append(row);
                }
                return maybeDropped(FakeReply::json(QJsonDocument(QJsonObject{{u"values"_qs, values}}).toJson()));
            }
            // A title with no matching tab gets 400.
            return FakeReply::json("{}", 400);
        }
        // This spreadsheet answers as the API does for a file the account can no longer read.
        if (path.startsWith(u"/v4/spreadsheets/master-gone"_qs))
            return FakeReply::json("{\"error\":{\"message\":\"Requested entity was not found.\"}}", 404);
        if (path.startsWith(u"/v4/spreadsheets/"_qs)) {
            if (metadataStatus != 200)
                return FakeReply::json("{\"error\":{\"message\":\"Backend Error\"}}", metadataStatus);
            QJsonArray sheets;
            for (const Tab &t : std::as_const(tabs)) {
                sheets.append(QJsonObject{{u"properties"_qs,
                                           QJsonObject{{u"sheetId"_qs, t.id},
                                                       {u"title"_qs, t.title},
                                                       {u"gridProperties"_qs,
                                                        QJsonObject{{u"rowCount"_qs, qMax<qsizetype>(1, t.rows.size())}}}}}});
            }
            return maybeDropped(FakeReply::json(QJsonDocument(QJsonObject{{u"sheets"_qs, sheets}}).toJson()));
        }
        // Any path not handled above gets 404.
        return FakeReply::json("{}", 404);
    }
};

// A model with logged March records, signed in through the fake, with the
// month's folder and sheet chosen.
struct SyncFixture
{
    ModelHarness h;
    FakeGoogle google;
    QNetworkAccessManager browser;
    // The URL opener fetches pages with a real network manager, so the fake's /auth redirect
    // reaches the redirect_uri. The replies are kept here for the fixture's lifetime.
    std::vector<std::unique_ptr<QNetworkReply>> pages;
    // Each requested retry wait, in whole seconds.
    QList<int> waits;
    const ReportPeriod march{2026, 3};

    explicit SyncFixture(int records)
    {
        QList<ActivityRecord> list;
        for (int i = 0; i < records; ++i) {
            ActivityRecord record;
            record.id = QUuid::createUuid();
            const QString title = QStringLiteral("Rapat koordinasi %1").arg(i);
            // Days cycle from 2 March through 21 March; record 0 gets 03-02_Rapat koordinasi
            // 0.png.
            const QString name = QStringLiteral("03-%1_%2.png").arg(2 + i % 20, 2, 10, QLatin1Char('0')).arg(title);
            const QString file = h.writeShot(h.monthFolder(), name, i);
            record.originalFileURL = QUrl::fromLocalFile(file);
            record.currentFileURL = record.originalFileURL;
            record.currentFilename = name;
            record.periodKey = u"2026-03"_qs;
            // The minute is i % 60, so records on one day still differ in time.
            record.activityDate = Moment::fromDateTime(QDateTime(QDate(2026, 3, 2 + i % 20), QTime(10, i % 60)));
            record.dateNeedsConfirmation = false;
            record.activityTitle = title;
            record.renameStatus = RenameStatus::renamed;
            // Tasks cycle through Task 0, Task 1 and Task 2.
            record.logTask = LogTaskSelection{QStringLiteral("Task %1").arg(i % 3), u"Init"_qs, u"Epic"_qs};
            record.loggedAt = record.activityDate;
            list.append(record);
        }
        // Records are saved before build() so the model starts with them.
        if (!h.store().save(list))
            qFatal("records not saved");
        // This platform is what the synced rows carry in column C.
        h.settings().setProfilePlatform(u"Platform Utama"_qs);
        h.build();
        AppModel &model = h.model();
        GoogleConfig config;
        // A client id is enough for a usable config; one test removes the config to check the
        // missing-credentials alerts.
        config.clientID = u"1-x"_qs;
        model.google().setConfig(config);
        model.google().setEndpoints(google.endpoints());
        model.setUrlOpener([this](const QUrl &url) { pages.emplace_back(browser.get(QNetworkRequest(url))); });
        // Retry waits return at once, so retrying runs take no real time.
        model.setGoogleRetryWait([this](std::chrono::milliseconds wait) -> QCoro::Task<> {
            waits.append(int(wait.count() / 1000));
            co_return;
        });
        awaitTask(model.signInGoogle());
        // The sheetName set here is what the success toast shows.
        h.settings().setGoogleTargets({{u"2026-03"_qs, {{u"folderID"_qs, u"folder-1"_qs}, {u"sheetID"_qs, u"sheet-1"_qs},
                                                       {u"sheetName"_qs, u"Log Maret"_qs}}}});
    }

    // Returns how many rows the run added.
    int sync(bool announce = false) { return awaitTask(h.model().syncToGoogle(march, announce)); }
};

} // namespace

class TestGoogleSync : public QObject
{
    Q_OBJECT

private slots:
    void monthReachesSheetAndDriveOnce()
    {
        SyncFixture f(3);
        AppModel &model = f.h.model();
        QVERIFY(model.google().isSignedIn());
        QVERIFY(model.isGoogleReady(f.march));
        // All three records are added in a single run.
        QCOMPARE(f.sync(), 3);
        QCOMPARE(model.googleStatus().value(u"2026-03"_qs), u"3 baris ditambahkan ke Google Sheet."_qs);
        QCOMPARE(model.toast()->title, u"Tercatat di Google Sheet"_qs);
        QCOMPARE(model.toast()->message, u"3 baris · Log Maret"_qs);
        // Each upload is named by the day, a space and then the activity.
        QCOMPARE(f.google.uploads, (QStringList{u"03-02 03-02_Rapat koordinasi 0"_qs, u"03-03 03-03_Rapat koordinasi 1"_qs,
                                               u"03-04 03-04_Rapat koordinasi 2"_qs}));
        QCOMPARE(f.google.activities(), (QStringList{u"03-02_Rapat koordinasi 0"_qs, u"03-03_Rapat koordinasi 1"_qs,
                                                    u"03-04_Rapat koordinasi 2"_qs}));
        const auto &rows = f.google.tab(0).rows;
        QCOMPARE(rows.at(3).at(1).toDouble(), 46083.0); // 2 March 2026 as a day serial
        QCOMPARE(rows.at(3).at(2).toString(), u"Platform Utama"_qs);
        // The counts below the block and the PD-7 table.
        QCOMPARE(rows.at(7).at(3).toDouble(), 3.0);
        QCOMPARE(rows.at(8).at(3).toDouble(), 0.0);
        QCOMPARE(f.google.tab(7).rows.at(1).at(2).toString(), u"Task 0"_qs);
        for (const ActivityRecord &record : model.records()) {
            QVERIFY(record.googleSheetSynced.value_or(false));
            QVERIFY(record.googleFileID);
        }
        const auto reads = f.google.server.requests;
        QVERIFY(std::any_of(reads.begin(), reads.end(), [](const FakeRequest &r) {
            return r.target.contains("/values/%27Sheet1%27%21B1:I6?");
        }));

        // A second run adds nothing and uploads nothing.
        const int batches = f.google.batches;
        QCOMPARE(f.sync(true), 0);
        QCOMPARE(f.google.uploads.size(), 3);
        QCOMPARE(f.google.activities().size(), 3);
        QCOMPARE(model.googleStatus().value(u"2026-03"_qs), u"Google Sheet sudah lengkap."_qs);
        QCOMPARE(model.toast()->title, u"Google Sheet sudah lengkap"_qs);
        QCOMPARE(f.google.batches, batches + 1); // the summary only
    }

    void guardsLeaveEverythingAlone()
    {
        SyncFixture f(1);
        f.h.settings().setGoogleTargets({});
        // With no target for the month the run returns 0, uploads nothing and sets no status.
        QCOMPARE(f.sync(true), 0);
        QVERIFY(f.google.uploads.isEmpty());
        QVERIFY(f.h.model().googleStatus().isEmpty());
    }

    void headerMissingIsFinal()
    {
        SyncFixture f(1);
        // With the header cell changed, the planner cannot find the data block.
        f.google.tab(0).rows[2][1] = u"Bukan"_qs;
        QCOMPARE(f.sync(), 0);
        const QString status = f.h.model().googleStatus().value(u"2026-03"_qs);
        QVERIFY2(status.startsWith(u"Gagal saat membaca Google Sheet: Baris judul"_qs), qPrintable(status));
        // This failure carries no automatic retry note, and no file is uploaded, since the sheet
        // is read before any upload.
        QVERIFY(!status.endsWith(u"Dicoba lagi otomatis dalam 1 menit."_qs));
        QVERIFY(f.google.uploads.isEmpty());
    }

    void pendingMonthsAreScheduled()
    {
        SyncFixture f(2);
        f.h.model().syncPendingGoogle();
        // syncPendingGoogle starts its work without waiting, so the checks poll until the status
        // appears and no month is syncing.
        QTRY_COMPARE(f.h.model().googleStatus().value(u"2026-03"_qs), u"2 baris ditambahkan ke Google Sheet."_qs);
        QTRY_VERIFY(f.h.model().googleSyncing().isEmpty());
        // Nothing is pending any more.
        const int batches = f.google.batches;
        f.h.model().syncPendingGoogle();
        // The second call finds nothing pending; the fixed wait gives any stray run time to show
        // up as a batch.
        QTest::qWait(100);
        QCOMPARE(f.google.batches, batches);
    }

    void desktopDriveCopyInTheFolderIsLinked()
    {
        SyncFixture f(1);
        const QString folder = f.h.root() + u"/drive/Maret"_qs;
        QVERIFY(QDir().mkpath(folder));
        const QString copy = folder + u"/03-02_Rapat koordinasi 0.png"_qs;
        QVERIFY(QFile::copy(f.h.model().records().first().currentFileURL.toLocalFile(), copy));
        // Gives a path the extended attribute that carries a Drive item id, as a desktop Drive
        // copy would have.
        const auto tag = [](const QString &path, const QByteArray &id) {
            return setxattr(QFile::encodeName(path).constData(), "user.com.google.drivefs.item-id#S", id.constData(),
                            size_t(id.size()), 0) == 0;
        };
        if (!tag(folder, "folder-maret-01") || !tag(copy, "drive-copy-123"))
            QSKIP("the file system keeps no user attributes");
        // The target's folder id matches the folder's attribute, so the copy inside it counts as
        // already on Drive.
        f.h.settings().setGoogleTargets({{u"2026-03"_qs, {{u"folderID"_qs, u"folder-maret-01"_qs}, {u"sheetID"_qs, u"sheet-1"_qs}}}});
        f.h.model().update(f.h.model().records().first().id, [&](ActivityRecord &r) { r.publishedEvidencePath = copy; });
        QCOMPARE(f.sync(), 1);
        QVERIFY(f.google.uploads.isEmpty());
        // No upload happens; the link is built from the copy's own item id.
        QCOMPARE(f.h.model().records().first().googleFileLink,
                 std::optional(u"https://drive.google.com/file/d/drive-copy-123/view"_qs));
    }

    void marksDuringARunLeadToOneMoreRun()
    {
        SyncFixture f(2);
        AppModel &model = f.h.model();
        bool done = false;
        auto first = [&]() -> QCoro::Task<> {
            co_await model.syncToGoogle(f.march, false);
            done = true;
        };
        // The coroutine runs until it first suspends, which is enough for the month to be marked
        // as syncing.
        auto running = first();
        QVERIFY(model.googleSyncing().contains(u"2026-03"_qs));
        QCOMPARE(awaitTask(model.syncToGoogle(f.march, true)), 0); // already running
        for (int i = 0; i < 3; ++i)
            model.scheduleGoogleSync(f.march);
        QTRY_VERIFY(done);
        // The run's rows and summary, then one more run with its summary.
        QTRY_COMPARE(f.google.batches, 3);
        QTRY_VERIFY(model.googleSyncing().isEmpty());
        // The fixed wait shows that no fourth batch follows.
        QTest::qWait(200);
        QCOMPARE(f.google.batches, 3);
        QCOMPARE(f.google.activities().size(), 2);
    }

    void transientFailureIsRetriedLater()
    {
        SyncFixture f(1);
        f.google.metadataStatus = 503;
        QCOMPARE(f.sync(), 0);
        // One run retries the failing metadata call after waits of 3 and then 6 seconds before
        // giving up.
        QCOMPARE(f.waits, (QList<int>{3, 6}));
        const QString status = f.h.model().googleStatus().value(u"2026-03"_qs);
        // The message adds the status code and the server's error message, then promises an
        // automatic retry in 1 minute.
        QCOMPARE(status, u"Gagal saat membaca Google Sheet: Google menolak permintaan (503). Backend Error"
                         " Dicoba lagi otomatis dalam 1 menit."_qs);
        QCOMPARE(f.h.model().toast()->title, u"Belum tersinkron ke Google Sheet"_qs);
        // The fourth failure in a row is final.
        for (int i = 0; i < 3; ++i)
            f.sync();
        // After four failing runs in a row the retry note is gone.
        QVERIFY(!f.h.model().googleStatus().value(u"2026-03"_qs).endsWith(u"dalam 1 menit."_qs));
    }

    void lostAnswersEndWithEveryRowAndFileOnce()
    {
        SyncFixture f(12);
        // A quarter of the answers are lost after the work is done, so runs fail and later runs
        // must not repeat rows or uploads.
        f.google.dropChance = 0.25;
        int runs = 0;
        // Each failed run is followed by another, until the status no longer starts with "Gagal"
        // or 40 runs are used up.
        while (runs < 40) {
            ++runs;
            f.sync();
            if (!f.h.model().googleStatus().value(u"2026-03"_qs).startsWith(u"Gagal"_qs))
                break;
        }
        QVERIFY2(runs < 40, "the month never synced");
        QVERIFY(runs > 1); // some answers were lost on the way
        QStringList activities = f.google.activities();
        QCOMPARE(activities.size(), 12);
        activities.removeDuplicates();
        // Twelve rows with twelve distinct activities mean no row was written twice.
        QCOMPARE(activities.size(), 12);
        QStringList uploads = f.google.uploads;
        uploads.removeDuplicates();
        // A repeated name in uploads would mean a file went up twice; the joined list is printed
        // if that happens.
        QVERIFY2(f.google.uploads.size() == uploads.size(), qPrintable(f.google.uploads.join(u"|"_qs)));
        QCOMPARE(f.google.drive.size(), 12);
    }

    void endpointDescriptions_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("address"); // empty: not usable
        QTest::newRow("https with its own query")
            << QByteArray("{\"url\":\"https://tasks.example/api?d=1\",\"key\":\"k+&\",\"note\":\"x\"}")
            << u"https://tasks.example/api?d=1&key=k%2B%26"_qs;
        // Plain http is refused unless it points at this machine.
        QTest::newRow("plain http elsewhere") << QByteArray("{\"url\":\"http://tasks.example/api\",\"key\":\"k\"}") << QString();
        QTest::newRow("plain http to this machine")
            << QByteArray("{\"url\":\"http://127.0.0.1:9/api\",\"key\":\"k\"}") << u"http://127.0.0.1:9/api?key=k"_qs;
        // A member with a non-string value makes the whole description unusable, while an extra
        // string member such as "note" is accepted.
        QTest::newRow("a member that is a number") << QByteArray("{\"url\":\"https://a.example\",\"key\":\"k\",\"n\":1}") << QString();
        QTest::newRow("empty key") << QByteArray("{\"url\":\"https://a.example\",\"key\":\"\"}") << QString();
    }
    void endpointDescriptions()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, address);
        const auto endpoint = MasterTaskEndpoint::fromJson(json);
        QCOMPARE(endpoint.has_value(), !address.isEmpty());
        if (endpoint)
            QCOMPARE(endpoint->requestURL().toString(QUrl::FullyEncoded), address);
    }

    void endpointAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        const QByteArray rows = "\"rows\":[[\"Squad/Tim\",\"Task\",\"Initiative Names\",\"Epic\"],[\"A\",\"Tugas 1\",\"I\",12]]";
        // Numbers in cells come back as text (12). With no source or sheet given, the source is
        // "Master task", the sheet is empty (hence the double space) and there is no file id.
        QTest::newRow("rows without labels") << "{" + rows + "}" << u"1 Tugas 1 12 Master task  -"_qs;
        // An "error" member turns the answer into a failure even when rows are present.
        QTest::newRow("refusal wins over rows") << "{\"error\":\"kunci salah\"," + rows + "}"
                                                << u"Layanan master task: kunci salah"_qs;
        QTest::newRow("not an object") << QByteArray("[1]") << u"Jawaban layanan master task tidak dikenali."_qs;
    }
    void endpointAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        const auto parsed = MasterTaskEndpoint::parse(body);
        const QString text = parsed ? QStringLiteral("%1 %2 %3 %4 %5 %6")
                                          .arg(parsed->tasks.size())
                                          .arg(parsed->tasks.first().task, parsed->tasks.first().epic, parsed->source,
                                               parsed->sheet, parsed->fileID.value_or(u"-"_qs))
                                    : parsed.error().description();
        QCOMPARE(text, outcome);
    }

    void masterTasksFromTheEndpointThenTheGrantedSheet()
    {
        SyncFixture f(0);
        AppModel &model = f.h.model();
        int asked = 0;
        int status = 500;
        FakeHttpServer service([&](const FakeRequest &request) {
            ++asked;
            // Any request without the expected key gets 403.
            if (request.query.queryItemValue(u"key"_qs) != u"rahasia"_qs)
                return FakeReply::json("{}", 403);
            if (status != 200)
                return FakeReply::json("{}", status);
            return FakeReply::json("{\"source\":\"Pusat\",\"sheet\":\"Plan\",\"rows\":[[\"Squad/Tim\",\"Task\","
                                   "\"Initiative Names\",\"Epic\"],[\"A\",\"Tugas 1\",\"I\",\"E\"]]}");
        });
        model.setMasterTaskEndpoint(MasterTaskEndpoint::fromJson(
            "{\"url\":\"" + service.url().toString().toUtf8() + "/tasks\",\"key\":\"rahasia\"}"));
        // The endpoint fails and the granted sheet holds no task table: the
        // silent run changes nothing and says nothing.
        f.h.settings().setMasterSheetGranted(true);
        f.h.settings().setMasterSheetID(u"master-1"_qs);
        f.google.tabs[0].id = 5;
        model.setAlert(std::nullopt);
        // A forced, silent refresh asks the endpoint once; it fails, and the sheet has no task
        // table, so no alert is shown and the grant is kept.
        awaitTask(model.refreshMasterTasks(true, false));
        QCOMPARE(asked, 1);
        QVERIFY(!model.alert());
        QVERIFY(f.h.settings().masterSheetGranted());

        status = 200;
        awaitTask(model.refreshMasterTasks(true, true));
        // With the endpoint answering, the catalog source names the endpoint's source.
        QCOMPARE(model.taskCatalog().catalog().source, std::optional(u"Master pusat · Pusat"_qs));
        QCOMPARE(model.taskCatalog().catalog().tasks.size(), 1);
        QCOMPARE(model.toast()->message, u"1 task · Pusat"_qs);
        // Fresh from the endpoint: a run that is not forced asks nobody.
        awaitTask(model.refreshMasterTasks(false, true));
        // The catalog is still fresh from the endpoint, so a refresh that is not forced makes no
        // request and asked stays at 2.
        QCOMPARE(asked, 2);
    }

    void grantedSheetFailures()
    {
        SyncFixture f(0);
        AppModel &model = f.h.model();
        f.h.settings().setMasterSheetGranted(true);
        f.h.settings().setMasterSheetID(u"master-1"_qs);
        f.google.tabs.clear(); // no tab: no task table
        awaitTask(model.refreshMasterTasks(true, true));
        QCOMPARE(model.alert()->title, u"Master task belum diperbarui"_qs);
        QCOMPARE(model.alert()->message, u"Tab berisi kolom Task & Epic tidak ditemukan di Google Sheet itu."_qs);

        // Google no longer lets the account read it: the grant is dropped
        // even by a silent run, which shows nothing.
        f.h.settings().setMasterSheetID(u"master-gone"_qs);
        model.setAlert(std::nullopt);
        awaitTask(model.refreshMasterTasks(true, false));
        QVERIFY(!f.h.settings().masterSheetGranted());
        QVERIFY(!model.alert());
    }

    void commandsWithoutConfigurationSaySo_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("title");
        QTest::newRow("choose the month's folder") << 0 << u"Google belum dikonfigurasi"_qs;
        QTest::newRow("grant the master sheet") << 1 << u"Google belum dikonfigurasi"_qs;
        QTest::newRow("sign in") << 2 << u"Gagal masuk ke Google"_qs;
    }
    void commandsWithoutConfigurationSaySo()
    {
        QFETCH(int, command);
        QFETCH(QString, title);
        SyncFixture f(0);
        AppModel &model = f.h.model();
        model.google().setConfig(std::nullopt);
        // 0 chooses the month's target, 1 grants the master sheet by link, and 2 signs in; each
        // needs the missing credentials.
        if (command == 0)
            awaitTask(model.chooseGoogleTarget(f.march));
        else if (command == 1)
            awaitTask(model.connectMasterTasks(u"https://docs.google.com/spreadsheets/d/abcdefghijklmnopqrstu/edit"_qs));
        else
            awaitTask(model.signInGoogle());
        QCOMPARE(model.alert()->title, title);
        QCOMPARE(model.alert()->message, u"Kredensial Google belum dipasang di aplikasi."_qs);
    }

    // A picker page waits for the user for minutes: while one waits, the
    // model opens no second one and says which one waits.
    void onePickerPageAtATime()
    {
        SyncFixture f(0);
        AppModel &model = f.h.model();
        // The picker page is only offered when the config has a picker API key.
        GoogleConfig config = *model.google().config();
        config.pickerAPIKey = u"key"_qs;
        model.google().setConfig(config);
        QList<QUrl> opened;
        model.setUrlOpener([&opened](const QUrl &url) { opened.append(url); });
        int changes = 0;
        connect(&model, &AppModel::googleStateChanged, this, [&changes]() { ++changes; });
        // The task is left pending, because the picker waits until its page answers.
        auto choosing = model.chooseGoogleTarget(f.march);
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(model.googlePicking(), std::optional<QString>(u"2026-03"_qs));
        QVERIFY(changes > 0);

        // While the month's picker waits, granting the master sheet and choosing April's target
        // open no page and raise no alert.
        awaitTask(model.connectMasterTasks(u"https://docs.google.com/spreadsheets/d/abcdefghijklmnopqrstu/edit"_qs));
        awaitTask(model.chooseGoogleTarget(ReportPeriod(2026, 4)));
        QCOMPARE(opened.size(), 1);
        QVERIFY(!model.alert());

        // The page's answer (here one the picker refuses) ends the wait.
        const QUrl page = opened.constFirst();
        // The page URL carries a secret in its s parameter, and the answer must echo it in both
        // the path and the body.
        const QByteArray secret = QUrlQuery(page).queryItemValue(u"s"_qs).toLatin1();
        // A folder id with "../" is refused, so the month keeps the folder-1 target from the
        // fixture.
        const QByteArray body = "{\"folderId\":\"../f\",\"sheetId\":\"s\",\"secret\":\"" + secret + "\"}";
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(page.port()));
        QVERIFY(socket.waitForConnected(5000));
        // A raw HTTP request sent to the page's port stands in for the browser page posting its
        // choice.
        socket.write("POST /picked?s=" + secret + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(page.port())
                     + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        awaitTask(std::move(choosing));
        QVERIFY(!model.googlePicking());
        QCOMPARE(model.googleTarget(f.march)->folderID, u"folder-1"_qs);

        // Afterwards a new picker opens again.
        auto again = model.connectMasterTasks(u"https://docs.google.com/spreadsheets/d/abcdefghijklmnopqrstu/edit"_qs);
        QTRY_COMPARE(opened.size(), 2);
        // The model reports the master sheet's picker with its dedicated value.
        QCOMPARE(model.googlePicking(), std::optional<QString>(AppModel::masterPicking));
        const QUrl second = opened.constLast();
        const QByteArray secret2 = QUrlQuery(second).queryItemValue(u"s"_qs).toLatin1();
        QTcpSocket cancel;
        cancel.connectToHost(QHostAddress::LocalHost, quint16(second.port()));
        QVERIFY(cancel.waitForConnected(5000));
        // An answer carrying only the secret cancels the choice, which also ends the wait.
        const QByteArray empty = "{\"secret\":\"" + secret2 + "\"}";
        cancel.write("POST /picked?s=" + secret2 + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(second.port())
                     + "\r\nContent-Length: " + QByteArray::number(empty.size()) + "\r\n\r\n" + empty);
        awaitTask(std::move(again));
        QVERIFY(!model.googlePicking());
    }

    void grantRefusesAnUnknownLink()
    {
        SyncFixture f(0);
        AppModel &model = f.h.model();
        const QString before = f.h.settings().masterSheetID();
        // Text that is not a spreadsheet link raises an alert and leaves the master sheet id and
        // grant as they were.
        awaitTask(model.connectMasterTasks(u"bukan link"_qs));
        QCOMPARE(model.alert()->title, u"Link tidak dikenali"_qs);
        QCOMPARE(f.h.settings().masterSheetID(), before);
        QVERIFY(!f.h.settings().masterSheetGranted());
    }
};

LUMIO_TEST_MAIN(TestGoogleSync)

} // namespace GoogleSyncTests
#include "TestGoogleSync.moc"
