/*
 * Lets the user gather points in a grid, choose how they are drawn and start a run that hands them
 * over for drawing. A file is read into the grid directly, while the drawing run works on a
 * snapshot of the grid in a worker and reports back through calls queued to the form. Both kinds
 * of work are bracketed by StartExecution and EndExecution and share the progress bar and the flag
 * FcodInExecutie. The options travel from the configuration to the controls when the form is made
 * and back when a run starts; the configuration file is written only after a run that succeeded.
 * The form is made, announced and shown first, and its point file is loaded afterwards from the
 * event loop.
 */
#include "FrmDrawPct.h"

#include "ApplicationTitle.h"
#include "ChmHelp.h"
#include "ContentSizedScrollBox.h"
#include "DataModuleSRN.h"
#include "EditCellEditor.h"
#include "EditReal.h"
#include "EditorGrid.h"
#include "FctStrCadWidths.h"
#include "FctStrMessages.h"
#include "FileDialogs.h"
#include "FisLmb.h"
#include "FisLmbFonts.h"
#include "FontLst.h"
#include "FontTypeCombo.h"
#include "FormBuilder.h"
#include "FormFindReplace.h"
#include "FormPlacement.h"
#include "FormWindow.h"
#include "FrmAboutBox.h"
#include "HintWindowClass.h"
#include "ImageSigla.h"
#include "LangSetup.h"
#include "LangSharedTexts.h"
#include "MessageSink.h"
#include "Monitors.h"
#include "MsgDlg.h"
#include "MsgNr.h"
#include "MulDiv.h"
#include "MyIniFis.h"
#include "PointsGridFileDialogs.h"
#include "ProfCfgFile.h"
#include "ProgrBarProc.h"
#include "ProgramButton.h"
#include "ProgramRun.h"
#include "ProgramWindows.h"
#include "ProjectFileRead.h"
#include "ScrollPageWheel.h"
#include "SendCAD.h"
#include "UnitSystems.h"
#include "UtilImg.h"
#include "WorkProgress.h"
#include "XStringGrid.h"

#include <core/CfgProfRules.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizePolicy>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>

namespace {

// In pixels at the design density; the constructor scales both minimums to the screen.
constexpr int DrawPctMinWidth = 740;
// With a title bar, high enough for the grid's rows at creation and the whole
// options below it.
constexpr int DrawPctMinHeight = 640;
constexpr int MsgFileMissing = 100;
constexpr int MsgNoPoints = 109;
constexpr int MsgDuplicateNames = 110;
constexpr int MsgConfirmDeleteAll = 504;

} // namespace

// The worker's progress shown on the form's bar: the worker counts, and only
// a changed percentage is queued to the bar.
class TFormDrawPct::TBarProgress final : public WorkProgress {
public:
    explicit TBarProgress(TProgressBarProc* bar) : FBar(bar) {}
    // At least one step is assumed, because step divides by this number. The shown percentage is
    // reset to -1, so that the zero is sent even if the last run ended at the same value.
    void start(qint64 steps) override {
        FSteps.store(std::max<qint64>(steps, 1));
        FDone.store(0);
        FShown.store(-1);
        Show(0);
    }
    // Adding 1 to what fetch_add returns gives this step's own number. With 400 steps the fourth
    // gives 4 * 100 / 400 = 1 percent; the fifth to seventh give 1 again and queue nothing. The
    // cap covers more steps than were announced.
    void step() override {
        const qint64 done = FDone.fetch_add(1) + 1;
        Show(int(std::min<qint64>(100, done * 100 / FSteps.load())));
    }
    void finish() override { Show(100); }
    // Empties the bar; what a run queued for it before is dropped, so that
    // the bar does not fill after the run has ended.
    void clear() {
        // Raised before the bar is emptied, so that values still waiting in the event queue carry
        // an old number and are ignored. If a queued 80 arrived after the clearing, the bar would
        // jump back to it.
        ++FRun;
        FShown.store(-1);
        FBar->setValue(FBar->minimum());
    }

private:
    // The exchange stores the new percentage and returns the old one in a single step, so a value
    // that is repeated queues no event.
    void Show(int percent) {
        if (FShown.exchange(percent) == percent)
            return;
        // The bar may only be touched in its own thread, hence the queued call with the bar as
        // context. The run number is taken now and compared when the call arrives, possibly after
        // a clearing.
        QMetaObject::invokeMethod(
            FBar,
            [this, run = FRun.load(), percent] {
                if (run == FRun.load())
                    FBar->setValue(percent);
            },
            Qt::QueuedConnection);
    }

    TProgressBarProc* FBar;
    // Counts the bar's clearings; a queued value of an earlier count is stale.
    std::atomic<int> FRun{0};
    // Starts at 1, so that a step before any start does not divide by zero.
    std::atomic<qint64> FSteps{1};
    std::atomic<qint64> FDone{0};
    // Minus one lies outside 0 to 100, so the first percentage always counts as a change.
    std::atomic<int> FShown{-1};
};

