#pragma once

#include <QByteArrayView>
#include <QString>

// Makes the definition file (code, layer, band table) the user asked to
// create, with its first bytes, through the atomic writer. Empty when it was
// made; else the user's text naming the file and why: what refused the
// save and whose it is, or the system's cause.
QString MakeNewDefinitionFile(const QString& fileName, QByteArrayView bytes);
