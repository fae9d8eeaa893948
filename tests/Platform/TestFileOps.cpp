#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "Platform/FileOps.h"
#include "Support/FullDiskFileOps.h"
#include "Support/TestFiles.h"

using namespace Lumio;
using namespace Lumio::Test;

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

Result<void> saveWith(FileOps &ops, Writer writer, const QString &path, const QByteArray &data)
{
    if (writer == Writer::whole)
        return ops.writeAtomically(path, data);
    return ops.streamAtomically(path, [&](QIODevice &file) {
        for (qsizetype at = 0; at < data.size(); at += 4000) {
            const QByteArray piece = data.mid(at, 4000);
            // A careless writer goes on after a failed write and reports success.
            if (file.write(piece) != piece.size() && writer == Writer::piecesChecked)
                return false;
        }
        return true;
    });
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

Q_DECLARE_METATYPE(Writer)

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
        QVERIFY(ops.copyNoReplace(source, target));
        QCOMPARE(readFile(target), readFile(source));
        QCOMPARE(QFileInfo(target).lastModified(), old);

        const auto again = ops.copyNoReplace(source, target);
        QVERIFY(!again);
        QCOMPARE(again.error().code, ErrorCode::AlreadyExists);
        QCOMPARE(QDir(dir.filePath(QStringLiteral("month"))).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void copyOfMissingSourceLeavesNothing()
    {
        QTemporaryDir dir;
        FileOps ops;
        const QString target = dir.filePath(QStringLiteral("out.png"));
        QVERIFY(!ops.copyNoReplace(dir.filePath(QStringLiteral("missing.png")), target));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    void atomicWriteSetsModeBeforeReplacing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("activities.json"));
        QVERIFY(writeFile(path, "old"));
        QFile::setPermissions(path, FileOps::defaultFilePermissions());
        FileOps ops;
        QVERIFY(ops.writeAtomically(path, "new", FileOps::ownerOnlyFile()));
        QCOMPARE(readFile(path), QByteArray("new"));
        QCOMPARE(unixMode(path), 0600);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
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
            const auto written = copy ? full.copyNoReplace(source, target) : full.writeNewFile(target, data);
            QVERIFY(!written);
            QCOMPARE(entriesOf(dir.filePath(QStringLiteral("bulan"))), QStringList());
        }
        FullDiskFileOps failingSync(-1, true);
        QVERIFY(!(copy ? failingSync.copyNoReplace(source, target) : failingSync.writeNewFile(target, data)));
        QCOMPARE(entriesOf(dir.filePath(QStringLiteral("bulan"))), QStringList());
        FullDiskFileOps exact(data.size());
        QVERIFY(copy ? exact.copyNoReplace(source, target) : exact.writeNewFile(target, data));
        QCOMPARE(readFile(target), data);
    }

    void atomicWriteWithFailingSyncKeepsOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.json"));
        QVERIFY(writeFile(path, "lama"));
        FullDiskFileOps ops(-1, true);
        const auto saved = ops.writeAtomically(path, payload(1000));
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
        QVERIFY(ops.writeAtomically(path, old));
        for (const Writer writer : {Writer::whole, Writer::piecesChecked, Writer::piecesIgnored}) {
            const auto saved = saveWith(ops, writer, path, payload(60000));
            QVERIFY(!saved);
            QCOMPARE(readFile(path), old);
            QCOMPARE(entriesOf(mount), QStringList{QStringLiteral("activities.json")});
        }
    }

    void atomicWriteFollowsLink()
    {
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("dotfiles/settings.json"));
        QVERIFY(writeFile(real, "lama"));
        const QString link = dir.filePath(QStringLiteral("settings.json"));
        QVERIFY(QFile::link(real, link));
        QVERIFY(FileOps().writeAtomically(link, "baru"));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(real), QByteArray("baru"));
    }

    void readsOnlyRegularFilesWithinBound_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<ErrorCode>("expected"); // Unknown: read
        QTest::newRow("regular file") << QStringLiteral("file") << qint64(100) << ErrorCode::Unknown;
        QTest::newRow("exactly the bound") << QStringLiteral("file") << qint64(11) << ErrorCode::Unknown;
        QTest::newRow("above the bound") << QStringLiteral("file") << qint64(10) << ErrorCode::InvalidInput;
        QTest::newRow("link to a file") << QStringLiteral("link") << qint64(100) << ErrorCode::Unknown;
        QTest::newRow("FIFO") << QStringLiteral("fifo") << qint64(100) << ErrorCode::InvalidInput;
        QTest::newRow("link to a FIFO") << QStringLiteral("fifo link") << qint64(100) << ErrorCode::InvalidInput;
        QTest::newRow("link to a device") << QStringLiteral("device link") << qint64(100) << ErrorCode::InvalidInput;
        QTest::newRow("folder") << QStringLiteral("folder") << qint64(100) << ErrorCode::InvalidInput;
        QTest::newRow("dangling link") << QStringLiteral("dangling") << qint64(100) << ErrorCode::NotFound;
        QTest::newRow("missing") << QStringLiteral("missing") << qint64(100) << ErrorCode::NotFound;
    }
    void readsOnlyRegularFilesWithinBound()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, bound);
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
        const auto read = FileOps::readRegularFile(path, bound);
        if (expected == ErrorCode::Unknown) {
            QVERIFY(read);
            QCOMPARE(read.value(), QByteArray("{\"a\": true}"));
        } else {
            QVERIFY(!read);
            QCOMPARE(read.error().code, expected);
        }
    }

    void writeNewFileRefusesExisting()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.txt"));
        FileOps ops;
        QVERIFY(ops.writeNewFile(path, "one"));
        QVERIFY(!ops.writeNewFile(path, "two"));
        QCOMPARE(readFile(path), QByteArray("one"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestFileOps)
#include "TestFileOps.moc"
