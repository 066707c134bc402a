#include "LanguageChoice.h"

#include "DialogAnswers.h"
#include "FileDialogs.h"
#include "FisUtil.h"
#include "LangSetup.h"
#include "MulDiv.h"
#include "ProgramForm.h"

#include <QFileDialog>
#include <QSplitter>

namespace {

QString LanguageTextOr(int line, const QString& design) {
    const QString text = ProgLangFile().GetLangCapt(line);
    return text.isEmpty() ? design : text;
}

// The dialog's size in pixels of the design density: room for the names of
// the language files beside the folder list.
constexpr int DesignWidth = 640;
constexpr int DesignHeight = 400;
constexpr int DesignPlacesWidth = 130;

} // namespace

void SetupLanguageChoice(QFileDialog& dialog, const QString& programFolder) {
    const QString title = LanguageTextOr(LangLineLanguageChoiceTitle,
                                         QStringLiteral("Select language file for Sorvan"));
    const QString filter = FilterFromLanguage(LanguageTextOr(
        LangLineLanguageChoiceFilter, QStringLiteral("Sorvan language file (*.lng)|*.lng")));
    SetupFileDialog(&dialog, false, false, title, QString(), programFolder, filter, 1);
    dialog.setDefaultSuffix(QStringLiteral("lng"));
    // The names alone: no columns of sizes and dates to cut them short.
    dialog.setViewMode(QFileDialog::List);
    const int ppi = ControlPixelsPerInch(&dialog);
    dialog.resize(MulDiv(DesignWidth, ppi, ProgramForm::DesignPixelsPerInch),
                  MulDiv(DesignHeight, ppi, ProgramForm::DesignPixelsPerInch));
    // The places beside the list wide enough for their names.
    if (auto* places = dialog.findChild<QSplitter*>(QStringLiteral("splitter")))
        places->setSizes({MulDiv(DesignPlacesWidth, ppi, ProgramForm::DesignPixelsPerInch),
                          MulDiv(DesignWidth, ppi, ProgramForm::DesignPixelsPerInch)});
}

QString ChooseLanguageFile(const QString& programFolder) {
    QFileDialog dialog;
    SetupLanguageChoice(dialog, programFolder);
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
