/*
 * Tests FileOps: renames and copies that never replace, atomic whole and streamed writes, file and
 * folder modes chosen by FileKind, links standing in place of files, bounded reads of regular
 * files only, and moves into the desktop trash. The helpers build repeatable payloads, drive
 * either kind of atomic writer through one call, and list folder contents including hidden
 * entries, so a leftover temporary file makes a comparison fail. TrashFileOps and FullDiskFileOps
 * subclass FileOps to fake refused folders, full disks and separate file systems without root or
 * mounts. Most tests end by checking that a failure left the old file and its folder exactly as
 * they were.
 */
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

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

// Returns size lowercase letters from a generator seeded with 7, so each run and each call of one
// size yield the same bytes.
QByteArray payload(qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator random(7);
    for (char &c : data)
        c = char('a' + random.bounded(26));
    return data;
}

// Routes a save to writeAtomically for Writer::whole, and otherwise to streamAtomically with a
// callback that writes 4000-byte pieces; 50000 bytes go as twelve pieces of 4000 and one of 2000.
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
        // With piecesIgnored this is reached even after short writes, so a test that still expects
        // failure needs FileOps to notice the failed writes by itself.
        return true;
    }, kind);
}

// Lists every entry but "." and "..", hidden ones too, sorted by name, so tests can compare
// against an exact list.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// True only if the program finishes within ten seconds, exits normally and returns 0; a program
// that cannot start also gives false, as waitForFinished fails.
bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// File operations for the trash: a folder that counts as the top of a file
// system of its own (the device of its paths differs, no mount needed), and
// a folder under which no folder can be made.
class TrashFileOps final : public FileOps
{
public:
    // Paths equal to or under this folder report a device number different from their real one;
    // empty disables it.
    QString otherFileSystem;
    // makePath for this folder or anything beneath it fails with PermissionDenied; empty disables
    // it.
    QString refusedFolder;
    // When set, every low-level write fails as a full disk does.
    bool fullDisk = false;

    Result<void> makePath(const QString &path, QFileDevice::Permissions permissions) override
    {
        if (within(path, refusedFolder))
            return makeError(ErrorCode::PermissionDenied, QStringLiteral("Akses ditolak."), QStringLiteral("refused by the test"));
        return FileOps::makePath(path, permissions);
    }

protected:
    qint64 writeToDisk(int descriptor, const char *data, qint64 size) override
    {
        if (fullDisk) {
            // errno is set before returning -1 so the caller sees the same error a real full
            // write(2) would leave.
            errno = ENOSPC;
            return -1;
        }
        return FileOps::writeToDisk(descriptor, data, size);
    }

    std::optional<quint64> deviceOf(const QString &path) override
    {
        // The device is changed only when the real lookup succeeded, so a failed lookup still
        // reports as failed.
        const std::optional<quint64> real = FileOps::deviceOf(path);
        if (real && within(path, otherFileSystem))
            return *real ^ 0x5eed0000u;
        return real;
    }

private:
    // A folder matches itself and paths under it after a slash, so "/a/b" does not match "/a/bc";
    // an empty folder never matches.
    static bool within(const QString &path, const QString &folder)
    {
        return !folder.isEmpty() && (path == folder || path.startsWith(folder + u'/'));
    }
};

// The lines of a trash note.
QStringList noteLines(const QString &path)
{
    // A note ending in a newline splits into a last, empty string, which the trash tests count as
    // a fourth line.
    return QString::fromUtf8(readFile(path)).split(u'\n');
}

// The files of a folder and its subfolders, relative to it, hidden ones too.
QStringList filesUnder(const QString &folder)
{
    QStringList found;
    // QDir::System also brings in special files such as FIFOs and broken links, so nothing left
    // behind is missed; folders themselves are not listed.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(QDir(folder).relativeFilePath(it.next()));
    // Sorted so callers can compare against a sorted list of expected paths.
    found.sort();
    return found;
}

} // namespace

} // namespace FileOpsTests

