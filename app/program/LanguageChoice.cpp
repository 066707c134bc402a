#include "LanguageChoice.h"

#include "DialogAnswers.h"
#include "FileDialogs.h"

QString ChooseLanguageFile(const QString& programFolder) {
    QFileDialog dialog;
    SetupFileDialog(&dialog, false, false, QStringLiteral("Select language file for Sorvan"),
                    QString(), programFolder, QStringLiteral("Sorvan language file (*.lng)|*.lng"),
                    1);
    dialog.setDefaultSuffix(QStringLiteral("lng"));
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
