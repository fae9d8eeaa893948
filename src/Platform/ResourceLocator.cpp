/*
 * Finds and reads named resource files, preferring a copy in a deployment folder and falling back
 * to the copy compiled into the program under ":/resources". The constructor registers the
 * built-in resources once per process. path() picks which copy exists, and read() loads it.
 * Built-in copies are read through QFile, and deployed ones through FileOps with a size cap.
 */
#include "Platform/ResourceLocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Platform/FileOps.h"

// The built-in resources live in the static core library; registering them
// here makes the linker keep them wherever resources are looked up.
static void registerBuiltInResources()
{
    // The function-local static initialiser runs Q_INIT_RESOURCE once per process, however many
    // locators are made. C++ makes the one-time initialisation of local statics thread-safe.
    static const bool registered = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    (void)registered;
}

namespace Lumio {

ResourceLocator::ResourceLocator(QString deploymentFolder) : m_folder(std::move(deploymentFolder))
{
    registerBuiltInResources();
}

QString ResourceLocator::defaultDeploymentFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("LUMIO_RESOURCE_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // applicationDirPath() needs an application object. Without one, and without the environment
    // variable, the folder is empty and only built-in copies are used.
    if (!QCoreApplication::instance())
        return {};
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/lumio/resources"));
}

QString ResourceLocator::path(const QString &name, const QString &extension) const
{
    const QString fileName = name + QLatin1Char('.') + extension;
    // The deployed copy is taken only when it is a regular file. A directory, or no file of that
    // name, falls through to the built-in copy.
    if (!m_folder.isEmpty()) {
        const QString deployed = QDir(m_folder).filePath(fileName);
        if (QFileInfo(deployed).isFile())
            return deployed;
    }
    const QString builtIn = QStringLiteral(":/resources/") + fileName;
    if (QFileInfo::exists(builtIn))
        return builtIn;
    return {};
}

Result<QByteArray> ResourceLocator::read(const QString &name, const QString &extension) const
{
    const QString found = path(name, extension);
    if (found.isEmpty())
        return makeError(ErrorCode::NotFound, QStringLiteral("Sumber “%1.%2” tidak ditemukan.").arg(name, extension),
                         QStringLiteral("resource missing"));
    // Paths starting with ":/" belong to Qt's resource system and are opened through QFile. Only
    // deployed paths go through FileOps.
    if (found.startsWith(QStringLiteral(":/"))) {
        QFile file(found); // built into the program
        if (!file.open(QIODevice::ReadOnly))
            return makeError(ErrorCode::Io, QStringLiteral("Sumber “%1.%2” tidak dapat dibaca.").arg(name, extension),
                             file.errorString());
        return file.readAll();
    }
    // Deployed data files are small; anything else in their place is refused.
    constexpr qint64 maxBytes = 32 << 20;
    auto data = FileOps::readRegularFile(found, maxBytes);
    if (!data)
        return makeError(data.error().code, QStringLiteral("Sumber “%1.%2” tidak dapat dibaca.").arg(name, extension),
                         data.error().detail);
    return data;
}

} // namespace Lumio
