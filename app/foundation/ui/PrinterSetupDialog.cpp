#include "PrinterSetupDialog.h"

#include "DialogAnswers.h"
#include "DialogOkCancel.h"
#include "PrinterPaperChoice.h"
#include "PrinterSetupLabels.h"
#include "Printers.h"
#include "RadioTabStop.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

// The controls that follow the printer chosen: its papers, or, when its driver
// does not tell them, an empty list, the orientation kept and a note why.
struct PaperControls {
    QComboBox* papers;
    QRadioButton* portrait;
    QRadioButton* landscape;
    QLabel* unknown;
};

// The note of a printer whose papers are unknown, with why where that is
// known, and of papers it told that were left out; empty for none.
QString PapersNote(const TPaperNotes& notes, bool known) {
    const TPrinterSetupTexts& texts = PrinterSetupTexts();
    QStringList lines;
    if (!known && PrintSystemSilent())
        lines << texts.papersUnknown << texts.serverNoAnswer;
    else if (!known && notes.NoPapers)
        lines << texts.tellsNoPapers;
    else if (!known)
        lines << texts.papersUnknown;
    if (!known && !PrintSystemSilent() && !notes.Cause.isEmpty())
        lines << QString(texts.serverReason).replace(QStringLiteral("..."), notes.Cause);
    if (notes.LeftOut > 0)
        lines << texts.papersLeftOut;
    return lines.join(u'\n');
}

// Fills the papers of the printer with the one the choice shows; the dialog
// grows to show the note.
void FillPapers(const PaperControls& controls, const TPrinterPaperChoice& choice,
                const QString& printer, bool printersListed) {
    const TPrinterPapersShown shown = choice.ChoosePrinter(printer);
    controls.papers->clear();
    if (shown.Papers)
        controls.papers->addItems(*shown.Papers);
    controls.papers->setCurrentIndex(shown.Current);
    controls.papers->setEnabled(controls.papers->count() > 0);
    const bool known = shown.Papers.has_value() || !printersListed;
    controls.portrait->setEnabled(printersListed && known);
    controls.landscape->setEnabled(printersListed && known);
    const QString note = PapersNote(shown.Notes, known);
    controls.unknown->setText(note);
    controls.unknown->setVisible(!note.isEmpty());
}

} // namespace

std::optional<TPrinterChoice> ExecutePrinterSetupDialog(QWidget* parent,
                                                        const QString& sheetPaper) {
    // Made before the dialog, whose controls ask it until they are gone.
    TPrinterPaperChoice choice(sheetPaper);
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialogPln"));
    const TPrinterSetupTexts& texts = PrinterSetupTexts();
    dialog.setWindowTitle(texts.title);
    auto* layout = new QVBoxLayout(&dialog);
    // The dialog takes the size its contents need, the note's lines included.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* fields = new QFormLayout;
    layout->addLayout(fields);
    auto* printers = new QComboBox(&dialog);
    printers->setObjectName(QStringLiteral("ComboBoxPrinter"));
    auto* papers = new QComboBox(&dialog);
    papers->setObjectName(QStringLiteral("ComboBoxPaper"));
    auto* portrait = new QRadioButton(texts.portrait, &dialog);
    portrait->setObjectName(QStringLiteral("RadioButtonPortrait"));
    auto* landscape = new QRadioButton(texts.landscape, &dialog);
    landscape->setObjectName(QStringLiteral("RadioButtonLandscape"));
    KeepTabStopOnCheckedRadio(portrait);
    KeepTabStopOnCheckedRadio(landscape);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(portrait);
    orientation->addWidget(landscape);
    fields->addRow(texts.printer, printers);
    fields->addRow(texts.paper, papers);
    fields->addRow(texts.orientation, orientation);
    layout->addWidget(MakeOkCancelButtons(dialog));

    auto* unknown = new QLabel(&dialog);
    unknown->setObjectName(QStringLiteral("LabelPapersUnknown"));
    unknown->setWordWrap(true);
    layout->insertWidget(1, unknown);
    const PaperControls paperControls{papers, portrait, landscape, unknown};

    QStringList names;
    {
        const TPrintSystemAction opening;
        names = PrinterNames();
        if (names.isEmpty()) {
            printers->addItem(QStringLiteral("None"));
            printers->setEnabled(false);
        } else {
            printers->addItems(names);
            printers->setCurrentIndex(std::max(printers->findText(GetCurrentPrinterName()), 0));
        }
        (IsPrinterLandscape() ? landscape : portrait)->setChecked(true);
        FillPapers(paperControls, choice, printers->currentText(), !names.isEmpty());
    }
    QObject::connect(printers, &QComboBox::currentTextChanged, &dialog,
                     [paperControls, &choice, listed = !names.isEmpty()](const QString& printer) {
                         FillPapers(paperControls, choice, printer, listed);
                     });
    // Only the user's own pick, by mouse or by keys, not a printer's list
    // filled in.
    QObject::connect(papers, &QComboBox::activated, &dialog,
                     [papers, &choice](int index) { choice.PickPaper(papers->itemText(index)); });

    if (ExecModal(dialog) != QDialog::Accepted || names.isEmpty())
        return std::nullopt;
    // A printer whose papers are unknown is chosen with the orientation the
    // dialog started from; the sheet then keeps its paper.
    return TPrinterChoice{printers->currentText(), papers->currentText(), landscape->isChecked()};
}