// The configuration is read before the controls, because the codes and options are loaded from it.
// Language texts come before EndExecution, which puts the draw caption on its button. Measuring
// comes after all texts and fonts are in place, since the minimum size is taken from the finished
// layout.
TFormDrawPct::TFormDrawPct(QWidget* owner)
    : ProgramForm(owner), FProfCfgFile(std::make_unique<TProfCfgFile>()),
      FFileButtonImages(std::make_unique<TVirtualImageList>()) {
    setObjectName(QStringLiteral("FormDrawPct"));
    // Tool tips show in the program's hint window.
    HintWindowClass::Install();
    setBorderStyle(TFormBorderStyle::bsSizeable);
    setPosition(TPosition::poScreenCenter);
    const TProgramRun& run = ProgramRun();
    FProfCfgFile->ReadCfgFromFile(run.files.configFile, true);
    // The reply stays empty unless a run succeeds, so a form that is merely closed answers
    // nothing.
    ProgramRun().replyText.clear();
    // The option font at the form's density, taken by the controls made next.
    TIniFonts& fonts = ProgIniFonts();
    fonts.SetPixelsPerInch(pixelsPerInch());
    QFont optFont = font();
    fonts.SetFontToOpt(optFont);
    setFont(optFont);
    CreateControls();
    SetLanguageTexts();
    LoadCodes();
    FEditDFin->setText(run.modeFile);
    FEditDFin->setCursorPosition(int(run.modeFile.size()));
    LoadOptionsFromCfg();
    // Brings the controls to their idle state. FBarProgress does not exist yet, so the bar is set
    // to zero directly.
    EndExecution();
    // The number of rows the new grid starts with is kept for two uses: DeleteAllPoints goes back
    // to it, and KeepGridRowsInView keeps that many rows visible. It must be known before
    // RescaleToPPI is called.
    FRowsIniGrid = FGrid->Core().RowCount();
    const int ppi = pixelsPerInch();
    // The screen's fonts at the form's density and the style's look first:
    // the minimum measures the controls with them.
    ensurePolished();
    RescaleToPPI(ppi);
    setMinimumSize(MulDiv(DrawPctMinWidth, ppi, DesignPixelsPerInch),
                   std::max(MulDiv(DrawPctMinHeight, ppi, DesignPixelsPerInch),
                            layout()->totalSizeHint().height()));
    resize(minimumSize());
    // Called after the resize, because without stored bounds the form is centred with the size it
    // has now.
    ReadSettings();
    if (TDataModuleSRN* module = DataModuleSRN())
        module->SetVisibleCoordToFile(false);
    FBarProgress = std::make_unique<TBarProgress>(FProgressBar);
    SetGridMenu();
    // The display stays frozen until FormActivate or the first activation of the window, whichever
    // comes first.
    FDisplayFreeze.emplace(this);
}

TFormDrawPct::~TFormDrawPct() {
    // The worker ends before the controls it reports to go.
    FExecCalc.reset();
    // The grid is a child widget and is destroyed by the base class, after the members of this
    // class are gone. Its filter and handlers are therefore taken off here, so that no late event
    // reaches the half-destroyed form.
    FGrid->viewport()->removeEventFilter(this);
    FGrid->OnSetEditText = nullptr;
    FGrid->OnEnter = nullptr;
    FGrid->OnContextPopup = nullptr;
    FGrid->Core().OnEndUpdate = nullptr;
    // Only a form whose window was published takes the published window back.
    if (FWindow)
        SetMainFormWindow(0);
}

