#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "Platform/InstanceLock.h"
#include "Support/TestFiles.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace InstanceLockTests {

namespace {

// What a test puts at the lock's name before the program starts.
void plant(const QString &kind, const QString &path, const QString &elsewhere)
{
    const QByteArray name = QFile::encodeName(path);
    if (kind == u"empty file") {
        QVERIFY(writeFile(path, QByteArray()));
    } else if (kind == u"garbage") {
        QVERIFY(writeFile(path, QByteArray("\x00\xff\xfe lumio\n\x01", 10)));
    } else if (kind == u"copy that ended") {
        // What the holder of a lock that was not let go wrote: its id.
        QVERIFY(writeFile(path, "2147483000\nlumio\nrechner\n"));
    } else if (kind == u"empty folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == u"folder with content") {
        QVERIFY(writeFile(path + QStringLiteral("/catatan.txt"), "punya pengguna"));
    } else if (kind == u"dangling link") {
        QVERIFY(QFile::link(elsewhere, path));
    } else if (kind == u"link to a file") {
        QVERIFY(writeFile(elsewhere, "rahasia"));
        QVERIFY(QFile::link(elsewhere, path));
    } else if (kind == u"hard link to a file") {
        QVERIFY(writeFile(elsewhere, "rahasia"));
        QCOMPARE(::link(QFile::encodeName(elsewhere).constData(), name.constData()), 0);
    } else if (kind == u"link to a device") {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind == u"FIFO") {
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (kind == u"file that cannot be opened") {
        QVERIFY(writeFile(path, "123\n"));
        QCOMPARE(::chmod(name.constData(), 0), 0);
    }
}

// A child process that takes something with take() and keeps it until
// released: a lock another running program holds.
class ChildHolder
{
public:
    template<typename Take>
    explicit ChildHolder(Take take)
    {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(m_release) != 0)
            return;
        m_child = ::fork();
        if (m_child == 0) {
            ::close(ready[0]);
            ::close(m_release[1]);
            const char answer = take() ? '1' : '0';
            if (::write(ready[1], &answer, 1) != 1)
                ::_exit(2);
            char done = 0;
            (void)!::read(m_release[0], &done, 1); // until the test lets go
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(m_release[0]);
        char answer = 0;
        m_holds = m_child > 0 && ::read(ready[0], &answer, 1) == 1 && answer == '1';
        ::close(ready[0]);
    }
    ~ChildHolder() { release(); }
    Q_DISABLE_COPY_MOVE(ChildHolder)

    bool holds() const { return m_holds; }
    pid_t pid() const { return m_child; }
    // Lets go and waits for the child to end.
    bool release()
    {
        if (m_child <= 0)
            return false;
        ::close(m_release[1]);
        int status = 0;
        const bool ended = ::waitpid(m_child, &status, 0) == m_child;
        m_child = -1;
        return ended;
    }

private:
    pid_t m_child = -1;
    int m_release[2] = {-1, -1};
    bool m_holds = false;
};

} // namespace

class TestInstanceLock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Nothing left at the lock's name by an earlier run, a crash or a power
    // cut stops a start: it is taken over. What may be the user's own (a
    // FIFO, a folder with files) is left alone and named in the message.
    void whatStandsInTheLocksPlace_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("taken");
        QTest::newRow("nothing") << QString() << true;
        QTest::newRow("empty file") << QStringLiteral("empty file") << true;
        QTest::newRow("garbage") << QStringLiteral("garbage") << true;
        QTest::newRow("id of a copy that ended") << QStringLiteral("copy that ended") << true;
        QTest::newRow("empty folder") << QStringLiteral("empty folder") << true;
        QTest::newRow("dangling link") << QStringLiteral("dangling link") << true;
        QTest::newRow("link to a file elsewhere") << QStringLiteral("link to a file") << true;
        QTest::newRow("hard link to a file elsewhere") << QStringLiteral("hard link to a file") << true;
        QTest::newRow("link to /dev/zero") << QStringLiteral("link to a device") << true;
        QTest::newRow("file that cannot be opened") << QStringLiteral("file that cannot be opened") << true;
        QTest::newRow("FIFO") << QStringLiteral("FIFO") << false;
        QTest::newRow("folder with content") << QStringLiteral("folder with content") << false;
    }
    void whatStandsInTheLocksPlace()
    {
        QFETCH(QString, kind);
        QFETCH(bool, taken);
        if (kind == u"file that cannot be opened" && ::geteuid() == 0)
            QSKIP("root opens a file of mode 000");
        QTemporaryDir dir;
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere/private.txt"));
        InstanceLock lock(dir.path());
        const QString path = lock.filePath();
        plant(kind, path, elsewhere);
        const QFileInfo before(path);

        const Result<void> acquired = lock.acquire();
        if (!taken) {
            QVERIFY(!acquired);
            QCOMPARE(acquired.error().code, ErrorCode::InvalidInput);
            QVERIFY2(acquired.error().message.contains(path), qPrintable(acquired.error().message));
            const QFileInfo after(path);
            QCOMPARE(after.isDir(), before.isDir());
            QCOMPARE(after.isFile(), before.isFile());
            QVERIFY(after.exists());
            return;
        }
        QVERIFY2(acquired, qPrintable(acquired ? QString() : acquired.error().detail));
        const QFileInfo after(path);
        QVERIFY(after.isFile() && !after.isSymLink());
        QCOMPARE(unixMode(path), 0600);
        QCOMPARE(readFile(path), QByteArray::number(qint64(::getpid())) + '\n');
        if (kind == u"link to a file" || kind == u"hard link to a file") {
            // The other name keeps its bytes; the lock is a file of its own.
            QCOMPARE(readFile(elsewhere), QByteArray("rahasia"));
            struct stat lockStatus {};
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &lockStatus), 0);
            QCOMPARE(lockStatus.st_nlink, nlink_t(1));
        }
        else
            QVERIFY(!QFileInfo::exists(elsewhere));
        // Taken over for good: a second copy is refused.
        InstanceLock second(dir.path());
        QCOMPARE(second.acquire().error().code, ErrorCode::Busy);
    }

    // A copy that really runs keeps the lock until it ends, whatever a
    // second copy finds in the file; then the lock is free.
    void runningCopyIsRefused()
    {
        QTemporaryDir dir;
        auto first = std::make_unique<InstanceLock>(dir.path());
        QVERIFY(first->acquire());
        QVERIFY(first->acquire()); // taking it again changes nothing
        QVERIFY(writeFile(first->filePath(), QByteArray()));

        InstanceLock second(dir.path());
        const Result<void> refused = second.acquire();
        QVERIFY(!refused);
        QCOMPARE(refused.error().code, ErrorCode::Busy);
        QVERIFY(refused.error().message.contains(QStringLiteral("sudah berjalan")));

        first.reset();
        QVERIFY(second.acquire());
    }

    // Another process holds the lock: the kernel knows, whatever the file says.
    void lockOfAnotherProcessIsRefused()
    {
        QTemporaryDir dir;
        InstanceLock probe(dir.path());
        // The child's lock lives until the child ends.
        ChildHolder holder([&]() { return bool((new InstanceLock(dir.path()))->acquire()); });
        QVERIFY(holder.holds());
        const Result<void> refused = probe.acquire();
        QVERIFY(!refused);
        QCOMPARE(refused.error().code, ErrorCode::Busy);
        QCOMPARE(refused.error().detail, QStringLiteral("lock held by pid %1").arg(holder.pid()));

        QVERIFY(holder.release());
        QVERIFY(probe.acquire());
    }

    // A second name of a lock that a running copy holds (a backup made of
    // hard links, say) does not let a second copy in, and nothing is
    // written into that name; once the copy ends, the next start makes a
    // file of its own.
    void hardLinkToAHeldLock()
    {
        QTemporaryDir dir;
        const QString other = dir.filePath(QStringLiteral("cadangan.lock"));
        auto first = std::make_unique<InstanceLock>(dir.path());
        QVERIFY(first->acquire());
        QCOMPARE(::link(QFile::encodeName(first->filePath()).constData(), QFile::encodeName(other).constData()), 0);
        const QByteArray held = readFile(other);
        QCOMPARE(held, QByteArray::number(qint64(::getpid())) + '\n');

        InstanceLock second(dir.path());
        const Result<void> refused = second.acquire();
        QVERIFY(!refused);
        QCOMPARE(refused.error().code, ErrorCode::Busy);
        QVERIFY(refused.error().message.contains(QStringLiteral("sudah berjalan")));

        QCOMPARE(readFile(other), held);

        // The copy ends; whatever the other name holds then stays, and the
        // new lock is a file of its own.
        first.reset();
        QVERIFY(writeFile(other, "catatan pengguna\n"));
        QVERIFY(second.acquire());
        QCOMPARE(readFile(other), QByteArray("catatan pengguna\n"));
        struct stat lockStatus {};
        QCOMPARE(::stat(QFile::encodeName(second.filePath()).constData(), &lockStatus), 0);
        QCOMPARE(lockStatus.st_nlink, nlink_t(1));
    }

    // Anything that holds the data folder's own lock holds a start for the
    // bound only: then the start ends with a message naming the folder.
    void heldDataFolderEndsTheStart_data()
    {
        QTest::addColumn<bool>("childProcess");
        QTest::newRow("another open file description") << false;
        QTest::newRow("a child process") << true;
    }
    void heldDataFolderEndsTheStart()
    {
        QFETCH(bool, childProcess);
        QTemporaryDir dir;
        const QByteArray folder = QFile::encodeName(dir.path());
        int holder = -1;
        std::unique_ptr<ChildHolder> child;
        if (childProcess) {
            child = std::make_unique<ChildHolder>([&]() {
                const int held = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
                return held >= 0 && ::flock(held, LOCK_EX) == 0;
            });
            QVERIFY(child->holds());
        } else {
            holder = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            QVERIFY(holder >= 0);
            QCOMPARE(::flock(holder, LOCK_EX), 0);
        }

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("the data folder stayed locked for 150 ms")));
        InstanceLock lock(dir.path(), std::chrono::milliseconds(150));
        const Result<void> refused = lock.acquire();
        QVERIFY(!refused);
        QCOMPARE(refused.error().code, ErrorCode::Busy);
        QVERIFY2(refused.error().message.startsWith(QStringLiteral("Folder data tidak dapat dikunci: “%1”").arg(dir.path())),
                 qPrintable(refused.error().message));
        QVERIFY(!QFileInfo::exists(lock.filePath()));

        // Let go, the start goes on.
        if (child)
            QVERIFY(child->release());
        else
            ::close(holder);
        QVERIFY(lock.acquire());
    }
};

LUMIO_TEST_GUILESS_MAIN(TestInstanceLock)

} // namespace InstanceLockTests
#include "TestInstanceLock.moc"
