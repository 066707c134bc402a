#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// The program's own icons: SVG pictures in a light and a dark set of the same
// names, built into the program.

// The names of the icons (the same in both sets), sorted.
QStringList ControlIconNames();
// The icon drawn at that size from the dark or the light set; a null image
// for an unknown name or an empty size.
QImage RenderControlIcon(const QString& Name, QSize Size, bool Dark);
// The size the picture is drawn at (its own size); empty for an unknown name.
QSize ControlIconSourceSize(const QString& Name);