// Builds the form from top to bottom: file row, grid with its buttons, scrolling options, step
// labels, progress bar and closing buttons. All that must be locked during a run sits in FPanelUp.
// The draw button is placed outside it, because it also serves to stop the run.
void TFormDrawPct::CreateControls() {
    const int ppi = pixelsPerInch();
    const auto px = [ppi](int designed) { return MulDiv(designed, ppi, DesignPixelsPerInch); };
    const FormBuilder make(this);
    auto* form = new QVBoxLayout(this);

    FPanelUp = make.make<QWidget>("PanelUp");
    const FormBuilder up = make.in(FPanelUp);
    auto* upLayout = new QVBoxLayout(FPanelUp);
    upLayout->setContentsMargins(0, 0, 0, 0);
    FGroupBoxFisCoo = up.make<QGroupBox>("GroupBoxFisCoo", QStringLiteral("Fisier coordonate"));
    auto* fileRow = new QHBoxLayout(FGroupBoxFisCoo);
    const FormBuilder inFile = up.in(FGroupBoxFisCoo);
    FEditDFin = inFile.make<QLineEdit>("EditDFin");
    FEditDFin->setReadOnly(true);
    FButtonOpenFin = inFile.make<TButton>("ButtonOpenFin");
    FButtonOpenFin->setText(QStringLiteral("Alege fisier"));
    // Without auto-default the button does not take the Enter key away from the draw button, which
    // is the form's default.
    FButtonOpenFin->setAutoDefault(false);
    fileRow->addWidget(FEditDFin, 1);
    fileRow->addWidget(FButtonOpenFin);
    upLayout->addWidget(FGroupBoxFisCoo);

    auto* middle = new QHBoxLayout;
    auto* gridColumn = new QVBoxLayout;
    auto* headerPanel = up.make<QWidget>("PanelAntetTab");
    auto* header = new QHBoxLayout(headerPanel);
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(
        up.in(headerPanel).make<QLabel>("LabelAntetTab", QStringLiteral("Coordonatele punctelor")),
        1);
    gridColumn->addWidget(headerPanel);
    FGrid = up.make<TXStringGrid>("XStringGridCoo");
    SetUpGrid();
    CreateGridToolBars(headerPanel, header);
    gridColumn->addWidget(FGrid, 1);
    middle->addLayout(gridColumn, 1);
    auto* gridButtons = new QVBoxLayout;
    FButtonAddCoo = up.make<TButton>("ButtonAddCoo");
    FButtonAddCoo->setText(QStringLiteral("Aditioneaza fisier"));
    FButtonDelAll = up.make<TButton>("ButtonDelAll");
    FButtonDelAll->setText(QStringLiteral("Sterge tot"));
    for (TButton* button : {FButtonAddCoo, FButtonDelAll}) {
        button->setAutoDefault(false);
        gridButtons->addWidget(button);
    }
    gridButtons->addStretch(1);
    middle->addLayout(gridButtons);
    upLayout->addLayout(middle, 1);

    // The options scroll when the form is too low for them and the grid's rows.
    FScrollBoxOptions = up.make<TContentSizedScrollBox>("ScrollBoxOptions");
    auto* optionsPanel = up.make<QWidget>("PanelOptions");
    auto* options = new QHBoxLayout(optionsPanel);
    options->setContentsMargins(0, 0, 0, 0);
    auto* radioGroup = up.make<QGroupBox>("RadioGroupTipText", QStringLiteral("Text punct cu"));
    auto* radios = new QVBoxLayout(radioGroup);
    const char* const radioNames[] = {"RadioGroupTipTextItem0", "RadioGroupTipTextItem1",
                                      "RadioGroupTipTextItem2", "RadioGroupTipTextItem3",
                                      "RadioGroupTipTextItem4"};
    const char* const radioTexts[] = {"denumire", "cota", "denumire si cota", "denumire si cod",
                                      "cota si cod"};
    // The index of a button is the value stored as TipText in the configuration, so the order of
    // the names and texts must not change.
    for (int i = 0; i < 5; ++i) {
        FTipText[i] =
            up.in(radioGroup).make<QRadioButton>(radioNames[i], QString::fromLatin1(radioTexts[i]));
        radios->addWidget(FTipText[i]);
    }
    options->addWidget(radioGroup);

    auto* groupOpt = up.make<QGroupBox>("GroupBoxOpt", QStringLiteral("Optiuni"));
    auto* opt = new QVBoxLayout(groupOpt);
    const FormBuilder inOpt = up.in(groupOpt);
    FCheckBoxElimPcteComune =
        inOpt.make<QCheckBox>("CheckBoxElimPcteComune", QStringLiteral("Elimina punctele comune"));
    FCheckBoxOrdonarePcte =
        inOpt.make<QCheckBox>("CheckBoxOrdonarePcte", QStringLiteral("Ordoneaza punctele"));
    FCheckBoxVerDen = inOpt.make<QCheckBox>(
        "CheckBoxVerDen", QStringLiteral("Verifica punctele cu aceiasi denumire"));
    FCheckBoxOptimizare =
        inOpt.make<QCheckBox>("CheckBoxOptimizare", QStringLiteral("Optimizare suprapunere texte"));
    for (QCheckBox* box :
         {FCheckBoxElimPcteComune, FCheckBoxOrdonarePcte, FCheckBoxVerDen, FCheckBoxOptimizare})
        opt->addWidget(box);
    opt->addStretch(1);
    options->addWidget(groupOpt, 1);

    auto* groupSet = up.make<QGroupBox>("GroupBoxSet", QStringLiteral("Setari punct"));
    auto* set = new QGridLayout(groupSet);
    const FormBuilder inSet = up.in(groupSet);
    FCheckBoxDrawText = inSet.make<QCheckBox>("CheckBoxDrawText", QStringLiteral("Deseneaza text"));
    FLabelFontPct = inSet.make<QLabel>("LabelFontPct", QStringLiteral("Font"));
    FComboBoxFontPct = inSet.make<TFontTypeCombo>("ComboBoxFontPct");
    FLabelHtxt = inSet.make<QLabel>("LabelHtxt", QStringLiteral("Inaltime text"));
    FEditRealHtxt = inSet.make<TEditReal>("EditRealHtxt");
    FLabelWtxt = inSet.make<QLabel>("LabelWtxt", QStringLiteral("Factor latime"));
    FEditRealWtxt = inSet.make<TEditReal>("EditRealWtxt");
    FLabelUngTxt = inSet.make<QLabel>("LabelUngTxt", QStringLiteral("Unghi text"));
    FEditRealUtxt = inSet.make<TEditReal>("EditRealUtxt");
    auto* labelDpct = inSet.make<QLabel>("LabelDpct", QStringLiteral("Diametru punct"));
    FEditRealDpct = inSet.make<TEditReal>("EditRealDpct");
    FCheckBoxDrawLinMj =
        inSet.make<QCheckBox>("CheckBoxDrawLinMj", QStringLiteral("Deseneaza linie marcaj"));
    set->addWidget(FCheckBoxDrawText, 0, 0, 1, 2);
    set->addWidget(FLabelFontPct, 1, 0);
    set->addWidget(FComboBoxFontPct, 1, 1);
    set->addWidget(FLabelHtxt, 2, 0);
    set->addWidget(FEditRealHtxt, 2, 1);
    set->addWidget(FLabelWtxt, 3, 0);
    set->addWidget(FEditRealWtxt, 3, 1);
    set->addWidget(FLabelUngTxt, 4, 0);
    set->addWidget(FEditRealUtxt, 4, 1);
    set->addWidget(labelDpct, 5, 0);
    set->addWidget(FEditRealDpct, 5, 1);
    set->addWidget(FCheckBoxDrawLinMj, 6, 0, 1, 2);
    // The unit texts stand right of their edits.
    for (TEditReal* edit : {FEditRealHtxt, FEditRealWtxt, FEditRealUtxt, FEditRealDpct})
        edit->setFixedWidth(px(140));
    // The third column holds no controls. It keeps room for the unit texts and takes the spare
    // width.
    set->setColumnMinimumWidth(2, px(40));
    // Its seven rows set the height of the options: kept close, so that the
    // form's minimum fits a small screen.
    set->setVerticalSpacing(px(2));
    set->setColumnStretch(2, 1);
    options->addWidget(groupSet, 1);
    FScrollBoxOptions->setWidget(optionsPanel);
    KeepWheelForScrollPage(FScrollBoxOptions);
    upLayout->addWidget(FScrollBoxOptions);
    form->addWidget(FPanelUp, 1);

    auto* labels = new QHBoxLayout;
    FLabelAct = make.make<QLabel>("LabelAct");
    FLabelNrPctElim =
        make.make<QLabel>("LabelNrPctElim", QStringLiteral("Nr. puncte eliminate: ..."));
    QFont bold = FLabelNrPctElim->font();
    bold.setBold(true);
    FLabelNrPctElim->setFont(bold);
    labels->addWidget(FLabelAct, 1);
    labels->addWidget(FLabelNrPctElim);
    // Hidden, the step and the count keep their row, so that the options
    // above stay where they are when a run shows them.
    for (QLabel* label : {FLabelAct, FLabelNrPctElim}) {
        QSizePolicy policy = label->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        label->setSizePolicy(policy);
    }
    form->addLayout(labels);
    FProgressBar = make.make<TProgressBarProc>("ProgressBarProcAct");
    form->addWidget(FProgressBar);

    auto* bottom = new QHBoxLayout;
    FImageSigla = make.make<TImageSigla>("ImageSigla");
    FImageSigla->setCursor(Qt::PointingHandCursor);
    OpenAboutBoxOnClick(FImageSigla, [] { CloseFormFindReplace(); });
    bottom->addWidget(FImageSigla);
    bottom->addStretch(1);
    FButtonDraw = make.make<QPushButton>("ButtonDraw", QStringLiteral("Deseneaza"));
    FButtonDraw->setDefault(true);
    FButtonClose = make.make<QPushButton>("ButtonClose", QStringLiteral("Inchideti"));
    FButtonClose->setAutoDefault(false);
    bottom->addWidget(FButtonDraw);
    bottom->addWidget(FButtonClose);
    form->addLayout(bottom);
    // The cancel button is set only now, as it has to exist first.
    setCancelButton(FButtonClose);

    connect(FButtonOpenFin, &QPushButton::clicked, this, [this] { ButtonOpenFinClick(); });
    connect(FButtonAddCoo, &QPushButton::clicked, this, [this] { ButtonAddCooClick(); });
    connect(FButtonDelAll, &QPushButton::clicked, this, [this] { DeleteAllPoints(); });
    // Follows changes made by the user and by code, but no signal comes when the state stays the
    // same.
    connect(FCheckBoxDrawText, &QCheckBox::toggled, this, [this] { EnableTextOptions(); });
    connect(FButtonDraw, &QPushButton::clicked, this, [this] { ButtonDrawClick(); });
    connect(FButtonClose, &QPushButton::clicked, this, [this] { ButtonCloseClick(); });
}

