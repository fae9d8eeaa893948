/*
 * Checks the dashboard's pure presentation rules with Qt Test. It covers status pills and card
 * actions for an evidence record, log captions and dialog texts, greetings, report link rows and
 * safe drive and sheet URLs, stat tile widths, completion figures, per-day calendar looks, date
 * warnings and buttons, and the task dropdown's stars, search and markers. Most tests are
 * data-driven pairs: a `_data` slot defines named rows, and the matching slot fetches them or uses
 * QTEST with the column names. The anonymous-namespace helpers build inputs. `record` gives a
 * baseline record, `withTraits` overlays bit flags on it, and `ranked`, `strings` and `titles`
 * build or flatten task lists.
 */
#include <QtTest>

#include "Pages/Dashboard/ActivityDayLook.h"
#include "Pages/Dashboard/ActivityDetailRules.h"
#include "Pages/Dashboard/CompletionFigures.h"
#include "Pages/Dashboard/DashboardTexts.h"
#include "Pages/Dashboard/EvidenceStatus.h"
#include "Pages/Dashboard/TaskChoice.h"
#include "Models/ActivityRecord.h"
#include "Models/ReportPeriod.h"
#include "Support/TestMain.h"

using namespace Lumio;

namespace DashboardRulesTests {

namespace {

// A record at the start of its way: imported, dated from its file name and
// confirmed, not renamed, nothing chosen.
ActivityRecord record(const QString &title = QStringLiteral("Rapat"))
{
    ActivityRecord r;
    r.id = QUuid::createUuid();
    r.currentFilename = QStringLiteral("09-14_") + title + QStringLiteral(".png");
    r.originalFilename = r.currentFilename;
    r.activityTitle = title;
    // The date is 14 September 2025 at 10:00, inside the 2025-09 period key set below, so the
    // baseline raises no out-of-period warning.
    r.activityDate = Moment::fromDateTime(QDateTime(QDate(2025, 9, 14), QTime(10, 0)));
    r.dateSource = DateSource::filename;
    r.dateNeedsConfirmation = false;
    r.periodKey = QStringLiteral("2025-09");
    return r;
}

// Bit flags let one int column combine traits, e.g. `logged | undated | unconfirmed` is 1 + 4 + 8
// = 13.
enum Trait { logged = 1, renamed = 2, undated = 4, unconfirmed = 8 };

// Starts from a fresh baseline each time and applies only the set bits. Without `renamed`, the
// record keeps its default rename status, which the pill rows read as not renamed.
ActivityRecord withTraits(int traits)
{
    ActivityRecord r = record();
    if (traits & renamed)
        r.renameStatus = RenameStatus::renamed;
    if (traits & undated)
        r.activityDate.reset();
    if (traits & unconfirmed)
        r.dateNeedsConfirmation = true;
    if (traits & logged) {
        // An empty task selection plus a nonzero moment is enough for the logged rows below to
        // read as logged.
        r.logTask = LogTaskSelection{};
        r.loggedAt = Moment{1};
    }
    return r;
}

// Every task shares the same initiative text, which lets the filter test show that the initiative
// is never searched.
TaskChoice::Ranked ranked(const QString &title, int score)
{
    PlanTask task;
    task.task = title;
    task.initiative = QStringLiteral("Inisiatif Rapat");
    return {task, score};
}

// Converts UTF-8 literals so that data rows can hold non-ASCII labels such as the ellipsis in menu
// items.
QStringList strings(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *text : texts)
        out.append(QString::fromUtf8(text));
    return out;
}

// Reduces filtered tasks to their titles so that a result can be compared as one string list.
QStringList titles(const QList<PlanTask> &tasks)
{
    QStringList out;
    for (const PlanTask &task : tasks)
        out.append(task.task);
    return out;
}

} // namespace

