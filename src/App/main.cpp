#include <optional>

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QStandardPaths>

#include "Attendance/AttendanceService.h"
#include "Attendance/Widgets/WebEngineTalentaWeb.h"
#include "CalendarIntegration/CalendarService.h"
#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "OCR/VisionTextRecognizer.h"
#include "Persistence/ActivityStore.h"
#include "Platform/AppEnvironment.h"
#include "Platform/Clock.h"
#include "Platform/FileOps.h"
#include "Platform/InstanceLock.h"
#include "Platform/JsonFileKeyValueStore.h"
#include "Platform/ResourceLocator.h"
#include "Recommendation/KnowledgeBase.h"
#include "UI/MainWindow.h"
#include "UI/QtTranslation.h"

using namespace Lumio;

namespace {

// The user's answer to reading their calendars, kept with the settings.
CalendarConsent storedConsent(KeyValueStore &values)
{
    static const QString key = QStringLiteral("calendarAccessGranted");
    CalendarConsent consent;
    consent.load = [&values]() -> std::optional<bool> {
        const auto stored = values.value(key);
        if (!stored || !stored->isBool())
            return std::nullopt;
        return stored->toBool();
    };
    consent.save = [&values](bool granted) { return values.setValue(key, granted); };
    return consent;
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt WebEngine (the HR service's browser) shares its GL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumio Duradu Divudoduv"));
    QApplication::setApplicationVersion(QStringLiteral(LUMIO_VERSION));
    QApplication::setOrganizationDomain(QStringLiteral("lumio.id"));
    QApplication::setDesktopFileName(QString::fromUtf16(AppEnvironment::bundleIdentifier));
    // Before the first dialog: even the refusal below has Indonesian buttons.
    installQtTranslation(app);

    // Decided once: an isolated run gets a fresh data folder and settings suite.
    const QString dataDirectory = AppEnvironment::dataDirectory();
    InstanceLock lock(dataDirectory);
    if (auto locked = lock.acquire(); !locked) {
        QMessageBox::warning(nullptr, QStringLiteral("Lumio Duradu Divudoduv"), locked.error().message);
        return 1;
    }

    SystemClock clock;
    FileOps fileOps;
    JsonFileKeyValueStore values(AppEnvironment::settingsDirectory(), AppEnvironment::settingsSuiteName(), clock,
                                 fileOps);
    AppSettings settings(values);
    ActivityStore store(dataDirectory, clock, fileOps);
    const ResourceLocator resources(ResourceLocator::defaultDeploymentFolder());

    // A missing or broken dictionary is reported by the model itself.
    std::optional<KnowledgeBase> knowledgeBase;
    if (auto loaded = KnowledgeBase::load(resources))
        knowledgeBase = std::move(loaded.value());

    VisionTextRecognizer recognizer;
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    auto calendar = std::make_unique<CalendarService>(CalendarService::calendarsDirectory(dataDirectory),
                                                      CalendarService::desktopCalendarPath(dataHome),
                                                      storedConsent(values));

    // The HR browser outlives the model, whose connector only uses it; an
    // isolated run keeps its browser data in its own data folder.
    // The browser refuses to start its sandbox for root and would end the
    // whole program: as root it runs only when its sandbox is switched off
    // on purpose (QTWEBENGINE_DISABLE_SANDBOX=1).
    std::optional<WebEngineTalentaWeb> talentaWeb;
    const bool browserAllowed = ::geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
    if (browserAllowed)
        talentaWeb.emplace(AppEnvironment::isIsolatedRun() ? QDir(dataDirectory).filePath(QStringLiteral("talenta-web"))
                                                           : QString());
    AppModel model(store, settings, recognizer, std::move(knowledgeBase), clock.now(), resources, clock, fileOps,
                   std::move(calendar));
    if (talentaWeb)
        model.attendance().talenta().setWeb(&*talentaWeb);
    else
        model.attendance().talenta().setWebUnavailable(
            QStringLiteral("Talenta tidak dapat dibuka: Lumio berjalan sebagai root. Jalankan sebagai pengguna biasa."));
    // Quitting cancels the text being read and waits for the last save of the
    // records; the instance lock goes with the rest right after.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &model, [&model]() { model.prepareToQuit(); });

    MainWindow window(model);
    if (const auto &copy = values.setAsideCopy())
        model.announceSetAsideSettings(*copy);
    window.show();
    return QApplication::exec();
}
