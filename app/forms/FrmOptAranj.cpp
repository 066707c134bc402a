#include "FrmOptAranj.h"

#include "DialogAnswers.h"
#include "FisLmbFonts.h"
#include "LangSetup.h"
#include "Monitors.h"
#include "MsgDlg.h"
#include "ScreenFonts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

int OptAranjLeft = 0;
int OptAranjTop = 0;

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(x, y);
    label->adjustSize();
    return label;
}

} // namespace

TFormOptAranj::TFormOptAranj(QWidget* owner) : ProgramForm(owner) {
    setObjectName(QStringLiteral("FormOptAranj"));
    setBorderStyle(TFormBorderStyle::bsDialog);
    setWindowTitle(QStringLiteral("Optiuni aranjare profile"));
    resize(474, 311);
    // Designed at 96 pixels per inch in the option font; scaled below.
    const TIniFonts& fonts = ProgIniFonts();
    setFont(FontAtDensity(fonts.WinFontName(), fonts.OptFontSize(), DesignPixelsPerInch));
    FLabelProf = MakeLabel(this, "LabelProf", FProfCaption, 8, 8);
    FLabelMsg = MakeLabel(
        this, "LabelMsg",
        QStringLiteral("Nu poate fi introdus acest profil in pagina deoarece depaseste spatiul "
                       "disponibil. Alegeti una din optiunile de mai jos pentru pozitionare."),
        8, 28);
    FLabelMsg->setWordWrap(true);
    FLabelMsg->setGeometry(8, 28, 458, 36);
    FLabelInfo1 = MakeLabel(this, "LabelInfo1", QStringLiteral("Pagina curenta"), 8, 70);
    FLabelInfo2 = MakeLabel(this, "LabelInfo2", QStringLiteral("Coloana curenta"), 8, 88);
    FLabelInfo3 = MakeLabel(this, "LabelInfo3", QStringLiteral("Randul curent"), 8, 106);
    FLabelPag = MakeLabel(this, "LabelPag", QStringLiteral(": NrPag"), 120, 70);
    FLabelCol = MakeLabel(this, "LabelCol", QStringLiteral(": NrCol"), 120, 88);
    FLabelRow = MakeLabel(this, "LabelRow", QStringLiteral(": NrRow"), 120, 106);

    FRadioGroupOpt = new QGroupBox(QStringLiteral("Optiuni"), this);
    FRadioGroupOpt->setObjectName(QStringLiteral("RadioGroupOpt"));
    FRadioGroupOpt->setGeometry(8, 128, 458, 140);
    auto* layout = new QVBoxLayout(FRadioGroupOpt);
    FButtons = new QButtonGroup(this);
    const QString designItems[ItemCount] = {
        FSContinue, QStringLiteral("Taie profil transv. /  Imparte profil long."), FSIncBndProf,
        FSManual, QStringLiteral("Pune in pag. noua / Pune in col. noua / Pune pe rand. urm.")};
    for (int i = 0; i < ItemCount; ++i) {
        FItems[i] = new QRadioButton(designItems[i], FRadioGroupOpt);
        FItems[i]->setObjectName(QStringLiteral("RadioGroupOptItem%1").arg(i));
        FButtons->addButton(FItems[i], i);
        layout->addWidget(FItems[i]);
    }
    connect(FButtons, &QButtonGroup::idClicked, this, [this] { RadioGroupOptClick(); });

    FCheckBoxApplyAll = new QCheckBox(QStringLiteral("Aplica la toate"), this);
    FCheckBoxApplyAll->setObjectName(QStringLiteral("CheckBoxApplyAll"));
    FCheckBoxApplyAll->setGeometry(8, 276, 200, 24);
    FButtonOk = new QPushButton(QStringLiteral("Ok"), this);
    FButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    FButtonOk->setGeometry(290, 274, 84, 28);
    FButtonOk->setDefault(true);
    setModalResult(FButtonOk, mrOk);
    FButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    FButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    FButtonCancel->setGeometry(382, 274, 84, 28);
    setCancelButton(FButtonCancel);
    setModalResult(FButtonCancel, mrCancel);

    move(OptAranjLeft, OptAranjTop);
    scaleForPPI(MonitorOfWidget(this).pixelsPerInch);
    setFixedSize(size());
    LoadLanguageTexts();
}

