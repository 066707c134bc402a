#pragma once

#include <QList>
#include <QString>

// Windows font names that the program uses as defaults ("Arial" for drawing
// texts, "Courier New" and "Times New Roman" for reports, "Segoe UI Light" as
// the fallback for Unicode texts, "MS Sans Serif" for the about box), mapped
// to metric-compatible or wide-coverage faces that Linux systems install:
//
//   Arial            -> Liberation Sans    (same widths as Arial)
//   Times New Roman  -> Liberation Serif   (same widths as Times New Roman)
//   Courier New      -> Liberation Mono    (same widths as Courier New)
//   Segoe UI         -> DejaVu Sans        (wide Unicode coverage)
//   Segoe UI Light   -> DejaVu Sans
//   MS Sans Serif    -> DejaVu Sans
//
// A row applies only where its Windows name is not installed itself. A name
// that begins with another row's name comes after that row, so that the font
// catalogue adds the shorter alias first.
struct TFontSubstitute {
    QString WindowsFace;
    QString InstalledFace;
};

const QList<TFontSubstitute>& FontSubstitutes();

// The installed equivalent of a Windows face name (compared without regard to
// case); the name itself when the table has no row for it.
QString SubstituteFontFace(const QString& face);
