#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "Platform/FileOps.h"
#include "Support/TestFiles.h"

using namespace Lumio;
using namespace Lumio::Test;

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