// Replaces the built-in captions with those of the language file. Where a text can be missing, an
// empty one is not applied, so the caption given at creation remains.
void TFormDrawPct::SetLanguageTexts() {
    const TLangFile& lang = ProgLangFile();
    ApplyLangTable(*this, DrawPctLangTable(), lang);
    FTexts.Load(lang);
    setWindowTitle(QCoreApplication::applicationName() + QStringLiteral(" - ") + FTexts.Caption);
    SetApplicationTitle(windowTitle());
    FButtonDraw->setText(FTexts.DrawCaption);
    FLabelNrPctElim->setText(FTexts.StrNrPcteElim);
    const QString close = lang.GetBtnCapt(btClose);
    if (!close.isEmpty())
        FButtonClose->setText(close);
    lang.SetBtnHint(FImageSigla, btAbout);
    // The grid's headings: line 437 the name, 438 north and east, 439 level
    // and code.
    TXStringColumns& columns = FGrid->Core().Columns();
    // Sets a heading only if the language file has a text for it; otherwise the column keeps the
    // one it has.
    const auto caption = [&](int col, const QString& text) {
        if (!text.isEmpty())
            columns.Items(col).SetCaption(text);
    };
    caption(1, lang.GetLangCapt(437));
    caption(2, lang.GetLangCapt(438));
    caption(3, lang.GetLangHint(438));
    caption(4, lang.GetLangCapt(439));
    caption(5, lang.GetLangHint(439));
    // The points grid's open and save filters, with the coordinate files'
    // extension in the first one.
    const TFormFileTexts& files = FormFileTexts();
    const QString coordinates = FillPlaceholder(files.coordinateFilter, QStringLiteral(".coo"));
    TPointGridTexts& grid = PointGridTexts();
    // Loading offers all files as the last choice, while saving offers rich text in that place.
    grid.loadFilter = coordinates + files.csvXmlFilter + files.textFilter + files.allFilesFilter;
    grid.saveFilter = coordinates + files.csvXmlFilter + files.textFilter + files.rtfFilter;
}

// Starts from a new table, so that codes from an earlier load do not remain. It runs again before
// each drawing, which picks up changes made to the code file while the form is open.
void TFormDrawPct::LoadCodes() {
    FCodes = TCodTable();
    FCodes.LoadCodFile(
        ResolveInProgramFolder(ProgramRun().files.programFolder, FProfCfgFile->CfgFile.DFcod));
}

// Limits and initial values are defined in millimetres and multiplied by toUnit for the imperial
// system: a text height of 1.5 becomes 1.5 / 25.4 = 0.0591 inch, with limits of 0.0197 and 1.9685.
// The stored values are not converted, as they are taken to be in the configuration's own unit.
// Options are set before values, so that each value meets the limits of its unit.
void TFormDrawPct::LoadOptionsFromCfg() {
    const TCfgPuncteRec& p = FProfCfgFile->CfgPuncte;
    const int system = FProfCfgFile->CfgUnits.TipSysUnits;
    const bool inch = system == UnitSystemImperial;
    const QString unit = inch ? QStringLiteral("inch") : QStringLiteral("mm");
    const double toUnit = inch ? 1.0 / 25.4 : 1.0;
    const int decimals = inch ? 4 : 2;
    FEditRealHtxt->SetOptValue(unit, decimals, 0.5 * toUnit, 50 * toUnit, 1.5 * toUnit);
    FEditRealDpct->SetOptValue(unit, decimals, 0, 10 * toUnit, 0.5 * toUnit);
    FEditRealWtxt->SetOptValue(QString(), FullPrecisionDecimals, 0.5, 1.5, 0.85);
    FEditRealWtxt->Options().SetUseAllDec(false);
    // Up to 400 excluded: an angle beyond falls back to the initial value.
    FEditRealUtxt->SetOptValue(QStringLiteral("grad"), 4, 0, 400, 100);
    FEditRealUtxt->Options().SetIncludeMax(false);
    // A stored value outside the five choices selects the nearest one: 7 checks the last button
    // and -1 the first.
    FTipText[std::clamp(p.TipText, 0, 4)]->setChecked(true);
    FCheckBoxDrawText->setChecked(p.DrawText);
    FComboBoxFontPct->Fill(FontCatalogue());
    FComboBoxFontPct->SelectFont(FontCatalogue(), p.Font);
    FEditRealHtxt->SetValueReal(p.Htxt);
    FEditRealWtxt->SetValueReal(p.Wtxt);
    FEditRealUtxt->SetValueReal(p.Utxt);
    FEditRealDpct->SetValueReal(p.Dpct);
    FCheckBoxDrawLinMj->setChecked(p.DrawLinMj);
    FCheckBoxElimPcteComune->setChecked(p.codElimPcte);
    FCheckBoxOrdonarePcte->setChecked(p.codOrdPcte);
    FCheckBoxVerDen->setChecked(p.codVerDen);
    FCheckBoxOptimizare->setChecked(p.codOptPcte);
    SetCoordinateDecimals();
    // Called explicitly, because setting the check box to the state it already has sends no signal
    // and the dependent controls would not be adjusted.
    EnableTextOptions();
}