class TestDashboardRules : public QObject
{
    Q_OBJECT

private slots:
    // The rows pin the pill's precedence. Logged beats everything, not renamed beats a clash, a
    // clash beats an unconfirmed date, a missing date shows even without a blocker, and any other
    // blocker beats ready. Logged uses the success tone, ready uses accent, and all others use
    // warning.
    void statusPill_data()
    {
        QTest::addColumn<int>("traits");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<bool>("duplicate");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tint");
        // The tone is stored as an int so it fits a plain test column, and it is compared the same
        // way in `statusPill`.
        const int warn = int(Tone::warning);
        QTest::newRow("logged wins over everything") << (logged | undated | unconfirmed) << true << true
                                                     << QStringLiteral("Tercatat di Log") << int(Tone::success);
        QTest::newRow("not renamed before a clash") << 0 << true << true << QStringLiteral("Perlu rename") << warn;
        QTest::newRow("clash before an unconfirmed date") << (renamed | unconfirmed) << true << true
                                                         << QStringLiteral("Nama sudah dipakai") << warn;
        QTest::newRow("no date whatever the blocker") << (renamed | undated) << false << false << QStringLiteral("Konfirmasi tanggal")
                                                      << warn;
        QTest::newRow("missing file blocks") << int(renamed) << true << false << QStringLiteral("Belum siap") << warn;
        QTest::newRow("nothing in the way") << int(renamed) << false << false << QStringLiteral("Siap dicatat") << int(Tone::accent);
    }
    void statusPill()
    {
        QFETCH(int, traits);
        QFETCH(bool, blocked);
        QFETCH(bool, duplicate);
        const auto blocker = blocked ? std::optional<QString>(QString()) : std::nullopt; // empty still counts
        const auto pill = EvidenceStatus::localStatusPill(withTraits(traits), blocker, duplicate);
        QTEST(pill.text, "text");
        QTEST(int(pill.tint), "tint");
    }

    // Counts print without thousands grouping. The middle-dot separator appears only when both
    // counts are nonzero, and zero of both gives a dedicated sentence.
    void logCaption_data()
    {
        QTest::addColumn<qint64>("ready");
        QTest::addColumn<qint64>("missing");
        QTest::addColumn<QString>("caption");
        QTest::newRow("nothing waits") << qint64(0) << qint64(0) << QStringLiteral("Tidak ada aktivitas yang menunggu dicatat");
        QTest::newRow("ready only") << qint64(2) << qint64(0) << QStringLiteral("2 siap dicatat");
        QTest::newRow("missing only, no separator") << qint64(0) << qint64(1) << QStringLiteral("1 belum dipilih task-nya");
        QTest::newRow("both") << qint64(2) << qint64(3) << QStringLiteral("2 siap dicatat \u00b7 3 belum dipilih task-nya");
        QTest::newRow("no grouping") << qint64(1500) << qint64(0) << QStringLiteral("1500 siap dicatat");
    }
    void logCaption()
    {
        QFETCH(qint64, ready);
        QFETCH(qint64, missing);
        QTEST(EvidenceStatus::logCaption(ready, missing), "caption");
    }

