#pragma once

#include <QString>

// LISP definitions that measure texts with the CAD host's own font engine.

QString LspFctGetLngTextBox();    // GetLngTextBox (lstbox ang): width of a textbox result
QString LspFctGetLngText();       // GetLngTxt (txt htxt wtxt stytxt)
QString LspFctGetFactWidthText(); // GetFactWidthText (txt htxt stytxt lngmax)
QString LspFctGetAlignMText();    // GetAlignMText (alh alv): MTEXT attachment
QString LspFctDesText();          // DesText (ly fnt alh alv pt htxt utxt wtxt txt): the TEXT or nil
