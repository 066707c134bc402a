#pragma once

#include "ProgramForm.h"

#include <core/OptAranjRules.h>

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QRadioButton;

// Asks what to do with a profile that does not fit where the sheet
// arrangement proposes it. What it shows comes from OptAranjView; the
// controls carry their designed names.
class TFormOptAranj : public ProgramForm {
    Q_OBJECT
public:
    static constexpr int ItemCount = OptAranjItemCount;

    // Opens where Settings says (its position once set).
    explicit TFormOptAranj(QWidget* owner = nullptr, const TOptAranjSettings& Settings = {});

    void InitForm(const TArrangeChoiceArgs& Args, int OptIni);

    // The chosen item, -1 for none.
    int ItemIndex() const;
    bool ApplyAll() const;
    // The dialog's position, for the next time it opens.
    TOptAranjSettings Settings() const { return {x(), y()}; }

private:
    void CreateControls(int PPI);
    void LoadLanguageTexts();
    void RadioGroupOptClick();

    TOptAranjTexts FTexts;
    QLabel* FLabelProf;
    QLabel* FLabelInfo2;
    QLabel* FLabelInfo3;
    QLabel* FLabelPag;
    QLabel* FLabelCol;
    QLabel* FLabelRow;
    QGridLayout* FInfoGrid;
    QButtonGroup* FButtons;
    QRadioButton* FItems[ItemCount];
    QCheckBox* FCheckBoxApplyAll;
};

// Shows the dialog modally at the position Settings holds, which then holds
// the dialog's last position; true with OK: Opt is the chosen item and, for
// choices 0 and 1, ApplyAll the check box. ApplyAll is false otherwise, Opt
// comes in as the remembered choice and stays unchanged without OK.
bool ShowOptAranj(QWidget* owner, const TArrangeChoiceArgs& Args, TOptAranjSettings& Settings,
                  int& Opt, bool& ApplyAll);
