/*
 * Sets Indonesian as the default locale, turns off native dialogs and installs Qt's own bundled
 * translation catalogue on the application.
 */
#include "UI/QtTranslation.h"

#include <QApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

namespace Lumio {

namespace {
Q_LOGGING_CATEGORY(lumioUi, "lumio.ui")
}

bool installQtTranslation(QApplication &app)
{
    const QLocale indonesian(QLocale::Indonesian, QLocale::Indonesia);
    QLocale::setDefault(indonesian);
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);

    // Parented to the app so it lives as long as the app; on a failed load it is deleted at once.
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral(":/translations/qt_id.qm"))) {
        qCWarning(lumioUi) << "built-in translation of Qt texts missing";
        delete translator;
        return false;
    }
    return QApplication::installTranslator(translator);
}

} // namespace Lumio
