#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include "Google/GoogleError.h"
#include "LocalLog/TaskCatalog.h"

class QNetworkAccessManager;

namespace Lumio {

class ResourceLocator;

// The deployment's master task list service, named by the resource
// "MasterTaskEndpoint.json" ({"url": ..., "key": ...}). One GET with the key
// as a query item; the answer holds the planning sheet's rows. The key only
// travels over https (plain http only to this machine), and neither the
// address nor the key is logged.
class MasterTaskEndpoint
{
public:
    struct Fetched
    {
        QList<PlanTask> tasks;
        QString source;
        QString sheet;
        std::optional<QString> fileID;
    };

    static std::optional<MasterTaskEndpoint> load(const ResourceLocator &resources);
    static std::optional<MasterTaskEndpoint> fromJson(const QByteArray &description);

    QCoro::Task<GoogleResult<Fetched>> fetch(QNetworkAccessManager &network) const;
    static GoogleResult<Fetched> parse(const QByteArray &body);

    const QUrl &url() const { return m_url; }
    // The address with the key appended to its own query.
    QUrl requestURL() const;

private:
    QUrl m_url;
    QString m_key;
};

} // namespace Lumio
