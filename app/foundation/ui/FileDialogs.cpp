/*
 * Turns the program's "description|pattern" filters into Qt name filters, sets up a QFileDialog
 * with them and runs it modally. RunFileDialog joins the filter parts, derives the starting pair
 * from the file name's extension and lets SetupFileDialog prepare the dialog. After a confirmed
 * choice it copies the files, the first name and the filter pair back into its reference
 * arguments. Pairs count from 1 at this interface but from 0 inside the lists, so the conversion
 * happens on the way in and on the way out.
 */
#include "FileDialogs.h"

#include "DialogAnswers.h"
#include "FisUtil.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>

namespace {

// Used in place of an empty filter; FilterToNameFilters turns it into the one entry "(*.*) (*)".
const QString everyFile = QStringLiteral("(*.*)|*.*");

// Gives "a/b" for "a/b/c.txt", and an empty string for a name without a slash.
QString folderOf(const QString& fileName) {
    const qsizetype slash = fileName.lastIndexOf(u'/');
    return slash < 0 ? QString() : fileName.left(slash);
}

// The pair (from 0) of the dialog's chosen name filter, which the dialog
// names without its masks; -1 when none is chosen.
qsizetype chosenFilterIndex(const QFileDialog& dialog) {
    const QString chosen = dialog.selectedNameFilter();
    const QStringList nameFilters = dialog.nameFilters();
    for (qsizetype i = 0; i < nameFilters.size(); ++i) {
        const QString& nameFilter = nameFilters[i];
        // The cut is at the last " (", so a description with parentheses of its own keeps them. An
        // entry without " (" is compared whole, because left(-1) returns the full string. Of two
        // pairs with the same description the first one wins.
        if (nameFilter == chosen || nameFilter.left(nameFilter.lastIndexOf(u" (")) == chosen)
            return i;
    }
    return -1;
}

// Both paths are made absolute and cleaned first, so a relative path, a trailing slash or a ".."
// part does not make equal folders differ. Upper and lower case count as the same.
bool sameFolder(const QString& a, const QString& b) {
    return QDir::cleanPath(QDir(a).absolutePath())
               .compare(QDir::cleanPath(QDir(b).absolutePath()), Qt::CaseInsensitive) == 0;
}

// Qt sizes the detail view's columns for sample texts (26 "w"s of a name,
// "mp3Folder", "10/29/81 02:02PM"), which cuts the types and dates a locale
// writes longer and pushes them out of sight behind a wide name column; each
// folder loaded sizes every column to what it shows.
void SizeDetailColumnsToContents(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = dialog.findChild<QFileSystemModel*>();
    // The two children belong to Qt's own dialog widgets and are looked up by type and by Qt's
    // object name; without them the columns simply keep Qt's widths.
    if (!view || !model)
        return;
    // The view is the connection's context object, so the lambda is disconnected when the view
    // goes and never uses a dead pointer.
    QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [view] {
        for (int column = 0; column < view->header()->count(); ++column)
            view->resizeColumnToContents(column);
    });
}

} // namespace

// "Text|*.txt;*.log|All|*.*" becomes "Text (*.txt *.log)" and "All (*)". The loop takes complete
// pairs only, so a last description without a pattern is dropped.
QStringList FilterToNameFilters(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList nameFilters;
    for (qsizetype at = 0; at + 1 < parts.size(); at += 2) {
        QStringList masks = parts[at + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& mask : masks) {
            mask = mask.trimmed();
            // As a Qt wildcard "*.*" demands a dot in the name, which would hide files without an
            // extension.
            if (mask == QStringLiteral("*.*"))
                mask = QStringLiteral("*");
        }
        nameFilters.append(parts[at] + QStringLiteral(" (") + masks.join(u' ') + u')');
    }
    return nameFilters;
}

void SetupFileDialog(QFileDialog* dialog, bool isSave, bool multiSelect, const QString& title,
                     const QString& fileName, const QString& initialDir, const QString& filter,
                     int filterIndex) {
    if (!dialog)
        return;
    // This has to come before the column sizing: it makes Qt build its own widgets, which
    // SizeDetailColumnsToContents looks up.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    SizeDetailColumnsToContents(*dialog);
    // The descriptions already name their patterns.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setAcceptMode(isSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(isSave        ? QFileDialog::AnyFile
                        : multiSelect ? QFileDialog::ExistingFiles
                                      : QFileDialog::ExistingFile);
    dialog->setWindowTitle(title);
    const QString used = filter.isEmpty() ? everyFile : filter;
    const QStringList nameFilters = FilterToNameFilters(used);
    dialog->setNameFilters(nameFilters);
    // Taken from the caller's filter and not from the substitute, so without a filter no extension
    // is added to a typed name.
    dialog->setDefaultSuffix(filter.isEmpty() ? QString() : GetFilterExt(filter, filterIndex));
    if (filterIndex >= 1 && filterIndex <= nameFilters.size())
        dialog->selectNameFilter(nameFilters[filterIndex - 1]);

    // Only a name to be saved is corrected; an open dialog must keep the name as given to find the
    // existing file.
    QString name = isSave ? MakeValidFileName(fileName, true, false) : fileName;
    if (!initialDir.isEmpty()) {
        // The folder is set before the file is selected, because selectFile moves the dialog to
        // the folder of an absolute name. Such a name therefore overrides initialDir when its
        // folder is a different one.
        dialog->setDirectory(initialDir);
        if (FolderExists(initialDir) && sameFolder(initialDir, folderOf(name)))
            name = QFileInfo(name).fileName();
    }
    dialog->selectFile(name);
}

bool RunFileDialog(QStringList* files, QString& fileName, int& filterIndex,
                   const TStringsArray& filterParts, const QString& title,
                   const QString& initialDir, bool isSave, bool multiSelect) {
    const QString filter = JoinFilterParts(filterParts);
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot counts only after the last slash: "dir/report.txt" gives ".txt", "a.b/report" gives
    // nothing.
    const QString extension = dot > fileName.lastIndexOf(u'/') ? fileName.mid(dot) : QString();
    // This is written before the dialog opens, so filterIndex keeps the pair found here even when
    // the user cancels.
    filterIndex = FindFilterIndex(filter, extension, filterIndex);
    QFileDialog dialog(QApplication::activeWindow());
    SetupFileDialog(&dialog, isSave, multiSelect, title, fileName, initialDir, filter, filterIndex);
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (multiSelect && files)
        *files = chosen;
    fileName = chosen.first();
    const qsizetype chosenFilter = chosenFilterIndex(dialog);
    // With no recognisable filter the index found from the extension stays.
    if (chosenFilter >= 0)
        filterIndex = int(chosenFilter) + 1;
    return true;
}

bool RunFileDialogEx(QStringList* files, QString& fileName, int& filterIndex,
                     const TStringsArray& filterParts, const QString& title,
                     const QString& initialDir, bool isSave, bool multiSelect, int&) {
    return RunFileDialog(files, fileName, filterIndex, filterParts, title, initialDir, isSave,
                         multiSelect);
}
