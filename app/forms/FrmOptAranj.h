#pragma once

#include "ProgramForm.h"

#include <QString>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The dialog's last screen position, kept while the program runs.
extern int OptAranjLeft;
extern int OptAranjTop;

// Asks what to do with a profile that does not fit where the sheet
// arrangement proposes it.
class TFormOptAranj : public ProgramForm {
    Q_OBJECT
public:
    static constexpr int ItemCount = 5;

    explicit TFormOptAranj(QWidget* owner = nullptr);

    void InitForm(bool UseAtProfLong, bool UseBanda, bool UseCutSplit, bool HasRows, bool HasCols,
                  const QString& NrProf, const QString& SNrPag, const QString& SLngMax, int NrCol,
                  int NrRow, int NextType, int OptIni);

    // The chosen item, -1 for none.
    int ItemIndex() const;
    QRadioButton* Item(int index) const { return FItems[index]; }
    QCheckBox* CheckBoxApplyAll() const { return FCheckBoxApplyAll; }
    QLabel* LabelProf() const { return FLabelProf; }
    QLabel* LabelPag() const { return FLabelPag; }
    QLabel* LabelCol() const { return FLabelCol; }
    QLabel* LabelRow() const { return FLabelRow; }
    QLabel* LabelInfo2() const { return FLabelInfo2; }
    QLabel* LabelInfo3() const { return FLabelInfo3; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void LoadLanguageTexts();
    void RadioGroupOptClick();
    void PlaceValueLabels();

    QString FSContinue = QStringLiteral("Continua fara a schimba pozitia profilului");
    QString FSCutProf = QStringLiteral("Taie profil transv.");
    QString FSSplitProf = QStringLiteral("Imparte profil long.");
    QString FSIncBndProf = QStringLiteral("Incadr. profil long. pe o banda");
    QString FSManual = QStringLiteral("Pozitioneaza manual");
    QString FSNewPage = QStringLiteral("Pune in pag. noua");
    QString FSNewColumn = QStringLiteral("Pune in col. noua");
    QString FSNewRow = QStringLiteral("Pune pe rand. urm.");
    QString FProfCaption = QStringLiteral("Profilul:");

    QLabel* FLabelProf;
    QLabel* FLabelMsg;
    QLabel* FLabelInfo1;
    QLabel* FLabelInfo2;
    QLabel* FLabelInfo3;
    QLabel* FLabelPag;
    QLabel* FLabelCol;
    QLabel* FLabelRow;
    QGroupBox* FRadioGroupOpt;
    QButtonGroup* FButtons;
    QRadioButton* FItems[ItemCount];
    QCheckBox* FCheckBoxApplyAll;
    QPushButton* FButtonOk;
    QPushButton* FButtonCancel;
};

// Shows the dialog modally; true with OK: Opt is the chosen item and, for
// choices 0 and 1, ApplyAll the check box. ApplyAll is false otherwise.
bool ShowOptAranj(QWidget* owner, bool UseAtProfLong, bool UseBanda, bool UseCutSplit, bool HasRows,
                  bool HasCols, const QString& NrProf, const QString& SNrPag, int NrCol, int NrRow,
                  int NextType, const QString& SLngMax, int& Opt, bool& ApplyAll);
