#pragma once

#include "ColorValues.h"
#include "ProgramForm.h"
#include "StyleInfoTable.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class QComboBox;

// Frame sizes of a form's window under the active style.
struct TStyleBorderSizes {
    int top = 0; // caption height
    int left = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const TStyleBorderSizes&, const TStyleBorderSizes&) = default;
};

// value × to / from, rounded as MulDiv.
int ScaleToPPI(int value, int fromPPI, int toPPI);

// The style names the program registers (every row of the style table).
QStringList RegisteredStyleNames();
// The name of the active style; "Windows" until another one is applied.
QString ActiveStyleName();
// The row of the active style: 0 until a style has been applied, and for a
// style that the table does not know.
std::uint8_t CurrentStyleIndex();

// Activates the style of that name ("Windows" when none is registered under
// it) and keeps the client size of the form and the forms that own it. An
// empty name changes nothing. Returns the name of the style active afterwards
// (the empty name for an empty name).
QString ApplyVclStyle(ProgramForm* form, const QString& name);

// Fills the box with the registered names, "Windows" first, the others sorted,
// and selects the name ("Windows" when it is not in the list).
void FillStyleNamesCombo(QComboBox* combo, const QString& name);

bool IsDarkStyle();
bool GetStyleLogoFlag();
TColor GetStylePanelColor();
TColor GetStyleLightColor();
TColor GetStyleFrameColor();
TColor GetStyleTitleColor();
TVerticalEditSize GetStyleEditMargins();
// True when the active style is not the desktop's own ("Windows").
bool IsCustomStyleActive();

// The background colour for a list box, combo box, edit or memo in the given
// state; for any other control the button-shadow colour, with a warning beep.
TColor GetControlBackColor(const QWidget* control, bool enabled);

// The bounds that give the form that client size (see SetFormClientSize).
ScreenRect GetFormRectForClientSize(const ProgramForm* form, int clientWidth, int clientHeight);
// Gives a form with a single, sizeable or dialog border that client size,
// keeping its horizontal centre and its top.
void SetFormClientSize(ProgramForm* form, int clientWidth, int clientHeight);
// SetFormClientSize for a form that exists.
void KeepFormClientSize(ProgramForm* form, int clientWidth, int clientHeight);

// The caption height and frame sizes of the form's window; all 0 for a
// borderless form or one that has no frame yet.
TStyleBorderSizes GetStyleBorderSizes(const ProgramForm* form);

// Under a style other than "Windows": maximises the form and lets it lay
// itself out again.
void MaximizeStyledForm(ProgramForm* form);

// Hint colours of the active style, or the given fallbacks under "Windows".
TColor GetHintGradientColor(TColor color);
TColor GetHintBackColor(const QWidget* control);
TColor GetHintTextColor(const QWidget* control);