void TFormOptAranj::LoadLanguageTexts() {
    const TLangFile& lang = ProgLangFile();
    if (lang.FileName().isEmpty())
        return;
    lang.SetBtnCapt(FButtonOk, btOK);
    lang.SetBtnCapt(FButtonCancel, btCancel);
    const auto text = [&lang](int line, QString& target) {
        const QString t = lang.GetLangCapt(line);
        if (!t.isEmpty())
            target = t;
    };
    QString caption = windowTitle(), info1 = FLabelInfo1->text(), info2 = FLabelInfo2->text(),
            info3 = FLabelInfo3->text(), msg = FLabelMsg->text(), group = FRadioGroupOpt->title(),
            apply = FCheckBoxApplyAll->text();
    text(495, caption);
    text(496, FProfCaption);
    text(497, info1);
    text(498, info2);
    text(499, info3);
    text(500, msg);
    text(501, group);
    text(502, FSContinue);
    text(503, FSCutProf);
    text(504, FSSplitProf);
    text(505, FSIncBndProf);
    text(506, FSManual);
    text(507, FSNewPage);
    text(508, FSNewColumn);
    text(509, FSNewRow);
    text(510, apply);
    setWindowTitle(caption);
    FLabelInfo1->setText(info1);
    FLabelInfo2->setText(info2);
    FLabelInfo3->setText(info3);
    FLabelMsg->setText(msg);
    FRadioGroupOpt->setTitle(group);
    FCheckBoxApplyAll->setText(apply);
    FLabelProf->setText(FProfCaption);
    FItems[0]->setText(FSContinue);
    FItems[2]->setText(FSIncBndProf);
    FItems[3]->setText(FSManual);
}

void TFormOptAranj::InitForm(bool UseAtProfLong, bool UseBanda, bool UseCutSplit, bool HasRows,
                             bool HasCols, const QString& NrProf, const QString& SNrPag,
                             const QString& SLngMax, int NrCol, int NrRow, int NextType,
                             int OptIni) {
    FLabelProf->setText(FProfCaption + u' ' + NrProf);
    FLabelProf->adjustSize();
    FLabelPag->setText(QStringLiteral(": ") + SNrPag);
    FLabelCol->setText(QStringLiteral(": %1").arg(NrCol));
    FLabelRow->setText(QStringLiteral(": %1").arg(NrRow));

    FLabelInfo2->setVisible(HasCols);
    FLabelCol->setVisible(HasCols);
    FLabelInfo3->setVisible(HasRows);
    FLabelRow->setVisible(HasRows);
    // The rows are as far apart as the first two, at any density.
    const int rowStep = FLabelInfo2->y() - FLabelInfo1->y();
    const int rowTop = HasCols ? FLabelInfo2->y() + rowStep : FLabelInfo2->y();
    FLabelInfo3->move(FLabelInfo3->x(), rowTop);
    FLabelRow->move(FLabelRow->x(), rowTop);

    const QString L = SLngMax.isEmpty() ? QString() : QStringLiteral(" = ") + SLngMax;
    FItems[0]->setText(FSContinue);
    if (!UseAtProfLong)
        FItems[1]->setText(FSCutProf + L);
    else if (UseBanda)
        FItems[1]->setText(FSSplitProf);
    else
        FItems[1]->setText(FSSplitProf + L);
    FItems[2]->setText(UseBanda ? FSIncBndProf + L : FSIncBndProf);
    FItems[3]->setText(FSManual);
    if (NextType == 0)
        FItems[4]->setText(FSNewRow);
    else if (NextType == 1)
        FItems[4]->setText(FSNewColumn);
    else if (NextType == 2)
        FItems[4]->setText(FSNewPage);

    int selected = OptIni;
    if ((selected == 1 && !UseCutSplit) || (selected == 2 && !UseBanda))
        selected = 0;
    FItems[1]->setEnabled(UseCutSplit);
    FItems[2]->setEnabled(UseBanda);
    if (selected >= 0 && selected < ItemCount)
        FItems[selected]->setChecked(true);
    RadioGroupOptClick();
    PlaceValueLabels();
}

int TFormOptAranj::ItemIndex() const {
    return FButtons->checkedId();
}

void TFormOptAranj::RadioGroupOptClick() {
    const int index = ItemIndex();
    FCheckBoxApplyAll->setEnabled(index == 0 || index == 1);
}

void TFormOptAranj::PlaceValueLabels() {
    int widest = FLabelInfo1->sizeHint().width();
    for (QLabel* label : {FLabelInfo2, FLabelInfo3})
        if (!label->isHidden())
            widest = std::max(widest, label->sizeHint().width());
    const int left = FLabelInfo1->x() + widest + 1;
    for (QLabel* label : {FLabelPag, FLabelCol, FLabelRow}) {
        label->adjustSize();
        label->move(left, label->y());
    }
}

void TFormOptAranj::closeEvent(QCloseEvent* event) {
    OptAranjLeft = x();
    OptAranjTop = y();
    ProgramForm::closeEvent(event);
}

bool ShowOptAranj(QWidget* owner, bool UseAtProfLong, bool UseBanda, bool UseCutSplit, bool HasRows,
                  bool HasCols, const QString& NrProf, const QString& SNrPag, int NrCol, int NrRow,
                  int NextType, const QString& SLngMax, int& Opt, bool& ApplyAll) {
    ApplyAll = false;
    TFormOptAranj dialog(owner);
    dialog.InitForm(UseAtProfLong, UseBanda, UseCutSplit, HasRows, HasCols, NrProf, SNrPag, SLngMax,
                    NrCol, NrRow, NextType, Opt);
    const int result = ExecModal(dialog);
    OptAranjLeft = dialog.x();
    OptAranjTop = dialog.y();
    if (result != mrOk)
        return false;
    Opt = dialog.ItemIndex();
    if (Opt == 0 || Opt == 1)
        ApplyAll = dialog.CheckBoxApplyAll()->isChecked();
    return true;
}
