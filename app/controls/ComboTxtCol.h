#pragma once

#include "ColorValues.h"
#include "LangObjectSetters.h"

#include <QComboBox>

// A drop-down list whose items are drawn each in its own text colour. An
// item's colour lives in its data; an item without one (or with 0, black) is
// drawn in the font colour. The list is always drawn by the combo itself.
class TComboTxtCol : public QComboBox, public TLangTarget {
    Q_OBJECT
public:
    explicit TComboTxtCol(QWidget* Parent = nullptr);

    // Whether the selected item, too, is drawn in its own colour (the list is
    // drawn again when it changes).
    bool UseColorAtSelection() const { return FUseColorAtSelection; }
    void SetUseColorAtSelection(bool Value);
    enum TComboBoxStyle {
        csDropDown,
        csSimple,
        csDropDownList,
        csOwnerDrawFixed,
        csOwnerDrawVariable
    };
    // Always csOwnerDrawFixed: every other style asked for is turned back.
    TComboBoxStyle Style() const;
    void SetStyle(TComboBoxStyle Value);

    TColor GetTxtColor(int Index) const;
    void SetTxtColor(int Index, TColor Value);
    // The colour items are drawn in when they have none of their own.
    TColor FontColor() const;

    void SetLangHint(const QString& Hint) override;

private:
    bool FUseColorAtSelection = true;
    QAbstractItemDelegate* FDelegate = nullptr;
    TComboBoxStyle FStyle = csOwnerDrawFixed;
};
