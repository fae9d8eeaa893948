/*
 * Stores secrets in the Secret Service through libsecret's synchronous calls, each item found by a
 * schema with two string attributes, service and account. Every call passes both as UTF-8
 * attribute pairs closed by a null. write() clears the old item before storing, read() decodes
 * strictly as UTF-8, and remove() discards any error.
 */
#include "Platform/KeychainStore.h"

// GLib names a struct field "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <QByteArray>
#include <QStringDecoder>

namespace Lumio {

namespace {

const SecretSchema *schema()
{
    // Static, so the pointer handed to libsecret stays valid for the whole run; the entry with a
    // null name ends the attribute list.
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

// Owns a GError and frees it.
struct ErrorHolder
{
    GError *error = nullptr;
    // Freeing in the destructor covers every return path, including calls that set an error.
    ~ErrorHolder()
    {
        if (error)
            g_error_free(error);
    }
    GError **out() { return &error; }
};

bool serviceUnreachable(const GError *error)
{
    // D-Bus, I/O and protocol errors mean the keyring could not be reached; write() reports these
    // as Unavailable, anything else as Io.
    return error->domain == G_DBUS_ERROR || error->domain == G_IO_ERROR
        || g_error_matches(error, SECRET_ERROR, SECRET_ERROR_PROTOCOL);
}

} // namespace

KeychainStore::KeychainStore(QString service) : m_service(std::move(service)) {}

std::optional<QString> KeychainStore::read(const QString &account)
{
    const QByteArray service = m_service.toUtf8();
    const QByteArray name = account.toUtf8();
    ErrorHolder failure;
    SecretValue *value = secret_password_lookup_binary_sync(schema(), nullptr, failure.out(), "service",
                                                            service.constData(), "account", name.constData(), nullptr);
    // No item and a failed lookup both come back null; the GError is dropped, so both read as
    // nothing.
    if (!value)
        return std::nullopt;
    gsize length = 0;
    const gchar *bytes = secret_value_get(value, &length);
    // Strict decoding flags any invalid byte, so a secret that is not UTF-8 yields nothing.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(bytes, qsizetype(length)));
    // Released before the error check so it is freed on both paths.
    secret_value_unref(value);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

Result<void> KeychainStore::write(const QString &value, const QString &account)
{
    // Errors from clearing are ignored; if storing then fails, the account is left without a
    // secret.
    remove(account);
    const QByteArray service = m_service.toUtf8();
    const QByteArray name = account.toUtf8();
    QByteArray secret = value.toUtf8();
    ErrorHolder failure;
    // The account name also serves as the item's label.
    const gboolean stored = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, name.constData(),
                                                       secret.constData(), nullptr, failure.out(), "service",
                                                       service.constData(), "account", name.constData(), nullptr);
    // The UTF-8 copy of the secret is zeroed once it has been handed over.
    secret.fill('\0');
    if (stored && !failure.error)
        return {};
    // -1 shows in the user message when the call failed without a GError.
    const int code = failure.error ? failure.error->code : -1;
    const QString detail = failure.error
        ? QStringLiteral("%1: %2").arg(QString::fromUtf8(g_quark_to_string(failure.error->domain)),
                                       QString::fromUtf8(failure.error->message))
        : QStringLiteral("secret store failed without an error");
    return makeError(failure.error && serviceUnreachable(failure.error) ? ErrorCode::Unavailable : ErrorCode::Io,
                     QStringLiteral("Token tidak dapat disimpan di penyimpanan rahasia desktop (%1). Pastikan "
                                    "GNOME Keyring atau KWallet berjalan dan tidak terkunci.")
                         .arg(code),
                     detail);
}

void KeychainStore::remove(const QString &account)
{
    const QByteArray service = m_service.toUtf8();
    const QByteArray name = account.toUtf8();
    ErrorHolder ignored;
    secret_password_clear_sync(schema(), nullptr, ignored.out(), "service", service.constData(), "account",
                               name.constData(), nullptr);
}

} // namespace Lumio
