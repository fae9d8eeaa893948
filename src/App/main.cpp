#include <optional>

#include <unistd.h>

#include <QApplication>
#include <QPointer>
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
#include "UI/Calendar/CalendarConsentDialog.h"
#include "UI/Kit/QuestionSheet.h"
#include "UI/Kit/SoftButton.h"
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
    QApplication::setApplicationName(QStringLiteral("Lumio Duradu Divudoduv"));
    QApplication::setApplicationVersion(QStringLiteral(LUMIO_VERSION));
    QApplication::setOrganizationDomain(QStringLiteral("lumio.id"));
    QApplication::setDesktopFileName(QString::fromUtf16(AppEnvironment::bundleIdentifier));

    // Decided once: an isolated run gets a fresh data folder and settings suite.
    const QString dataDirectory = AppEnvironment::dataDirectory();
    FileOps fileOps;
    // Records, attendance and the HR data are the user's alone; a folder
    // that others could read is tightened (and logged) before anything is
    // written into it.
    if (auto made = fileOps.makePrivateFolder(dataDirectory); !made)
        qWarning("data folder: %s", qPrintable(made.error().detail));
    // Waits a few seconds at most for anything holding the data folder
    // locked; a refusal (another copy runs, the folder stays locked, the
    // lock's name holds something of the user's) is shown below and ends
    // the start.
    InstanceLock lock(dataDirectory);
    const Result<void> locked = lock.acquire();

    SystemClock clock;
    // The record file is read and decoded while the rest of the program is
    // set up, the connection to the display and its plug-ins first; the model
    // takes the records when it is made. Only the one running copy reads it:
    // a damaged file may be moved aside.
    ActivityStore store(dataDirectory, clock, fileOps);
    if (locked)
        store.startLoading();

    QApplication app(argc, argv);
    // Before the first dialog: even the refusal below has Indonesian buttons.
    installQtTranslation(app);
    if (!locked) {
        // The only window: the program ends when it is answered.
        Kit::QuestionSheet refusal(QStringLiteral("Lumio Duradu Divudoduv"), locked.error().message,
                                   QStringLiteral("exclamationmark"));
        refusal.setDefaultAnswer(refusal.addAnswer(QStringLiteral("Oke"), Kit::QuestionSheet::Role::accept));
        QObject::connect(&refusal, &QDialog::finished, &app, &QCoreApplication::quit);
        refusal.show();
        QApplication::exec();
        return 1;
    }

    JsonFileKeyValueStore values(AppEnvironment::settingsDirectory(), AppEnvironment::settingsSuiteName(), clock,
                                 fileOps);
    AppSettings settings(values);
    const ResourceLocator resources(ResourceLocator::defaultDeploymentFolder());

    // A missing or broken dictionary is reported by the model itself.
    std::optional<KnowledgeBase> knowledgeBase;
    if (auto loaded = KnowledgeBase::load(resources))
        knowledgeBase = std::move(loaded.value());

    VisionTextRecognizer recognizer;
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The consent dialog stands over the main window once there is one.
    QPointer<QWidget> consentParent;
    CalendarConsent consent = storedConsent(values);
    consent.ask = [&consentParent]() { return askCalendarConsent(consentParent); };
    auto calendar = std::make_unique<CalendarService>(CalendarService::calendarsDirectory(dataDirectory),
                                                      CalendarService::desktopCalendarPath(dataHome),
                                                      std::move(consent));

    AppModel model(store, settings, recognizer, std::move(knowledgeBase), clock.now(), resources, clock, fileOps,
                   std::move(calendar));
    // The HR browser (Chromium) starts only when it is needed: when the user
    // connects, or when a connected user's data is due for a sync. It
    // refuses to start its sandbox for root and would end the whole program:
    // as root it runs only when its sandbox is switched off on purpose
    // (QTWEBENGINE_DISABLE_SANDBOX=1).
    const bool browserAllowed = ::geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
    if (browserAllowed)
        model.attendance().talenta().setWebFactory([]() { return std::make_unique<WebEngineTalentaWeb>(); });
    else
        model.attendance().talenta().setWebUnavailable(
            QStringLiteral("Talenta tidak dapat dibuka: Lumio berjalan sebagai root. Jalankan sebagai pengguna biasa."));
    // Quitting cancels the text being read and waits for the last save of the
    // records; the instance lock goes with the rest right after.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &model, [&model]() { model.prepareToQuit(); });

    MainWindow window(model);
    consentParent = &window;
    if (const auto &copy = values.setAsideCopy())
        model.announceSetAsideSettings(*copy);
    if (const auto &reason = values.unreadableReason())
        model.announceUnreadableSettings(values.filePath(), *reason);
    window.show();
    return QApplication::exec();
}
