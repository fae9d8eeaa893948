/*
 * Builds the app's non-native file dialogs. All of them delete themselves on close, share a fixed
 * size and show Indonesian dates and sizes through FileListDelegate. The import chooser takes
 * files and folders in one choice. The folder choosers open in the parent of the current folder
 * with that folder preselected, and put a headline row above the grid.
 */
#include "UI/FileChooser.h"

#include <algorithm>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>

namespace Lumio {

namespace {

// The columns of QFileSystemModel.
constexpr int sizeColumn = 1;
constexpr int dateColumn = 3;

QLocale indonesian()
{
    // Supplies Indonesian month names and number formatting for the date and size columns.
    return QLocale(QLocale::Indonesian, QLocale::Indonesia);
}

// Adds text as the dialog's first row, above the folder bar.
void addHeadline(QFileDialog *dialog, const QString &text)
{
    auto *grid = qobject_cast<QGridLayout *>(dialog->layout());
    // Without a grid layout, the dialog gets no headline.
    if (!grid)
        return;
    struct Placed
    {
        QLayoutItem *item;
        int row, column, rowSpan, columnSpan;
    };
    QList<Placed> placed;
    // Each item's position is read before it is taken, since takeAt(0) renumbers the rest. Every
    // item is then re-added one row lower, freeing row 0.
    while (grid->count() > 0) {
        Placed p{};
        grid->getItemPosition(0, &p.row, &p.column, &p.rowSpan, &p.columnSpan);
        p.item = grid->takeAt(0);
        placed.append(p);
    }
    for (const Placed &p : std::as_const(placed))
        grid->addItem(p.item, p.row + 1, p.column, p.rowSpan, p.columnSpan, p.item->alignment());
    auto *headline = new QLabel(text, dialog);
    headline->setObjectName(QStringLiteral("headline"));
    // The headline spans every column of the grid.
    grid->addWidget(headline, 0, 0, 1, grid->columnCount());
}

} // namespace

QString FileListDelegate::text(const QModelIndex &index)
{
    const auto *model = qobject_cast<const QFileSystemModel *>(index.model());
    if (model && index.column() == dateColumn)
        return indonesian().toString(model->lastModified(index), QStringLiteral("d MMM yyyy HH.mm"));
    if (model && index.column() == sizeColumn && !model->isDir(index))
        return indonesian().formattedDataSize(model->size(index), 1);
    return index.data(Qt::DisplayRole).toString();
}

void FileListDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Only the date and size columns are rewritten; the name and type columns keep the default
    // text.
    if (index.column() == dateColumn || index.column() == sizeColumn)
        option->text = text(index);
}

namespace {

void prepareChooser(QFileDialog *dialog)
{
    // The dialog deletes itself once closed, so callers must not use the pointer after that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The delegate and the lookup of the treeView child apply only to Qt's own widget dialog.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->resize(900, 560);
    dialog->setItemDelegate(new FileListDelegate(dialog));
    // Qt sizes the date column for its own, shorter dates.
    if (auto *details = dialog->findChild<QTreeView *>(QStringLiteral("treeView"))) {
        const QFontMetrics metrics(details->font());
        // Sized for a long sample date plus four average characters of slack.
        details->header()->resizeSection(
            dateColumn, metrics.horizontalAdvance(QStringLiteral("30 Agu 2026 23.59")) + 4 * metrics.averageCharWidth());
    }
}

// Takes files and folders in one choice: a chosen folder is taken as it is
// instead of being opened.
class FilesAndFoldersDialog final : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        const bool folderChosen = std::any_of(chosen.cbegin(), chosen.cend(),
                                              [](const QString &path) { return QFileInfo(path).isDir(); });
        // With no folder among the choices, the dialog behaves as usual.
        if (!folderChosen || chosen.isEmpty()) {
            QFileDialog::accept();
            return;
        }
        if (chosen.size() == 1 && QFileInfo(chosen.constFirst()) == QFileInfo(directory().absolutePath())) {
            QFileDialog::accept(); // nothing picked inside the folder shown
            return;
        }
        // Emits the chosen paths itself and ends the dialog, skipping QFileDialog::accept, which
        // would enter the folder instead of returning it.
        Q_EMIT filesSelected(chosen);
        done(QDialog::Accepted);
    }
};

} // namespace

QFileDialog *makeFileChooser(QWidget *parent, const QString &title, const QString &folder, const QString &filter)
{
    // Returns the dialog unopened; the caller shows it.
    auto *dialog = new QFileDialog(parent, title, folder, filter);
    prepareChooser(dialog);
    return dialog;
}

QFileDialog *makeImportChooser(QWidget *parent, const QString &folder)
{
    auto *dialog = new FilesAndFoldersDialog(parent, QStringLiteral("Impor Screenshot"), folder,
                                             QStringLiteral("Gambar dan folder (*.png *.jpg *.jpeg *.heic *.PNG *.JPG "
                                                            "*.JPEG *.HEIC)"));
    prepareChooser(dialog);
    // Lets several images and folders be picked at once.
    dialog->setFileMode(QFileDialog::ExistingFiles);
    return dialog;
}

QFileDialog *makeFolderChooser(QWidget *parent, const QString &title, const QString &acceptText,
                               const QString &headline, const std::optional<QString> &current)
{
    // current is used only if it names an existing folder; otherwise the dialog opens in the home
    // folder.
    const bool known = current && QFileInfo(*current).isDir();
    const QString start = known ? QFileInfo(*current).absolutePath() : QDir::homePath();
    QFileDialog *dialog = makeFileChooser(parent, title, start);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setLabelText(QFileDialog::Accept, acceptText);
    // The headline goes in after setup, shifting the dialog's existing rows down by one.
    addHeadline(dialog, headline);
    if (known)
        dialog->selectFile(QFileInfo(*current).fileName());
    return dialog;
}

QFileDialog *makeMasterFolderChooser(QWidget *parent, const std::optional<QString> &current)
{
    return makeFolderChooser(parent, QStringLiteral("Pilih Folder Induk"), QStringLiteral("Gunakan Folder Induk"),
                             QStringLiteral("Pilih direktori induk tempat folder bulanan seperti 09.September dan "
                                            "10.Oktober disimpan."),
                             current);
}

} // namespace Lumio
