/*
 * Builds and runs the modal dialog that asks how to place a profile too large for the space left
 * on the sheet. ShowOptAranj drives it: the constructor makes the controls at the monitor's
 * density and puts in the language texts, InitForm fills them for one profile, and the answer is
 * read back after the dialog closes. Radio button ids double as item indexes, so the view, the
 * enabling rule and the returned choice speak of the same numbers. The dialog's position goes in
 * and comes out through the settings.
 */
#include "FrmOptAranj.h"

#include "DialogAnswers.h"
#include "FisLmbFonts.h"
#include "FormBuilder.h"
#include "FormPlacement.h"
#include "LangSetup.h"
#include "Monitors.h"
#include "MsgDlg.h"
#include "MulDiv.h"
#include "ScreenFonts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The designed client size and the bottom row's heights, at 96 pixels per inch.
constexpr int OptAranjDesignWidth = 474;
// The height is a lower limit: the constructor enlarges the dialog when the translated texts ask
// for more.
constexpr int OptAranjDesignHeight = 311;
constexpr int ButtonWidth = 84;
constexpr int ButtonHeight = 28;
constexpr int CheckBoxHeight = 24;
constexpr int InfoRowHeight = 18;
constexpr int GroupHeight = 140;

} // namespace

// The order matters here: the font and density come before the controls, the texts before the size
// is fixed. A size hint taken before LoadLanguageTexts would measure the designed texts and could
// cut off longer translated ones.
TFormOptAranj::TFormOptAranj(QWidget* owner, const TOptAranjSettings& Settings)
    : ProgramForm(owner) {
    setObjectName(QStringLiteral("FormOptAranj"));
    setBorderStyle(TFormBorderStyle::bsDialog);
    setWindowTitle(QStringLiteral("Optiuni aranjare profile"));
    resize(OptAranjDesignWidth, OptAranjDesignHeight);
    // Designed at 96 pixels per inch in the option font; scaled below.
    const TIniFonts& fonts = ProgIniFonts();
    setFont(FontAtDensity(fonts.WinFontName(), fonts.OptFontSize(), DesignPixelsPerInch));
    const int ppi = MonitorOfWidget(this).pixelsPerInch;
    // At the density first: the controls are made at it.
    scaleForPPI(ppi);
    // A density of 0 or less would shrink the controls to nothing, so the designed 96 stands in
    // for it.
    CreateControls(ppi > 0 ? ppi : DesignPixelsPerInch);
    LoadLanguageTexts();
    move(Settings.Left, Settings.Top);
    // The designed size, larger where the texts need it.
    setMinimumSize(ScaleByFormPPI(this, OptAranjDesignWidth),
                   ScaleByFormPPI(this, OptAranjDesignHeight));
    // The larger value is taken for width and height separately: at 96 pixels per inch a hint of
    // 500 x 300 gives 500 x 311.
    setFixedSize(size().expandedTo(sizeHint()));
    layout()->activate();
}

void TFormOptAranj::CreateControls(int PPI) {
    // Scales a designed length to the density, so at 120 pixels per inch the 84 wide buttons
    // become 105.
    const auto px = [PPI](int designed) { return MulDiv(designed, PPI, DesignPixelsPerInch); };
    const FormBuilder make(this);
    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(px(8), px(8), px(8), px(9));
    form->setSpacing(px(4));

    FLabelProf = make.make<QLabel>("LabelProf", FTexts.FProfCaption);
    form->addWidget(FLabelProf);
    auto* labelMsg = make.make<QLabel>(
        "LabelMsg",
        QStringLiteral("Nu poate fi introdus acest profil in pagina deoarece depaseste spatiul "
                       "disponibil. Alegeti una din optiunile de mai jos pentru pozitionare."));
    labelMsg->setWordWrap(true);
    form->addWidget(labelMsg);

    // The value labels stand one pixel right of the widest caption.
    FInfoGrid = new QGridLayout;
    FInfoGrid->setHorizontalSpacing(1);
    FInfoGrid->setVerticalSpacing(0);
    auto* labelInfo1 = make.make<QLabel>("LabelInfo1", QStringLiteral("Pagina curenta"));
    FLabelInfo2 = make.make<QLabel>("LabelInfo2", QStringLiteral("Coloana curenta"));
    FLabelInfo3 = make.make<QLabel>("LabelInfo3", QStringLiteral("Randul curent"));
    FLabelPag = make.make<QLabel>("LabelPag", QStringLiteral(":"));
    FLabelCol = make.make<QLabel>("LabelCol", QStringLiteral(":"));
    FLabelRow = make.make<QLabel>("LabelRow", QStringLiteral(":"));
    QLabel* infoRows[][2] = {
        {labelInfo1, FLabelPag}, {FLabelInfo2, FLabelCol}, {FLabelInfo3, FLabelRow}};
    // The minimum height belongs to the grid row and not to its labels, so a row that InitForm
    // empties still takes its space.
    for (int row = 0; row < 3; ++row) {
        FInfoGrid->addWidget(infoRows[row][0], row, 0);
        FInfoGrid->addWidget(infoRows[row][1], row, 1);
        FInfoGrid->setRowMinimumHeight(row, px(InfoRowHeight));
    }
    FInfoGrid->setColumnStretch(1, 1);
    form->addLayout(FInfoGrid);

    auto* group = make.make<QGroupBox>("RadioGroupOpt", QStringLiteral("Optiuni"));
    group->setFixedHeight(px(GroupHeight));
    auto* items = new QVBoxLayout(group);
    items->setSpacing(0);
    FButtons = new QButtonGroup(this);
    FButtons->setObjectName(QStringLiteral("RadioGroupOptItems"));
    // The order here fixes the item numbers: position i becomes button id i, and LoadLanguageTexts
    // and InitForm index FItems by the same numbers.
    const QString designItems[ItemCount] = {FTexts.FSContinue, FTexts.DesignShorten,
                                            FTexts.FSIncBndProf, FTexts.FSManual,
                                            FTexts.DesignMoveOn};
    const FormBuilder inGroup = make.in(group);
    for (int i = 0; i < ItemCount; ++i) {
        const QByteArray name = "RadioGroupOptItem" + QByteArray::number(i);
        FItems[i] = inGroup.make<QRadioButton>(name.constData(), designItems[i]);
        FButtons->addButton(FItems[i], i);
        items->addWidget(FItems[i]);
    }
    // idClicked comes from a click and not from setChecked, so InitForm has to call
    // RadioGroupOptClick itself.
    connect(FButtons, &QButtonGroup::idClicked, this, [this] { RadioGroupOptClick(); });
    form->addWidget(group);
    form->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(px(8));
    FCheckBoxApplyAll = make.make<QCheckBox>("CheckBoxApplyAll", QStringLiteral("Aplica la toate"));
    FCheckBoxApplyAll->setFixedHeight(px(CheckBoxHeight));
    bottom->addWidget(FCheckBoxApplyAll, 0, Qt::AlignVCenter);
    bottom->addStretch(1);
    auto* buttonOk = make.make<QPushButton>("ButtonOk", QStringLiteral("Ok"));
    buttonOk->setDefault(true);
    setModalResult(buttonOk, mrOk);
    auto* buttonCancel = make.make<QPushButton>("ButtonCancel", QStringLiteral("Cancel"));
    setCancelButton(buttonCancel);
    setModalResult(buttonCancel, mrCancel);
    for (QPushButton* button : {buttonOk, buttonCancel}) {
        button->setFixedSize(px(ButtonWidth), px(ButtonHeight));
        bottom->addWidget(button);
    }
    form->addLayout(bottom);
}