// Copies the controls into the configuration in memory only. ThreadDone writes the file once the
// run has succeeded, so a stopped or failed run leaves the file as it was.
void TFormDrawPct::SaveOptionsToCfg() {
    TCfgPuncteRec& p = FProfCfgFile->CfgPuncte;
    for (int i = 0; i < 5; ++i)
        if (FTipText[i]->isChecked())
            p.TipText = i;
    p.DrawText = FCheckBoxDrawText->isChecked();
    const QString font = FComboBoxFontPct->SelectedNameAndFile();
    // With nothing selected, the font already in the configuration is kept.
    if (!font.isEmpty())
        p.Font = font;
    // Derived from the stored font and not from the selection, so it is also right when the
    // selection was empty. ButtonDrawClick passes it on, which is why saving the options has to
    // come first there.
    FTipFont = GetCadFontClass(TFontLst::GetFontNameFromNameAndFile(p.Font).toUpper());
    p.Htxt = FEditRealHtxt->ValueReal();
    p.Wtxt = FEditRealWtxt->ValueReal();
    p.Utxt = FEditRealUtxt->ValueReal();
    p.Dpct = FEditRealDpct->ValueReal();
    p.DrawLinMj = FCheckBoxDrawLinMj->isChecked();
    p.codElimPcte = FCheckBoxElimPcteComune->isChecked();
    p.codOrdPcte = FCheckBoxOrdonarePcte->isChecked();
    p.codVerDen = FCheckBoxVerDen->isChecked();
    p.codOptPcte = FCheckBoxOptimizare->isChecked();
}

// Turns the controls that matter only for text on or off together. The point diameter is not among
// them, since points have a size without text too. The check box for overlapping texts belongs
// here although it stands in another group.
void TFormDrawPct::EnableTextOptions() {
    const bool on = FCheckBoxDrawText->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{
             FLabelFontPct, FComboBoxFontPct, FLabelHtxt, FLabelWtxt, FEditRealHtxt, FEditRealWtxt,
             FEditRealUtxt, FLabelUngTxt, FCheckBoxDrawLinMj, FCheckBoxOptimizare})
        control->setEnabled(on);
}

// Locks the upper panel and the close button for the time of the work. The draw button stays
// usable, so that a run can be stopped with it.
void TFormDrawPct::StartExecution() {
    FPanelUp->setEnabled(false);
    FButtonClose->setEnabled(false);
    FLabelAct->hide();
    FLabelNrPctElim->hide();
    FProgressBar->setValue(0);
}

// The counterpart of StartExecution, also used to set up the idle state in the constructor. It
// hides the step and the count, so a message about the outcome has to be shown by the caller.
void TFormDrawPct::EndExecution() {
    FButtonDraw->setText(FTexts.DrawCaption);
    FPanelUp->setEnabled(true);
    FButtonClose->setEnabled(true);
    FLabelAct->hide();
    FLabelNrPctElim->hide();
    // Clearing through the progress object also discards percentages still queued; setting the bar
    // alone would let them fill it again.
    if (FBarProgress)
        FBarProgress->clear();
    else
        FProgressBar->setValue(0);
}

// The action is an index into the captions. For caNone there is none to look up, so the label is
// only hidden.
void TFormDrawPct::SetActionLabel(int Action) {
    if (Action != caNone)
        FLabelAct->setText(FTexts.ActionCaptions[Action]);
    FLabelAct->setVisible(Action != caNone);
}

// Ends a running worker at the user's request or when the form closes. Releasing FExecCalc here
// also tells a ThreadDone that is still queued that there is nothing left to do. RunEnded is sent
// even if no worker was there.
void TFormDrawPct::StopCalc() {
    if (FExecCalc) {
        FExecCalc->TerminaThread();
        // The worker owns its list and releases it once it has ended.
        FExecCalc.reset();
    }
    FcodInExecutie = false;
    EndExecution();
    emit RunEnded();
}

// Proposes the number after the last one used as the name of the next point: if the last number
// becomes 41, the editor offers 42. A text that gives no number changes nothing.
void TFormDrawPct::UpdateNextPointName(const QString& text) {
    if (const std::optional<int> number = NextPointNumber(text, FLastNrPct)) {
        FLastNrPct = *number;
        // Added in 64 bits, so that even the highest 32-bit number, 2147483647, has a successor
        // instead of overflowing.
        FNameEditor->DefaultText = QString::number(qint64(FLastNrPct) + 1);
    }
}

// Does the work that needs a visible window, and does it once only. The window state is restored
// and the display released before the file is loaded, so that the progress of the loading can be
// seen.
void TFormDrawPct::FormActivate() {
    if (!FFirstActivation)
        return;
    FFirstActivation = false;
    RescaleToPPI(pixelsPerInch());
    RestoreFormWindowState(this, FSettings.Form.WindowState);
    GetFormNormalBounds(this, FSettings.Form.WindowState, FSettings.Form.Bounds);
    FDisplayFreeze.reset();
    if (!FEditDFin->text().isEmpty())
        LoadPointFile(FEditDFin->text());
}

