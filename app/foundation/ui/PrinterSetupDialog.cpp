#include "PrinterSetupDialog.h"

#include "DialogAnswers.h"
#include "DialogOkCancel.h"
#include "PrinterSetupLabels.h"
#include "Printers.h"
#include "RadioTabStop.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QRadioButton>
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

// The note of a printer whose papers are unknown, with why where that is known.
QString PapersUnknownNote(QString cause) {
    const TPrinterSetupTexts& texts = PrinterSetupTexts();
    if (PrintSystemSilent())
        cause = texts.serverNoAnswer;
    return cause.isEmpty() ? texts.papersUnknown : texts.papersUnknown + u'\n' + cause;
}

// Fills the papers of the printer.
void FillPapers(const PaperControls& controls, const QString& printer, const QString& current,
                bool printersListed) {
    QString cause;
    const std::optional<QStringList> names = PrinterPaperNames(printer, &cause);
    controls.papers->clear();
    if (names)
        controls.papers->addItems(*names);
    controls.papers->setCurrentIndex(std::max(controls.papers->findText(current), 0));
    controls.papers->setEnabled(controls.papers->count() > 0);
    const bool known = names.has_value() || !printersListed;
    controls.portrait->setEnabled(printersListed && known);
    controls.landscape->setEnabled(printersListed && known);
    controls.unknown->setText(PapersUnknownNote(cause));
    controls.unknown->setVisible(!known);
}

} // namespace

bool ExecutePrinterSetupDialog(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialogPln"));
    const TPrinterSetupTexts& texts = PrinterSetupTexts();
    dialog.setWindowTitle(texts.title);
    auto* layout = new QVBoxLayout(&dialog);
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

    const QStringList names = PrinterNames();
    if (names.isEmpty()) {
        printers->addItem(QStringLiteral("None"));
        printers->setEnabled(false);
    } else {
        printers->addItems(names);
        printers->setCurrentIndex(std::max(printers->findText(GetCurrentPrinterName()), 0));
    }
    (IsPrinterLandscape() ? landscape : portrait)->setChecked(true);
    QString paperName;
    int paperSource = 0;
    GetCurrentPaper(paperName, paperSource);
    FillPapers(paperControls, printers->currentText(), paperName, !names.isEmpty());
    QObject::connect(printers, &QComboBox::currentTextChanged, &dialog,
                     [paperControls, listed = !names.isEmpty()](const QString& printer) {
                         FillPapers(paperControls, printer, QString(), listed);
                     });

    if (ExecModal(dialog) != QDialog::Accepted || names.isEmpty())
        return false;
    // A printer whose papers are unknown is chosen with the orientation the
    // dialog started from; the sheet then keeps its paper.
    SelectPrinterByName(printers->currentText());
    SelectPrinterPaper(papers->currentText(), 0);
    SetPrinterLandscape(landscape->isChecked());
    return true;
}
