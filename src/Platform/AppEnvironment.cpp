#include "Platform/AppEnvironment.h"

#include <QDir>
#include <QStandardPaths>
#include <QUuid>

namespace Lumio::AppEnvironment {

namespace {

QString upperUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Each isolated run gets its own data folder and its own settings suite; the
// two carry separately generated identifiers. They are left behind on exit.
const QString &isolatedDataDirectory()
{
    static const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("LumioReportAssistant-TestHost-") + upperUuid());
    return path;
}

const QString &isolatedSuiteName()
{
    static const QString name = QStringLiteral("LumioTestHost-") + upperUuid();
    return name;
}

} // namespace

bool isIsolatedRun()
{
    return qEnvironmentVariableIsSet(isolatedRunKey);
}

QString dataDirectory()
{
    if (isIsolatedRun())
        return isolatedDataDirectory();
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(base).filePath(QString::fromUtf16(bundleIdentifier));
}

QString settingsDirectory()
{
    // An isolated run keeps its suite out of the user's configuration folder.
    if (isIsolatedRun())
        return QDir::tempPath();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString settingsSuiteName()
{
    return isIsolatedRun() ? isolatedSuiteName() : QString::fromUtf16(bundleIdentifier);
}

} // namespace Lumio::AppEnvironment
