#include "UI/SettingsNotice.h"

#include <memory>

#include "Core/AppModel.h"

namespace Lumio {

void announceSetAsideSettings(AppModel &model, const QString &copyPath)
{
    const AppAlert notice = AppAlert::make(
        QStringLiteral("Pengaturan tidak dapat dibaca"),
        QStringLiteral("File pengaturan tidak dapat dibaca, jadi pengaturan dimulai dari awal. Salinan file lama "
                       "disimpan di %1.")
            .arg(copyPath));
    if (!model.alert()) {
        model.setAlert(notice);
        return;
    }
    auto waiting = std::make_shared<QMetaObject::Connection>();
    *waiting = QObject::connect(&model, &AppModel::alertChanged, &model, [&model, notice, waiting]() {
        if (model.alert())
            return;
        QObject::disconnect(*waiting);
        model.setAlert(notice);
    });
}

} // namespace Lumio
