/*
 * A fixed-size dialog of three group boxes: the master folder with a chooser, the Google account
 * box and a diagnostics export button. The folder label is refreshed after a choice and also
 * whenever the settings report a masterDirectoryPath change, so changes made elsewhere show as
 * well.
 */
#include "UI/SettingsWindow.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "UI/FileChooser.h"
#include "UI/GoogleAccountBox.h"

namespace Lumio {

SettingsWindow::SettingsWindow(AppModel &model, QWidget *parent) : QDialog(parent), m_model(model)
{
    setWindowTitle(QStringLiteral("Pengaturan"));
    setFixedSize(1100, 780);
    auto *layout = new QVBoxLayout(this);

    auto *folderBox = new QGroupBox(QStringLiteral("Folder Induk"), this);
    auto *folderLayout = new QHBoxLayout(folderBox);
    m_masterFolder = new QLabel(folderBox);
    m_masterFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    folderLayout->addWidget(m_masterFolder, 1);
    auto *choose = new QPushButton(QStringLiteral("Pilih Folder…"), folderBox);
    folderLayout->addWidget(choose);
    layout->addWidget(folderBox);
    connect(choose, &QPushButton::clicked, this, [this]() {
        // The chooser starts from the current master folder, if any. It is opened with open(), so
        // the choice arrives through fileSelected and not as a return value.
        QFileDialog *dialog = makeMasterFolderChooser(this, m_model.settings().masterDirectoryPath());
        connect(dialog, &QFileDialog::fileSelected, this, &SettingsWindow::chooseMasterFolder);
        dialog->open();
    });

    layout->addWidget(new GoogleAccountBox(m_model, this));

    auto *securityBox = new QGroupBox(QStringLiteral("Keamanan"), this);
    auto *securityLayout = new QHBoxLayout(securityBox);
    securityLayout->addWidget(new QLabel(
        QStringLiteral("Log diagnostik berisi ringkasan versi, pengaturan dan jumlah data, tanpa isi screenshot."),
        securityBox), 1);
    auto *diagnostics = new QPushButton(QStringLiteral("Ekspor Log Diagnostik"), securityBox);
    securityLayout->addWidget(diagnostics);
    layout->addWidget(securityBox);
    // The export runs in the model; this window only forwards the click.
    connect(diagnostics, &QPushButton::clicked, &m_model, &AppModel::exportDiagnostics);

    layout->addStretch(1);
    connect(&m_model.settings(), &AppSettings::changed, this, [this](const QString &key) {
        // Only this key touches the label; every other setting change is ignored here.
        if (key == u"masterDirectoryPath")
            showMasterFolder();
    });
    showMasterFolder();
}

SettingsWindow::~SettingsWindow() = default;

void SettingsWindow::chooseMasterFolder(const QString &folder)
{
    m_model.setMasterDirectory(folder);
    // Refreshes at once instead of relying on the settings' change signal alone.
    showMasterFolder();
}

void SettingsWindow::showMasterFolder()
{
    const auto folder = m_model.settings().masterDirectoryPath();
    // An unset path, not an empty string, shows the "not chosen" text.
    m_masterFolder->setText(folder ? *folder : QStringLiteral("Belum dipilih"));
}

} // namespace Lumio
