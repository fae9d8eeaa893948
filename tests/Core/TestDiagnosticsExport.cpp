#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include "Core/DiagnosticsExporter.h"
#include "Core/DiagnosticsInfo.h"
#include "Core/DiagnosticsRedactor.h"
#include "LocalLog/ArchiveCheck.h"
#include "Platform/AppEnvironment.h"
#include "Platform/FileOps.h"
#include "Support/TestFiles.h"
#include "Support/TestMain.h"
#include "Support/UnreadableFileOps.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace DiagnosticsExportTests {

namespace {

// Lists the archive's entries with their texts after zipfile's own check.
const char *const readArchive = "import json, sys, zipfile\n"
                                "with zipfile.ZipFile(sys.argv[1]) as z:\n"
                                "    bad = z.testzip()\n"
                                "    print(json.dumps({\"bad\": bad, \"entries\": {i.filename: "
                                "z.read(i).decode(\"utf-8\") for i in z.infolist()}}))\n";

const QDateTime exportTime(QDate(2026, 3, 10), QTime(9, 7, 45)); // local time, Asia/Jakarta

DiagnosticsInfo sampleInfo()
{
    DiagnosticsInfo info;
    info.shortVersion = QStringLiteral("1.4");
    info.buildVersion = QStringLiteral("87");
    info.architecture = QStringLiteral("x86_64");
    info.systemVersion = QStringLiteral("6.1.0 (Debian GNU/Linux 12 (bookworm))");
    info.language = QStringLiteral("id-ID");
    info.created = QDateTime(QDate(2026, 3, 10), QTime(2, 7, 45), QTimeZone::utc());
    info.masterFolderChosen = true;
    info.attendanceRemindersEnabled = true;
    info.useTalentaSchedule = false;
    info.records = 42;
    info.loggedRecords = 17;
    info.tasks = 9;
    info.hrConnected = true;
    info.hrState = DiagnosticsInfo::stateText(QStringLiteral("connected"));
    info.lastSync = QDateTime(QDate(2026, 3, 9), QTime(23, 30, 5), QTimeZone::utc());
    info.attendanceDays = 31;
    info.leaveBalances = 2;
    info.timeOffRows = 4;
    return info;
}

struct Archive
{
    QString path;
    QJsonObject entries;
};

// Exports and reads the archive back with unzip and Python.
Archive exportAndRead(const QString &info, const QString &dataDirectory, const QString &destination,
                      FileOps *fileOps = nullptr)
{
    FileOps plain;
    FileOps &ops = fileOps ? *fileOps : plain;
    const Result<QString> path = DiagnosticsExporter::exportArchive(info, dataDirectory, destination, exportTime, ops);
    if (!path)
        return {};
    const ToolRun test = runTool(QStringLiteral("unzip"), {QStringLiteral("-t"), *path});
    if (test.exitCode != 0) {
        qWarning().noquote() << "unzip -t failed:" << test.output << test.errors;
        return {};
    }
    const QJsonObject read = runPython(readArchive, {*path}).object();
    if (!read.value(QLatin1String("bad")).isNull())
        return {};
    return {*path, read.value(QLatin1String("entries")).toObject()};
}

// Notes how much of each file a read asks for.
class RecordingFileOps : public FileOps
{
public:
    QList<qint64> tailReads;
    int wholeReads = 0;

    Result<QByteArray> readFile(const QString &path, qint64 maxBytes, Links links) override
    {
        ++wholeReads;
        return FileOps::readFile(path, maxBytes, links);
    }
    Result<QByteArray> readFileTail(const QString &path, qint64 maxBytes, Links links) override
    {
        tailReads.append(maxBytes);
        return FileOps::readFileTail(path, maxBytes, links);
    }
};

QString fillerLines(int count, int from = 0)
{
    QString lines;
    for (int i = from; i < from + count; ++i)
        lines += QStringLiteral("langkah %1 selesai\n").arg(i % 10000, 4, 10, QLatin1Char('0'));
    return lines;
}

const QString folderName = QStringLiteral("Lumio-diagnostik-20260310-0907");
const QString infoEntry = folderName + QStringLiteral("/info.txt");
const QString logEntry = folderName + QStringLiteral("/talenta-sync.log");

QString jsonLine()
{
    return QStringLiteral("{\"access_token\":\"a1b2\",\"refresh_token\" : "
                          "\"c3\\\"d4\",\"cookie\":\"s=1\",\"id\":7}");
}
QString jsonMasked()
{
    return QStringLiteral("{\"access_token\":\"[rahasia]\",\"refresh_token\" : "
                          "\"[rahasia]\",\"cookie\":\"[rahasia]\",\"id\":7}");
}
QString escapedLine()
{
    return QStringLiteral("body=\"{\\\"token\\\":\\\"t0k3n\\\"}\"");
}
QString escapedMasked()
{
    return QStringLiteral("body=\"{\\\"token\\\":\\\"[rahasia]\\\"}\"");
}

} // namespace

