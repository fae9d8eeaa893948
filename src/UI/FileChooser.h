#pragma once

#include <optional>

#include <QStyledItemDelegate>

class QFileDialog;

namespace Lumio {

// Shows the file dialog's modification dates and sizes in the Indonesian
// form ("14 Des 2026 13.15"); Qt writes them in the desktop's language.
class FileListDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileListDelegate)

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The text shown for index of a file system model.
    static QString text(const QModelIndex &index);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

// Qt's own file dialog (deleted on close) opening in folder, with the
// Indonesian dates and sizes; filter may be empty.
QFileDialog *makeFileChooser(QWidget *parent, const QString &title, const QString &folder,
                             const QString &filter = {});

// The screenshot chooser: PNG, JPEG and HEIC images and folders, several at
// once; filesSelected() carries the chosen paths in their order.
QFileDialog *makeImportChooser(QWidget *parent, const QString &folder);

// A chooser of one folder (new folders allowed) with a line on top saying
// what it is for and its own accept button; opens beside current with it
// selected, or in the home folder.
QFileDialog *makeFolderChooser(QWidget *parent, const QString &title, const QString &acceptText,
                               const QString &headline, const std::optional<QString> &current);
// The master folder chooser: folders only, new folders allowed, one line on
// top saying what the master folder is and the accept button "Gunakan Folder
// Induk". Opens beside current with it selected, or in the home folder.
QFileDialog *makeMasterFolderChooser(QWidget *parent, const std::optional<QString> &current);

} // namespace Lumio
