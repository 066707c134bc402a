/*
 * Builds and runs the sheet set-up controls for the longitudinal and the cross-section sheet on a
 * form layout that already holds their edits. CreateSheet finds those edits by name and inserts
 * labels, buttons, preview and legend around them. Each sheet has a working TPrnPaper copy, which
 * Load fills, TakeEdits brings up to date from the edits and Collect writes back to the
 * configuration. The drawing methods work from that copy and from the current values of the
 * controls, and they do nothing until Activate has run. Printer and page choices end in
 * RefreshSheet, which takes the edits, shows the information again, clears the enlargement and
 * redraws.
 */
#include "FrmCfgProfSheets.h"

#include "EditReal.h"
#include "FctStrMessages.h"
#include "FormBuilder.h"
#include "FrameLegenda.h"
#include "LangSetup.h"
#include "MsgDlg.h"
#include "MulDiv.h"
#include "PageSetupDialog.h"
#include "PrinterSetupDialog.h"
#include "PrinterSetupLabels.h"
#include "Printers.h"
#include "ProfCfgFile.h"
#include "ProgramForm.h"
#include "UnitSystems.h"

#include <core/CfgProfLangLines.h>
#include <core/CfgUnitConversion.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace {

// The insertion marker: a red cross on a white square, of an odd width.
QPixmap MarkerPicture(int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // The pen grows with the picture but is at least one pixel wide: a size of 11 gives 11 / 6 = 1
    // and a middle of 5, with five pixels on either side of the line.
    painter.setPen(QPen(Qt::red, std::max(1, size / 6)));
    const int middle = size / 2;
    painter.drawLine(0, middle, size - 1, middle);
    painter.drawLine(middle, 0, middle, size - 1);
    return picture;
}

// A sheet seen from above with the arrow of its reading direction.
QPixmap OrientationPicture(int width, int height) {
    QPixmap picture(width, height);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    painter.setBrush(QColor(0xf0, 0xf0, 0xf0));
    // The half-pixel offset puts the one-pixel outline on whole pixels, since antialiasing would
    // otherwise blur it over two.
    painter.drawRect(QRectF(0.5, 0.5, width - 1, height - 1));
    painter.setPen(QPen(QColor(0x30, 0x70, 0xc0), std::max(2, width / 12)));
    const QPointF top(width / 2.0, height * 0.2);
    const QPointF bottom(width / 2.0, height * 0.8);
    painter.drawLine(top, bottom);
    painter.drawLine(top, QPointF(width * 0.3, height * 0.4));
    painter.drawLine(top, QPointF(width * 0.7, height * 0.4));
    return picture;
}

// The style is bound to the object name, so each shape on the canvas needs a name of its own. The
// canvas owns the shape, mouse events pass through it, and it stays hidden until DrawPagePreview
// places it.
QFrame* MakeShape(QWidget* canvas, const QString& name, const QString& style) {
    auto* shape = new QFrame(canvas);
    shape->setObjectName(name);
    shape->setStyleSheet(QStringLiteral("QFrame#%1 { %2 }").arg(name, style));
    shape->setAttribute(Qt::WA_TransparentForMouseEvents);
    shape->hide();
    return shape;
}

} // namespace

TCfgSheetsPage::TCfgSheetsPage(ProgramForm* form, QFormLayout* fields)
    : QObject(form), FForm(form), FFields(fields) {
    setObjectName(QStringLiteral("SheetsPage"));
    // Filled before the sheets are created, because CreateSheet gives the address of this list to
    // both legends.
    FLegendIcons = LegendTitleIcons();
    CreateSheet(true);
    CreateSheet(false);
    FPageShown = Page();
    // eventFilter waits for this widget's first show event to ask for the printers.
    FPageShown->installEventFilter(this);
}

// Gives both legends the same list again, so that they take up the icons after its contents were
// drawn anew.
void TCfgSheetsPage::ShowLegendIcons() {
    for (const Sheet& sheet : FSheets)
        if (sheet.Legend)
            sheet.Legend->SetImageListLagTop(&FLegendIcons);
}

// Tells the two sheets' controls apart by a suffix: "EditRealPlnDimXcart" becomes
// "EditRealPlnDimXcartPL" for the longitudinal sheet and "EditRealPlnDimXcartPT" for the other.
// The field table's names must follow the same pattern, or the lookups find nothing.
QString TCfgSheetsPage::Name(const char* name, bool isPL) const {
    return QString::fromLatin1(name) + (isPL ? QStringLiteral("PL") : QStringLiteral("PT"));
}

