#pragma once

#include "ColorValues.h"

#include <QStringList>

// The program's one colour dialog. Its custom colours are 16 entries
// "ColorA=BBGGRR" to "ColorP=BBGGRR", six hexadecimal digits each.
class TSharedColorDialog {
public:
    QStringList CustomColors;

    // Shows the dialog with the colour and the custom colours; true and the
    // chosen colour when the user confirms. The custom colours the user made
    // are kept either way.
    bool Execute(TColor& color);
};

// The dialog between CreateSharedColorDialog and FreeSharedColorDialog (the
// program's start and end); none otherwise.
extern TSharedColorDialog* SharedColorDialog;
void CreateSharedColorDialog();
void FreeSharedColorDialog();

// The dialog's custom colours become "ColorA=FFFFFF" to "ColorP=FFFFFF".
void ResetCustomColors();

// The name of custom colour i (0 to 15): "ColorA" to "ColorP".
QString CustomColorName(int i);
constexpr int CustomColorCount = 16;