// Without a language file the designed texts stay. Items 1 and 4 get no text here; InitForm sets
// the text of the whole group from the view, which is built with the FTexts loaded here.
void TFormOptAranj::LoadLanguageTexts() {
    const TLangFile& lang = ProgLangFile();
    if (lang.FileName().isEmpty())
        return;
    lang.SetBtnCapt(findChild<QPushButton*>(QStringLiteral("ButtonOk")), btOK);
    lang.SetBtnCapt(findChild<QPushButton*>(QStringLiteral("ButtonCancel")), btCancel);
    ApplyLangTable(*this, OptAranjLangTable(), lang);
    FTexts.Load(lang);
    FItems[acContinue]->setText(FTexts.FSContinue);
    FItems[acFitBand]->setText(FTexts.FSIncBndProf);
    FItems[acByHand]->setText(FTexts.FSManual);
}

void TFormOptAranj::InitForm(const TArrangeChoiceArgs& Args, int OptIni) {
    const TOptAranjView view = OptAranjView(Args, FTexts, OptIni);
    FLabelProf->setText(view.ProfCaption);
    FLabelPag->setText(QStringLiteral(": ") + Args.SNrPag);
    FLabelCol->setText(QStringLiteral(": %1").arg(Args.NrCol));
    FLabelRow->setText(QStringLiteral(": %1").arg(Args.NrRow));

    FLabelInfo2->setVisible(Args.HasCols);
    FLabelCol->setVisible(Args.HasCols);
    FLabelInfo3->setVisible(Args.HasRows);
    FLabelRow->setVisible(Args.HasRows);
    // Without columns the rows take the columns' place.
    const int rowsRow = Args.HasCols ? 2 : 1;
    // Taking a label out of the grid does not delete it; the dialog still owns it. It leaves its
    // old cell first so that a repeated InitForm keeps it in one cell.
    for (QLabel* label : {FLabelInfo3, FLabelRow})
        FInfoGrid->removeWidget(label);
    FInfoGrid->addWidget(FLabelInfo3, rowsRow, 0);
    FInfoGrid->addWidget(FLabelRow, rowsRow, 1);

    for (int i = 0; i < ItemCount; ++i) {
        FItems[i]->setText(view.Items[i]);
        FItems[i]->setEnabled(view.Enabled[i]);
    }
    // A negative selection checks nothing here, and ItemIndex gives -1 as long as no item is
    // checked.
    if (view.Selected >= 0)
        FItems[view.Selected]->setChecked(true);
    RadioGroupOptClick();
    layout()->activate();
}

int TFormOptAranj::ItemIndex() const {
    return FButtons->checkedId();
}

bool TFormOptAranj::ApplyAll() const {
    return FCheckBoxApplyAll->isChecked();
}

// Disabling the check box does not clear its mark, so ApplyAll can still be true for a choice that
// does not allow it; ShowOptAranj therefore asks the rule again.
void TFormOptAranj::RadioGroupOptClick() {
    FCheckBoxApplyAll->setEnabled(OptAranjApplyAllEnabled(ItemIndex()));
}

bool ShowOptAranj(QWidget* owner, const TArrangeChoiceArgs& Args, TOptAranjSettings& Settings,
                  int& Opt, bool& ApplyAll) {
    // Cleared before the dialog opens, so leaving without OK, or with a choice that has no such
    // option, returns false.
    ApplyAll = false;
    TFormOptAranj dialog(owner, Settings);
    dialog.InitForm(Args, Opt);
    const int result = ExecModal(dialog);
    // Taken before the result is tested, so the position is remembered after Cancel too.
    Settings = dialog.Settings();
    if (result != mrOk)
        return false;
    Opt = dialog.ItemIndex();
    if (OptAranjApplyAllEnabled(Opt))
        ApplyAll = dialog.ApplyAll();
    return true;
}