QWidget* TCfgSheetsPage::Page() const {
    return FFields->parentWidget();
}

// The search goes through all descendants of the page, so a control is still found after it has
// been moved into a nested box.
TEditReal* TCfgSheetsPage::RealEdit(const char* name, bool isPL) const {
    return Page()->findChild<TEditReal*>(Name(name, isPL));
}

// Shared by the label's fixed size and by the picture drawn into it, which must agree.
int TCfgSheetsPage::PictogramSide() const {
    return Scaled(40);
}

// Turns design pixels into pixels at the form's density: at one and a half times the design
// density, 40 becomes 60.
int TCfgSheetsPage::Scaled(int pixels) const {
    return MulDiv(pixels, FForm->pixelsPerInch(), ProgramForm::DesignPixelsPerInch);
}

// Follows the unit button checked at the moment of the call, not the loaded configuration, so
// during a change of units the result depends on whether the button has already switched. Without
// the button group the metric system is assumed.
TPageUM TCfgSheetsPage::PageUM() const {
    const auto* units =
        FForm->findChild<QButtonGroup*>(QStringLiteral("RadioGroupUnitatiTipItems"));
    return SheetPageUM(units ? units->checkedId() : UnitSystemMetric);
}

// Places its rows relative to controls that are already in the layout. Each insertion shifts the
// rows below it, so the row is looked up again before each new group.
void TCfgSheetsPage::CreateSheet(bool isPL) {
    Sheet& sheet = SheetOf(isPL);
    const FormBuilder make(FFields->parentWidget());
    // Returns a temporary byte array: constData() on it is valid only within the same full
    // expression, so the pointer must not be kept in a variable.
    const auto latin = [&](const char* name) { return Name(name, isPL).toLatin1(); };
    const auto rowOf = [this](QWidget* widget) {
        // Stays -1 for a widget that has no row in the layout.
        int row = -1;
        QFormLayout::ItemRole role;
        FFields->getWidgetPosition(widget, &row, &role);
        return row;
    };

    // The heading, the printer's information and buttons before the sheet's
    // edits.
    int row = rowOf(RealEdit("EditRealPlnCorPrinArea", isPL));
    auto* heading = make.make<QLabel>(latin("LabelPlnPag").constData(),
                                      isPL ? QStringLiteral("Pagina profile longitudinale")
                                           : QStringLiteral("Pagina profile transversale"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    // The second sheet's heading gets extra space above it, to part it from the first sheet's
    // rows.
    heading->setContentsMargins(0, isPL ? 0 : Scaled(8), 0, Scaled(2));
    FFields->insertRow(row++, heading);
    const char* captions[4][2] = {{"LabelPlnNamePrinter", "Imprimanta: "},
                                  {"LabelPlnOrPag", "Orientare pagina"},
                                  {"LabelPlnDimPag", "Dimensiune pagina"},
                                  {"LabelPlnPrintArea", "Spatiu de printare"}};
    // The labels are kept in the order ShowInfo passes them on: printer, orientation, paper size,
    // printable area. As row advances with each insertion, they also appear in that order, above
    // the correction edit.
    for (int i = 0; i < 4; ++i) {
        auto* caption = make.make<QLabel>(latin(captions[i][0]).constData(),
                                          QString::fromLatin1(captions[i][1]));
        sheet.Info[i] = make.make<QLabel>(
            (QByteArray("LabelPlnInfo") + (isPL ? "PL" : "PT") + QByteArray::number(i + 1))
                .constData());
        sheet.Info[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        FFields->insertRow(row++, caption, sheet.Info[i]);
    }
    auto* buttons = new QWidget(FFields->parentWidget());
    auto* buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    auto* printer = make.in(buttons).make<QPushButton>(latin("ButtonPlnSetPrinter").constData(),
                                                       QStringLiteral("Selecteaza imprimanta"));
    auto* page =
        make.in(buttons).make<QPushButton>(latin("ButtonPlnSetPag").constData(),
                                           QStringLiteral("Selecteaza pagina si margini chenar"));
    for (QPushButton* button : {printer, page}) {
        // In a dialog Qt makes push buttons auto-default, and Enter pressed in an edit could then
        // open the printer or page dialog.
        button->setAutoDefault(false);
        buttonsLayout->addWidget(button);
    }
    buttonsLayout->addStretch(1);
    FFields->insertRow(row, buttons);
    connect(printer, &QPushButton::clicked, this, [this, isPL] { PrinterButtonClick(isPL); });
    connect(page, &QPushButton::clicked, this, [this, isPL] { PageButtonClick(isPL); });

    // The position pictogram beside its up-down.
    auto* position = Page()->findChild<QSpinBox*>(Name("UpDownPlnPozInsCartus", isPL));
    row = rowOf(position);
    // takeRow removes the row without deleting its widgets, so the caption and the up-down can be
    // put back in the same place, the up-down now inside a box with the pictogram.
    const QFormLayout::TakeRowResult taken = FFields->takeRow(row);
    auto* positionBox = new QWidget(FFields->parentWidget());
    auto* positionLayout = new QHBoxLayout(positionBox);
    positionLayout->setContentsMargins(0, 0, 0, 0);
    position->setParent(positionBox);
    positionLayout->addWidget(position);
    sheet.Pictogram = make.in(positionBox).make<QLabel>(latin("ImagePlnPozCartus").constData());
    sheet.Pictogram->setFrameShape(QFrame::StyledPanel);
    // The two extra pixels leave room for the label's border round the picture.
    sheet.Pictogram->setFixedSize(PictogramSide() + 2, PictogramSide() + 2);
    positionLayout->addWidget(sheet.Pictogram);
    positionLayout->addStretch(1);
    FFields->insertRow(row, taken.labelItem ? taken.labelItem->widget() : nullptr, positionBox);
    // The layout items now belong to the caller. Deleting them leaves their widgets alive, which
    // have already been placed again.
    delete taken.labelItem;
    delete taken.fieldItem;
    // The position decides both the pictogram and where the title block lies on the page, so both
    // are drawn again.
    connect(position, &QSpinBox::valueChanged, this, [this, isPL] {
        DrawInsPointPictogram(isPL);
        DrawPagePreview(isPL);
    });

    // The title block's long caption on a row of its own above its chooser,
    // so that it does not widen the captions' column and leave the edits no
    // room for their unit texts.
    auto* caption =
        Page()->findChild<QLabel*>(QStringLiteral("Label") + Name("EditPlnBlocCartus", isPL));
    if (caption && (row = rowOf(caption)) >= 0) {
        // The caption and its chooser leave the row together. The caption comes back alone across
        // both columns, and the chooser goes one row lower with an empty caption, which keeps it
        // in the edits' column.
        const QFormLayout::TakeRowResult chooser = FFields->takeRow(row);
        FFields->insertRow(row, caption);
        FFields->insertRow(row + 1, static_cast<QWidget*>(nullptr),
                           chooser.fieldItem ? chooser.fieldItem->widget() : nullptr);
        delete chooser.labelItem;
        delete chooser.fieldItem;
    }

    // "Mareste pagina" and the preview after the sheet's last edit.
    row = rowOf(RealEdit("EditRealPlnDimYcart", isPL)) + 1;
    sheet.ZoomCheck = make.make<QCheckBox>(latin("CheckBoxPlnZoomPag").constData(),
                                           QStringLiteral("Mareste pagina"));
    FFields->insertRow(row++, sheet.ZoomCheck);
    connect(sheet.ZoomCheck, &QCheckBox::toggled, this, [this, isPL] { ZoomChanged(isPL); });
    auto* panel = make.make<QFrame>(latin("PanelPlnViewPag").constData());
    panel->setFrameShape(QFrame::StyledPanel);
    // A square panel: the page keeps its proportions in it.
    panel->setFixedSize(Scaled(300), Scaled(300));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    sheet.ScrollBox = make.in(panel).make<QScrollArea>(latin("ScrollBoxPlnPag").constData());
    sheet.ScrollBox->setFrameShape(QFrame::NoFrame);
    // The canvas keeps the size DrawPagePreview gives it. An enlarged page can then exceed the
    // viewport and be scrolled instead of being squeezed to fit.
    sheet.ScrollBox->setWidgetResizable(false);
    sheet.Canvas = new QWidget;
    sheet.Canvas->setObjectName(Name("ScrollBoxPlnPag", isPL) + QStringLiteral("Content"));
    sheet.ScrollBox->setWidget(sheet.Canvas);
    panelLayout->addWidget(sheet.ScrollBox);
    // The panel on the left of its row, the legend of its shapes beside it.
    auto* previewRow = make.make<QWidget>(latin("PanelPlnPreviewRow").constData());
    auto* previewLayout = new QHBoxLayout(previewRow);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    // The panel was made on the page itself and moves into the row here, so that it shares a
    // layout with the legend.
    panel->setParent(previewRow);
    previewLayout->addWidget(panel, 0, Qt::AlignTop);
    sheet.Legend = new TFrameLegenda(previewRow);
    sheet.Legend->setObjectName(Name("FrameLeg", isPL));
    // Its design texts explain this preview's shapes as they are; the title
    // block's space is drawn, so its line shows.
    sheet.Legend->SetVisibleInfo5(true);
    sheet.Legend->SetImageListLagTop(&FLegendIcons);
    previewLayout->addWidget(sheet.Legend, 0, Qt::AlignTop);
    previewLayout->addStretch(1);
    FFields->insertRow(row, previewRow);
    // A resized viewport needs a new drawing, which eventFilter starts.
    sheet.ScrollBox->viewport()->installEventFilter(this);

    // Sibling widgets stack in the order they are created: background, paper, printable area,
    // frame, title block, then the pictures. Changing this order would hide shapes behind others.
    sheet.Background = MakeShape(sheet.Canvas, Name("ShapePlnBkg", isPL),
                                 QStringLiteral("background: #8c8c8c; border: none;"));
    sheet.PaperShape = MakeShape(sheet.Canvas, Name("ShapePlnPag", isPL),
                                 QStringLiteral("background: white; border: 1px solid #404040;"));
    sheet.PrintArea =
        MakeShape(sheet.Canvas, Name("ShapePlnPrintArea", isPL),
                  QStringLiteral("background: transparent; border: 1px dashed #3070c0;"));
    // Has no style yet, because its border width depends on the page's scale and is set at each
    // drawing.
    sheet.Frame = MakeShape(sheet.Canvas, Name("ShapePlnChen", isPL), QString());
    sheet.TitleBlock =
        MakeShape(sheet.Canvas, Name("ShapePlnCart", isPL),
                  QStringLiteral("background: rgba(255, 196, 0, 110); border: 1px solid #a05a00;"));
    const FormBuilder onCanvas = make.in(sheet.Canvas);
    sheet.Portrait = onCanvas.make<QLabel>(latin("ImagePlnSensPrintPortrait").constData());
    sheet.Landscape = onCanvas.make<QLabel>(latin("ImagePlnSensPrintLandscape").constData());
    sheet.Marker = onCanvas.make<QLabel>(latin("ImagePlnPctInsCartus").constData());
    for (QLabel* picture : {sheet.Portrait, sheet.Landscape, sheet.Marker}) {
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        picture->hide();
    }

    // Leaving the correction, the frame width or a title-block size redraws.
    for (const char* name : {"EditRealPlnCorPrinArea", "EditRealPlnGrChen", "EditRealPlnDimXcart",
                             "EditRealPlnDimYcart"})
        if (TEditReal* edit = RealEdit(name, isPL))
            connect(edit, &QLineEdit::editingFinished, this, [this, isPL] {
                // The edits are taken first, since the preview draws the printable area and the
                // frame from the working copy. The title-block sizes are read straight from their
                // edits.
                TakeEdits(isPL);
                DrawPagePreview(isPL);
            });
}

void TCfgSheetsPage::Load(const TProfCfgFile& cfg) {
    const TCfgPlanseRec* records[2] = {&cfg.CfgPlnPL, &cfg.CfgPlnPT};
    // The unit comes from the configuration being loaded, while the preview drawn below asks the
    // unit buttons through PageUM().
    const TPageUM pageUM = SheetPageUM(cfg.CfgUnits.TipSysUnits);
    for (int i = 0; i < 2; ++i) {
        const bool isPL = i == 0;
        Sheet& sheet = SheetOf(isPL);
        // A printer this machine lacks stays the sheet's until the user
        // chooses another.
        sheet.Paper = records[i]->PrnPaperPlansa;
        sheet.Paper.SetPageUM(pageUM);
        ShowInfo(isPL);
        sheet.Paper.VerValPlnMargini(pageUM);
        // Cleared before the drawing, so that a page loaded while another was enlarged starts at
        // its plain size.
        ClearZoom(isPL);
        DrawPagePreview(isPL);
        DrawInsPointPictogram(isPL);
    }
}

void TCfgSheetsPage::Collect(TProfCfgFile& cfg) {
    TCfgPlanseRec* records[2] = {&cfg.CfgPlnPL, &cfg.CfgPlnPT};
    for (int i = 0; i < 2; ++i) {
        const bool isPL = i == 0;
        // An edit that still has the focus may not have reported its end, so its value is fetched
        // here before the copy is written.
        TakeEdits(isPL);
        // Just the paper part of the record is replaced; its other fields are left as they were.
        records[i]->PrnPaperPlansa = SheetOf(isPL).Paper;
    }
}

void TCfgSheetsPage::Activate() {
    // Set before the loop, because both drawing methods return at once while it is false.
    FActivated = true;
    for (const bool isPL : {true, false}) {
        DrawPagePreview(isPL);
        DrawInsPointPictogram(isPL);
    }
}

TCfgSheetControls TCfgSheetsPage::SheetControls(bool isPL) const {
    TCfgSheetControls controls;
    // This is the working copy as last taken: a correction or frame width still being typed is not
    // in it. The values below are read from the controls as they stand.
    controls.Paper = FSheets[isPL ? 0 : 1].Paper;
    controls.BlocCartus = Page()->findChild<QLineEdit*>(Name("EditPlnBlocCartus", isPL))->text();
    controls.PozInsCartus =
        Page()->findChild<QSpinBox*>(Name("UpDownPlnPozInsCartus", isPL))->value();
    controls.AtribNoPage = Page()->findChild<QLineEdit*>(Name("EditPlnAtribNoPlan", isPL))->text();
    controls.AtribScLung = Page()->findChild<QLineEdit*>(Name("EditPlnAtribScLung", isPL))->text();
    controls.AtribScCote = Page()->findChild<QLineEdit*>(Name("EditPlnAtribScCote", isPL))->text();
    controls.DimXcart = RealEdit("EditRealPlnDimXcart", isPL)->ValueReal();
    controls.DimYcart = RealEdit("EditRealPlnDimYcart", isPL)->ValueReal();
    return controls;
}

void TCfgSheetsPage::TakeEdits(bool isPL) {
    Sheet& sheet = SheetOf(isPL);
    const TEditReal* correction = RealEdit("EditRealPlnCorPrinArea", isPL);
    // The edit shows a value rounded to its number of decimals, so the correction held so far, in
    // inches, is passed along with it.
    const double corAreaInch = CorrectionInchFromEdit(
        correction->ValueReal(), correction->Options().NoDec(), PageUM(), sheet.Paper.CorAreaInch);
    sheet.Paper = CollectSheetPaper(sheet.Paper, corAreaInch,
                                    RealEdit("EditRealPlnGrChen", isPL)->ValueReal(), PageUM());
}

void TCfgSheetsPage::ShowInfo(bool isPL) {
    const Sheet& sheet = SheetOf(isPL);
    // A non-zero orientation counts as landscape, here and where the printer is applied.
    ShowPrinterSetupLabels(sheet.Paper.PrinterName, sheet.Paper.Orientation != 0,
                           sheet.Paper.PaperName, sheet.Paper.PrintArea, sheet.Info[0],
                           sheet.Info[1], sheet.Info[2], sheet.Info[3]);
}

void TCfgSheetsPage::ClearZoom(bool isPL) {
    Sheet& sheet = SheetOf(isPL);
    // Without the blocker, clearing the box would run ZoomChanged and draw at once. The zoom is
    // therefore reset by hand, and the callers draw afterwards.
    const QSignalBlocker block(sheet.ZoomCheck);
    sheet.ZoomCheck->setChecked(false);
    sheet.Zoom = 1;
}

void TCfgSheetsPage::RefreshSheet(bool isPL, bool fromPrinter) {
    // Comes first, so that ReadPrinterSetup works with the correction now in the edit.
    TakeEdits(isPL);
    Sheet& sheet = SheetOf(isPL);
    if (fromPrinter)
        ReadPrinterSetup(PageUM(), sheet.Paper.CorAreaInch, sheet.Info[0], sheet.Info[1],
                         sheet.Info[2], sheet.Info[3], sheet.Paper);
    else
        ShowInfo(isPL);
    ClearZoom(isPL);
    DrawPagePreview(isPL);
}

void TCfgSheetsPage::ConvertFrameMargins(int toUnitSystem) {
    for (Sheet& sheet : FSheets)
        ::ConvertFrameMargins(sheet.Paper, toUnitSystem, sheet.EnteredMargins);
}

void TCfgSheetsPage::TakeEditsOfBothSheets() {
    // TakeEdits reads the edits in the unit of the checked button, so both the button and the
    // edits must already be in the new system when this runs.
    for (const bool isPL : {true, false})
        TakeEdits(isPL);
}

void TCfgSheetsPage::ShowNewPageUnit() {
    for (const bool isPL : {true, false}) {
        // The text is renewed before ShowInfo, which copies it into the label.
        RefreshPrintAreaText(SheetOf(isPL).Paper);
        ShowInfo(isPL);
        ClearZoom(isPL);
        DrawPagePreview(isPL);
    }
}

QString TCfgSheetsPage::PrintServerSilentText() {
    return LangTextOf(ProgLangFile(), CfgProfPageLangTable(), "FSPrintServerSilent",
                      QStringLiteral("The print server did not answer: no printer is listed in "
                                     "this run, and the sheets keep their printer, paper and "
                                     "margins."));
}

void TCfgSheetsPage::AskForPrinters() {
    const TPrintSystemAction action;
    // Called for its effect, with the list itself dropped: asking for the names is what shows
    // whether the print server answers.
    PrinterNames();
    if (PrintSystemSilent())
        ShowMsgInfo(PrintServerSilentText(), true, false, false);
}

QString TCfgSheetsPage::NoPrinterText() {
    // The cases go from the most specific: a silent server, then an empty list without a reason,
    // which is told as no printer installed, and last a list left empty for a reason, which is put
    // into the text.
    if (PrintSystemSilent())
        return PrintServerSilentText();
    const QString cause = PrinterListCause();
    if (cause.isEmpty())
        return LangTextOf(ProgLangFile(), CfgProfPageLangTable(), "FSNoPrinter",
                          QStringLiteral("No printer is installed: the sheet keeps its printer, "
                                         "paper and margins."));
    QString text = ProgLangFile().GetLangCapt(LangLineNoPrinterListedReason);
    if (text.isEmpty())
        text = QStringLiteral("No printer is listed: the print system gave the reason „...”. The "
                              "sheets keep their printer, paper and margins.");
    return FillPlaceholder(text, cause);
}

// True means that there is no printer and that the user has been told, so callers stop on true.
bool TCfgSheetsPage::SayWhenNoPrinter() const {
    if (!PrinterNames().isEmpty())
        return false;
    ShowMsgInfo(NoPrinterText(), true, false, false);
    return true;
}

bool TCfgSheetsPage::ApplySheetPrinter(bool isPL) {
    if (SayWhenNoPrinter())
        return false;
    const TPrnPaper& paper = SheetOf(isPL).Paper;
    ApplyPrinterSetup(paper.PrinterName, paper.PaperName, paper.PaperSource,
                      paper.Orientation != 0);
    // The print server may have stopped answering since it listed its printers.
    return !SayWhenNoPrinter();
}

// The first action ends with its block, before the dialog opens, so the time the user spends in
// the dialog does not count against its bound. Cancelling leaves the sheet's copy as it was,
// though its printer has by then been made current.
void TCfgSheetsPage::PrinterButtonClick(bool isPL) {
    {
        const TPrintSystemAction action;
        if (!ApplySheetPrinter(isPL))
            return;
    }
    const std::optional<TPrinterChoice> choice =
        ExecutePrinterSetupDialog(FForm, SheetOf(isPL).Paper.PaperName);
    if (!choice)
        return;
    const TPrintSystemAction action;
    // Makes the choice current first; RefreshSheet then reads the sheet's printer part back from
    // the current printer. The paper source is passed as 0, not taken from the sheet.
    ApplyPrinterSetup(choice->Printer, choice->Paper, 0, choice->Landscape);
    RefreshSheet(isPL, true);
}

void TCfgSheetsPage::SayOnceThatNoPrinterIsApplied() {
    if (FNoPrinterAppliedSaid)
        return;
    // Set before the message, whose event loop could otherwise bring a second one. The flag is
    // shared by both sheets, so the note shows once for the page's lifetime.
    FNoPrinterAppliedSaid = true;
    const QString text = ProgLangFile().GetLangCapt(LangLinePageWithoutPrinter);
    ShowMsgInfo(text.isEmpty() ? QStringLiteral("No printer can be applied (none is installed, or "
                                                "the print server did not answer): the page and "
                                                "its least margins are the sheet's own.")
                               : text,
                true, false, false);
}

void TCfgSheetsPage::PageButtonClick(bool isPL) {
    // A reference to the working copy: the margins accepted in the dialog are written straight
    // into it.
    TPrnPaper& paper = SheetOf(isPL).Paper;
    {
        const TPrintSystemAction action;
        if (!PrinterNames().isEmpty())
            ApplyPrinterSetup(paper.PrinterName, paper.PaperName, paper.PaperSource,
                              paper.Orientation != 0);
        // The print server may have stopped answering since it listed its
        // printers.
        if (PrinterNames().isEmpty())
            SayOnceThatNoPrinterIsApplied();
    }
    const TPageUM pageUM = PageUM();
    paper.SetPageUM(pageUM);
    TPageSetupDialog dialog;
    dialog.PaperName = paper.PaperName;
    // The page size and the printer's margins go in as inches, the frame margins in the page unit
    // set above.
    SetPageSetupDialogValues(dialog, pageUM, paper.CorAreaInch, paper.WpagInch, paper.HpagInch,
                             paper.MgPrinStgInch, paper.MgPrinSusInch, paper.MgPrinDreInch,
                             paper.MgPrinJosInch, 0, paper.MgChenStg, paper.MgChenSus,
                             paper.MgChenDre, paper.MgChenJos);
    if (!dialog.Execute(FForm))
        return;
    GetPageSetupDialogMargins(dialog, pageUM, paper.MgChenStg, paper.MgChenSus, paper.MgChenDre,
                              paper.MgChenJos);
    // The dialog changes the frame margins only: the printer, paper and
    // orientation stay the sheet's.
    RefreshSheet(isPL, false);
}

void TCfgSheetsPage::ZoomChanged(bool isPL) {
    Sheet& sheet = SheetOf(isPL);
    const TPageUM pageUM = PageUM();
    // The page size is held in inches, so it is converted from the imperial system to the page
    // unit that SheetPageZoom is given.
    const double width = ConvertMmInch(UnitSystemImperial, pageUM, sheet.Paper.WpagInch);
    const double height = ConvertMmInch(UnitSystemImperial, pageUM, sheet.Paper.HpagInch);
    // The inset of 12 design pixels is the same one DrawPagePreview leaves round the page; the two
    // must stay equal for the enlargement to fit.
    sheet.Zoom = SheetPageZoom(sheet.ZoomCheck->isChecked(), width, height, pageUM,
                               sheet.ScrollBox->viewport()->height(), Scaled(12));
    DrawPagePreview(isPL);
}

void TCfgSheetsPage::DrawPagePreview(bool isPL) {
    if (!FActivated)
        return;
    Sheet& sheet = SheetOf(isPL);
    const QList<QWidget*> shapesAndPictures = {sheet.PaperShape, sheet.PrintArea, sheet.Frame,
                                               sheet.TitleBlock, sheet.Portrait,  sheet.Landscape,
                                               sheet.Marker};
    // Hiding these first means that the early return for a sheet without paper leaves just the
    // background in view.
    for (QWidget* shape : shapesAndPictures)
        shape->hide();
    const QWidget* viewport = sheet.ScrollBox->viewport();
    TSheetPreviewFrame frame;
    frame.PanelWidth = viewport->width();
    frame.PanelHeight = viewport->height();
    frame.Inset = Scaled(12);
    frame.OnePixel = std::max(1, Scaled(1));
    // Setting the lowest bit makes the width odd, so the cross has a true middle pixel: at twice
    // the design density 22 becomes 23, with its middle at 11.
    frame.MarkerWidth = frame.MarkerHeight = Scaled(11) | 1;
    TSheetPreviewInput input;
    input.Paper = sheet.Paper;
    input.PageUM = PageUM();
    input.Zoom = sheet.Zoom;
    input.PozInsCartus = Page()->findChild<QSpinBox*>(Name("UpDownPlnPozInsCartus", isPL))->value();
    input.DimXcart = RealEdit("EditRealPlnDimXcart", isPL)->ValueReal();
    input.DimYcart = RealEdit("EditRealPlnDimYcart", isPL)->ValueReal();
    const TSheetPreviewShapes shapes = SheetPreviewShapes(input, frame);
    if (!shapes.HasPaper) {
        sheet.Canvas->resize(viewport->size());
        sheet.Background->setGeometry(QRect(QPoint(0, 0), viewport->size()));
        sheet.Background->show();
        return;
    }
    // The canvas takes the background's size, which decides whether the scroll area needs its
    // bars.
    sheet.Canvas->resize(shapes.Background.size());
    sheet.Background->setGeometry(shapes.Background);
    sheet.PaperShape->setGeometry(shapes.Paper);
    sheet.PrintArea->setGeometry(shapes.PrintArea);
    sheet.Frame->setGeometry(shapes.Frame);
    sheet.Frame->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: transparent; border: %2px solid black; }")
            .arg(sheet.Frame->objectName())
            .arg(shapes.FrameLineWidth));
    sheet.TitleBlock->setGeometry(shapes.TitleBlock);
    sheet.Marker->setPixmap(MarkerPicture(frame.MarkerWidth));
    sheet.Marker->setGeometry(shapes.Marker);
    const int side = Scaled(28);
    sheet.Portrait->setPixmap(OrientationPicture(side * 3 / 4, side));
    // Drawn lying down and then turned a quarter clockwise: a side of 28 gives a 28 by 21 picture
    // that ends as 21 by 28, with the arrow pointing right. Both pictures thus take up the same
    // space, and just the arrow tells them apart.
    sheet.Landscape->setPixmap(
        OrientationPicture(side, side * 3 / 4).transformed(QTransform().rotate(90)));
    for (QLabel* picture : {sheet.Portrait, sheet.Landscape}) {
        picture->resize(picture->pixmap().size());
        // Centres the picture on the paper: one of 21 by 28 starts 10 pixels left of the centre
        // and 14 above it.
        picture->move(shapes.Paper.center() - QPoint(picture->width() / 2, picture->height() / 2));
    }
    sheet.Background->show();
    sheet.PaperShape->show();
    sheet.PrintArea->show();
    sheet.Frame->setVisible(shapes.ShowFrame);
    sheet.TitleBlock->setVisible(shapes.ShowTitleBlock);
    sheet.Portrait->setVisible(shapes.ShowPortrait);
    sheet.Landscape->setVisible(shapes.ShowLandscape);
    sheet.Marker->show();
}

void TCfgSheetsPage::DrawInsPointPictogram(bool isPL) {
    if (!FActivated)
        return;
    Sheet& sheet = SheetOf(isPL);
    const int side = PictogramSide();
    const int pen = std::max(1, Scaled(1));
    const TInsPointPictogram shapes = InsPointPictogram(
        side, side, Page()->findChild<QSpinBox*>(Name("UpDownPlnPozInsCartus", isPL))->value(),
        pen);
    QPixmap picture(side, side);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, pen));
    painter.drawRect(shapes.Frame);
    // The half-length reaches out on both sides of the centre pixel: a CrossHalf of 4 gives a
    // square of 9 by 9.
    const QRect cross(shapes.Cross - QPoint(shapes.CrossHalf, shapes.CrossHalf),
                      QSize(2 * shapes.CrossHalf + 1, 2 * shapes.CrossHalf + 1));
    // Clears the frame's line under the cross, so that the red lines stand out against white.
    painter.fillRect(cross, Qt::white);
    painter.setPen(QPen(Qt::red, pen));
    painter.drawLine(cross.left(), shapes.Cross.y(), cross.right(), shapes.Cross.y());
    painter.drawLine(shapes.Cross.x(), cross.top(), shapes.Cross.x(), cross.bottom());
    // Painting must end before the pixmap is handed to the label, as a pixmap should not be copied
    // while a painter is still active on it.
    painter.end();
    sheet.Pictogram->setPixmap(picture);
}

bool TCfgSheetsPage::eventFilter(QObject* watched, QEvent* event) {
    // The page shows the printers' state: the printers are asked for once,
    // when it first shows, after it was drawn.
    if (event->type() == QEvent::Show && watched == FPageShown && !FPrintersAsked) {
        // Set at once rather than in the delayed call, so that a second show event before the
        // timer fires does not ask again. With this object as its context, the call is dropped if
        // the page is destroyed first.
        FPrintersAsked = true;
        QTimer::singleShot(0, this, &TCfgSheetsPage::AskForPrinters);
    }
    // An enlarged page is left alone, because its scale was fixed when the box was checked. Resize
    // events of the page itself match neither viewport and pass through.
    if (event->type() == QEvent::Resize)
        for (const bool isPL : {true, false})
            if (watched == SheetOf(isPL).ScrollBox->viewport() &&
                !SheetOf(isPL).ZoomCheck->isChecked())
                DrawPagePreview(isPL);
    // The event is watched and not consumed, so the widget still handles it as usual.
    return QObject::eventFilter(watched, event);
}
