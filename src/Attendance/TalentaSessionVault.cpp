/*
 * Keeps the HR service's session cookies in a secret store as one compact JSON envelope under a
 * fixed account, and restores them on a later start. save filters the list through sessionCookies,
 * then writes each cookie's name, value, domain, path, flags and any explicit SameSite policy,
 * plus the UTC save time. load parses that envelope back and skips cookies of foreign domains or
 * with empty names. It deletes the stored copy when any part is malformed or the copy has reached
 * the maximum age. The two helpers translate SameSite policies to and from the names kept in the
 * JSON.
 */
#include "Attendance/TalentaSessionVault.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include "Platform/SecretStore.h"

Q_DECLARE_LOGGING_CATEGORY(lcAttendance)

namespace Lumio {

namespace {

// Default maps to an empty string, so save writes no "sameSite" key and a restored cookie keeps
// its default policy.
QString sameSiteName(QNetworkCookie::SameSite policy)
{
    switch (policy) {
    case QNetworkCookie::SameSite::None:
        return QStringLiteral("None");
    case QNetworkCookie::SameSite::Lax:
        return QStringLiteral("Lax");
    case QNetworkCookie::SameSite::Strict:
        return QStringLiteral("Strict");
    case QNetworkCookie::SameSite::Default:
        break;
    }
    return {};
}

// Any other text gives nullopt, including the empty string that a missing "sameSite" key reads as.
std::optional<QNetworkCookie::SameSite> sameSiteFrom(const QString &name)
{
    if (name == QLatin1String("None"))
        return QNetworkCookie::SameSite::None;
    if (name == QLatin1String("Lax"))
        return QNetworkCookie::SameSite::Lax;
    if (name == QLatin1String("Strict"))
        return QNetworkCookie::SameSite::Strict;
    return std::nullopt;
}

} // namespace

TalentaSessionVault::TalentaSessionVault(SecretStore &store, TalentaConfig config, qint64 maxAgeSeconds)
    : m_store(store), m_config(std::move(config)), m_maxAge(maxAgeSeconds)
{
}

// isSessionCookie holds only for cookies without an expiry date, so persistent cookies are never
// stored here, whatever their domain.
QList<QNetworkCookie> TalentaSessionVault::sessionCookies(const QList<QNetworkCookie> &cookies) const
{
    QList<QNetworkCookie> kept;
    for (const QNetworkCookie &cookie : cookies) {
        if (cookie.isSessionCookie() && m_config.belongs(cookie.domain()))
            kept.append(cookie);
    }
    return kept;
}

TalentaSessionVault::SaveOutcome TalentaSessionVault::save(const QList<QNetworkCookie> &cookies, const QDateTime &now)
{
    const QList<QNetworkCookie> kept = sessionCookies(cookies);
    // With nothing to keep, the store is not touched and the outcome is {0, false}, so a copy
    // saved earlier stays.
    if (kept.isEmpty())
        return {};
    QJsonArray list;
    for (const QNetworkCookie &cookie : kept) {
        QJsonObject object{{QStringLiteral("name"), QString::fromUtf8(cookie.name())},
                           {QStringLiteral("value"), QString::fromUtf8(cookie.value())},
                           {QStringLiteral("domain"), cookie.domain()},
                           {QStringLiteral("path"), cookie.path()},
                           {QStringLiteral("secure"), cookie.isSecure()},
                           {QStringLiteral("httpOnly"), cookie.isHttpOnly()}};
        if (const QString sameSite = sameSiteName(cookie.sameSitePolicy()); !sameSite.isEmpty())
            object.insert(QStringLiteral("sameSite"), sameSite);
        list.append(object);
    }
    // savedAt is the only age the copy carries; load compares it with now against the maximum age.
    const QJsonObject envelope{{QStringLiteral("savedAt"), now.toUTC().toString(Qt::ISODate)},
                               {QStringLiteral("cookies"), list}};
    const QString text = QString::fromUtf8(QJsonDocument(envelope).toJson(QJsonDocument::Compact));
    // A failed write is only logged; the caller learns of it through stored being false.
    const auto written = m_store.write(text, account);
    if (!written)
        qCWarning(lcAttendance) << "HR session not stored:" << written.error().detail;
    // cookies counts the kept cookies even when the write failed.
    return {static_cast<int>(kept.size()), written.hasValue()};
}

QList<QNetworkCookie> TalentaSessionVault::load(const QDateTime &now)
{
    const std::optional<QString> text = m_store.read(account);
    if (!text)
        return {};
    // Text that is not valid JSON gives a null document whose object() is empty, so savedAt is
    // invalid and readable ends false.
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    const QJsonObject envelope = document.object();
    const QDateTime savedAt = QDateTime::fromString(envelope.value(QStringLiteral("savedAt")).toString(), Qt::ISODate);
    const QJsonValue list = envelope.value(QStringLiteral("cookies"));
    // When "cookies" is no array, toArray() is empty and the loop adds nothing, but readable is
    // already false.
    bool readable = document.isObject() && savedAt.isValid() && list.isArray();
    QList<QNetworkCookie> cookies;
    for (const QJsonValue &element : list.toArray()) {
        const QJsonObject object = element.toObject();
        const QJsonValue name = object.value(QStringLiteral("name"));
        const QJsonValue value = object.value(QStringLiteral("value"));
        const QJsonValue domain = object.value(QStringLiteral("domain"));
        const QJsonValue path = object.value(QStringLiteral("path"));
        const QJsonValue secure = object.value(QStringLiteral("secure"));
        const QJsonValue httpOnly = object.value(QStringLiteral("httpOnly"));
        // One malformed element makes the whole copy unreadable; the cookies read so far are
        // dropped along with the stored copy below.
        if (!element.isObject() || !name.isString() || !value.isString() || !domain.isString() || !path.isString()
            || !secure.isBool() || !httpOnly.isBool()) {
            readable = false;
            break;
        }
        // A cookie of a foreign domain or without a name is skipped, but does not make the copy
        // unreadable.
        if (!m_config.belongs(domain.toString()) || name.toString().isEmpty())
            continue;
        QNetworkCookie cookie(name.toString().toUtf8(), value.toString().toUtf8());
        cookie.setDomain(domain.toString());
        cookie.setPath(path.toString());
        cookie.setSecure(secure.toBool());
        cookie.setHttpOnly(httpOnly.toBool());
        if (const auto policy = sameSiteFrom(object.value(QStringLiteral("sameSite")).toString()))
            cookie.setSameSitePolicy(*policy);
        cookies.append(cookie);
    }
    // With the default 604800 seconds, a copy saved exactly seven days before now gives secsTo
    // 604800 and is deleted; a savedAt later than now gives a negative age and is kept.
    if (!readable || savedAt.secsTo(now) >= m_maxAge) {
        m_store.remove(account);
        return {};
    }
    return cookies;
}

void TalentaSessionVault::remove()
{
    m_store.remove(account);
}

} // namespace Lumio
