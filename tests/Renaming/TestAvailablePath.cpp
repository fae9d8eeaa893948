/*
 * Checks availablePath, which picks a free filename in a real temporary directory, and isSameFile,
 * which compares two paths by the file they reach. Each row of numbersTakenNames creates the
 * listed entries, either plain files or symbolic links written as name->target. It then asks for a
 * path for the desired name, optionally while some file is being renamed. The expected name is the
 * desired one when it is free or held by the renamed file itself. Otherwise it is the lowest free
 * ' (n)' counting from 2, placed before the last extension.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "Renaming/AvailablePath.h"
#include "Support/TestFiles.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace AvailablePathTests {

class TestAvailablePath : public QObject
{
    Q_OBJECT

private slots:
    void numbersTakenNames_data()
    {
        QTest::addColumn<QString>("desired");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << QStringLiteral("03-14_Rapat.png") << QStringList() << QString()
                              << QStringLiteral("03-14_Rapat.png");
        QTest::newRow("taken") << QStringLiteral("03-14_Rapat.png") << QStringList{QStringLiteral("03-14_Rapat.png")}
                               << QString() << QStringLiteral("03-14_Rapat (2).png");
        QTest::newRow("2 taken as well")
            << QStringLiteral("03-14_Rapat.png")
            << QStringList{QStringLiteral("03-14_Rapat.png"), QStringLiteral("03-14_Rapat (2).png")} << QString()
            << QStringLiteral("03-14_Rapat (3).png");
        QTest::newRow("no extension") << QStringLiteral("Rapat") << QStringList{QStringLiteral("Rapat")} << QString()
                                      << QStringLiteral("Rapat (2)");
        // A name ending in a dot has no extension, so the number goes after the dot.
        QTest::newRow("trailing dot is no extension")
            << QStringLiteral("Rapat.") << QStringList{QStringLiteral("Rapat.")} << QString() << QStringLiteral("Rapat. (2)");
        QTest::newRow("only the last extension moves")
            << QStringLiteral("a.b.jpg") << QStringList{QStringLiteral("a.b.jpg")} << QString() << QStringLiteral("a.b (2).jpg");
        QTest::newRow("held by the file being renamed")
            << QStringLiteral("03-14_Rapat.png") << QStringList{QStringLiteral("03-14_Rapat.png")}
            << QStringLiteral("03-14_Rapat.png") << QStringLiteral("03-14_Rapat.png");
        QTest::newRow("held by another file than the one renamed")
            << QStringLiteral("03-14_Rapat.png") << QStringList{QStringLiteral("03-14_Rapat.png"), QStringLiteral("other.png")}
            << QStringLiteral("other.png") << QStringLiteral("03-14_Rapat (2).png");
        // shot.png is a link to a file that does not exist, yet it still blocks the name, so a
        // name counts as taken by the entry itself and not by what the entry points to.
        QTest::newRow("dangling link holds its name")
            << QStringLiteral("shot.png") << QStringList{QStringLiteral("shot.png->missing.png")} << QString()
            << QStringLiteral("shot (2).png");
    }
    void numbersTakenNames()
    {
        QFETCH(QString, desired);
        QFETCH(QStringList, existing);
        QFETCH(QString, current);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        for (const QString &entry : existing) {
            const QStringList link = entry.split(QStringLiteral("->"));
            // QFile::link takes the target first and the link name second, so the part after -> is
            // the target.
            if (link.size() == 2)
                QVERIFY(QFile::link(dir.filePath(link.at(1)), dir.filePath(link.at(0))));
            else
                QVERIFY(writeFile(dir.filePath(entry), "x"));
        }
        // An empty current means no file is being renamed, and an empty path is passed.
        const QString currentPath = current.isEmpty() ? QString() : dir.filePath(current);
        QCOMPARE(availablePath(dir.filePath(desired), currentPath), dir.filePath(expected));
    }

    // Two spellings of one path and a symbolic link to it count as the same file. A different file
    // with identical content does not, and neither does a path that does not exist.
    void sameFileFollowsIdentity()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.png"));
        QVERIFY(writeFile(a, "x"));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("b.png")), "x"));
        QVERIFY(QFile::link(a, dir.filePath(QStringLiteral("link.png"))));
        QVERIFY(isSameFile(a, dir.filePath(QStringLiteral("./a.png"))));
        QVERIFY(isSameFile(a, dir.filePath(QStringLiteral("link.png"))));
        QVERIFY(!isSameFile(a, dir.filePath(QStringLiteral("b.png"))));
        QVERIFY(!isSameFile(a, dir.filePath(QStringLiteral("missing.png"))));
    }
};

LUMIO_TEST_GUILESS_MAIN(TestAvailablePath)

} // namespace AvailablePathTests
#include "TestAvailablePath.moc"