// Runs the drawing without waiting for a click and closes the form when the run ends without
// having drawn. The connection is made before the start, so that an early end is not missed, and
// it serves a single run.
void TFormDrawPct::DrawAtOnce() {
    // Queued: a run that drew has closed the form already.
    connect(
        this, &TFormDrawPct::RunEnded, this,
        [this] {
            if (isVisible())
                done(mrCancel);
        },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    ButtonDrawClick();
}

// Reads a file into the grid in the calling thread. Its checks come before StartExecution, so that
// an early return leaves nothing locked. The button handlers and the first activation share this
// method.
void TFormDrawPct::LoadPointFile(const QString& fileName) {
    // Refuses a second load while the grid is being filled or a drawing run is going on.
    if (FcodInExecutie)
        return;
    if (!QFileInfo(fileName).isFile()) {
        ShowErrNr(MsgFileMissing, QDir::toNativeSeparators(fileName), true);
        return;
    }
    if (!PointFileSizeAccepted(fileName))
        return;
    // Reading needs no font class, so 0 is passed; the drawing run builds FCfgRap again with the
    // real one.
    FCfgRap = DrawPctCfgRap(*FProfCfgFile, 0);
    StartExecution();
    FcodInExecutie = true;
    // Collects the highest point number met in the file, from which the next name is proposed.
    TPointNumbering numbering;
    const QChar csv = QChar(FProfCfgFile->CfgPlan.BChCsv);
    const TPlainUnits units = DrawPctPlainUnit(FProfCfgFile->CfgUnits.TipSysUnits);
    FileReadResult read;
    AddCooFileToGrid(
        FGrid->Core(), FBarProgress.get(), [this](int action) { SetActionLabel(action); }, fileName,
        FTipOpenFile, csv, units, FCfgRap, numbering, &read);
    FGrid->viewport()->update();
    SetGridMenu();
    UpdateNextPointName(QString::number(numbering.MaxNrPct));
    // The flag and the controls are released before any message is shown, so that the form is back
    // in its idle state behind the message.
    FcodInExecutie = false;
    EndExecution();
    // A file that could not be read is named with the cause; the grid keeps
    // its points.
    if (read.status == FileReadStatus::Unreadable)
        ShowMsgWarning(UnreadFileKeptMessage(fileName, read.cause), false, this, false);
}

void TFormDrawPct::DeleteAllPoints() {
    CloseFormFindReplace();
    TXStringGridCore& grid = FGrid->Core();
    // Row 0 and column 0 hold headings and are not looked at. Both loops stop at the first cell
    // that has text.
    bool empty = true;
    for (int row = 1; row < grid.RowCount() && empty; ++row)
        for (int col = 1; col < grid.ColCount() && empty; ++col)
            empty = grid.Cells(col, row).isEmpty();
    // The question is asked only if there is something to delete, because an empty grid makes the
    // first condition true and the second is then not evaluated.
    if (empty || ConfirmNr(MsgConfirmDeleteAll, QString(), true, false) != MsgResultYes) {
        SetGridMenu();
        return;
    }
    grid.DeleteAllRows(false, true);
    // Brings back the empty rows the grid began with, so that the user can type points at once.
    grid.SetRowCount(FRowsIniGrid);
    grid.FocusCell(1, 1);
    FGrid->viewport()->update();
    SetGridMenu();
}

// Asks for a point file, starting in the folder of the file shown in the form. The result is false
// if the user gives up, and then neither the remembered filter nor the file kind changes.
bool TFormDrawPct::ChooseCooFile(QString& fileName) {
    // The group's title serves as the dialog's caption, without the mark for its shortcut key.
    const QString caption = FGroupBoxFisCoo->title().remove(u'&');
    fileName.clear();
    int filterIndex = FSettings.LastFilterIndex;
    if (!RunFileDialog(nullptr, fileName, filterIndex, PointFileFilters(caption), caption,
                       QFileInfo(FEditDFin->text()).path(), false, false))
        return false;
    FSettings.LastFilterIndex = filterIndex;
    // LoadPointFile reads the file by this kind, so it has to be set before the load.
    FTipOpenFile = PointFileKindOfFilter(filterIndex);
    return true;
}

// Empties the grid before loading and shows the new name in the form, whereas ButtonAddCooClick
// adds to the points present and leaves the name shown as it is.
void TFormDrawPct::ButtonOpenFinClick() {
    CloseFormFindReplace();
    QString file;
    if (!ChooseCooFile(file))
        return;
    FEditDFin->setText(file);
    FEditDFin->selectAll();
    DeleteAllPoints();
    LoadPointFile(file);
}

void TFormDrawPct::ButtonAddCooClick() {
    CloseFormFindReplace();
    QString file;
    if (ChooseCooFile(file))
        LoadPointFile(file);
}

// The same button starts and stops a run: while a worker exists, a click ends it. Otherwise the
// options are saved first, because the settings for the run are built from the configuration and
// from the font class that saving works out.
void TFormDrawPct::ButtonDrawClick() {
    CloseFormFindReplace();
    if (FExecCalc) {
        StopCalc();
        return;
    }
    FLabelAct->hide();
    FLabelNrPctElim->hide();
    SaveOptionsToCfg();
    LoadCodes();
    FCfgRap = DrawPctCfgRap(*FProfCfgFile, FTipFont);
    StartExecution();
    FcodInExecutie = true;
    FButtonDraw->setText(ProgLangFile().GetBtnCapt(btAbort));

    TCalcRapJob job;
    // The worker gets a copy of the points, so it never has to read the grid, which belongs to the
    // form's thread.
    job.Grid = SnapshotPointsGrid(FGrid->Core());
    job.DFin = ProgramRun().modeFile;
    job.DFout = ProgramRun().files.tempExchangeFile;
    job.ChCsv = QChar(FProfCfgFile->CfgPlan.BChCsv);
    job.PlainUnits = DrawPctPlainUnit(FProfCfgFile->CfgUnits.TipSysUnits);
    job.CfgRap = FCfgRap;
    job.StrInfo = FTexts.StrNrPcteElim;
    job.Codes = FCodes;
    TCalcRapEvents events;
    // The worker's reports may come from its own thread, so each is queued to the form, and its
    // values are captured by copy because they must outlast the call.
    events.ActionChanged = [this](int action) {
        QMetaObject::invokeMethod(
            this, [this, action] { SetActionLabel(action); }, Qt::QueuedConnection);
    };
    events.InfoChanged = [this](const QString& caption) {
        QMetaObject::invokeMethod(
            this,
            [this, caption] {
                FLabelNrPctElim->setText(caption);
                FLabelNrPctElim->show();
            },
            Qt::QueuedConnection);
    };
    // The end is announced through a queued ThreadDone. It cannot run before this method has
    // returned, so FExecCalc is already assigned when it does, however short the run was.
    FExecCalc = std::make_unique<TCalculSeparat>(
        std::move(job), std::move(events), FBarProgress.get(), [this] {
            QMetaObject::invokeMethod(
                this, [this] { ThreadDone(); }, Qt::QueuedConnection);
        });
}

// Close while the find window shows closes only that window.
void TFormDrawPct::ButtonCloseClick() {
    if (!CloseFormFindReplace())
        done(mrCancel);
}

// Takes over the result of a finished run, releases the worker and unlocks the form before any
// message appears. Only one outcome is reported: duplicates come first, then a file that could not
// be saved, then success, and last the lack of points.
void TFormDrawPct::ThreadDone() {
    // A stopped run was ended by StopCalc already.
    if (!FExecCalc)
        return;
    // The end is announced while the worker may still be winding up, so its real end is awaited
    // before the result is read.
    FExecCalc->WaitFor();
    // Copied, because the next line destroys the object that holds it.
    const TCalcRapResult result = FExecCalc->Result();
    FExecCalc.reset();
    SetGridMenu();
    UpdateNextPointName(QString::number(HighestPointNumber(FGrid->Core(), FLastNrPct)));
    FcodInExecutie = false;
    EndExecution();
    if (!result.Stopped) {
        if (result.Duplicates.Found()) {
            ShowDuplicates(result);
        } else if (!result.UnsavedFile.isEmpty()) {
            // The points are valid; the file the CAD side reads them from
            // could not be written.
            ShowMsgCannotSave(result.UnsavedFile);
        } else if (result.PointCount > 0) {
            FProfCfgFile->WriteCfgToFile(ProgramRun().files.configFile);
            // The reply is set before the form closes, so that it is ready for whoever acts on the
            // closing.
            ProgramRun().replyText = QStringLiteral("(InsProfPct)");
            // Sent before done, but DrawAtOnce receives it through the queue and by then finds the
            // form closed. The return below keeps the signal from being sent a second time.
            emit RunEnded();
            done(mrOk);
            return;
        } else {
            ShowErrNr(MsgNoPoints, QString(), true);
        }
    }
    emit RunEnded();
}

// Marks the points with the same name and shows the message about them. The rows are first looked
// for in the grid as the user sees it. If the name is not found there, the grid is filled with the
// list the worker checked, and the rows are marked in that.
void TFormDrawPct::ShowDuplicates(const TCalcRapResult& result) {
    TXStringGridCore& grid = FGrid->Core();
    // The grid keeps the user's order: the rows holding the name are named
    // and the block of them from the first is marked from its last row, so
    // that the first is the current cell.
    QStringList shown;
    // Starts with the heading row, so that an index in the list is also the row number in the
    // grid.
    for (int row = 0; row < grid.RowCount(); ++row)
        shown << grid.Cells(1, row);
    // The reported rows count from 1 and the checked points from 0: row 3 is the point at index 2.
    // The test after it keeps out a number that has no point in the list.
    const int dupIndex = result.Duplicates.DupRow1 - 1;
    if (dupIndex >= 0 && dupIndex < int(result.CheckedPoints.size())) {
        const TDuplicateMark inOrder =
            DuplicateMarkInOrder(shown, result.CheckedPoints[std::size_t(dupIndex)].dp);
        // Row 0 is the heading, so only a row above it counts as found.
        if (inOrder.FirstRow > 0) {
            FGrid->MarkSelection(1, inOrder.LastRow, 1, inOrder.FirstRow);
            FGrid->MakeCellVisible(1, inOrder.FirstRow);
            FGrid->viewport()->update();
            ShowErrNr(MsgDuplicateNames, inOrder.Placeholder, true);
            return;
        }
    }
    // Names the grid does not hold as they were checked: the checked list.
    const int n = int(result.CheckedPoints.size());
    // One row more than there are points, for the heading.
    grid.SetRowCount(n + 1);
    TPointNumbering numbering;
    // The empty first entry stands for the heading row, so that point k has index k here as in the
    // grid.
    QStringList names{QString()};
    for (int k = 0; k < n; ++k) {
        SetGridRowFromCoo(grid, FCfgRap, result.CheckedPoints[std::size_t(k)], k + 1, numbering);
        names << result.CheckedPoints[std::size_t(k)].dp;
    }
    UpdateNextPointName(QString::number(numbering.MaxNrPct));
    const TDuplicateMark mark =
        DuplicateMark(names, result.Duplicates.DupRow1, result.Duplicates.DupRow2);
    // The block marked from its last row, so that the first duplicate is the
    // current cell.
    FGrid->MarkSelection(1, mark.LastRow, 1, mark.FirstRow);
    FGrid->viewport()->update();
    ShowErrNr(MsgDuplicateNames, mark.Placeholder, true);
}

// Every way of closing the form comes through here. The settings are written while the window
// still has its state and bounds. Stopping a run emits RunEnded, and the base class closes the
// form last.
void TFormDrawPct::done(int result) {
    CloseFormFindReplace();
    WriteSettings();
    // A form closed during a run leaves the point file to the run; otherwise
    // its own temporary point file goes.
    const QString pointFile = ProgramRun().modeFile;
    if (FExecCalc)
        StopCalc();
    else if (IsTemporaryPointFile(pointFile) && QFileInfo(pointFile).isFile())
        QFile::remove(pointFile);
    ProgramForm::done(result);
}

// Restores the filter, column widths and window bounds from the settings file. The present widths
// are put into the settings before the file is read, and whatever stands there afterwards goes
// back to the grid.
void TFormDrawPct::ReadSettings() {
    FSettings.Form.ColWidths = AllColumnWidths(FGrid->Core());
    TIniFis ini(ProgramRun().files.settingsFile, true, true);
    FSettings.Load(ini, pixelsPerInch());
    SetAllColumnWidths(FGrid->Core(), FSettings.Form.ColWidths);
    // Bounds without width or height cannot be used; the form then opens in its normal state,
    // centred on its monitor.
    if (FSettings.Form.Bounds.width() <= 0 || FSettings.Form.Bounds.height() <= 0) {
        FSettings.Form.WindowState = TWindowState::wsNormal;
        FSettings.Form.Bounds = CenterRectOnMonitor(bounds());
    }
    CenterBoundsOnOwner(this, FSettings.Form.Bounds);
}

void TFormDrawPct::WriteSettings() {
    GetFormNormalBounds(this, FSettings.Form.WindowState, FSettings.Form.Bounds);
    FSettings.Form.ColWidths = AllColumnWidths(FGrid->Core());
    TIniFis ini(ProgramRun().files.settingsFile, false, true);
    FSettings.Apply(ini, pixelsPerInch());
}

// Brings fonts, tool images, row space and button margins in line with a density. It is called on
// each activation of the window too, so it must give the same result when repeated. A density of
// zero or less is ignored.
void TFormDrawPct::RescaleToPPI(int PPI) {
    if (PPI <= 0)
        return;
    const TIniFonts& fonts = ProgIniFonts();
    SetScreenFontsPPI(PPI, fonts.WinFontSize(), fonts.OptFontSize(), fonts.WinFontSize());
    // The grid's columns, rows and fonts follow a change of density with the
    // editors' (ChangeEditorDensity); the tool images are drawn anew.
    if (PPI != FLastPPI)
        ScaleGridToolImages(PPI);
    FLastPPI = PPI;
    KeepGridRowsInView();
    SetButtonImageMargin({FButtonOpenFin, FButtonAddCoo, FButtonDelAll}, 3, 0);
    FGrid->SetStyleColors();
    FGrid->viewport()->update();
}

// Adds up the frame on both sides and, for each row, its height and one grid line. Eleven rows of
// 20 with lines of 1 and a frame of 1 give 2 + 11 * 21 = 233. If the grid has fewer rows now, the
// default height stands in for the missing ones.
void TFormDrawPct::KeepGridRowsInView() {
    const TXStringGridCore& core = FGrid->Core();
    int rows = 2 * FGrid->frameWidth();
    for (int row = 0; row < FRowsIniGrid; ++row)
        rows += (row < core.RowCount() ? core.RowHeights(row) : core.DefaultRowHeight()) +
                core.GridLineWidth();
    FGrid->setMinimumHeight(rows);
    // The grid wants no more than these rows: a form lower than all its
    // controls want takes the loss from the options alone.
    FGrid->setSizePolicy(FGrid->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    // The width of the vertical scroll bar is added, so that the options still fit beside it when
    // it appears.
    FScrollBoxOptions->setMinimumWidth(FScrollBoxOptions->widget()->minimumSizeHint().width() +
                                       FScrollBoxOptions->verticalScrollBar()->sizeHint().width());
}

// The shared function does the change for the editors and gets RescaleToPPI as a callback for the
// parts that belong to this form.
void TFormDrawPct::ChangeDensity(int ToPPI) {
    ChangeEditorDensity(*this, ToPPI, [this](int PPI) { RescaleToPPI(PPI); });
}

// Reacts to the window becoming active and to a move to another screen, then passes the event on,
// because the base class needs both as well.
bool TFormDrawPct::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        RescaleToPPI(pixelsPerInch());
        // Does nothing if FormActivate has already lifted the freeze.
        FDisplayFreeze.reset();
        KeepAboveCadWindow();
    }
    if (event->type() == QEvent::ScreenChangeInternal)
        ChangeDensity(MonitorOfWidget(this).pixelsPerInch);
    return ProgramForm::event(event);
}

