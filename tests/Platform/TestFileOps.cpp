#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "Platform/FileOps.h"
#include "Support/FullDiskFileOps.h"
#include "Support/TestFiles.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace FileOpsTests {

namespace {

// How a caller hands its data to the atomic writer.
enum class Writer { whole, piecesChecked, piecesIgnored };

QByteArray payload(qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator random(7);
    for (char &c : data)
        c = char('a' + random.bounded(26));
    return data;
}

Result<void> saveWith(FileOps &ops, Writer writer, const QString &path, const QByteArray &data,
                      FileKind kind = FileKind::personal)
{
    if (writer == Writer::whole)
        return ops.writeAtomically(path, data, kind);
    return ops.streamAtomically(path, [&](QIODevice &file) {
        for (qsizetype at = 0; at < data.size(); at += 4000) {
            const QByteArray piece = data.mid(at, 4000);
            // A careless writer goes on after a failed write and reports success.
            if (file.write(piece) != piece.size() && writer == Writer::piecesChecked)
                return false;
        }
        return true;
    }, kind);
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

} // namespace FileOpsTests

Q_DECLARE_METATYPE(FileOpsTests::Writer)
Q_DECLARE_METATYPE(Lumio::FileKind)
Q_DECLARE_METATYPE(Lumio::FileOps::Links)

namespace FileOpsTests {

class TestFileOps : public QObject
{
    Q_OBJECT

private slots:
    void renameNeverReplaces()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.png"));
        const QString b = dir.filePath(QStringLiteral("b.png"));
        QVERIFY(writeFile(a, "first"));
        QVERIFY(writeFile(b, "second"));
        FileOps ops;
        const auto result = ops.renameNoReplace(a, b);
        QVERIFY(!result);
        QCOMPARE(result.error().code, ErrorCode::AlreadyExists);
        QCOMPARE(readFile(a), QByteArray("first"));
        QCOMPARE(readFile(b), QByteArray("second"));

        QVERIFY(ops.renameNoReplace(a, dir.filePath(QStringLiteral("c.png"))));
        QVERIFY(!QFileInfo::exists(a));
        QCOMPARE(readFile(dir.filePath(QStringLiteral("c.png"))), QByteArray("first"));
    }

