#include <QTest>

#include "Core/AppTypes.h"
#include "Platform/InMemoryKeyValueStore.h"
#include "Support/TestMain.h"

using namespace Lumio;

namespace AppearanceModeTests {

class TestAppearanceMode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void savedValue_data()
    {
        QTest::addColumn<std::optional<QJsonValue>>("stored");
        QTest::addColumn<AppearanceMode>("expected");
        QTest::newRow("missing") << std::optional<QJsonValue>() << AppearanceMode::system;
        QTest::newRow("system") << std::optional(QJsonValue(QStringLiteral("system"))) << AppearanceMode::system;
        QTest::newRow("light") << std::optional(QJsonValue(QStringLiteral("light"))) << AppearanceMode::light;
        QTest::newRow("dark") << std::optional(QJsonValue(QStringLiteral("dark"))) << AppearanceMode::dark;
        QTest::newRow("other case") << std::optional(QJsonValue(QStringLiteral("Dark"))) << AppearanceMode::system;
        QTest::newRow("padded") << std::optional(QJsonValue(QStringLiteral(" light"))) << AppearanceMode::system;
        QTest::newRow("unknown word") << std::optional(QJsonValue(QStringLiteral("sepia"))) << AppearanceMode::system;
        QTest::newRow("empty") << std::optional(QJsonValue(QString())) << AppearanceMode::system;
        QTest::newRow("number") << std::optional(QJsonValue(2)) << AppearanceMode::system;
        QTest::newRow("boolean") << std::optional(QJsonValue(true)) << AppearanceMode::system;
    }

    void savedValue()
    {
        QFETCH(std::optional<QJsonValue>, stored);
        QFETCH(AppearanceMode, expected);
        QCOMPARE(appearanceModeFrom(stored), expected);

        InMemoryKeyValueStore store;
        if (stored)
            QVERIFY(store.setValue(QStringLiteral("appearanceMode"), *stored));
        QCOMPARE(savedAppearanceMode(store), expected);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestAppearanceMode)

} // namespace AppearanceModeTests
#include "TestAppearanceMode.moc"
