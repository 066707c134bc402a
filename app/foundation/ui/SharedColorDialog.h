#pragma once

#include "ColorValues.h"

#include <QStringList>

class QWidget;

// The program's one colour dialog. Its custom colours are 16 entries
// "ColorA=BBGGRR" to "ColorP=BBGGRR", six hexadecimal digits each. Qt's
// colour dialog always shows its custom-colour part (the full-open view).
class TSharedColorDialog {
public:
    QStringList CustomColors;

    // Shows the dialog over the owner (none: the screen) with the colour and
    // the custom colours; true and the chosen colour when the user confirms.
    // The custom colours the user made are kept either way.
    bool Execute(TColor& color, QWidget* owner = nullptr);
};

// The dialog between CreateSharedColorDialog, which gives it white custom
// colours, and FreeSharedColorDialog (the program's start and end); none
// otherwise.
extern TSharedColorDialog* SharedColorDialog;
void CreateSharedColorDialog();
void FreeSharedColorDialog();

// The dialog's custom colours become "ColorA=FFFFFF" to "ColorP=FFFFFF".
void ResetCustomColors();

// The name of custom colour i (0 to 15): "ColorA" to "ColorP".
QString CustomColorName(int i);
constexpr int CustomColorCount = 16;