    // An empty name falls back to "Anda", but a blank name is used as given, so its spaces survive
    // into the greeting. Tribes are joined as on the calendar page.
    void greetingAndSubtitle_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("tribes");
        QTest::addColumn<QString>("greeting");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("empty name, no tribes") << QStringLiteral("") << QStringList() << QStringLiteral("Halo, Anda.")
                                               << QStringLiteral("Susun bukti kerja. Siapkan laporan.");
        QTest::newRow("blank name kept, one tribe") << QStringLiteral("  ") << strings({"X"}) << QStringLiteral("Halo,   .")
                                                    << QStringLiteral("Tribe X \u00b7 Susun bukti kerja. Siapkan laporan.");
        QTest::newRow("two tribes") << QStringLiteral("Rina") << strings({"A", "B"}) << QStringLiteral("Halo, Rina.")
                                    << QStringLiteral("Tribe A \u00b7 B \u00b7 Susun bukti kerja. Siapkan laporan.");
    }
    void greetingAndSubtitle()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, tribes);
        QTEST(DashboardTexts::greeting(name), "greeting");
        QTEST(DashboardTexts::subtitle(tribes), "subtitle");
    }

    // Only ids made of ASCII letters, digits, dash and underscore are accepted. Empty ids and any
    // containing a path, query, host marker or non-ASCII letter are rejected.
    void driveIDs_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("letters digits dash underscore") << QStringLiteral("1AbC-9_x") << true;
        QTest::newRow("empty") << QStringLiteral("") << false;
        QTest::newRow("path escape") << QStringLiteral("../../evil") << false;
        QTest::newRow("query") << QStringLiteral("abc?x=1") << false;
        QTest::newRow("other host") << QStringLiteral("@evil.example") << false;
        QTest::newRow("non-ascii letter") << QStringLiteral("abcé") << false;
    }
    void driveIDs()
    {
        QFETCH(QString, id);
        QFETCH(bool, accepted);
        // Both URL builders apply the same check. Accepted ids go unchanged into fixed templates,
        // as the comparisons below show.
        QCOMPARE(DashboardTexts::sheetURL(id).has_value(), accepted);
        QCOMPARE(DashboardTexts::folderURL(id).has_value(), accepted);
        if (accepted) {
            QCOMPARE(DashboardTexts::sheetURL(id)->toString(),
                     QStringLiteral("https://docs.google.com/spreadsheets/d/%1/edit").arg(id));
            QCOMPARE(DashboardTexts::folderURL(id)->toString(),
                     QStringLiteral("https://drive.google.com/drive/folders/%1").arg(id));
        }
    }

    // Signed in with a target picks the account row, and signed in without one or without drive
    // access can pick no second row. Otherwise the drive row shows. Opening is enabled when the
    // drive is ready, and the link title then says "Ganti" rather than "Masukkan", naming the
    // period's month and year.
    void reportLinks_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("target");
        QTest::addColumn<bool>("configured");
        QTest::addColumn<bool>("driveReady");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("openEnabled");
        QTest::addColumn<QString>("linkTitle");
        using Row = DashboardTexts::ReportLinks::SecondRow;
        QTest::newRow("google") << true << true << false << false << int(Row::google) << false << QStringLiteral("");
        QTest::newRow("signed in, no target, not connected") << true << false << true << false << int(Row::none)
                                                             << false << QStringLiteral("");
        QTest::newRow("configured and connected") << false << false << true << true << int(Row::drive) << true
                                                  << QStringLiteral("Ganti link Google Drive September 2025");
        QTest::newRow("neither") << false << false << false << false << int(Row::drive) << false
                                 << QStringLiteral("Masukkan link Google Drive September 2025");
        QTest::newRow("unconfigured, connected") << false << false << false << true << int(Row::drive) << true
                                                 << QStringLiteral("Ganti link Google Drive September 2025");
    }
    void reportLinks()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, target);
        QFETCH(bool, configured);
        QFETCH(bool, driveReady);
        const ReportPeriod period(2025, 9);
        DashboardTexts::ReportLinkInputs in;
        // The inputs hold a pointer to `period`, which stays valid because both live until this
        // slot returns.
        in.period = &period;
        in.signedIn = signedIn;
        if (target)
            in.target = DashboardTexts::GoogleTarget{QStringLiteral("folder_1"), QStringLiteral("bad/id")};
        in.googleConfigured = configured;
        in.driveReady = driveReady;
        const auto links = DashboardTexts::reportLinks(in);
        QTEST(int(links.second), "row");
        QTEST(links.driveOpenEnabled, "openEnabled");
        QTEST(links.linkTitle, "linkTitle");
        // No counts were set, so both the activity and master-task totals read zero whatever the
        // row.
        QCOMPARE(links.countLine, QStringLiteral("0 aktivitas tercatat \u00b7 master task 0 task"));
        QCOMPARE(links.sheetTitle, QStringLiteral("Buka Google Sheet September"));
        if (links.second == DashboardTexts::ReportLinks::SecondRow::google) {
            QVERIFY(!links.sheetURL); // the stored sheet id is no id: its button stays disabled
            QVERIFY(links.folderURL);
            // No account text was given, so only the label with its colon and space remains.
            QCOMPARE(links.statusText, QStringLiteral("Akun Google: "));
        }
    }

    // While a sync runs, the local buttons hide and the sync button is disabled and retitled with
    // an ellipsis. The status string passed in is shown unchanged.
    void googleRowFollowsSync()
    {
        const ReportPeriod period(2025, 9);
        DashboardTexts::ReportLinkInputs in;
        in.period = &period;
        in.signedIn = true;
        in.googleReady = true;
        in.target = DashboardTexts::GoogleTarget{QStringLiteral("f"), QStringLiteral("s")};
        in.syncing = true;
        in.status = QStringLiteral("3 baris ditulis");
        const auto links = DashboardTexts::reportLinks(in);
        QVERIFY(!links.showLocalButtons);
        QCOMPARE(links.syncTitle, QStringLiteral("Menyinkronkan\u2026"));
        QVERIFY(!links.syncEnabled);
        QCOMPARE(links.statusText, QStringLiteral("3 baris ditulis"));
    }

    // Expected unit widths: without a target, (1000 − 36) / 4 = 241. With a target, the width less
    // 72 is split into seven units, e.g. 928 / 7 ≈ 132.57. A width of 50 is below 72, so the
    // result clamps to 0 rather than going negative.
    void statistics_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("withTarget");
        QTest::addColumn<double>("unit");
        QTest::newRow("four tiles") << 1000.0 << false << (1000.0 - 36) / 4;
        QTest::newRow("five tiles and completion") << 1000.0 << true << (1000.0 - 72) / 7;
        QTest::newRow("narrower than the gaps") << 50.0 << true << 0.0;
    }
    void statistics()
    {
        QFETCH(double, width);
        QFETCH(bool, withTarget);
        // With a target the fifth tile shows 14/21 and a caption of 3 per working day. Without one
        // only four tiles are built.
        const auto target = withTarget ? std::optional(DashboardTexts::TargetFigures{14, 21, 3}) : std::nullopt;
        const auto tiles = DashboardTexts::statTiles(0, 0, 0, 0, target);
        QCOMPARE(tiles.size(), withTarget ? 5 : 4);
        if (withTarget) {
            QCOMPARE(tiles.last().value, QStringLiteral("14/21"));
            QCOMPARE(tiles.last().caption, QStringLiteral("target 3/hari kerja"));
        }
        QTEST(DashboardTexts::statUnitWidth(width, int(tiles.size()), withTarget), "unit");
    }

    // `percent` rounds half up and caps at 100: 2/3 gives 67, 1/8 = 12.5 gives 13, 1/200 = 0.5
    // gives 1, 29/200 = 14.5 gives 15, and 1/1000 gives 0. `fill` on a 100-point bar never drops
    // below 8 for a nonzero share, e.g. 1/200 gives 8 while 1/8 keeps 12.5. A zero or negative
    // quota gives 0 for both.
    void completion_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("quota");
        QTest::addColumn<qint64>("percent");
        QTest::addColumn<double>("fill"); // of a 100-point bar
        QTest::newRow("two of three") << qint64(2) << qint64(3) << qint64(67) << 200.0 / 3;
        QTest::newRow("one of eight") << qint64(1) << qint64(8) << qint64(13) << 12.5;
        QTest::newRow("half a percent goes up") << qint64(1) << qint64(200) << qint64(1) << 8.0;
        QTest::newRow("29 of 200 is 15") << qint64(29) << qint64(200) << qint64(15) << 14.5;
        QTest::newRow("tiny share still shows") << qint64(1) << qint64(1000) << qint64(0) << 8.0;
        QTest::newRow("over the quota") << qint64(45) << qint64(40) << qint64(100) << 100.0;
        QTest::newRow("no quota") << qint64(5) << qint64(0) << qint64(0) << 0.0;
        QTest::newRow("negative quota") << qint64(5) << qint64(-3) << qint64(0) << 0.0;
    }
    void completion()
    {
        QFETCH(qint64, count);
        QFETCH(qint64, quota);
        QTEST(CompletionFigures::percent(count, quota), "percent");
        // `fillWidth` takes the fraction, not the raw counts, so the cap, the minimum and the
        // zero-quota case are all checked through these two calls together.
        QTEST(CompletionFigures::fillWidth(100, CompletionFigures::fraction(count, quota)), "fill");
    }

    void completionLines()
    {
        // A zero quota is printed as is, giving 5/0, with no special wording.
        QCOMPARE(CompletionFigures::collectedLine(5, 0), QStringLiteral("5/0 screenshot terkumpul di aplikasi"));
        // Only the exact label "Laporan berhasil" picks the report wording. The lowercase variant
        // falls back to the log wording, so the match is case-sensitive.
        QCOMPARE(CompletionFigures::reportedLine(9, 40, QStringLiteral("Tercatat di log")),
                 QStringLiteral("9/40 tercatat di Log Excel"));
        QCOMPARE(CompletionFigures::reportedLine(9, 40, QStringLiteral("Laporan berhasil")),
                 QStringLiteral("9/40 berhasil dijadikan laporan"));
        QCOMPARE(CompletionFigures::reportedLine(9, 40, QStringLiteral("laporan berhasil")),
                 QStringLiteral("9/40 tercatat di Log Excel"));
    }

    // On past or current weekdays, zero is danger, below target is warning, and at or above target
    // is success with a checkmark. With no target, any count is success without a checkmark, and
    // the caption drops the "/target". An empty future day or any weekend gets the secondary tint
    // at 0.12. An empty weekend reads "Akhir pekan", while a busy one keeps that tint and no
    // checkmark even above target.
    void dayCell_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("target");
        QTest::addColumn<int>("tint");
        QTest::addColumn<double>("strength");
        QTest::addColumn<bool>("checkmark");
        QTest::addColumn<QString>("caption");
        // Today is Wednesday 17 September 2025.
        const QDate monday(2025, 9, 15);
        const QDate today(2025, 9, 17);
        const QDate tomorrow(2025, 9, 18);
        const QDate saturday(2025, 9, 20);
        QTest::newRow("past empty weekday") << monday << qint64(0) << qint64(4) << int(Tone::danger) << 0.32 << false
                                            << QStringLiteral("0/4 screenshot");
        QTest::newRow("short of the target") << monday << qint64(2) << qint64(4) << int(Tone::warning) << 0.32
                                             << false << QStringLiteral("2/4 screenshot");
        QTest::newRow("target met") << monday << qint64(5) << qint64(4) << int(Tone::success) << 0.32 << true
                                    << QStringLiteral("5/4 screenshot");
        QTest::newRow("no target") << monday << qint64(1) << qint64(0) << int(Tone::success) << 0.32 << false
                                   << QStringLiteral("1 screenshot");
        QTest::newRow("today is not the future") << today << qint64(0) << qint64(4) << int(Tone::danger) << 0.32
                                                 << false << QStringLiteral("0/4 screenshot");
        QTest::newRow("tomorrow empty") << tomorrow << qint64(0) << qint64(4) << int(Tone::secondary) << 0.12 << false
                                        << QStringLiteral("0/4 screenshot");
        QTest::newRow("tomorrow with screenshots") << tomorrow << qint64(4) << qint64(4) << int(Tone::success) << 0.32
                                                   << true << QStringLiteral("4/4 screenshot");
        QTest::newRow("empty saturday") << saturday << qint64(0) << qint64(4) << int(Tone::secondary) << 0.12 << false
                                        << QStringLiteral("Akhir pekan");
        QTest::newRow("busy saturday") << saturday << qint64(3) << qint64(1) << int(Tone::secondary) << 0.12 << false
                                       << QStringLiteral("3/1 screenshot");
    }
    void dayCell()
    {
        QFETCH(QDate, day);
        QFETCH(qint64, count);
        QFETCH(qint64, target);
        // "Today" is fixed at 17 September 2025, so past, present and future rows stay stable
        // whenever the test runs.
        const auto look = ActivityDayLook::of(day, QDate(2025, 9, 17), count, target);
        QTEST(int(look.tint), "tint");
        QTEST(look.strength, "strength");
        QTEST(look.checkmark, "checkmark");
        QTEST(look.caption, "caption");
    }

    // The record is dated 2 October 2025 from photo metadata. A key for another month names that
    // period in the warning. A matching, unparsable or absent key gives the generic uncertain-date
    // text, and no date at all asks for one instead.
    void dateWarning_data()
    {
        QTest::addColumn<bool>("dated");
        QTest::addColumn<QString>("periodKey");
        QTest::addColumn<QString>("warning");
        QTest::newRow("no date") << false << QStringLiteral("2025-10") << QStringLiteral("Tanggal belum dikenali. Pilih tanggal aktivitas.");
        QTest::newRow("outside the folder's month")
            << true << QStringLiteral("2025-09") << QStringLiteral("Tanggal berada di luar periode folder (September 2025). Periksa dan konfirmasi.");
        QTest::newRow("same month") << true << QStringLiteral("2025-10") << QStringLiteral("Tanggal belum pasti (dari metadata foto). Periksa dan konfirmasi.");
        QTest::newRow("key that is no period") << true << QStringLiteral("abc")
                                               << QStringLiteral("Tanggal belum pasti (dari metadata foto). Periksa dan konfirmasi.");
        QTest::newRow("no key") << true << QStringLiteral("") << QStringLiteral("Tanggal belum pasti (dari metadata foto). Periksa dan konfirmasi.");
    }
    void dateWarning()
    {
        QFETCH(bool, dated);
        QFETCH(QString, periodKey);
        ActivityRecord r = record();
        r.activityDate = Moment::fromDateTime(QDateTime(QDate(2025, 10, 2), QTime(9, 0)));
        r.dateSource = DateSource::exif;
        if (!dated)
            r.activityDate.reset();
        // An empty column becomes nullopt, and any other text is stored as the key even if it is
        // no period.
        r.periodKey = periodKey.isEmpty() ? std::nullopt : std::optional(periodKey);
        QTEST(ActivityDetailRules::dateWarning(r), "warning");
    }

    // Only unsent records can be redated. For those, the button is enabled when the date still
    // needs confirmation or the draft falls on another calendar day. A same-day draft at another
    // time counts as no change.
    void dateButton_data()
    {
        QTest::addColumn<int>("delivery");
        QTest::addColumn<bool>("needsConfirmation");
        QTest::addColumn<QDateTime>("draft");
        QTest::addColumn<bool>("enabled");
        const QDateTime sameDay(QDate(2025, 9, 14), QTime(23, 0));
        const QDateTime otherDay(QDate(2025, 9, 15), QTime(10, 0));
        QTest::newRow("settled, same day at another time") << int(DeliveryStatus::notSent) << false << sameDay << false;
        QTest::newRow("settled, another day") << int(DeliveryStatus::notSent) << false << otherDay << true;
        QTest::newRow("unconfirmed, same day") << int(DeliveryStatus::notSent) << true << sameDay << true;
        QTest::newRow("queued") << int(DeliveryStatus::queued) << true << otherDay << false;
        QTest::newRow("delivered") << int(DeliveryStatus::delivered) << false << otherDay << false;
        QTest::newRow("uncertain") << int(DeliveryStatus::deliveryUncertain) << true << otherDay << false;
    }
    void dateButton()
    {
        QFETCH(int, delivery);
        QFETCH(bool, needsConfirmation);
        QFETCH(QDateTime, draft);
        ActivityRecord r = record();
        r.deliveryStatus = DeliveryStatus(delivery);
        r.dateNeedsConfirmation = needsConfirmation;
        QTEST(ActivityDetailRules::dateButtonEnabled(r, draft), "enabled");
        // What cannot be redated cannot be trashed either.
        QCOMPARE(EvidenceStatus::canTrash(r), DeliveryStatus(delivery) == DeliveryStatus::notSent);
        // The title depends only on the confirmation flag, not on delivery status or the draft.
        QCOMPARE(ActivityDetailRules::dateButtonTitle(r),
                 needsConfirmation ? QStringLiteral("Konfirmasi Tanggal") : QStringLiteral("Ubah Tanggal"));
    }

    // Without a master folder that prompt wins even if the period is empty. An empty period names
    // the month, and an empty filtered list gives the search hint. Otherwise the title is empty.
    void sectionState_data()
    {
        QTest::addColumn<bool>("periodEmpty");
        QTest::addColumn<bool>("filteredEmpty");
        QTest::addColumn<bool>("master");
        QTest::addColumn<QString>("title");
        QTest::newRow("no master folder") << true << true << false << QStringLiteral("Pilih Folder Induk untuk mulai.");
        QTest::newRow("empty month") << true << true << true << QStringLiteral("Belum ada screenshot di September 2025.");
        QTest::newRow("search finds nothing") << false << true << true
                                              << QStringLiteral("Tidak ada hasil yang cocok. Coba kata pencarian atau filter lain.");
        QTest::newRow("something listed") << false << false << true << QStringLiteral("");
    }
    void sectionState()
    {
        QFETCH(bool, periodEmpty);
        QFETCH(bool, filteredEmpty);
        QFETCH(bool, master);
        QTEST(DashboardTexts::stateLine(periodEmpty, filteredEmpty, master, ReportPeriod(2025, 9)).title, "title");
    }

    // `canCollapseAll` is true while at least one listed group is not folded. Folded ids that are
    // not listed are ignored, so a fold set as large as the list, or larger, can still leave
    // groups open. `canExpandAll` only asks whether anything is folded, stale ids included.
    void collapseAll_data()
    {
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("collapsed");
        QTest::addColumn<bool>("canCollapse");
        QTest::newRow("nothing listed") << QStringList() << QStringList() << false;
        QTest::newRow("all open") << strings({"1", "2"}) << QStringList() << true;
        QTest::newRow("all folded") << strings({"1", "2"}) << strings({"1", "2"}) << false;
        QTest::newRow("stale ids do not count") << strings({"1", "2"}) << strings({"1", "9"}) << true;
        QTest::newRow("more folded than listed") << strings({"1", "2"}) << strings({"1", "2", "3", "4", "5"})
                                                 << false;
        QTest::newRow("as many stale as listed") << strings({"1", "2"}) << strings({"8", "9"}) << true;
    }
    void collapseAll()
    {
        QFETCH(QStringList, groups);
        QFETCH(QStringList, collapsed);
        // The set is built from the list, so duplicate ids in a row would collapse into one entry.
        const QSet<QString> folded(collapsed.cbegin(), collapsed.cend());
        QTEST(DashboardTexts::canCollapseAll(groups, folded), "canCollapse");
        QCOMPARE(DashboardTexts::canExpandAll(folded), !collapsed.isEmpty());
    }

    // The month title shows a count only when something is ready. The day dialog's message
    // explains the missing tasks when there are any, and a general note otherwise.
    void logButtons_data()
    {
        QTest::addColumn<qint64>("ready");
        QTest::addColumn<qint64>("missing");
        QTest::addColumn<QString>("monthTitle");
        QTest::addColumn<QString>("dayMessage");
        QTest::newRow("none ready") << qint64(0) << qint64(0) << QStringLiteral("Catat Semua ke Log")
                                    << QStringLiteral("Setiap aktivitas dicatat dengan task yang Anda pilih.");
        QTest::newRow("three ready, two missing")
            << qint64(3) << qint64(2) << QStringLiteral("Catat Semua ke Log (3)")
            << QStringLiteral("2 aktivitas lain di tanggal ini belum dipilih task-nya dan tidak ikut dicatat.");
    }
    void logButtons()
    {
        QFETCH(qint64, ready);
        QFETCH(qint64, missing);
        QTEST(DashboardTexts::monthLogTitle(ready), "monthTitle");
        QTEST(DashboardTexts::dayLogDialog(ready, missing).message, "dayMessage");
        const auto month = DashboardTexts::monthLogDialog(ready, missing);
        QCOMPARE(month.title, QStringLiteral("Catat %1 aktivitas ke Log Excel?").arg(ready));
        QCOMPARE(month.action, QStringLiteral("Catat %1 Aktivitas").arg(ready));
        QCOMPARE(DashboardTexts::dayLogDialog(ready, missing).title,
                 QStringLiteral("Catat %1 aktivitas tanggal ini ke Log Excel?").arg(ready));
        QCOMPARE(DashboardTexts::dayLogTitle(ready),
                 ready ? QStringLiteral("Catat ke Log (%1)").arg(ready) : QStringLiteral("Catat ke Log"));
        // The month message is compared only when tasks are missing, because its zero-missing text
        // is not pinned here.
        if (missing)
            QCOMPARE(month.message,
                     QStringLiteral("%1 aktivitas lain belum dipilih task-nya dan tidak ikut dicatat.").arg(missing));
    }

    // A logged record gets no actions, an unrenamed or clashing record only rename, and a renamed,
    // clash-free record may rename and log. The overflow menu has empty entries between groups and
    // adds "Hapus dari Log" only for logged records.
    void cardActions_data()
    {
        QTest::addColumn<int>("traits");
        QTest::addColumn<bool>("duplicate");
        QTest::addColumn<int>("actions");
        QTest::addColumn<QStringList>("menu");
        using A = EvidenceStatus::LocalActions;
        const char *detail = "Detail & opsi lainnya\u2026";
        const char *rename = "Rename\u2026";
        const char *reveal = "Tampilkan di Pengelola File";
        const char *full = "Buka Gambar Ukuran Penuh";
        QTest::newRow("logged") << (logged | renamed) << false << int(A::none)
                                << strings({detail, "", rename, "Hapus dari Log", "Buka Log Excel", "", reveal, full});
        QTest::newRow("not renamed") << 0 << false << int(A::renameOnly)
                                     << strings({detail, "", rename, "Buka Log Excel", "", reveal, full});
        QTest::newRow("renamed with a clash") << int(renamed) << true << int(A::renameOnly)
                                              << strings({detail, "", rename, "Buka Log Excel", "", reveal, full});
        QTest::newRow("renamed") << int(renamed) << false << int(A::renameAndLog)
                                 << strings({detail, "", rename, "Buka Log Excel", "", reveal, full});
    }
    void cardActions()
    {
        QFETCH(int, traits);
        QFETCH(bool, duplicate);
        const ActivityRecord r = withTraits(traits);
        QTEST(int(EvidenceStatus::localActions(r, duplicate)), "actions");
        // The menu depends only on the logged flag. A false second argument keeps "Buka Log
        // Excel", and true drops it, as the next line checks.
        QTEST(EvidenceStatus::moreMenuItems(r.isLocallyLogged(), false), "menu");
        QVERIFY(!EvidenceStatus::moreMenuItems(r.isLocallyLogged(), true).contains(QStringLiteral("Buka Log Excel")));
    }

    // With the flag false and no blocker, a fixed prompt to pick a task is returned. With the flag
    // true, an existing blocker passes through unchanged, and no blocker stays nullopt.
    void logButtonBlocker()
    {
        QCOMPARE(EvidenceStatus::logButtonBlocker(std::nullopt, false),
                 std::optional<QString>(QStringLiteral("Pilih task di dropdown terlebih dahulu.")));
        QCOMPARE(EvidenceStatus::logButtonBlocker(QStringLiteral("x"), true), std::optional<QString>(QStringLiteral("x")));
        QCOMPARE(EvidenceStatus::logButtonBlocker(std::nullopt, true), std::nullopt);
        QCOMPARE(EvidenceStatus::logButtonHelp(std::nullopt),
                 QStringLiteral("Tulis aktivitas ini ke file Excel Log Aktivitas Harian"));
    }

    // `pickerMonth` opens on the activity's month when dated (September 2025), else on the period
    // key's month, else on the month of the given now (February 2026).
    void cardDates_data()
    {
        QTest::addColumn<bool>("dated");
        QTest::addColumn<QString>("periodKey");
        QTest::addColumn<QDate>("month");
        QTest::newRow("dated") << true << QStringLiteral("2025-10") << QDate(2025, 9, 1);
        QTest::newRow("period key") << false << QStringLiteral("2025-10") << QDate(2025, 10, 1);
        QTest::newRow("neither") << false << QStringLiteral("abc") << QDate(2026, 2, 1);
    }
    void cardDates()
    {
        QFETCH(bool, dated);
        QFETCH(QString, periodKey);
        ActivityRecord r = record();
        if (!dated)
            r.activityDate.reset();
        // "abc" is no period, so the "neither" row falls through to the now argument.
        r.periodKey = periodKey;
        QTEST(EvidenceStatus::pickerMonth(r, QDateTime(QDate(2026, 2, 20), QTime(8, 0))), "month");
    }

    void pickDayAndThumbnail()
    {
        // The picked day is set at noon. A day the month lacks, e.g. 30 February, gives nullopt
        // rather than rolling into March.
        QCOMPARE(EvidenceStatus::pickedDate(QDate(2025, 3, 1), 31), std::optional(QDateTime(QDate(2025, 3, 31), QTime(12, 0))));
        QCOMPARE(EvidenceStatus::pickedDate(QDate(2025, 2, 1), 30), std::nullopt);
        // 160 high gives 256 × 160, a 1.6 ratio. 80 yields 160 × 100, so small requests are raised
        // to that size, and 137.5 gives 221 × 138 after rounding.
        QCOMPARE(EvidenceStatus::thumbnailSize(160), QSize(256, 160));
        QCOMPARE(EvidenceStatus::thumbnailSize(80), QSize(160, 100));
        QCOMPARE(EvidenceStatus::thumbnailSize(137.5), QSize(221, 138));
    }

    // Stars go to at most the first three entries in the given order, and only to those with a
    // positive score. For 9, 0, 7, 6, the fourth task stays unstarred even though the second has
    // zero.
    void dropdownStars_data()
    {
        QTest::addColumn<QList<int>>("scores");
        QTest::addColumn<QStringList>("starred");
        QTest::newRow("two positive") << QList<int>{5, 2, 0, 0} << strings({"T0", "T1"});
        QTest::newRow("all zero") << QList<int>{0, 0, 0} << QStringList();
        QTest::newRow("only the three best") << QList<int>{9, 8, 7, 6} << strings({"T0", "T1", "T2"});
        QTest::newRow("a zero among the first three") << QList<int>{9, 0, 7, 6} << strings({"T0", "T2"});
    }
    void dropdownStars()
    {
        QFETCH(QList<int>, scores);
        QFETCH(QStringList, starred);
        QList<TaskChoice::Ranked> list;
        for (int i = 0; i < scores.size(); ++i)
            list.append(ranked(QStringLiteral("T%1").arg(i), scores.at(i)));
        QCOMPARE(TaskChoice::starredTitles(list), QSet<QString>(starred.cbegin(), starred.cend()));
    }

    // A whitespace-only query keeps every task in ranked order. Matching ignores case, accents and
    // padding, and looks only at the task title.
    void dropdownFilter_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("blank keeps all, in ranked order") << QStringLiteral(" \t ") << strings({"[ORV] Rapat Koordinasi", "Analisis Data", "Pembuatan Laporan Réview"});
        QTest::newRow("case ignored") << QStringLiteral("rapat") << strings({"[ORV] Rapat Koordinasi"});
        QTest::newRow("diacritics ignored") << QStringLiteral("review") << strings({"Pembuatan Laporan Réview"});
        QTest::newRow("padded query") << QStringLiteral("  analisis ") << strings({"Analisis Data"});
        QTest::newRow("initiative is not searched") << QStringLiteral("Inisiatif") << QStringList();
    }
    void dropdownFilter()
    {
        QFETCH(QString, query);
        const QList<TaskChoice::Ranked> list{ranked(QStringLiteral("[ORV] Rapat Koordinasi"), 3),
                                             ranked(QStringLiteral("Analisis Data"), 1),
                                             ranked(QStringLiteral("Pembuatan Laporan Réview"), 0)};
        QTEST(titles(TaskChoice::filter(list, query)), "kept");
    }

    void dropdownMarkers()
    {
        const QSet<QString> starred{QStringLiteral("A"), QStringLiteral("B")};
        // The chosen task beats the starred mark. With no chosen title, a task that is not starred
        // is plain.
        QCOMPARE(TaskChoice::marker(QStringLiteral("A"), QStringLiteral("A"), starred), TaskChoice::Marker::chosen);
        QCOMPARE(TaskChoice::marker(QStringLiteral("B"), QStringLiteral("A"), starred), TaskChoice::Marker::starred);
        QCOMPARE(TaskChoice::marker(QStringLiteral("C"), std::nullopt, starred), TaskChoice::Marker::plain);
        // False gives the text pointing to settings to refresh the master task list, and true
        // gives the no-match text.
        QCOMPARE(TaskChoice::emptyListText(false), QStringLiteral("Master task kosong. Perbarui di Pengaturan \u203a Laporan."));
        QCOMPARE(TaskChoice::emptyListText(true), QStringLiteral("Tidak ada task yang cocok."));
    }
};

LUMIO_TEST_GUILESS_MAIN(TestDashboardRules)

} // namespace DashboardRulesTests
#include "TestDashboardRules.moc"