    void copyKeepsSourceAndModificationTime()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("src.png"));
        QVERIFY(writeFile(source, QByteArray(300000, 'x')));
        const QDateTime old(QDate(2024, 5, 6), QTime(7, 8, 9));
        {
            QFile f(source);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
        FileOps ops;
        const QString target = dir.filePath(QStringLiteral("month/copy.png"));
        QVERIFY(ops.makePath(dir.filePath(QStringLiteral("month"))));
        QVERIFY(ops.copyNoReplace(source, target, FileKind::document));
        QCOMPARE(readFile(target), readFile(source));
        QCOMPARE(QFileInfo(target).lastModified(), old);

        const auto again = ops.copyNoReplace(source, target, FileKind::document);
        QVERIFY(!again);
        QCOMPARE(again.error().code, ErrorCode::AlreadyExists);
        QCOMPARE(QDir(dir.filePath(QStringLiteral("month"))).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void copyOfMissingSourceLeavesNothing()
    {
        QTemporaryDir dir;
        FileOps ops;
        const QString target = dir.filePath(QStringLiteral("out.png"));
        QVERIFY(!ops.copyNoReplace(dir.filePath(QStringLiteral("missing.png")), target, FileKind::document));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // Modes are decided by what a file holds, never by the umask alone for
    // personal data, and a replaced file's tighter mode is kept.
    void modeFollowsKindAndOldFile_data()
    {
        QTest::addColumn<FileKind>("kind");
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("oldMode"); // -1: no old file
        QTest::addColumn<int>("expected");
        const FileKind personal = FileKind::personal;
        const FileKind settings = FileKind::settings;
        const FileKind document = FileKind::document;
        QTest::newRow("personal, new") << personal << 022 << -1 << 0600;
        QTest::newRow("personal over 0644") << personal << 022 << 0644 << 0600;
        QTest::newRow("personal over 0666, lax umask") << personal << 0 << 0666 << 0600;
        QTest::newRow("personal, umask without owner write") << personal << 0277 << -1 << 0600;
        QTest::newRow("settings over 0644") << settings << 022 << 0644 << 0600;
        QTest::newRow("document, new, umask 022") << document << 022 << -1 << 0644;
        QTest::newRow("document, new, umask 002") << document << 002 << -1 << 0664;
        QTest::newRow("document, new, umask 077") << document << 077 << -1 << 0600;
        QTest::newRow("document over a tightened 0600") << document << 022 << 0600 << 0600;
        QTest::newRow("document over 0640") << document << 022 << 0640 << 0640;
        QTest::newRow("document over 0666 stays within the umask") << document << 022 << 0666 << 0644;
    }
    void modeFollowsKindAndOldFile()
    {
        QFETCH(FileKind, kind);
        QFETCH(int, umask);
        QFETCH(int, oldMode);
        QFETCH(int, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.json"));
        if (oldMode >= 0) {
            QVERIFY(writeFile(path, "lama"));
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(oldMode)), 0);
        }
        const ScopedUmask scoped(umask);
        FileOps ops;
        for (const Writer writer : {Writer::whole, Writer::piecesChecked}) {
            if (writer == Writer::whole)
                QVERIFY(ops.writeAtomically(path, "baru", kind));
            else
                QVERIFY(ops.streamAtomically(path, [](QIODevice &file) { return file.write("baru") == 4; }, kind));
            QCOMPARE(readFile(path), QByteArray("baru"));
            QCOMPARE(unixMode(path), expected);
            QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("data.json")});
        }
        // New files get the kind's mode as well.
        if (oldMode < 0) {
            const QString source = dir.filePath(QStringLiteral("sumber.png"));
            QVERIFY(writeFile(source, "gambar"));
            QVERIFY(ops.copyNoReplace(source, dir.filePath(QStringLiteral("salinan.png")), kind));
            QCOMPARE(unixMode(dir.filePath(QStringLiteral("salinan.png"))), expected);
            QVERIFY(ops.writeNewFile(dir.filePath(QStringLiteral("baru.png")), "gambar", kind));
            QCOMPARE(unixMode(dir.filePath(QStringLiteral("baru.png"))), expected);
        }
    }

    // A link in place of a data file: personal data replaces the link and
    // never touches, nor widens, its target; settings and documents are
    // written through it, as editors do.
    void linkInPlaceOfAFile_data()
    {
        QTest::addColumn<FileKind>("kind");
        QTest::addColumn<bool>("dangling");
        QTest::newRow("personal data") << FileKind::personal << false;
        QTest::newRow("personal data, dangling link") << FileKind::personal << true;
        QTest::newRow("settings") << FileKind::settings << false;
        QTest::newRow("document") << FileKind::document << false;
    }
    void linkInPlaceOfAFile()
    {
        QFETCH(FileKind, kind);
        QFETCH(bool, dangling);
        const ScopedUmask scoped(022);
        QTemporaryDir dir;
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere/secret.txt"));
        if (!dangling) {
            QVERIFY(writeFile(elsewhere, "milik orang lain"));
            QCOMPARE(::chmod(QFile::encodeName(elsewhere).constData(), 0600), 0);
        }
        const QString path = dir.filePath(QStringLiteral("data/attendance.json"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("data"))));
        QVERIFY(QFile::link(elsewhere, path));

