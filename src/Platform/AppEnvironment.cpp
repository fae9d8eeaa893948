#include "Platform/AppEnvironment.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace Lumio::AppEnvironment {

namespace {

QTemporaryDir &isolatedDirectory()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/lumio-isolated-XXXXXX"));
    return dir;
}

} // namespace

bool isIsolatedRun()
{
    return qEnvironmentVariableIsSet(isolatedRunKey);
}

QString dataDirectory()
{
    if (isIsolatedRun())
        return isolatedDirectory().filePath(QStringLiteral("data"));
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(base).filePath(QString::fromUtf16(bundleIdentifier));
}

QString settingsDirectory()
{
    if (isIsolatedRun())
        return isolatedDirectory().filePath(QStringLiteral("settings"));
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString settingsSuiteName()
{
    const QString id = QString::fromUtf16(bundleIdentifier);
    return isIsolatedRun() ? id + QStringLiteral(".isolated") : id;
}

} // namespace Lumio::AppEnvironment