// F1 is used up by the help and does not reach the base class; the other keys do.
void TFormDrawPct::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        ShowChmTopic(ProgLangFile().ChmFile(), QStringLiteral("DrawPts"), QStringLiteral(".htm"));
        return;
    }
    ProgramForm::keyPressEvent(event);
}

void TFormDrawPct::AnnounceWindow() {
    // The value is kept, because the destructor tells by it whether there is a published window to
    // withdraw.
    FWindow = PublishFormWindow(*this, u"TFormDrawPct");
    AnnounceFormToCad();
}

// The form is announced before it is shown, and its first activation is queued, so that it runs
// when the event loop has control. The drawing at once is queued after it, since it needs the
// points that the activation loads. With the form as context, both calls are dropped if it is
// destroyed before they arrive.
std::unique_ptr<QWidget> CreateFormDrawPct() {
    auto form = std::make_unique<TFormDrawPct>();
    ProgramForm::setMainForm(form.get());
    form->AnnounceWindow();
    ShowModeForm(*form);
    QMetaObject::invokeMethod(
        form.get(), [f = form.get()] { f->FormActivate(); }, Qt::QueuedConnection);
    if (ProgramRun().dptDrawAtOnce)
        QMetaObject::invokeMethod(
            form.get(), [f = form.get()] { f->DrawAtOnce(); }, Qt::QueuedConnection);
    return form;
}