// These three types are QTest data columns, so QFETCH needs them registered.
Q_DECLARE_METATYPE(FileOpsTests::Writer)
Q_DECLARE_METATYPE(Lumio::FileKind)
Q_DECLARE_METATYPE(Lumio::FileOps::Links)

namespace FileOpsTests {

class TestFileOps : public QObject
{
    Q_OBJECT

private slots:
    // A rename onto an existing file must fail with AlreadyExists and leave both files as they
    // were; one onto a free name moves the file.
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
        // The source is given an old modification time so the copy can be checked to carry it
        // over.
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

        // A second copy onto the now existing target fails, and the folder still holds one entry,
        // hidden ones counted, so no temporary file is left.
        const auto again = ops.copyNoReplace(source, target, FileKind::document);
        QVERIFY(!again);
        QCOMPARE(again.error().code, ErrorCode::AlreadyExists);
        QCOMPARE(QDir(dir.filePath(QStringLiteral("month"))).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // Copying a source that is not there fails and must leave neither the target nor any hidden
    // temporary file.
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
        // Personal and settings data always end at 0600, whatever the umask or the old file's
        // mode; even umask 0277, which would strip owner write, still gives 0600.
        QTest::newRow("personal, new") << personal << 022 << -1 << 0600;
        QTest::newRow("personal over 0644") << personal << 022 << 0644 << 0600;
        QTest::newRow("personal over 0666, lax umask") << personal << 0 << 0666 << 0600;
        QTest::newRow("personal, umask without owner write") << personal << 0277 << -1 << 0600;
        QTest::newRow("settings over 0644") << settings << 022 << 0644 << 0600;
        // A new document takes 0666 without the umask: 022 gives 0644, 002 gives 0664, 077 gives
        // 0600.
        QTest::newRow("document, new, umask 022") << document << 022 << -1 << 0644;
        QTest::newRow("document, new, umask 002") << document << 002 << -1 << 0664;
        QTest::newRow("document, new, umask 077") << document << 077 << -1 << 0600;
        // Over an old file, the expected values are the old mode masked by the new-file mode: 0600
        // & 0644 = 0600, 0640 & 0644 = 0640, 0666 & 0644 = 0644.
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
        // The old file is made and chmodded before the umask changes, so its mode is exactly
        // oldMode.
        if (oldMode >= 0) {
            QVERIFY(writeFile(path, "lama"));
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(oldMode)), 0);
        }
        const ScopedUmask scoped(umask);
        FileOps ops;
        // Both writers run over the same path in turn, so the second finds the first one's result
        // as its old file and must land on the same mode.
        for (const Writer writer : {Writer::whole, Writer::piecesChecked}) {
            if (writer == Writer::whole)
                QVERIFY(ops.writeAtomically(path, "baru", kind));
            else
                QVERIFY(ops.streamAtomically(path, [](QIODevice &file) { return file.write("baru") == 4; }, kind));
            QCOMPARE(readFile(path), QByteArray("baru"));
            QCOMPARE(unixMode(path), expected);
            // Only data.json may remain: no temporary file of either writer is left.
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
        // The target is set to 0600 so any widening through the link would show.
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere/secret.txt"));
        if (!dangling) {
            QVERIFY(writeFile(elsewhere, "milik orang lain"));
            QCOMPARE(::chmod(QFile::encodeName(elsewhere).constData(), 0600), 0);
        }
        const QString path = dir.filePath(QStringLiteral("data/attendance.json"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("data"))));
        // QFile::link makes path a symbolic link pointing at elsewhere; in the dangling case
        // elsewhere never exists.
        QVERIFY(QFile::link(elsewhere, path));

