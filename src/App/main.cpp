#include <QApplication>
#include <QMessageBox>

#include "Platform/AppEnvironment.h"
#include "Platform/InstanceLock.h"
#include "UI/MainWindow.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumio Duradu Divudoduv"));
    QApplication::setApplicationVersion(QStringLiteral(LUMIO_VERSION));
    QApplication::setOrganizationDomain(QStringLiteral("lumio.id"));
    QApplication::setDesktopFileName(QString::fromUtf16(Lumio::AppEnvironment::bundleIdentifier));

    Lumio::InstanceLock lock(Lumio::AppEnvironment::dataDirectory());
    if (auto locked = lock.acquire(); !locked) {
        QMessageBox::warning(nullptr, QStringLiteral("Lumio Duradu Divudoduv"), locked.error().message);
        return 1;
    }

    Lumio::MainWindow window;
    window.show();
    return QApplication::exec();
}
