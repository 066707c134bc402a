/*
 * Applies a font description to an existing QFont and colour, resolving the face name to a family
 * and a style name first.
 */
#include "FontPropAssign.h"

#include "ColorValues.h"
#include "SystemFonts.h"

void AssignFontProp(const TFontProp& prop, QFont& font, QColor& color) {
    const QFont face = FontOfFace(prop.Name);
    font.setFamily(face.family());
    font.setStyleName(face.styleName());
    // Qt does not accept point sizes of 0 or less.
    if (prop.Size > 0)
        font.setPointSize(prop.Size);
    font.setBold(prop.IsBold);
    font.setItalic(prop.IsItalic);
    font.setUnderline(false);
    font.setStrikeOut(false);
    if (prop.HasColor)
        color = ColorToQColor(prop.Color);
}