        FileOps ops;
        for (const Writer writer : {Writer::whole, Writer::piecesChecked})
            QVERIFY(saveWith(ops, writer, path, "{}", kind));
        // For personal data the link itself becomes a regular 0600 file, and a dangling target is
        // never created.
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
            // Settings and documents keep the link and write the new content into its target.
            QVERIFY(QFileInfo(path).isSymLink());
            QCOMPARE(readFile(elsewhere), QByteArray("{}"));
            // The target's tighter mode is kept.
            QCOMPARE(unixMode(elsewhere), 0600);
        }
        // The folder holds just the link's name, with no temporary file left.
        QCOMPARE(entriesOf(dir.filePath(QStringLiteral("data"))), QStringList{QStringLiteral("attendance.json")});
    }

    void privateFolder_data()
    {
        QTest::addColumn<QString>("existing"); // "", "folder" or "file"
        QTest::addColumn<int>("oldMode");
        QTest::addColumn<int>("expected"); // -1: refused
        // A missing folder is made with its missing parent, and both come out 0700.
        QTest::newRow("missing, with its parent") << QString() << -1 << 0700;
        QTest::newRow("open to all") << QStringLiteral("folder") << 0755 << 0700;
        QTest::newRow("open to the group") << QStringLiteral("folder") << 0750 << 0700;
        // Any group or other bit, even execute only, is removed.
        QTest::newRow("others may only enter") << QStringLiteral("folder") << 0701 << 0700;
        QTest::newRow("already owner-only") << QStringLiteral("folder") << 0700 << 0700;
        // A mode with no group or other bits is left as it is.
        QTest::newRow("tighter still is kept") << QStringLiteral("folder") << 0500 << 0500;
        // A plain file in the folder's place is refused with AlreadyExists and left untouched.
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
        // A fresh FileOps is enough here, since makePrivateFolder keeps no state the test relies
        // on.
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
        // Every room is below the data's 50000 bytes, so each save must fail; the list starts at 0
        // and includes 41999, 42000, 42001, 45999, 46000 and 46001.
        QList<qint64> rooms{0, 1, 3999, 4000, 4001, 25000, size - 8001, size - 8000, size - 7999, size - 4001,
                            size - 4000, size - 3999};
        // This adds every room from 49800 to 49999, so failures right before the last byte are
        // covered.
        for (qint64 room = size - 200; room < size; ++room)
            rooms.append(room);
        for (const qint64 room : std::as_const(rooms)) {
            // The old content is restored before each attempt, so every room starts from the same
            // file.
            QVERIFY(writeFile(path, old));
            // A new FullDiskFileOps per room, so the room left by one attempt does not carry over
            // to the next.
            FullDiskFileOps ops(room);
            const auto saved = saveWith(ops, writer, path, data);
            // The message names the room, so a failure shows which one let the save through.
            QVERIFY2(!saved, qPrintable(QStringLiteral("room %1").arg(room)));
            QCOMPARE(saved.error().code, ErrorCode::Io);
            // The error must carry the message text the program shows for a full disk, not just
            // the code.
            QVERIFY(saved.error().message.contains(QStringLiteral("Ruang disk tidak cukup")));
            // The old content and a folder with only the target prove no half-written or temporary
            // file replaced or joined it.
            QCOMPARE(readFile(path), old);
            QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("activities.json")});
        }
        // Room for exactly the data is enough.
        FullDiskFileOps exact(data.size());
        // With room for exactly 50000 bytes the same writer succeeds, so the failures above come
        // from the room and not from the writer.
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
        // Rooms of 0, 15000 and 29999 bytes are all short of the 30000-byte data.
        for (const qint64 room : {qint64(0), qint64(data.size() / 2), qint64(data.size() - 1)}) {
            FullDiskFileOps full(room);
            const auto written = copy ? full.copyNoReplace(source, target, FileKind::document)
                                      : full.writeNewFile(target, data, FileKind::document);
            QVERIFY(!written);
            // After each failure the target folder must be empty: no cut target and no temporary
            // file.
            QCOMPARE(entriesOf(dir.filePath(QStringLiteral("bulan"))), QStringList());
        }
        // Built with no room limit and true, named for a failing sync; the write must still fail
        // and leave nothing.
        FullDiskFileOps failingSync(-1, true);
        QVERIFY(!(copy ? failingSync.copyNoReplace(source, target, FileKind::document)
                     : failingSync.writeNewFile(target, data, FileKind::document)));
        QCOMPARE(entriesOf(dir.filePath(QStringLiteral("bulan"))), QStringList());
        // With exactly enough room the write succeeds and the target holds all the data.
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
        // The same failing-sync setup as above, now over an existing file: the save reports Io and
        // the old content stays.
        FullDiskFileOps ops(-1, true);
        const auto saved = ops.writeAtomically(path, payload(1000), FileKind::settings);
        QVERIFY(!saved);
        QCOMPARE(saved.error().code, ErrorCode::Io);
        QCOMPARE(readFile(path), QByteArray("lama"));
        QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("settings.json")});
    }

    void atomicWriteOnSmallFileSystem()
    {
        // Mounting needs root; other users skip rather than fail.
        if (::geteuid() != 0)
            QSKIP("mounting a small file system needs root");
        QTemporaryDir dir;
        const QString mount = dir.filePath(QStringLiteral("kecil"));
        QVERIFY(QDir().mkpath(mount));
        // A 64 KiB tmpfs holds the 20000-byte old file, but not a 60000-byte new copy beside it,
        // since 80000 bytes exceed 65536, so a real full disk hits every writer.
        if (!run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                           QStringLiteral("size=64k"), QStringLiteral("tmpfs"), mount}))
            QSKIP("this session cannot mount a file system");
        // The guard unmounts on every way out, including a failed QVERIFY that returns early.
        const auto unmount = qScopeGuard([&] { run(QStringLiteral("umount"), {mount}); });
        const QString path = QDir(mount).filePath(QStringLiteral("activities.json"));
        FileOps ops;
        const QByteArray old = payload(20000);
        QVERIFY(ops.writeAtomically(path, old, FileKind::personal));
        for (const Writer writer : {Writer::whole, Writer::piecesChecked, Writer::piecesIgnored}) {
            // Even piecesIgnored, which reports success after failed writes, must end in a failed
            // save with the old file kept.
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
        // The file holds 11 bytes, so bound 11 reads it and bound 10 refuses it.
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
        // With links refused, a link is reported as NotFound, whatever it points at.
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
        // The FIFO is made for every row but used only by the FIFO kinds; "missing" creates
        // nothing at path.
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
        // The tail reader is asked for at most 100 bytes, so the "above the bound" row, refused by
        // the whole-file read at 10, is read in full here.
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
        // A bound below the size keeps the last bytes: 5 of the 11 give "true}", and 0 gives an
        // empty array.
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

    // --- the desktop's trash --------------------------------------------------------

    // Where a trashed file goes, by where it lies and what trash there is.
    // Nothing is ever copied, and nothing lands in the working folder (the
    // fallback of Qt's own move into the trash did both).
    void moveToTrash_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("trash"); // relative to the test's folder; empty: refused
        // A relative Path is relative to the top of the file system holding the file, here
        // root/other, as the top-folder trashes need.
        QTest::addColumn<QString>("notedPath"); // the note's Path, decoded; "/" first: under the test's folder
        QTest::addColumn<ErrorCode>("refusal");
        QTest::newRow("home trash there") << QStringLiteral("home trash") << QStringLiteral("data/Trash")
                                          << QStringLiteral("/shots/03-02_Rapat.png") << ErrorCode::Unknown;
        QTest::newRow("missing data home is made") << QStringLiteral("missing data home")
                                                   << QStringLiteral("missing/data/home/Trash")
                                                   << QStringLiteral("/shots/03-02_Rapat.png") << ErrorCode::Unknown;
        // A plain file where a parent of the data home should be stops the trash from being made,
        // and the move fails with Io.
        QTest::newRow("trash blocked by a plain file") << QStringLiteral("blocked by a file") << QString() << QString()
                                                       << ErrorCode::Io;
        QTest::newRow("trash that cannot be made") << QStringLiteral("refused folder") << QString() << QString()
                                                   << ErrorCode::Io;
        QTest::newRow("note that cannot be written") << QStringLiteral("full disk") << QString() << QString()
                                                     << ErrorCode::Io;
        // When the home trash's files folder sits on another device than the file, moving there
        // would need a copy, so the move is refused as Unavailable.
        QTest::newRow("home trash's files/ on another file system") << QStringLiteral("files elsewhere") << QString()
                                                                    << QString() << ErrorCode::Unavailable;
        QTest::newRow("other file system: own top-folder trash") << QStringLiteral("other file system")
                                                                 << QStringLiteral("other/.Trash-%1").arg(::getuid())
                                                                 << QStringLiteral("shots/03-02_Rapat.png")
                                                                 << ErrorCode::Unknown;
        QTest::newRow("other file system: shared sticky trash") << QStringLiteral("sticky .Trash")
                                                                << QStringLiteral("other/.Trash/%1").arg(::getuid())
                                                                << QStringLiteral("shots/03-02_Rapat.png")
                                                                << ErrorCode::Unknown;
        QTest::newRow("other file system: .Trash without sticky bit passed over")
            << QStringLiteral("plain .Trash") << QStringLiteral("other/.Trash-%1").arg(::getuid())
            << QStringLiteral("shots/03-02_Rapat.png") << ErrorCode::Unknown;
        QTest::newRow("other file system: .Trash a link passed over")
            << QStringLiteral("linked .Trash") << QStringLiteral("other/.Trash-%1").arg(::getuid())
            << QStringLiteral("shots/03-02_Rapat.png") << ErrorCode::Unknown;
        QTest::newRow("other file system: no trash can be made") << QStringLiteral("other file system, blocked")
                                                                 << QString() << QString() << ErrorCode::Unavailable;
    }
    void moveToTrash()
    {
        QFETCH(QString, setup);
        QFETCH(QString, trash);
        QFETCH(QString, notedPath);
        QFETCH(ErrorCode, refusal);
        QTemporaryDir dir;
        // Canonical so the paths compared below match the ones FileOps returns, even if the
        // temporary folder lies behind a link.
        const QString root = QFileInfo(dir.path()).canonicalFilePath();
        const QString at = trash.isEmpty() ? QString() : root + u'/' + trash;
        // The working folder is one of the test's own, watched.
        const QString working = root + QStringLiteral("/working");
        QVERIFY(QDir().mkpath(working));
        const QString previous = QDir::currentPath();
        // The working folder is switched to an empty folder of the test's own, and the guard
        // switches it back, so anything written relative to it is caught.
        QVERIFY(QDir::setCurrent(working));
        const auto back = qScopeGuard([&previous] { QDir::setCurrent(previous); });

        TrashFileOps ops;
        QString dataHome = root + QStringLiteral("/data");
        QString folder = root + QStringLiteral("/shots");
        const QString uid = QString::number(::getuid());
        if (setup == u"home trash") {
            // The existing home trash and its two subfolders are made 0700.
            for (const QString &part : {QStringLiteral("/Trash/files"), QStringLiteral("/Trash/info")}) {
                QVERIFY(QDir().mkpath(dataHome + part));
                QCOMPARE(::chmod(QFile::encodeName(dataHome + part).constData(), 0700), 0);
            }
            QCOMPARE(::chmod(QFile::encodeName(dataHome + QStringLiteral("/Trash")).constData(), 0700), 0);
        } else if (setup == u"missing data home") {
            // No folder exists at this data home; it must be made, owner-only, by the move.
            dataHome = root + QStringLiteral("/missing/data/home");
        } else if (setup == u"blocked by a file") {
            // A file in place of a parent folder makes every mkpath under it fail.
            QVERIFY(writeFile(root + QStringLiteral("/plain"), "bukan folder"));
            dataHome = root + QStringLiteral("/plain/data");
        } else if (setup == u"refused folder") {
            ops.refusedFolder = dataHome + QStringLiteral("/Trash");
        } else if (setup == u"full disk") {
            ops.fullDisk = true;
        } else if (setup == u"files elsewhere") {
            // Only the files subfolder is marked as another device; the trash itself stays on the
            // home device.
            QVERIFY(QDir().mkpath(dataHome + QStringLiteral("/Trash/files")));
            ops.otherFileSystem = dataHome + QStringLiteral("/Trash/files");
        } else if (setup != u"home trash") {
            // Every remaining setup places the file under root/other, which counts as the top of
            // its own file system, so the home trash is not to be used.
            ops.otherFileSystem = root + QStringLiteral("/other");
            folder = root + QStringLiteral("/other/shots");
            const QByteArray shared = QFile::encodeName(root + QStringLiteral("/other/.Trash"));
            if (setup == u"sticky .Trash") {
                QVERIFY(QDir().mkpath(QFile::decodeName(shared)));
                // A world-writable shared .Trash with the sticky bit is used through a subfolder
                // named by the uid.
                QCOMPARE(::chmod(shared.constData(), 01777), 0);
            } else if (setup == u"plain .Trash") {
                QVERIFY(QDir().mkpath(QFile::decodeName(shared)));
                // Without the sticky bit the shared .Trash is passed over with a logged warning,
                // and .Trash-uid is used.
                QCOMPARE(::chmod(shared.constData(), 0777), 0);
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is not used: it is no real folder")));
            } else if (setup == u"linked .Trash") {
                const QString sticky = root + QStringLiteral("/sticky");
                QVERIFY(QDir().mkpath(sticky));
                // A sticky folder reached through a link at .Trash is passed over too, with the
                // same warning.
                QCOMPARE(::chmod(QFile::encodeName(sticky).constData(), 01777), 0);
                // root/other is made first so the link can be placed in it.
                QVERIFY(QDir().mkpath(ops.otherFileSystem));
                QVERIFY(QFile::link(sticky, QFile::decodeName(shared)));
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is not used: it is no real folder")));
            } else if (setup == u"other file system, blocked") {
                // A file named .Trash-uid blocks the last trash there is, so the move is refused.
                QVERIFY(writeFile(root + QStringLiteral("/other/.Trash-") + uid, "bukan folder"));
            }
        }
        // XDG_DATA_HOME points at the chosen data home while moveToTrash runs.
        const ScopedVariable xdg("XDG_DATA_HOME", QFile::encodeName(dataHome));
        const QString path = folder + QStringLiteral("/03-02_Rapat.png");
        QVERIFY(writeFile(path, "gambar"));

        // The window is widened by a second on each side because the note keeps whole seconds.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const Result<QString> moved = ops.moveToTrash(path);
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);
        // Nothing may land in the working folder, whatever the outcome.
        QVERIFY(filesUnder(working).isEmpty());
        if (trash.isEmpty()) {
            QVERIFY(!moved);
            QCOMPARE(moved.error().code, refusal);
            // The message must name the file in typographic quotes and include the phrase saying
            // it stays where it is.
            QVERIFY2(moved.error().message.contains(QStringLiteral("“03-02_Rapat.png”")), qPrintable(moved.error().message));
            QVERIFY2(moved.error().message.contains(QStringLiteral("tetap di tempatnya")), qPrintable(moved.error().message));
            QCOMPARE(readFile(path), QByteArray("gambar"));
            // Nothing was made outside the test's folders, and no note stayed.
            QStringList expected{QDir(root).relativeFilePath(path)};
            if (setup == u"blocked by a file")
                expected.append(QStringLiteral("plain"));
            else if (setup == u"other file system, blocked")
                expected.append(QStringLiteral("other/.Trash-") + uid);
            expected.sort();
            QCOMPARE(filesUnder(root), expected);
            return;
        }
        QVERIFY2(moved, qPrintable(moved ? QString() : moved.error().message + QStringLiteral(" / ") + moved.error().detail));
        // The returned path is the file's place in the trash's files folder, under its own name.
        QCOMPARE(*moved, at + QStringLiteral("/files/03-02_Rapat.png"));
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(readFile(*moved), QByteArray("gambar"));
        // The trash holds exactly the moved file and its note, with nothing left over.
        QCOMPARE(filesUnder(at), (QStringList{QStringLiteral("files/03-02_Rapat.png"), QStringLiteral("info/03-02_Rapat.png.trashinfo")}));
        // The folders made are the user's alone.
        for (const QString &made : {at, at + QStringLiteral("/files"), at + QStringLiteral("/info")})
            QCOMPARE(unixMode(made), 0700);
        if (setup == u"missing data home") {
            for (const QString &made : {QStringLiteral("/missing"), QStringLiteral("/missing/data"), QStringLiteral("/missing/data/home")})
                QCOMPARE(unixMode(root + made), 0700);
        }
        // A file of another file system never touches the home trash.
        if (!ops.otherFileSystem.isEmpty())
            QVERIFY(!QFileInfo::exists(dataHome));

        const QStringList note = noteLines(at + QStringLiteral("/info/03-02_Rapat.png.trashinfo"));
        // Four lines: header, Path, DeletionDate, and the empty string after the final newline.
        QCOMPARE(note.size(), 4);
        QCOMPARE(note.at(0), QStringLiteral("[Trash Info]"));
        const QString expectedPath = notedPath.startsWith(u'/') ? root + notedPath : notedPath;
        // Path is the file's path in local encoding, percent-encoded with "/" kept.
        QCOMPARE(note.at(1), QStringLiteral("Path=") + QString::fromLatin1(QFile::encodeName(expectedPath).toPercentEncoding("/")));
        QVERIFY(note.at(2).startsWith(QStringLiteral("DeletionDate=")));
        // mid(13) skips the 13 characters of "DeletionDate=", and the rest must parse as local
        // time without a zone.
        const QDateTime deleted = QDateTime::fromString(note.at(2).mid(13), QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
        QVERIFY2(deleted.isValid() && deleted >= before && deleted <= after, qPrintable(note.at(2)));
        QCOMPARE(note.at(3), QString());
    }

    // The note: the original path URL-encoded (RFC 2396, "/" kept), the
    // local deletion time without zone, nothing else.
    void trashInfoContent()
    {
        QTemporaryDir dir;
        const QString root = QFileInfo(dir.path()).canonicalFilePath();
        const ScopedVariable xdg("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/data")));
        // The name holds a space, "%", "#", a non-ASCII letter and brackets, each needing
        // encoding.
        const QString path = root + QStringLiteral("/a b/Rapat 100% #1 ü[x].png");
        QVERIFY(writeFile(path, "gambar"));
        const Result<QString> moved = FileOps().moveToTrash(path);
        QVERIFY(moved);
        const QByteArray note = readFile(root + QStringLiteral("/data/Trash/info/Rapat 100% #1 ü[x].png.trashinfo"));
        static const QRegularExpression form(QStringLiteral(
            "^\\[Trash Info\\]\\nPath=(.*)\\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\n$"));
        const QRegularExpressionMatch match = form.match(QString::fromUtf8(note));
        QVERIFY2(match.hasMatch(), note.constData());
        // Space becomes %20, "%" %25, "#" %23, "ü" its UTF-8 bytes %C3%BC, and the brackets %5B
        // and %5D.
        QCOMPARE(match.captured(1), QString::fromLatin1(QFile::encodeName(root).toPercentEncoding("/"))
                                        + QStringLiteral("/a%20b/Rapat%20100%25%20%231%20%C3%BC%5Bx%5D.png"));
        // Decoding the Path gives back the original path exactly.
        QCOMPARE(QUrl::fromPercentEncoding(match.captured(1).toLatin1()), path);
    }

    // Two files of one name (and a name whose note or file is already
    // there) take names of their own; nothing is replaced.
    void trashNameClash()
    {
        QTemporaryDir dir;
        const QString root = QFileInfo(dir.path()).canonicalFilePath();
        const QString trash = root + QStringLiteral("/data/Trash");
        const ScopedVariable xdg("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/data")));
        // A note of an earlier file whose file is gone, and a file without
        // a note: neither name is taken again.
        QVERIFY(writeFile(trash + QStringLiteral("/info/Rapat.2.png.trashinfo"), "[Trash Info]\nPath=/lama\n"));
        QVERIFY(writeFile(trash + QStringLiteral("/files/Rapat.3.png"), "yatim"));
        FileOps ops;
        QStringList targets;
        // Three files named Rapat.png from different folders are moved in turn into the one trash.
        for (const QString &month : {QStringLiteral("03.Maret"), QStringLiteral("04.April"), QStringLiteral("05.Mei")}) {
            const QString path = root + u'/' + month + QStringLiteral("/Rapat.png");
            QVERIFY(writeFile(path, month.toUtf8()));
            const Result<QString> moved = ops.moveToTrash(path);
            QVERIFY2(moved, qPrintable(moved ? QString() : moved.error().detail));
            QVERIFY(!QFileInfo::exists(path));
            targets.append(QFileInfo(*moved).fileName());
            QCOMPARE(readFile(*moved), month.toUtf8());
            const QStringList note = noteLines(trash + QStringLiteral("/info/") + targets.last() + QStringLiteral(".trashinfo"));
            QCOMPARE(note.value(1), QStringLiteral("Path=") + QString::fromLatin1(QFile::encodeName(path).toPercentEncoding("/")));
        }
        // The first keeps its name; the next two skip 2, held by a note, and 3, held by a file,
        // taking 4 and 5.
        QCOMPARE(targets, (QStringList{QStringLiteral("Rapat.png"), QStringLiteral("Rapat.4.png"), QStringLiteral("Rapat.5.png")}));
        QCOMPARE(readFile(trash + QStringLiteral("/info/Rapat.2.png.trashinfo")), QByteArray("[Trash Info]\nPath=/lama\n"));
        QCOMPARE(readFile(trash + QStringLiteral("/files/Rapat.3.png")), QByteArray("yatim"));
        // Files: the three moved plus the orphan; notes: the three new plus the old one.
        QCOMPARE(filesUnder(trash + QStringLiteral("/files")).size(), 4);
        QCOMPARE(filesUnder(trash + QStringLiteral("/info")).size(), 4);

        // A missing file is no error of the trash: nothing is written.
        const Result<QString> missing = ops.moveToTrash(root + QStringLiteral("/03.Maret/Rapat.png"));
        QVERIFY(!missing);
        QCOMPARE(missing.error().code, ErrorCode::NotFound);
        // No note is written for the missing file.
        QCOMPARE(filesUnder(trash + QStringLiteral("/info")).size(), 4);
    }

    void writeNewFileRefusesExisting()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.txt"));
        FileOps ops;
        QVERIFY(ops.writeNewFile(path, "one", FileKind::document));
        // writeNewFile never replaces: the second write fails, the first content stays, and no
        // temporary file is left.
        QVERIFY(!ops.writeNewFile(path, "two", FileKind::document));
        QCOMPARE(readFile(path), QByteArray("one"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestFileOps)

} // namespace FileOpsTests
#include "TestFileOps.moc"
