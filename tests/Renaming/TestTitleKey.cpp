/*
 * Checks that TitleKey::of gives one key for titles that differ only in case, accents, spacing or
 * the cleaned punctuation, and different keys otherwise. It also checks that folded lowercases and
 * trims while keeping punctuation, and how namingMonth and monthKey choose a year-month string.
 */
#include <QTest>
#include <QTimeZone>

#include "Renaming/TitleKey.h"
#include "Support/TestMain.h"

using namespace Lumio;

namespace TitleKeyTests {

class TestTitleKey : public QObject
{
    Q_OBJECT

private slots:
    void sameName_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::newRow("case") << QStringLiteral("Rapat Tim") << QStringLiteral("rapat TIM");
        QTest::newRow("accents") << QStringLiteral("Évaluasi Kinerja") << QStringLiteral("evaluasi kinerja");
        QTest::newRow("spaces") << QStringLiteral("  Rapat   Tim ") << QStringLiteral("Rapat Tim");
        // The two cleaning titles are only required to give equal keys: the slash and the hyphen
        // must fold alike, and so must the trailing period and its absence.
        QTest::newRow("cleaning") << QStringLiteral("Rapat ZRT/KLT.") << QStringLiteral("rapat zrt-klt");
    }
    void sameName()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QCOMPARE(TitleKey::of(a), TitleKey::of(b));
    }

    void differentNames()
    {
        QVERIFY(TitleKey::of(QStringLiteral("Rapat Tim")) != TitleKey::of(QStringLiteral("Rapat Tim 2")));
        QCOMPARE(TitleKey::of(QStringLiteral("Rapat Koordinasi")), QStringLiteral("rapat koordinasi"));
    }

    void foldedKeepsPunctuation()
    {
        QCOMPARE(TitleKey::folded(QStringLiteral("  Rapat:  Tim/ZRT ")), QStringLiteral("rapat: tim/zrt"));
    }

    void namingMonth()
    {
        const QDateTime date(QDate(2026, 3, 31), QTime(23, 30));
        // An explicit month string wins even when the date falls in another month. With no string
        // the date's month is used, and with neither the result is empty.
        QCOMPARE(TitleKey::namingMonth(QStringLiteral("2026-04"), date), std::optional<QString>(QStringLiteral("2026-04")));
        QCOMPARE(TitleKey::namingMonth(std::nullopt, date), std::optional<QString>(QStringLiteral("2026-03")));
        QCOMPARE(TitleKey::namingMonth(std::nullopt, std::nullopt), std::optional<QString>());
        // Local time decides the month (TZ=Asia/Jakarta in tests).
        const QDateTime utc(QDate(2026, 3, 31), QTime(18, 0), QTimeZone::utc());
        // 18:00 UTC on 31 March is 01:00 on 1 April at UTC+7, so the local month gives 2026-04 and
        // not 2026-03.
        QCOMPARE(TitleKey::monthKey(utc), std::optional<QString>(QStringLiteral("2026-04")));
    }
};

LUMIO_TEST_GUILESS_MAIN(TestTitleKey)

} // namespace TitleKeyTests
#include "TestTitleKey.moc"
