/*
 * Checks the in-memory secret store and SecretStore::createDefault. The in-memory store keeps one
 * value per account, overwrites on a second write and shares nothing between instances.
 * createDefault returns an in-memory store when the isolated-run environment variable is set and a
 * KeychainStore for a fixed service name otherwise; the variable is changed only around that call
 * and then put back.
 */
#include <QTest>

#include "Platform/AppEnvironment.h"
#include "Platform/InMemorySecretStore.h"
#include "Platform/KeychainStore.h"
#include "Support/TestMain.h"

using namespace Lumio;

namespace SecretStoreTests {

class TestSecretStore : public QObject
{
    Q_OBJECT

private slots:
    void inMemoryStoreKeepsOneValuePerAccount()
    {
        InMemorySecretStore store;
        const QString account = QStringLiteral("google-oauth");
        QCOMPARE(store.read(account), std::nullopt);
        QVERIFY(store.write(QStringLiteral("first"), account));
        QVERIFY(store.write(QStringLiteral("second ✓"), account));
        QVERIFY(store.write(QStringLiteral("cookies"), QStringLiteral("talenta-session-cookies")));
        QCOMPARE(store.read(account), std::optional(QStringLiteral("second ✓")));
        store.remove(account);
        QCOMPARE(store.read(account), std::nullopt);
        QCOMPARE(store.read(QStringLiteral("talenta-session-cookies")), std::optional(QStringLiteral("cookies")));
        // Removing an account that was never written is a harmless no-op.
        store.remove(QStringLiteral("never-written"));
    }

    void inMemoryStoresDoNotShare()
    {
        InMemorySecretStore a;
        InMemorySecretStore b;
        QVERIFY(a.write(QStringLiteral("secret"), QStringLiteral("google-oauth")));
        QCOMPARE(b.read(QStringLiteral("google-oauth")), std::nullopt);
    }

    void defaultStoreFollowsTheIsolatedRun_data()
    {
        QTest::addColumn<bool>("isolated");
        QTest::newRow("isolated run") << true;
        QTest::newRow("normal run") << false;
    }
    void defaultStoreFollowsTheIsolatedRun()
    {
        QFETCH(bool, isolated);
        // The current value and whether it was set are saved so the variable can be put back
        // exactly, including staying unset.
        const QByteArray previous = qgetenv(AppEnvironment::isolatedRunKey);
        const bool wasSet = qEnvironmentVariableIsSet(AppEnvironment::isolatedRunKey);
        if (isolated)
            qputenv(AppEnvironment::isolatedRunKey, "/tmp/config");
        else
            qunsetenv(AppEnvironment::isolatedRunKey);
        const auto store = SecretStore::createDefault();
        // The variable is restored before any check, because a failing QVERIFY returns at once and
        // would otherwise leave the change in place for later tests.
        if (wasSet)
            qputenv(AppEnvironment::isolatedRunKey, previous);
        else
            qunsetenv(AppEnvironment::isolatedRunKey);

        if (isolated) {
            QVERIFY(dynamic_cast<InMemorySecretStore *>(store.get()));
            // The isolated store starts empty, even for an account a normal run might hold.
            QCOMPARE(store->read(QStringLiteral("google-oauth")), std::nullopt);
        } else {
            const auto *keychain = dynamic_cast<KeychainStore *>(store.get());
            QVERIFY(keychain);
            QCOMPARE(keychain->service(), QStringLiteral("id.lumio.duradu"));
        }
    }
};

LUMIO_TEST_GUILESS_MAIN(TestSecretStore)

} // namespace SecretStoreTests
#include "TestSecretStore.moc"
