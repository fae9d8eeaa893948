#pragma once

#include <functional>
#include <optional>

#include <QString>

class QFileDialog;
class QWidget;

namespace Lumio {

// The folder choosers of the settings and the first-run wizard: Qt's own
// dialog, window-modal over parent, answering through chosen (never called
// when the user cancels). The dialog is returned, open, for tests.
namespace FolderPicker {

using Chosen = std::function<void(const QString &folder)>;

// The master folder ("Gunakan Folder Induk").
QFileDialog *chooseMasterDirectory(QWidget *parent, const std::optional<QString> &current, Chosen chosen);
// The report-folder root on the synced Google Drive ("Gunakan Folder Laporan").
QFileDialog *chooseReportRoot(QWidget *parent, const std::optional<QString> &current, Chosen chosen);

} // namespace FolderPicker

} // namespace Lumio