class TestDiagnosticsExport : public QObject
{
    Q_OBJECT

private slots:
    void summaryText_data()
    {
        QTest::addColumn<DiagnosticsInfo>("info");
        QTest::addColumn<QString>("expected");

        QTest::newRow("connected") << sampleInfo()
                                   << QStringLiteral("Lumio Duradu Divudoduv 1.4 (87) · x86_64\n"
                                                     "Linux 6.1.0 (Debian GNU/Linux 12 (bookworm)) · bahasa id-ID\n"
                                                     "Dibuat: 2026-03-10T02:07:45Z\n"
                                                     "\n"
                                                     "Folder Induk: sudah dipilih\n"
                                                     "\n"
                                                     "Pengaturan: pengingat absen=true, jadwal Talenta=false\n"
                                                     "Aktivitas: 42 · tercatat di Log Excel: 17 · master task: 9\n"
                                                     "\n"
                                                     "Talenta: terhubung · status connected\n"
                                                     "Sinkron terakhir: 2026-03-09T23:30:05Z · log presensi 31 hari "
                                                     "· saldo 2 · cuti terpakai 4 baris");

        DiagnosticsInfo fresh;
        fresh.architecture = QStringLiteral("aarch64");
        fresh.systemVersion = QStringLiteral("6.1.0");
        fresh.created = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone(7 * 3600));
        fresh.hrState = DiagnosticsInfo::stateText(QStringLiteral("failed"), QStringLiteral("Sesi \"habis\"\n\\ 'x'"));
        QTest::newRow("nothing set up") << fresh
                                        << QStringLiteral("Lumio Duradu Divudoduv ? (?) · aarch64\n"
                                                          "Linux 6.1.0 · bahasa -\n"
                                                          "Dibuat: 2026-01-01T20:04:05Z\n"
                                                          "\n"
                                                          "Folder Induk: belum\n"
                                                          "\n"
                                                          "Pengaturan: pengingat absen=false, jadwal Talenta=false\n"
                                                          "Aktivitas: 0 · tercatat di Log Excel: 0 · master task: 0\n"
                                                          "\n"
                                                          "Talenta: tidak terhubung · status failed(\"Sesi "
                                                          "\\\"habis\\\"\\n\\\\ \\'x\\'\")\n"
                                                          "Sinkron terakhir: - · log presensi 0 hari · saldo 0 · cuti "
                                                          "terpakai 0 baris");
    }
    void summaryText()
    {
        QFETCH(DiagnosticsInfo, info);
        QFETCH(QString, expected);
        QCOMPARE(info.text(), expected);
    }

    void redacts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString token40 = QStringLiteral("Ab3dEf6hIj9kLm2nOp5qRs8tUv1wXy4zAb7dEf0h");
        QTest::newRow("e-mail") << QStringLiteral("dari budi.s+hr@kantor.go.id.") << QStringLiteral("dari [email].");
        QTest::newRow("digit runs") << QStringLiteral("1234 12345 3.141592 NIK 3201234567890001")
                                    << QStringLiteral("1234 … 3.141592 NIK …");
        QTest::newRow("phone") << QStringLiteral("hp 081234567890 / +62 812-3456-7890") << QStringLiteral("hp … / …");
        QTest::newRow("cookie header") << QStringLiteral("Cookie: PHPSESSID=abc; _identity=xyz\nnext")
                                       << QStringLiteral("Cookie: [rahasia]\nnext");
        QTest::newRow("set-cookie header")
            << QStringLiteral("< set-cookie: sess=q1w2; Path=/; HttpOnly") << QStringLiteral("< set-cookie: [rahasia]");
        QTest::newRow("authorization header") << QStringLiteral("Authorization: Bearer eyJhbGciOi.eyJzdWIi.c2lnbg")
                                              << QStringLiteral("Authorization: [rahasia]");
        QTest::newRow("bearer alone") << QStringLiteral("pakai bearer abc.DEF-123_x lalu")
                                      << QStringLiteral("pakai bearer [rahasia] lalu");
        QTest::newRow("json values") << jsonLine() << jsonMasked();
        QTest::newRow("escaped json") << escapedLine() << escapedMasked();
        QTest::newRow("query value") << QStringLiteral("GET /api/v1/me?token=s3cr3t&page=2 200")
                                     << QStringLiteral("GET /api/v1/me?token=[rahasia]&page=[rahasia] 200");
        QTest::newRow("oauth code") << QStringLiteral("/callback?code=4%2F0Ad&state=x")
                                    << QStringLiteral("/callback?code=[rahasia]&state=[rahasia]");
        QTest::newRow("key value") << QStringLiteral("csrf_token=Zx9 password: hunter2")
                                   << QStringLiteral("csrf_token=[rahasia] password: [rahasia]");
        QTest::newRow("long token") << QStringLiteral("id ") + token40 + QStringLiteral(" ok")
                                    << QStringLiteral("id [rahasia] ok");
        QTest::newRow("long web address stays")
            << QStringLiteral("POST https://hr.example-perusahaan.co.id/api/v1/attendance/clock-in gagal")
            << QStringLiteral("POST https://hr.example-perusahaan.co.id/api/v1/attendance/clock-in gagal");
        QTest::newRow("web address keeps its path, not its query")
            << QStringLiteral("GET https://accounts.example.com/o/oauth2/v2/auth?client_id=abc&scope=email 302")
            << QStringLiteral("GET https://accounts.example.com/o/oauth2/v2/auth?client_id=[rahasia]&scope=[rahasia] 302");
        QTest::newRow("web address without scheme stays")
            << QStringLiteral("buka hr.example-perusahaan.co.id/api/v1/attendance/clock-in/riwayat")
            << QStringLiteral("buka hr.example-perusahaan.co.id/api/v1/attendance/clock-in/riwayat");
        QTest::newRow("long file path stays")
            << QStringLiteral("gagal membaca /home/budi/.local/share/id.lumio.duradu/activities.json")
            << QStringLiteral("gagal membaca /home/budi/.local/share/id.lumio.duradu/activities.json");
        QTest::newRow("home-relative path stays")
            << QStringLiteral("lihat ~/Gambar/Log_Aktivitas_Harian_Maret/03-14_Rapat.png")
            << QStringLiteral("lihat ~/Gambar/Log_Aktivitas_Harian_Maret/03-14_Rapat.png");
        QTest::newRow("token with slashes still masked") << QStringLiteral("kunci Ab3dEf6hIj9k/Lm2nOp5qRs8tU+v1wXy4zAb7dEf0h= ok")
                                                         << QStringLiteral("kunci [rahasia] ok");
        QTest::newRow("token in a query") << QStringLiteral("https://x.id/cb?state=") + token40
                                          << QStringLiteral("https://x.id/cb?state=[rahasia]");
        QTest::newRow("short words stay") << QStringLiteral("Sinkron selesai: 31 hari, saldo 2 (2026-03-10T09:00:00Z)")
                                          << QStringLiteral("Sinkron selesai: 31 hari, saldo 2 (2026-03-10T09:00:00Z)");
    }
    void redacts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(DiagnosticsExporter::redact(text), expected);
    }

    // Lines as a log or summary may carry them, for a user "Budi Santoso"
    // whose home folder is /home/budi.santoso.
    void redactsPersonalData_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *name, const char *text, const char *expected) {
            QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(expected);
        };
        row("mobile with dashes", "hubungi 0812-3456-7890 segera", "hubungi … segera");
        row("mobile with spaces", "hp 0812 3456 7890.", "hp ….");
        row("mobile, country code", "WA +62 812 3456 7890", "WA …");
        row("mobile, country code without plus", "WA 62812-3456-7890", "WA …");
        row("mobile, country code in brackets", "hp (+62) 812-3456-7890 atau (62) 812 3456 7890", "hp … atau …");
        row("fixed line", "kantor (021) 555-1234 ext 5", "kantor … ext 5");
        row("fixed line, country code in brackets", "kantor (+62) 21 555 1234", "kantor …");
        row("fixed line with dashes", "kantor 0274-512-345", "kantor …");
        row("sheet address", "sheet https://docs.google.com/spreadsheets/d/1AbCdEfG/edit#gid=0",
            "sheet https://docs.google.com/spreadsheets/d/[id]/edit#gid=[rahasia]");
        row("api address after //", "GET //www.googleapis.com/drive/v3/files/abc_12-3?fields=id 200",
            "GET //www.googleapis.com/drive/v3/files/[id]?fields=[rahasia] 200");
        row("sheet method", "POST https://sheets.googleapis.com/v4/spreadsheets/Zx9yW8:batchUpdate gagal",
            "POST https://sheets.googleapis.com/v4/spreadsheets/[id]:batchUpdate gagal");
        row("folder without scheme", "folder drive.google.com/drive/u/0/folders/0AbCd",
            "folder drive.google.com/drive/u/0/folders/[id]");
        row("long ID anywhere in the path", "https://drive.google.com/open/1a2B3c4D5e6F7g8H9i0JkLmNoPqRsTuVwX/view",
            "https://drive.google.com/open/[id]/view");
        row("other hosts keep their paths", "https://hr.example.co.id/spreadsheets/d/abc",
            "https://hr.example.co.id/spreadsheets/d/abc");
        row("session pair", "Set sid=Q1w2E3 lang=id", "Set sid=[rahasia] lang=[rahasia]");
        row("session JSON", R"({"sid":"Q1w2E3","user":"x7","n":3})", R"({"sid":"[rahasia]","user":"[rahasia]","n":3})");
        row("csrf pair", "form csrf=Zz9 next=/beranda", "form csrf=[rahasia] next=[rahasia]");
        row("session line", "session ok: remember=1; theme=dark", "session ok: remember=[rahasia]; theme=[rahasia]");
        row("other pairs stay", "Pengaturan: pengingat absen=true, jadwal Talenta=false",
            "Pengaturan: pengingat absen=true, jadwal Talenta=false");
        row("home folder", "baca /home/budi.santoso/Dokumen/log.txt", "baca ~/Dokumen/log.txt");
        row("home folder alone", "HOME=/home/budi.santoso", "HOME=~");
        row("home folder in a file address", "file:///home/budi.santoso/a.png", "file://~/a.png");
        row("another user's home keeps the name masked", "lain /mnt/cadangan/home/budi.santoso/x",
            "lain /mnt/cadangan/home/[nama]/x");
        row("name in a folder", "Drive: /data/Google Drive/Laporan/Budi Santoso/Maret",
            "Drive: /data/Google Drive/Laporan/[nama]/Maret");
        row("name in other spellings", "dari budi.santoso, BUDI_SANTOSO dan BudiSantoso",
            "dari [nama], [nama] dan [nama]");
        row("name inside a longer word stays", "/home/budi.santoso2/x dan Budi Santosowati",
            "/home/budi.santoso2/x dan Budi Santosowati");
        row("e-mail with the name", "akun budi.santoso@kantor.go.id", "akun [email]");
        row("NPWP with dots and dash", "NPWP 01.234.567.8-901.000", "NPWP …");
        row("NPWP with dashes", "NPWP 01-234-567-8-901-000", "NPWP …");
        row("NPWP of 16 digits", "NPWP 0123.4567.8901.2345", "NPWP …");
        row("NIK", "NIK 3201234567890001.", "NIK ….");
        row("dates and times stay", "tanggal 01-02-2026 10:00, 2026-03-10T09:00:00Z",
            "tanggal 01-02-2026 10:00, 2026-03-10T09:00:00Z");
        row("versions stay", "Linux 6.1.0 · Qt 6.4.2 · build 87", "Linux 6.1.0 · Qt 6.4.2 · build 87");
        row("sync lines stay", "Sesi disimpan ke Secret Service: 1 cookie sesi",
            "Sesi disimpan ke Secret Service: 1 cookie sesi");
    }
    void redactsPersonalData()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const DiagnosticsRedactor redactor({QStringLiteral("/home/budi.santoso"), {QStringLiteral("Budi Santoso")}});
        QCOMPARE(redactor.redact(text), expected);
    }

    // A profile name as official documents write it, degrees and all.
    void redactsNamesWrittenWithDegrees_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("as set up") << QStringLiteral("Log: Budi Santoso, S.Kom., M.T. (Madya)")
                                   << QStringLiteral("Log: [nama]. (Madya)");
        QTest::newRow("name alone in a folder") << QStringLiteral("/data/Laporan/Budi Santoso/Maret")
                                                << QStringLiteral("/data/Laporan/[nama]/Maret");
        QTest::newRow("name alone in another spelling") << QStringLiteral("dari budi_santoso")
                                                        << QStringLiteral("dari [nama]");
        QTest::newRow("a degree alone stays") << QStringLiteral("gelar S.Kom. wajib") << QStringLiteral("gelar S.Kom. wajib");
    }
    void redactsNamesWrittenWithDegrees()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const DiagnosticsRedactor redactor({QString(), {QStringLiteral("Budi Santoso, S.Kom., M.T.")}});
        QCOMPARE(redactor.redact(text), expected);
    }

    // Every value planted in the summary and the log, searched for in the
    // archive's bytes (its entries are stored, not compressed).
    void archiveCarriesNoPlantedValue()
    {
        QTemporaryDir data;
        QTemporaryDir downloads;
        const QStringList planted{QStringLiteral("0812-3456-7890"), QStringLiteral("0812 3456 7890"),
                                  QStringLiteral("+62 812 3456 7890"), QStringLiteral("(021) 555-1234"),
                                  QStringLiteral("1AbCdEfG"), QStringLiteral("Zx9yW8"), QStringLiteral("0AbCd"),
                                  QStringLiteral("Q1w2E3"), QStringLiteral("Zz9"), QStringLiteral("/home/budi.santoso"),
                                  QStringLiteral("budi.santoso"), QStringLiteral("Budi Santoso"),
                                  QStringLiteral("01.234.567.8-901.000"), QStringLiteral("3201234567890001"),
                                  QStringLiteral("budi.s@kantor.go.id")};
        const QString log = QStringLiteral("2026-03-10 09:00:01 hp 0812-3456-7890, 0812 3456 7890, +62 812 3456 7890, (021) 555-1234\n"
                             "2026-03-10 09:00:02 GET https://docs.google.com/spreadsheets/d/1AbCdEfG/edit\n"
                             "2026-03-10 09:00:03 POST //sheets.googleapis.com/v4/spreadsheets/Zx9yW8:batchUpdate\n"
                             "2026-03-10 09:00:04 folder drive.google.com/drive/folders/0AbCd\n"
                             "2026-03-10 09:00:05 Set sid=Q1w2E3 {\"sid\":\"Q1w2E3\"} csrf=Zz9\n"
                             "2026-03-10 09:00:06 baca /home/budi.santoso/Google Drive/Budi Santoso/Maret\n"
                             "2026-03-10 09:00:07 NPWP 01.234.567.8-901.000 NIK 3201234567890001 budi.s@kantor.go.id\n"
                             "2026-03-10 09:00:08 selesai 31 hari\n");
        QVERIFY(writeFile(QDir(data.path()).filePath(QStringLiteral("talenta-sync.log")), log.toUtf8()));
        const QString info = sampleInfo().text() + QStringLiteral("\nProfil: Budi Santoso · hp 0812 3456 7890");

        FileOps ops;
        const DiagnosticsRedactor::Context personal{QStringLiteral("/home/budi.santoso"), {QStringLiteral("Budi Santoso")}};
        const auto path = DiagnosticsExporter::exportArchive(info, data.path(), downloads.path(), exportTime, ops, personal);
        QVERIFY(path);
        const QByteArray archive = readFile(*path);
        for (const QString &value : planted)
            QVERIFY2(!archive.contains(value.toUtf8()), qPrintable(value));
        QVERIFY(archive.contains("selesai 31 hari"));
        QVERIFY(archive.contains("Profil: [nama]"));
    }

    void archiveHoldsMaskedSummaryAndLog()
    {
        QTemporaryDir data;
        QTemporaryDir downloads;
        const QString token40 = QStringLiteral("Zq8wX2cV5bN7mL1kJ4hG6fD3sA9pO0iU2yT5rE8w");
        const QByteArray log = "2026-03-10 09:00:01 login budi@kantor.go.id\n"
                               "2026-03-10 09:00:02 Cookie: _identity=ABCDEF; PHPSESSID=q1w2e3\n"
                               "2026-03-10 09:00:03 Authorization: Bearer eyJraWQiOi.payload.sig\n"
                               "2026-03-10 09:00:04 "
                               "{\"access_token\":\"at-secret\",\"refresh_token\":\"rt-secret\"}\n"
                               "2026-03-10 09:00:05 sesi "
            + token40.toUtf8()
            + "\n"
              "2026-03-10 09:00:06 NIK 3201234567890001 hp 081234567890\n"
              "2026-03-10 09:00:07 selesai 31 hari\n";
        QVERIFY(writeFile(QDir(data.path()).filePath(QStringLiteral("talenta-sync.log")), log));
        DiagnosticsInfo info = sampleInfo();
        info.buildVersion = QStringLiteral("20260310");
        info.language = QStringLiteral("id user@contoh.com");

        const Archive archive = exportAndRead(info.text(), data.path(), downloads.path());
        QCOMPARE(archive.path, downloads.filePath(folderName + QStringLiteral(".zip")));
        QCOMPARE(archive.entries.keys(), (QStringList{infoEntry, logEntry}));

        const QString summary = archive.entries.value(infoEntry).toString();
        QVERIFY(summary.startsWith(QStringLiteral("Lumio Duradu Divudoduv 1.4 (…) · x86_64\n")));
        QVERIFY(summary.contains(QStringLiteral("bahasa id [email]\n")));
        QVERIFY(summary.contains(QStringLiteral("Aktivitas: 42 · tercatat di Log Excel: 17")));

        const QString saved = archive.entries.value(logEntry).toString();
        for (const char *secret : {"budi@", "_identity", "PHPSESSID", "q1w2e3", "eyJraWQiOi", "payload", "at-secret",
                                   "rt-secret", "3201234567890001", "081234567890"})
            QVERIFY2(!saved.contains(QLatin1String(secret)), secret);
        QVERIFY(!saved.contains(token40.left(12)));
        QVERIFY(saved.contains(QStringLiteral("login [email]\n")));
        QVERIFY(saved.contains(QStringLiteral("Cookie: [rahasia]\n")));
        QVERIFY(saved.contains(QStringLiteral("selesai 31 hari\n")));

        // Nothing but the archive is left in the destination.
        QCOMPARE(QDir(downloads.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{folderName + QStringLiteral(".zip")});
    }

    void missingLogSaysSo_data()
    {
        QTest::addColumn<QString>("inPlace");
        QTest::newRow("no log") << QString();
        QTest::newRow("a link to a device") << QStringLiteral("device");
    }
    void missingLogSaysSo()
    {
        QFETCH(QString, inPlace);
        QTemporaryDir data;
        QTemporaryDir downloads;
        const QString log = QDir(data.path()).filePath(QStringLiteral("talenta-sync.log"));
        if (inPlace == QStringLiteral("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);
        else if (inPlace == QStringLiteral("device"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), log));
        const Archive archive = exportAndRead(sampleInfo().text(), data.path(), downloads.path());
        QCOMPARE(archive.entries.value(logEntry).toString(), QStringLiteral("(belum ada)\n"));
        QCOMPARE(archive.entries.value(infoEntry).toString(), DiagnosticsExporter::redact(sampleInfo().text()));
    }

    // A log that is there but cannot be read is not said to be missing.
    void unreadableLogSaysSo_data()
    {
        QTest::addColumn<QString>("inPlace");
        QTest::newRow("no permission") << QStringLiteral("refused");
        QTest::newRow("a FIFO") << QStringLiteral("fifo");
    }
    void unreadableLogSaysSo()
    {
        QFETCH(QString, inPlace);
        QTemporaryDir data;
        QTemporaryDir downloads;
        const QString log = QDir(data.path()).filePath(QStringLiteral("talenta-sync.log"));
        UnreadableFileOps ops;
        if (inPlace == QStringLiteral("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);
        } else {
            QVERIFY(writeFile(log, "=== 2026-03-10T09:00:00Z · Sinkron\n"));
            ops.refuse(log);
        }
        const Archive archive = exportAndRead(sampleInfo().text(), data.path(), downloads.path(), &ops);
        QCOMPARE(archive.entries.value(logEntry).toString(), QStringLiteral("(tidak dapat dibaca)\n"));
    }

    // Only the log's end is read and masked, yet the archive holds what
    // masking the whole log and then cutting it gives, also where a masked
    // value stands across the first byte read or the first character kept.
    void cutThenMaskEqualsMaskThenCut_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("across"); // "read": the first byte read; "kept": the first character kept
        const QString email = QStringLiteral("budi.santoso@kantor.go.id");
        const QString number = QStringLiteral("3201234567890001");
        const QString token = QStringLiteral("Tk9vQ2xNbGZzZ3RqN2RlM1BwWmVqYUZkR0pRb2hV");
        const QString phone = QStringLiteral("+62 812 3456 7890");
        QTest::newRow("e-mail across the first byte read") << email << QStringLiteral("read");
        QTest::newRow("e-mail across the first character kept") << email << QStringLiteral("kept");
        QTest::newRow("long number across the first byte read") << number << QStringLiteral("read");
        QTest::newRow("long number across the first character kept") << number << QStringLiteral("kept");
        QTest::newRow("token across the first byte read") << token << QStringLiteral("read");
        QTest::newRow("token across the first character kept") << token << QStringLiteral("kept");
        QTest::newRow("phone across the first byte read") << phone << QStringLiteral("read");
        QTest::newRow("character of two bytes across the first byte read") << QStringLiteral("é") << QStringLiteral("read");
    }
    void cutThenMaskEqualsMaskThenCut()
    {
        QFETCH(QString, value);
        QFETCH(QString, across);
        QTemporaryDir data;
        const QString path = data.filePath(QStringLiteral("talenta-sync.log"));
        const QString after = QStringLiteral(" berhasil\n") + fillerLines(4, 100);
        const QString log = fillerLines(40) + QStringLiteral("kirim ke ") + value + after;
        QVERIFY(writeFile(path, log.toUtf8()));
        // From the end to the middle of the value; what is kept reaches into
        // the value's second half.
        const qsizetype toMiddle = after.toUtf8().size() + value.toUtf8().size() / 2 + 1;
        const qint64 window = across == u"read" ? toMiddle : 4096;
        const qsizetype count = across == u"kept" ? toMiddle : after.size() + 3;
        const DiagnosticsRedactor redactor;
        FileOps ops;
        const auto cutThenMasked = DiagnosticsExporter::maskedLogTail(path, ops, redactor, count, window);
        QVERIFY(cutThenMasked);
        const QString maskedThenCut = DiagnosticsExporter::tail(redactor.redact(log), count);
        QCOMPARE(*cutThenMasked, maskedThenCut);
        QVERIFY(maskedThenCut.size() < log.size());
    }

    // Masking shortens what it masks: when the end read leaves too few
    // characters, more is read; a line longer than what is read is read
    // whole.
    void readsMoreWhenMaskingLeavesTooLittle_data()
    {
        QTest::addColumn<QString>("log");
        QString tokens;
        for (int i = 0; i < 30; ++i)
            tokens += QStringLiteral("sesi Ab3dEf6hIj9kLm2nOp5qRs8tUv1wXy4zAb7dEf0h%1\n").arg(i, 2, 10, QLatin1Char('0'));
        QTest::newRow("tokens at the end") << fillerLines(40) + tokens;
        QTest::newRow("one long line") << fillerLines(40) + QString(3000, QLatin1Char('x')) + QStringLiteral(" 12345\n");
    }
    void readsMoreWhenMaskingLeavesTooLittle()
    {
        QFETCH(QString, log);
        QTemporaryDir data;
        const QString path = data.filePath(QStringLiteral("talenta-sync.log"));
        QVERIFY(writeFile(path, log.toUtf8()));
        const DiagnosticsRedactor redactor;
        RecordingFileOps ops;
        const auto cutThenMasked = DiagnosticsExporter::maskedLogTail(path, ops, redactor, 300, 200);
        QVERIFY(cutThenMasked);
        QCOMPARE(*cutThenMasked, DiagnosticsExporter::tail(redactor.redact(log), 300));
        QVERIFY(ops.tailReads.size() > 1);
    }

    // Of a large log only the end is read, however large the log.
    void readsOnlyTheLogsEnd()
    {
        QTemporaryDir data;
        QTemporaryDir downloads;
        const QString filler = fillerLines(60000);
        const QString log = filler + QStringLiteral("akhir budi@contoh.com\n");
        QVERIFY(writeFile(data.filePath(QStringLiteral("talenta-sync.log")), log.toUtf8()));
        RecordingFileOps ops;
        const Archive archive = exportAndRead(sampleInfo().text(), data.path(), downloads.path(), &ops);
        QCOMPARE(ops.wholeReads, 0);
        QCOMPARE(ops.tailReads, QList<qint64>{DiagnosticsExporter::logWindowBytes});
        QVERIFY(log.size() > 2 * DiagnosticsExporter::logWindowBytes);
        const QString saved = archive.entries.value(logEntry).toString();
        QCOMPARE(saved.size(), DiagnosticsExporter::maxLogCharacters);
        QVERIFY(saved.endsWith(QStringLiteral("akhir [email]\n")));
        QVERIFY(filler.endsWith(saved.chopped(14)));
    }

    void keepsTheLogsTail()
    {
        QTemporaryDir data;
        QTemporaryDir downloads;
        // 5,000 lines of 21 characters; the cut falls inside a line and, with
        // the token placed there, inside a secret that must not leave in part.
        QString log;
        for (int i = 0; i < 5000; ++i)
            log += QStringLiteral("langkah %1 selesai\n").arg(i % 10000, 4, 10, QLatin1Char('0'));
        const QString token = QStringLiteral("Tk9vQ2xNbGZzZ3RqN2RlM1BwWmVqYUZkR0pRb2hV");
        const QString end = QStringLiteral("akhir e\u0301\n"); // 8 perceived characters
        const qsizetype cut = log.size() + token.size() + 8 - DiagnosticsExporter::maxLogCharacters;
        log.insert(cut - 20, token);
        log.append(end);
        // Cutting before masking would leave the token's last 20 characters.
        QVERIFY(DiagnosticsExporter::tail(log, DiagnosticsExporter::maxLogCharacters).startsWith(token.right(20)));
        QVERIFY(writeFile(QDir(data.path()).filePath(QStringLiteral("talenta-sync.log")), log.toUtf8()));

        const Archive archive = exportAndRead(sampleInfo().text(), data.path(), downloads.path());
        const QString saved = archive.entries.value(logEntry).toString();
        const QString masked = DiagnosticsExporter::redact(log);
        QCOMPARE(saved.size(), DiagnosticsExporter::maxLogCharacters + 1); // one perceived character of two code units
        QVERIFY(masked.endsWith(saved));
        QVERIFY(saved.endsWith(QStringLiteral("langkah 4999 selesai\nakhir e\u0301\n")));
        QVERIFY(!saved.contains(token.right(20)));
        QVERIFY(!saved.contains(token.right(8)));
    }

    void tailCountsPerceivedCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("shorter") << QStringLiteral("abc") << 5 << QStringLiteral("abc");
        QTest::newRow("plain") << QStringLiteral("abcdef") << 2 << QStringLiteral("ef");
        QTest::newRow("combining mark kept whole") << QStringLiteral("xe\u0301y") << 2 << QStringLiteral("e\u0301y");
        QTest::newRow("emoji kept whole") << QStringLiteral("a\U0001F600b") << 2 << QStringLiteral("\U0001F600b");
    }
    void tailCountsPerceivedCharacters()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(QString, expected);
        QCOMPARE(DiagnosticsExporter::tail(text, count), expected);
    }

    void secondExportInTheSameMinuteReplacesTheFirst()
    {
        QTemporaryDir data;
        QTemporaryDir downloads;
        const QString nested = downloads.filePath(QStringLiteral("Unduhan/baru"));
        QVERIFY(exportAndRead(QStringLiteral("pertama"), data.path(), nested).entries.size() == 2);
        const Archive second = exportAndRead(QStringLiteral("kedua"), data.path(), nested);
        QCOMPARE(second.entries.value(infoEntry).toString(), QStringLiteral("kedua"));
        QCOMPARE(QDir(nested).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{folderName + QStringLiteral(".zip")});
    }

    // The archive is the user's alone whatever the umask; a Downloads
    // folder the program makes is too, one that exists keeps its mode; a
    // link planted at the archive's name is replaced, never written through.
    void archiveIsOwnerOnly_data()
    {
        QTest::addColumn<QString>("downloads");
        QTest::newRow("Downloads made by the program") << QString();
        QTest::newRow("Downloads of the user") << QStringLiteral("existing");
        QTest::newRow("link at the archive's name") << QStringLiteral("link");
    }
    void archiveIsOwnerOnly()
    {
        QFETCH(QString, downloads);
        const ScopedUmask scoped(022);
        QTemporaryDir data;
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("Downloads"));
        const QString elsewhere = home.filePath(QStringLiteral("elsewhere/private.txt"));
        if (!downloads.isEmpty()) {
            QVERIFY(QDir().mkpath(folder));
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        }
        if (downloads == QLatin1String("link")) {
            QVERIFY(writeFile(elsewhere, "rahasia"));
            QCOMPARE(::chmod(QFile::encodeName(elsewhere).constData(), 0600), 0);
            QVERIFY(QFile::link(elsewhere, QDir(folder).filePath(folderName + QStringLiteral(".zip"))));
        }
        const Archive archive = exportAndRead(QStringLiteral("info"), data.path(), folder);
        QCOMPARE(archive.entries.size(), 2);
        QVERIFY(!QFileInfo(archive.path).isSymLink());
        QCOMPARE(unixMode(archive.path), 0600);
        QCOMPARE(unixMode(folder), downloads.isEmpty() ? 0700 : 0755);
        if (downloads == QLatin1String("link")) {
            QCOMPARE(readFile(elsewhere), QByteArray("rahasia"));
            QCOMPARE(unixMode(elsewhere), 0600);
        }
    }

    // A link planted in the log's place never brings the file it names
    // into the archive.
    void linkedLogIsLeftOut()
    {
        QTemporaryDir data;
        QTemporaryDir downloads;
        const QString elsewhere = downloads.filePath(QStringLiteral("elsewhere/private.txt"));
        QVERIFY(writeFile(elsewhere, "kunci pribadi\n"));
        QVERIFY(QFile::link(elsewhere, data.filePath(QStringLiteral("talenta-sync.log"))));
        const Archive archive = exportAndRead(QStringLiteral("info"), data.path(), downloads.path());
        QCOMPARE(archive.entries.value(logEntry).toString(), QStringLiteral("(belum ada)\n"));
    }

    void unusableDestinationFails()
    {
        QTemporaryDir data;
        QTemporaryDir downloads;
        const QString file = downloads.filePath(QStringLiteral("bukan-folder"));
        QVERIFY(writeFile(file, "x"));
        FileOps ops;
        const auto result =
            DiagnosticsExporter::exportArchive(QStringLiteral("info"), data.path(), file, exportTime, ops);
        QVERIFY(!result);
        QVERIFY(!result.error().message.isEmpty());
        QCOMPARE(readFile(file), QByteArray("x"));
    }

    void picksFolders_data()
    {
        QTest::addColumn<bool>("isolated");
        QTest::addColumn<QString>("downloads");
        QTest::addColumn<QString>("expected");
        QTest::newRow("downloads") << false << QStringLiteral("/home/u/Unduhan") << QStringLiteral("/home/u/Unduhan");
        QTest::newRow("no downloads folder") << false << QString() << QStringLiteral("/home/u");
        QTest::newRow("isolated run") << true << QStringLiteral("/home/u/Unduhan") << QStringLiteral("/tmp/x");
    }
    void picksFolders()
    {
        QFETCH(bool, isolated);
        QFETCH(QString, downloads);
        QFETCH(QString, expected);
        const auto folders = DiagnosticsExporter::folders(isolated, QStringLiteral("/data"), downloads,
                                                          QStringLiteral("/home/u"), QStringLiteral("/tmp/x"));
        QCOMPARE(folders, (DiagnosticsExporter::Folders{QStringLiteral("/data"), expected}));
    }

    void isolatedRunStaysInTheTemporaryFolder()
    {
        qputenv(AppEnvironment::isolatedRunKey, "1");
        const auto folders = DiagnosticsExporter::currentFolders();
        qunsetenv(AppEnvironment::isolatedRunKey);
        const QString temporary = QDir::tempPath();
        QCOMPARE(folders.destination, temporary);
        // The run's own data folder, not the user's.
        QVERIFY2(folders.dataDirectory.startsWith(temporary + QLatin1Char('/')), qPrintable(folders.dataDirectory));
        QVERIFY(folders.dataDirectory != AppEnvironment::dataDirectory());
    }
};

LUMIO_TEST_GUILESS_MAIN(TestDiagnosticsExport)

} // namespace DiagnosticsExportTests
#include "TestDiagnosticsExport.moc"
