// Runs against the real Secret Service. scripts/test-session.sh provides a
// private session bus with an unlocked keyring and sets
// LUMIO_REQUIRE_SECRET_SERVICE=1, which turns a missing service into a
// failure instead of a skip.

#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include "Platform/KeychainStore.h"

using namespace Lumio;

namespace {

// Set in the child process that runs without a reachable Secret Service.
constexpr char childKey[] = "LUMIO_KEYCHAIN_TEST_NO_SERVICE";

// Matches the schema name and the two string attributes the store uses, so searches and raw writes
// here hit the same items; the entry with a null name ends the attribute list, and the static
// keeps the pointer valid for every call.
const SecretSchema *itemSchema()
{
    static const SecretSchema value = {
        KeychainStore::schemaName,
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &value;
}

// Counts the items of service and account, straight from the Secret Service.
int itemCount(const QString &service, const QString &account)
{
    const QByteArray s = service.toUtf8();
    const QByteArray a = account.toUtf8();
    GError *error = nullptr;
    // SECRET_SEARCH_ALL returns every matching item, not just the first, so a count of 1 after an
    // overwrite shows the old item was replaced rather than added to.
    GList *items = secret_password_search_sync(itemSchema(), SECRET_SEARCH_ALL, nullptr, &error, "service",
                                               s.constData(), "account", a.constData(), nullptr);
    if (error) {
        g_error_free(error);
        // -1 marks a failed search, so it can never be mistaken for a real count of 0.
        return -1;
    }
    const int count = int(g_list_length(items));
    g_list_free_full(items, g_object_unref);
    return count;
}

// Writes bytes straight into the service under the store's attributes, bypassing KeychainStore, so
// content the store would never write can be planted; returns whether libsecret stored it.
bool storeRawBytes(const QString &service, const QString &account, const QByteArray &bytes)
{
    const QByteArray s = service.toUtf8();
    const QByteArray a = account.toUtf8();
    SecretValue *value = secret_value_new(bytes.constData(), bytes.size(), "application/octet-stream");
    GError *error = nullptr;
    const gboolean stored = secret_password_store_binary_sync(itemSchema(), SECRET_COLLECTION_DEFAULT, "raw", value,
                                                              nullptr, &error, "service", s.constData(), "account",
                                                              a.constData(), nullptr);
    secret_value_unref(value);
    if (error)
        g_error_free(error);
    return stored;
}

} // namespace

class TestKeychainStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The child process skips the probe, because it is meant to run without a reachable
        // service.
        if (qEnvironmentVariableIsSet(childKey))
            return;
        KeychainStore probe(m_service);
        const auto written = probe.write(QStringLiteral("probe"), QStringLiteral("probe"));
        // The probe item is removed whether or not the write worked, so no probe is left in the
        // keyring.
        probe.remove(QStringLiteral("probe"));
        if (written)
            return;
        const QString reason = QStringLiteral("Secret Service unavailable: ") + written.error().detail;
        // With LUMIO_REQUIRE_SECRET_SERVICE set to 1 a missing service fails the run; otherwise
        // the whole case is skipped.
        if (qEnvironmentVariable("LUMIO_REQUIRE_SECRET_SERVICE") == u"1")
            QFAIL(qPrintable(reason));
        QSKIP(qPrintable(reason));
    }

    void cleanupTestCase()
    {
        KeychainStore store(m_service);
        // Removes every account handed out by newAccount, including ones a failed check left
        // behind.
        for (const QString &account : std::as_const(m_accounts))
            store.remove(account);
    }

    void storeReadOverwriteDelete_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("json sign-in") << QStringLiteral("{\"refresh_token\":\"1//abc\"}")
                                      << QStringLiteral("{\"refresh_token\":\"1//def\"}");
        QTest::newRow("unicode") << QStringLiteral("kata sandi “rahasia” 🔑 ünïcödé")
                                 << QStringLiteral("日本語のクッキー=値; Path=/");
        // An empty first value must read back as an empty string, not as absent.
        QTest::newRow("empty then text") << QString() << QStringLiteral("x");
    }
    void storeReadOverwriteDelete()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        const QString account = newAccount();
        KeychainStore store(m_service);

        QCOMPARE(store.read(account), std::nullopt);
        QVERIFY(store.write(first, account));
        QCOMPARE(store.read(account), std::optional(first));

        QVERIFY(store.write(second, account));
        QCOMPARE(store.read(account), std::optional(second));
        QCOMPARE(itemCount(m_service, account), 1);

        store.remove(account);
        QCOMPARE(store.read(account), std::nullopt);
        QCOMPARE(itemCount(m_service, account), 0);
        // Removing an account that is already gone must be harmless.
        store.remove(account);
    }

    void accountsAndServicesAreSeparate()
    {
        const QString account = newAccount();
        const QString otherAccount = newAccount();
        KeychainStore store(m_service);
        KeychainStore otherService(m_service + QStringLiteral(".other"));
        QVERIFY(store.write(QStringLiteral("mine"), account));
        QVERIFY(store.write(QStringLiteral("theirs"), otherAccount));
        QCOMPARE(otherService.read(account), std::nullopt);
        store.remove(otherAccount);
        QCOMPARE(store.read(account), std::optional(QStringLiteral("mine")));
    }

    void itemThatIsNotUtf8ReadsAsAbsent()
    {
        const QString account = newAccount();
        // Three bytes that are not valid UTF-8; the store reads such an item as absent, and a
        // later write replaces it.
        QVERIFY(storeRawBytes(m_service, account, QByteArray("\xff\xfe\x80", 3)));
        KeychainStore store(m_service);
        QCOMPARE(store.read(account), std::nullopt);
        QVERIFY(store.write(QStringLiteral("readable"), account));
        QCOMPARE(store.read(account), std::optional(QStringLiteral("readable")));
    }

    // Without a session bus the store must refuse to write; it never falls
    // back to keeping the secret anywhere else.
    void unreachableServiceRefusesToStore()
    {
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(childKey), QStringLiteral("1"));
        // The bus address points at a socket that does not exist inside the temporary home, so no
        // session bus can be reached.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-bus")));
        // HOME and the XDG folders point into the temporary home, so any fallback file the child
        // wrote would appear there.
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.remove(QStringLiteral("LUMIO_REQUIRE_SECRET_SERVICE"));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // Runs only the writeWithoutService slot of this same binary in the child.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("writeWithoutService")});
        // Waits up to two minutes for the child.
        QVERIFY(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
        // A skip also exits with code 0, so the PASS line is what proves the slot really ran.
        QVERIFY2(output.contains("PASS   : TestKeychainStore::writeWithoutService"), output.constData());
        // The temporary home must still be empty: the secret went nowhere on disk.
        QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    void writeWithoutService()
    {
        if (!qEnvironmentVariableIsSet(childKey))
            QSKIP("runs in the child process of unreachableServiceRefusesToStore");
        KeychainStore store(m_service);
        const auto written = store.write(QStringLiteral("s3kr1t-value"), QStringLiteral("google-oauth"));
        QVERIFY(!written);
        // The error must be Unavailable, and its message must match the fixed text with a possibly
        // negative number in parentheses.
        QCOMPARE(written.error().code, ErrorCode::Unavailable);
        static const QRegularExpression message(
            QStringLiteral("^Token tidak dapat disimpan di penyimpanan rahasia desktop \\(-?[0-9]+\\)\\. Pastikan "
                           "GNOME Keyring atau KWallet berjalan dan tidak terkunci\\.$"));
        QVERIFY2(message.match(written.error().message).hasMatch(), qPrintable(written.error().message));
        // The error detail must not leak any part of the secret.
        QVERIFY(!written.error().detail.contains(u"s3kr1t"));
        QCOMPARE(store.read(QStringLiteral("google-oauth")), std::nullopt);
        store.remove(QStringLiteral("google-oauth"));
    }

private:
    QString newAccount()
    {
        // Accounts are numbered account-0, account-1 and so on, and each is recorded so
        // cleanupTestCase can remove it.
        m_accounts.append(QStringLiteral("account-%1").arg(m_accounts.size()));
        return m_accounts.last();
    }

    // Unique per run, so runs never see each other's items.
    const QString m_service = QStringLiteral("id.lumio.duradu.test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QStringList m_accounts;
};

QTEST_GUILESS_MAIN(TestKeychainStore)
#include "TestKeychainStore.moc"
