/*
 * Wires a prepared folder dialog to the caller's callback and opens it window-modal without
 * blocking. Both choosers share present and differ only in how their dialog is built, so the
 * callback rules are the same for each.
 */
#include "UI/Settings/FolderPicker.h"

#include <QFileDialog>
#include <QPointer>

#include "Pages/Settings/ReportFolderRules.h"
#include "UI/FileChooser.h"

namespace Lumio::FolderPicker {

namespace {

QFileDialog *present(QFileDialog *dialog, QWidget *parent, Chosen chosen)
{
    // If the parent is destroyed while the dialog is open, a later selection is ignored instead of
    // reaching a callback for a dead owner.
    QPointer<QWidget> owner(parent);
    // The dialog is the connection's context, so the connection goes away with the dialog; an
    // empty selection is ignored.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [owner, chosen](const QString &folder) {
        if (owner && !folder.isEmpty())
            chosen(folder);
    });
    dialog->setWindowModality(Qt::WindowModal);
    // open returns at once; the answer arrives later through fileSelected.
    dialog->open();
    return dialog;
}

} // namespace

QFileDialog *chooseMasterDirectory(QWidget *parent, const std::optional<QString> &current, Chosen chosen)
{
    return present(makeMasterFolderChooser(parent, current), parent, std::move(chosen));
}

QFileDialog *chooseReportRoot(QWidget *parent, const std::optional<QString> &current, Chosen chosen)
{
    return present(makeFolderChooser(parent, ReportFolderRules::rootChooserTitle(),
                                     ReportFolderRules::rootChooserAccept(), ReportFolderRules::rootChooserMessage(),
                                     current),
                   parent, std::move(chosen));
}

} // namespace Lumio::FolderPicker
