/*
 * Builds the two settings-file alerts and hands them to the model through announce. announce shows
 * an alert at once when none is up; otherwise it waits on alertChanged until the current one
 * clears.
 */
#include "UI/SettingsNotice.h"

#include <memory>

#include "Core/AppModel.h"

namespace Lumio {

namespace {

// Shows notice now, or once the alert already waiting is dismissed.
void announce(AppModel &model, const AppAlert &notice)
{
    if (!model.alert()) {
        model.setAlert(notice);
        return;
    }
    // The connection lives in a shared pointer that its own lambda captures, so the lambda can
    // disconnect itself after it fires once. Changes that still leave an alert up are ignored.
    auto waiting = std::make_shared<QMetaObject::Connection>();
    *waiting = QObject::connect(&model, &AppModel::alertChanged, &model, [&model, notice, waiting]() {
        if (model.alert())
            return;
        QObject::disconnect(*waiting);
        model.setAlert(notice);
    });
}

} // namespace

void announceSetAsideSettings(AppModel &model, const QString &copyPath)
{
    announce(model, AppAlert::make(QStringLiteral("Pengaturan tidak dapat dibaca"),
                                   QStringLiteral("File pengaturan tidak dapat dibaca, jadi pengaturan dimulai dari awal. "
                                                  "Salinan file lama disimpan di %1.")
                                       .arg(copyPath)));
}

void announceUnreadableSettings(AppModel &model, const QString &path, const QString &reason)
{
    // The caller's reason comes first as given, and the fixed advice with the path follows it.
    announce(model, AppAlert::make(QStringLiteral("Pengaturan tidak dapat dibaca"),
                                   reason
                                       + QStringLiteral(" Pengaturan bawaan dipakai dan perubahan tidak disimpan, agar "
                                                        "file itu tidak tertimpa. Perbaiki %1, lalu buka ulang aplikasi.")
                                             .arg(path)));
}

} // namespace Lumio