        FileOps ops;
        for (const Writer writer : {Writer::whole, Writer::piecesChecked})
            QVERIFY(saveWith(ops, writer, path, "{}", kind));
        if (kind == FileKind::personal) {
            QVERIFY(!QFileInfo(path).isSymLink());
            QCOMPARE(readFile(path), QByteArray("{}"));
            QCOMPARE(unixMode(path), 0600);
            QCOMPARE(QFileInfo::exists(elsewhere), !dangling);
            if (!dangling) {
                QCOMPARE(readFile(elsewhere), QByteArray("milik orang lain"));
                QCOMPARE(unixMode(elsewhere), 0600);
            }
        } else {
            QVERIFY(QFileInfo(path).isSymLink());
            QCOMPARE(readFile(elsewhere), QByteArray("{}"));
            // The target's tighter mode is kept.
            QCOMPARE(unixMode(elsewhere), 0600);
        }
        QCOMPARE(entriesOf(dir.filePath(QStringLiteral("data"))), QStringList{QStringLiteral("attendance.json")});
    }

    void privateFolder_data()
    {
        QTest::addColumn<QString>("existing"); // "", "folder" or "file"
        QTest::addColumn<int>("oldMode");
        QTest::addColumn<int>("expected"); // -1: refused
        QTest::newRow("missing, with its parent") << QString() << -1 << 0700;
        QTest::newRow("open to all") << QStringLiteral("folder") << 0755 << 0700;
        QTest::newRow("open to the group") << QStringLiteral("folder") << 0750 << 0700;
        QTest::newRow("others may only enter") << QStringLiteral("folder") << 0701 << 0700;
        QTest::newRow("already owner-only") << QStringLiteral("folder") << 0700 << 0700;
        QTest::newRow("tighter still is kept") << QStringLiteral("folder") << 0500 << 0500;
        QTest::newRow("a file in its place") << QStringLiteral("file") << 0644 << -1;
    }
    void privateFolder()
    {
        QFETCH(QString, existing);
        QFETCH(int, oldMode);
        QFETCH(int, expected);
        const ScopedUmask scoped(022);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("share/id.lumio.duradu"));
        if (existing == QStringLiteral("folder"))
            QVERIFY(QDir().mkpath(path));
        else if (existing == QStringLiteral("file"))
            QVERIFY(writeFile(path, "x"));
        if (oldMode >= 0)
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(oldMode)), 0);
        // A folder that is tightened says so in the log.
        if (existing == QStringLiteral("folder") && (oldMode & 077) != 0)
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("was open to others \\(mode %1\\), now owner-only")
                                                                   .arg(oldMode, 0, 8)));
        const auto made = FileOps().makePrivateFolder(path);
        if (expected < 0) {
            QVERIFY(!made);
            QCOMPARE(made.error().code, ErrorCode::AlreadyExists);
            QCOMPARE(readFile(path), QByteArray("x"));
            return;
        }
        QVERIFY(made);
        QCOMPARE(unixMode(path), expected);
        if (existing.isEmpty())
            QCOMPARE(unixMode(dir.filePath(QStringLiteral("share"))), 0700);
    }

    void atomicWriteOnFullDiskKeepsOldFile_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::newRow("whole buffer") << Writer::whole;
        QTest::newRow("pieces, each write checked") << Writer::piecesChecked;
        QTest::newRow("pieces, failed writes ignored") << Writer::piecesIgnored;
    }
    void atomicWriteOnFullDiskKeepsOldFile()
    {
        QFETCH(Writer, writer);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("activities.json"));
        const QByteArray old = "lama";
        const QByteArray data = payload(50000);
        // Every position in the last bytes of the data, the edges of the last
        // pieces, and a few before them.
        const qint64 size = data.size();
        QList<qint64> rooms{0, 1, 3999, 4000, 4001, 25000, size - 8001, size - 8000, size - 7999, size - 4001,
                            size - 4000, size - 3999};
        for (qint64 room = size - 200; room < size; ++room)
            rooms.append(room);
        for (const qint64 room : std::as_const(rooms)) {
            QVERIFY(writeFile(path, old));
            FullDiskFileOps ops(room);
            const auto saved = saveWith(ops, writer, path, data);
            QVERIFY2(!saved, qPrintable(QStringLiteral("room %1").arg(room)));
            QCOMPARE(saved.error().code, ErrorCode::Io);
            QVERIFY(saved.error().message.contains(QStringLiteral("Ruang disk tidak cukup")));
            QCOMPARE(readFile(path), old);
            QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("activities.json")});
        }
        // Room for exactly the data is enough.
        FullDiskFileOps exact(data.size());
        QVERIFY(saveWith(exact, writer, path, data));
        QCOMPARE(readFile(path), data);
    }

    // New files (imports) go through the same checked writer: a full disk
    // leaves nothing at the target, not even a cut file.
    void newFilesOnFullDiskLeaveNothing_data()
    {
        QTest::addColumn<bool>("copy");
        QTest::newRow("write a new file") << false;
        QTest::newRow("copy a file") << true;
    }
    void newFilesOnFullDiskLeaveNothing()
    {
        QFETCH(bool, copy);
        QTemporaryDir dir;
        const QByteArray data = payload(30000);
        const QString source = dir.filePath(QStringLiteral("sumber.png"));
        QVERIFY(writeFile(source, data));
        const QString target = dir.filePath(QStringLiteral("bulan/salinan.png"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("bulan"))));
        for (const qint64 room : {qint64(0), qint64(data.size() / 2), qint64(data.size() - 1)}) {
            FullDiskFileOps full(room);
            const auto written = copy ? full.copyNoReplace(source, target, FileKind::document)
                                      : full.writeNewFile(target, data, FileKind::document);
            QVERIFY(!written);
            QCOMPARE(entriesOf(dir.filePath(QStringLiteral("bulan"))), QStringList());
        }
        FullDiskFileOps failingSync(-1, true);
        QVERIFY(!(copy ? failingSync.copyNoReplace(source, target, FileKind::document)
                     : failingSync.writeNewFile(target, data, FileKind::document)));
        QCOMPARE(entriesOf(dir.filePath(QStringLiteral("bulan"))), QStringList());
        FullDiskFileOps exact(data.size());
        QVERIFY(copy ? exact.copyNoReplace(source, target, FileKind::document)
                     : exact.writeNewFile(target, data, FileKind::document));
        QCOMPARE(readFile(target), data);
    }

    void atomicWriteWithFailingSyncKeepsOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.json"));
        QVERIFY(writeFile(path, "lama"));
        FullDiskFileOps ops(-1, true);
        const auto saved = ops.writeAtomically(path, payload(1000), FileKind::settings);
        QVERIFY(!saved);
        QCOMPARE(saved.error().code, ErrorCode::Io);
        QCOMPARE(readFile(path), QByteArray("lama"));
        QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("settings.json")});
    }

    void atomicWriteOnSmallFileSystem()
    {
        if (::geteuid() != 0)
            QSKIP("mounting a small file system needs root");
        QTemporaryDir dir;
        const QString mount = dir.filePath(QStringLiteral("kecil"));
        QVERIFY(QDir().mkpath(mount));
        if (!run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                           QStringLiteral("size=64k"), QStringLiteral("tmpfs"), mount}))
            QSKIP("this session cannot mount a file system");
        const auto unmount = qScopeGuard([&] { run(QStringLiteral("umount"), {mount}); });
        const QString path = QDir(mount).filePath(QStringLiteral("activities.json"));
        FileOps ops;
        const QByteArray old = payload(20000);
        QVERIFY(ops.writeAtomically(path, old, FileKind::personal));
        for (const Writer writer : {Writer::whole, Writer::piecesChecked, Writer::piecesIgnored}) {
            const auto saved = saveWith(ops, writer, path, payload(60000));
            QVERIFY(!saved);
            QCOMPARE(readFile(path), old);
            QCOMPARE(entriesOf(mount), QStringList{QStringLiteral("activities.json")});
        }
    }

    void readsOnlyRegularFilesWithinBound_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<FileOps::Links>("links");
        QTest::addColumn<ErrorCode>("expected"); // Unknown: read
        const auto follow = FileOps::Links::follow;
        const auto refuse = FileOps::Links::refuse;
        QTest::newRow("regular file") << QStringLiteral("file") << qint64(100) << follow << ErrorCode::Unknown;
        QTest::newRow("exactly the bound") << QStringLiteral("file") << qint64(11) << follow << ErrorCode::Unknown;
        QTest::newRow("above the bound") << QStringLiteral("file") << qint64(10) << follow << ErrorCode::InvalidInput;
        QTest::newRow("link to a file") << QStringLiteral("link") << qint64(100) << follow << ErrorCode::Unknown;
        QTest::newRow("FIFO") << QStringLiteral("fifo") << qint64(100) << follow << ErrorCode::InvalidInput;
        QTest::newRow("link to a FIFO") << QStringLiteral("fifo link") << qint64(100) << follow << ErrorCode::InvalidInput;
        QTest::newRow("link to a device") << QStringLiteral("device link") << qint64(100) << follow
                                          << ErrorCode::InvalidInput;
        QTest::newRow("folder") << QStringLiteral("folder") << qint64(100) << follow << ErrorCode::InvalidInput;
        QTest::newRow("dangling link") << QStringLiteral("dangling") << qint64(100) << follow << ErrorCode::NotFound;
        QTest::newRow("missing") << QStringLiteral("missing") << qint64(100) << follow << ErrorCode::NotFound;
        QTest::newRow("regular file, links refused") << QStringLiteral("file") << qint64(100) << refuse
                                                     << ErrorCode::Unknown;
        QTest::newRow("link to a file, links refused") << QStringLiteral("link") << qint64(100) << refuse
                                                       << ErrorCode::NotFound;
        QTest::newRow("link to a device, links refused") << QStringLiteral("device link") << qint64(100) << refuse
                                                         << ErrorCode::NotFound;
    }
    void readsOnlyRegularFilesWithinBound()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, bound);
        QFETCH(FileOps::Links, links);
        QFETCH(ErrorCode, expected);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("data.json"));
        QVERIFY(writeFile(file, "{\"a\": true}"));
        const QString fifo = dir.filePath(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString path = dir.filePath(QStringLiteral("target"));
        if (kind == QStringLiteral("file"))
            QVERIFY(QFile::copy(file, path));
        else if (kind == QStringLiteral("link"))
            QVERIFY(QFile::link(file, path));
        else if (kind == QStringLiteral("fifo"))
            QVERIFY(QFile::rename(fifo, path));
        else if (kind == QStringLiteral("fifo link"))
            QVERIFY(QFile::link(fifo, path));
        else if (kind == QStringLiteral("device link"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        else if (kind == QStringLiteral("folder"))
            QVERIFY(QDir().mkdir(path));
        else if (kind == QStringLiteral("dangling"))
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), path));
        const auto read = FileOps::readRegularFile(path, bound, links);
        if (expected == ErrorCode::Unknown) {
            QVERIFY(read);
            QCOMPARE(read.value(), QByteArray("{\"a\": true}"));
        } else {
            QVERIFY(!read);
            QCOMPARE(read.error().code, expected);
        }
        // The tail reader takes and refuses the same files; no file is too
        // large for it.
        const auto tail = FileOps::readRegularFileTail(path, 100, links);
        if (expected == ErrorCode::Unknown || QTest::currentDataTag() == QByteArrayView("above the bound")) {
            QVERIFY(tail);
            QCOMPARE(tail.value(), QByteArray("{\"a\": true}"));
        } else {
            QVERIFY(!tail);
            QCOMPARE(tail.error().code, expected);
        }
    }

    void tailReadsTheEnd_data()
    {
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("larger bound") << qint64(100) << QByteArray("{\"a\": true}");
        QTest::newRow("exactly the size") << qint64(11) << QByteArray("{\"a\": true}");
        QTest::newRow("the end") << qint64(5) << QByteArray("true}");
        QTest::newRow("nothing") << qint64(0) << QByteArray("");
    }
    void tailReadsTheEnd()
    {
        QFETCH(qint64, bound);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.json"));
        QVERIFY(writeFile(path, "{\"a\": true}"));
        QCOMPARE(FileOps::readRegularFileTail(path, bound).value(), expected);
    }

    void writeNewFileRefusesExisting()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.txt"));
        FileOps ops;
        QVERIFY(ops.writeNewFile(path, "one", FileKind::document));
        QVERIFY(!ops.writeNewFile(path, "two", FileKind::document));
        QCOMPARE(readFile(path), QByteArray("one"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestFileOps)

} // namespace FileOpsTests
#include "TestFileOps.moc"
