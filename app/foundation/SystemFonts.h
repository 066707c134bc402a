#pragma once

#include <QFont>
#include <QList>
#include <QString>

// The font faces installed on the system, as fontconfig lists them: the
// system's and the user's fonts alike.
struct TInstalledFont {
    QString Face;                  // the full face name, e.g. "Liberation Sans Bold"
    QString Family;                // "Liberation Sans"
    QString Style;                 // "Bold"
    QString File;                  // the font file with its folder
    bool HasUnicodeGlyphs = false; // the face maps at least one Unicode character
};

// The installed faces sorted by face name without regard to case, one entry
// per face name. Read once per process.
const QList<TInstalledFont>& InstalledFonts();

// The installed face for a name: the face of that name, else the regular face
// of the family of that name, else the same for the name's substitute
// (FontSubstitutes.h); names compare without regard to case. Null when none.
const TInstalledFont* FindInstalledFont(const QString& face);

// A font that draws the face: its installed family and style, or, for a face
// that is not installed, whatever the system offers for that name.
QFont FontOfFace(const QString& face);

// True when the installed face maps Unicode characters to glyphs; false for a
// face that is not installed and for fonts without a Unicode character map.
bool FontHasUnicodeRanges(const QString& face);
