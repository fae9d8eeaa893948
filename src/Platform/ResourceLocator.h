#pragma once

#include <QByteArray>
#include <QString>

#include "Utils/Result.h"

namespace Lumio {

// Deployment resources (dictionary, directories, templates...). A deployment
// folder may replace any of them without a rebuild; otherwise the copy built
// into the program is used.
class ResourceLocator
{
public:
    // deploymentFolder may be empty: only built-in copies are used.
    explicit ResourceLocator(QString deploymentFolder = {});

    // The default deployment folder: $LUMIO_RESOURCE_DIR, else
    // <executable folder>/../share/lumio/resources.
    static QString defaultDeploymentFolder();

    // Path of name.extension: deployment folder first, then ":/resources".
    // Empty when neither has it.
    QString path(const QString &name, const QString &extension) const;
    Result<QByteArray> read(const QString &name, const QString &extension) const;

    QString deploymentFolder() const { return m_folder; }

private:
    QString m_folder;
};

} // namespace Lumio
