/*
 * Checks FileRenamer: how a title is cleaned into a filename part, how the date-prefixed filename
 * is built and cut to maxFilenameBytes without breaking characters, and how rename moves a file on
 * disk without replacing another. Renames go through a FileOps object. The real one acts on a
 * temporary directory, while RefusingFileOps fails every move with a chosen error code and counts
 * its calls. That shows which renames reach the move at all and how each error code is reported as
 * a RenameError kind.
 */
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "Platform/FileOps.h"
#include "Renaming/FileRenamer.h"
#include "Support/TestFiles.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace FileRenamerTests {

namespace {

// Refuses every move with the given error, as a folder without write access
// or a vanished volume would.
class RefusingFileOps : public FileOps
{
public:
    explicit RefusingFileOps(ErrorCode code) : m_code(code) {}
    // Each call is counted, so a test can prove that no move was tried by checking that calls
    // stays 0.
    Result<void> renameNoReplace(const QString &, const QString &) override
    {
        ++calls;
        return makeError(m_code, QStringLiteral("ditolak"), QStringLiteral("refused by test"));
    }
    int calls = 0;

private:
    ErrorCode m_code;
};

bool isValidUtf8(const QByteArray &bytes)
{
    // Decoding replaces bytes that are not valid UTF-8, so re-encoding matches the input only when
    // the input was valid.
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

} // namespace

class TestFileRenamer : public QObject
{
    Q_OBJECT

private slots:
    void sanitizeTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        // Slashes and colons become dashes. In the next row '../../etc/passwd' turns into
        // '..-..-etc-passwd', and dropping the leading dots leaves '-..-etc-passwd', so no path
        // separator and no leading dot survive.
        QTest::newRow("slash and colon") << QStringLiteral("Rapat 10:00 ZRT/KLT") << QStringLiteral("Rapat 10-00 ZRT-KLT");
        QTest::newRow("path climbing") << QStringLiteral("../../etc/passwd") << QStringLiteral("-..-etc-passwd");
        QTest::newRow("only dots and spaces") << QStringLiteral(" . .. . ") << QString();
        // Tabs, line breaks, zero-width and direction-control characters are removed without
        // leaving a space, while no-break and ideographic spaces become ordinary spaces. Runs of
        // spaces collapse and the ends are trimmed. Dots at either end go, emoji stay, and
        // unpaired surrogates are removed.
        QTest::newRow("tab joins words") << QStringLiteral("Rapat\tTim") << QStringLiteral("RapatTim");
        QTest::newRow("line break joins words") << QStringLiteral("Rapat\nTim") << QStringLiteral("RapatTim");
        QTest::newRow("space runs") << QStringLiteral("  Rapat    Tim  ") << QStringLiteral("Rapat Tim");
        QTest::newRow("format characters") << QStringLiteral("Ra\u200Bpat\u202E Tim") << QStringLiteral("Rapat Tim");
        QTest::newRow("no-break space splits") << QStringLiteral("Rapat\u00A0\u3000Tim") << QStringLiteral("Rapat Tim");
        QTest::newRow("trailing dots") << QStringLiteral("Laporan final...") << QStringLiteral("Laporan final");
        QTest::newRow("leading dot") << QStringLiteral(".hidden") << QStringLiteral("hidden");
        QTest::newRow("emoji kept") << QStringLiteral("Rapat \U0001F600") << QStringLiteral("Rapat \U0001F600");
        QTest::newRow("lone surrogates go") << (QStringLiteral("Ra") + QChar(0xD800) + QStringLiteral("pat ") + QChar(0xDC00))
                                            << QStringLiteral("Rapat");
    }
    void sanitizeTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, expected);
        QCOMPARE(FileRenamer::sanitizeTitle(title), expected);
    }

    void filename_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("expected");
        // The name is the month and day, an underscore, the cleaned title, then a dot and the
        // extension with its case kept. The dot is left out when there is no extension, and a
        // title that cleans to nothing still keeps the date prefix.
        QTest::newRow("ordinary") << QDate(2026, 3, 14) << QStringLiteral("Rapat Tim") << QStringLiteral("png")
                                  << QStringLiteral("03-14_Rapat Tim.png");
        QTest::newRow("capital extension kept") << QDate(2026, 11, 2) << QStringLiteral("Rapat") << QStringLiteral("PNG")
                                                << QStringLiteral("11-02_Rapat.PNG");
        QTest::newRow("no extension, no dot") << QDate(2026, 1, 5) << QStringLiteral("Rapat") << QString()
                                              << QStringLiteral("01-05_Rapat");
        QTest::newRow("empty title") << QDate(2026, 1, 5) << QStringLiteral(" ... ") << QStringLiteral("png")
                                     << QStringLiteral("01-05_.png");
    }
    void filename()
    {
        QFETCH(QDate, date);
        QFETCH(QString, title);
        QFETCH(QString, ext);
        QFETCH(QString, expected);
        QCOMPARE(FileRenamer::filename(date, title, ext), expected);
    }

    void longTitlesAreCutByWholeCharacters_data()
    {
        QTest::addColumn<QString>("unit");
        // Each unit is one visible character made of one to three UTF-16 code units: a plain
        // letter, wider letters, an emoji, a letter with a combining accent, and two emoji code
        // points that belong together.
        QTest::newRow("ascii") << QStringLiteral("a");
        QTest::newRow("two-byte") << QStringLiteral("\u00E9");
        QTest::newRow("three-byte") << QStringLiteral("\u4E2D");
        QTest::newRow("emoji") << QStringLiteral("\U0001F600");
        QTest::newRow("combining accent") << QStringLiteral("e\u0301");
        QTest::newRow("family emoji") << QStringLiteral("\U0001F469\U0001F3FD");
    }

    // Titles no keyboard types: the name stays within the cap and valid.
    void strangeTitlesStayWithinTheCap_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("lone high surrogates") << QString(300, QChar(0xD800));
        QTest::newRow("lone low surrogates") << QString(300, QChar(0xDC00));
        QTest::newRow("high surrogates before letters") << (QString(QChar(0xD83D)) + QStringLiteral("a")).repeated(200);
        QTest::newRow("surrogates among three-byte letters")
            << (QStringLiteral("\u4E2D") + QChar(0xDFFF) + QStringLiteral("\u4E2D") + QChar(0xD800)).repeated(100);
        QTest::newRow("reversed pairs") << (QString(QChar(0xDE00)) + QChar(0xD83D)).repeated(200);
    }
    // Titles made of unpaired or reversed surrogates must still give a name that fits the byte cap
    // in its filesystem encoding, decodes as valid UTF-8, and keeps both the date prefix and the
    // extension.
    void strangeTitlesStayWithinTheCap()
    {
        QFETCH(QString, title);
        const QString name = FileRenamer::filename(QDate(2026, 3, 14), title, QStringLiteral("png"));
        const QByteArray bytes = QFile::encodeName(name);
        QVERIFY2(bytes.size() <= FileRenamer::maxFilenameBytes, qPrintable(QString::number(bytes.size())));
        QVERIFY(isValidUtf8(bytes));
        QVERIFY(name.startsWith(QStringLiteral("03-14_")));
        QVERIFY(name.endsWith(QStringLiteral(".png")));
    }
    // The title is 'Rapat ' followed by 300 units, far past the cap. The name must fit the cap but
    // fall short of it by less than one unit's UTF-8 size, so the cut drops at most one unit more
    // than needed. The extension must follow a whole unit. Twelve characters skip '03-14_Rapat '
    // and four skip '.png', and the middle must be whole repetitions of the unit, so no accent is
    // parted from its letter and no pair is split.
    void longTitlesAreCutByWholeCharacters()
    {
        QFETCH(QString, unit);
        const QString title = QStringLiteral("Rapat ") + unit.repeated(300);
        const QString name = FileRenamer::filename(QDate(2026, 3, 14), title, QStringLiteral("png"));
        const QByteArray bytes = name.toUtf8();
        QVERIFY(bytes.size() <= FileRenamer::maxFilenameBytes);
        QVERIFY(bytes.size() > FileRenamer::maxFilenameBytes - unit.toUtf8().size());
        QVERIFY(isValidUtf8(bytes));
        QVERIFY(name.endsWith(unit + QStringLiteral(".png")));
        const QString middle = name.mid(12, name.size() - 12 - 4); // after "03-14_Rapat ", before ".png"
        QCOMPARE(middle.size() % unit.size(), 0);
        QCOMPARE(middle, unit.repeated(middle.size() / unit.size()));
    }

    void cutThatEndsInADotOrSpaceIsCleaned()
    {
        // 234 bytes of title fit beside "03-14_" and nothing else; the cut
        // lands right after "x." and the dot must go too.
        const QString title = QString(232, u'x') + QStringLiteral(". yyyyyyyy");
        // With no extension the title gets every byte after the prefix. Whatever dot or space the
        // cut leaves at the end is then stripped, so the name ends on the last x.
        const QString name = FileRenamer::filename(QDate(2026, 3, 14), title, QString());
        QCOMPARE(name, QStringLiteral("03-14_") + QString(232, u'x'));
    }

    // The first rename goes to a free name and must leave only the target, holding the source's
    // content. The second targets the now-taken name and must fail as destinationExists, naming
    // only the filename and not the full path, while both files keep their content.
    void renameMovesWithoutReplacing()
    {
        QTemporaryDir dir;
        FileOps ops;
        const QString source = dir.filePath(QStringLiteral("IMG_0001.png"));
        const QString target = dir.filePath(QStringLiteral("03-14_Rapat Tim.png"));
        QVERIFY(writeFile(source, "shot"));
        QVERIFY(FileRenamer::rename(source, target, ops));
        QVERIFY(!QFileInfo::exists(source));
        QCOMPARE(readFile(target), QByteArray("shot"));

        const QString other = dir.filePath(QStringLiteral("other.png"));
        QVERIFY(writeFile(other, "other"));
        const auto refused = FileRenamer::rename(other, target, ops);
        QVERIFY(!refused);
        QCOMPARE(refused.error(),
                 (RenameError{RenameError::Kind::destinationExists, QStringLiteral("03-14_Rapat Tim.png")}));
        QCOMPARE(refused.error().message(),
                 QStringLiteral("Sudah ada file bernama \u201C03-14_Rapat Tim.png\u201D. Tidak ada file yang ditimpa."));
        QCOMPARE(readFile(target), QByteArray("shot"));
        QCOMPARE(readFile(other), QByteArray("other"));
    }

    void renameToOwnPathTouchesNothing()
    {
        QTemporaryDir dir;
        RefusingFileOps ops(ErrorCode::Io);
        const QString path = dir.filePath(QStringLiteral("a.png"));
        QVERIFY(writeFile(path, "a"));
        // 'sub' does not exist, so this path names the same file only once its '..' is folded
        // away. Success with zero calls to the refusing ops shows the rename is settled before any
        // move is tried.
        QVERIFY(FileRenamer::rename(path, dir.filePath(QStringLiteral("sub/../a.png")), ops));
        QCOMPARE(ops.calls, 0);
    }

    void renameOfMissingSource()
    {
        QTemporaryDir dir;
        FileOps ops;
        const QString missing = dir.filePath(QStringLiteral("missing.png"));
        // Source and target are the same path here, yet the missing source is still reported, so
        // the same-path success above needs the file to exist.
        const auto result = FileRenamer::rename(missing, missing, ops);
        QVERIFY(!result);
        QCOMPARE(result.error().kind, RenameError::Kind::sourceMissing);
    }

    void renameFailuresMapToUserErrors_data()
    {
        QTest::addColumn<ErrorCode>("code");
        QTest::addColumn<RenameError::Kind>("kind");
        // Permission and already-exists codes map to their own kinds, and Io maps to failed. In
        // every case the source must stay where it was.
        QTest::newRow("permission") << ErrorCode::PermissionDenied << RenameError::Kind::permissionDenied;
        QTest::newRow("raced into place") << ErrorCode::AlreadyExists << RenameError::Kind::destinationExists;
        QTest::newRow("other") << ErrorCode::Io << RenameError::Kind::failed;
    }
    void renameFailuresMapToUserErrors()
    {
        QFETCH(ErrorCode, code);
        QFETCH(RenameError::Kind, kind);
        QTemporaryDir dir;
        RefusingFileOps ops(code);
        const QString source = dir.filePath(QStringLiteral("a.png"));
        QVERIFY(writeFile(source, "a"));
        const auto result = FileRenamer::rename(source, dir.filePath(QStringLiteral("b.png")), ops);
        QVERIFY(!result);
        QCOMPARE(result.error().kind, kind);
        QVERIFY(QFileInfo::exists(source));
    }

    void hardLinkedDestinationIsNeitherReplacedNorLost()
    {
        QTemporaryDir dir;
        FileOps ops;
        const QString source = dir.filePath(QStringLiteral("a.png"));
        const QString link = dir.filePath(QStringLiteral("b.png"));
        QVERIFY(writeFile(source, "a"));
        // link(2) gives the file a second name and returns 0 on success, so source and destination
        // now name one file.
        QCOMPARE(::link(QFile::encodeName(source).constData(), QFile::encodeName(link).constData()), 0);
        // The rename must be refused as destinationExists instead of being treated as a rename
        // onto itself. Both names must keep the content, and the directory must hold exactly two
        // entries, with Hidden included so that a leftover hidden name would also be counted.
        const auto result = FileRenamer::rename(source, link, ops);
        QVERIFY(!result);
        QCOMPARE(result.error().kind, RenameError::Kind::destinationExists);
        QCOMPARE(readFile(source), QByteArray("a"));
        QCOMPARE(readFile(link), QByteArray("a"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestFileRenamer)

} // namespace FileRenamerTests
#include "TestFileRenamer.moc"
