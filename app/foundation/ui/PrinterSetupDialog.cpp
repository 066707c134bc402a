#include "PrinterSetupDialog.h"

#include "DialogAnswers.h"
#include "MsgDlg.h"
#include "PrinterSetupLabels.h"
#include "Printers.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

void FillPapers(QComboBox& papers, const QString& printer, const QString& current) {
    papers.clear();
    papers.addItems(PrinterPaperNames(printer));
    papers.setCurrentIndex(std::max(papers.findText(current), 0));
    papers.setEnabled(papers.count() > 0);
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
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(portrait);
    orientation->addWidget(landscape);
    fields->addRow(texts.printer, printers);
    fields->addRow(texts.paper, papers);
    fields->addRow(texts.orientation, orientation);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setText(MsgDlgTexts().captions[mbOK]);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("Cancel"));
    cancel->setText(MsgDlgTexts().captions[mbCancel]);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    const QStringList names = PrinterNames();
    if (names.isEmpty()) {
        printers->addItem(QStringLiteral("None"));
        printers->setEnabled(false);
        papers->setEnabled(false);
        portrait->setEnabled(false);
        landscape->setEnabled(false);
    } else {
        printers->addItems(names);
        printers->setCurrentIndex(std::max(printers->findText(GetCurrentPrinterName()), 0));
    }
    QString paperName;
    int paperSource = 0;
    GetCurrentPaper(paperName, paperSource);
    FillPapers(*papers, printers->currentText(), paperName);
    (IsPrinterLandscape() ? landscape : portrait)->setChecked(true);
    QObject::connect(printers, &QComboBox::currentTextChanged, &dialog,
                     [papers](const QString& printer) { FillPapers(*papers, printer, QString()); });

    if (ExecModal(dialog) != QDialog::Accepted || names.isEmpty())
        return false;
    SelectPrinterByName(printers->currentText());
    SelectPrinterPaper(papers->currentText(), 0);
    SetPrinterLandscape(landscape->isChecked());
    return true;
}
