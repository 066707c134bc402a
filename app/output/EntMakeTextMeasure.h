#pragma once

#include <QString>

// LISP definitions that measure texts with the CAD host's own font engine and
// draw single texts.

QString LspFctGetLngTextBox();    // GetLngTextBox (lstbox ang): width of a textbox result
QString LspFctGetLngText();       // GetLngTxt (txt htxt wtxt stytxt)
QString LspFctGetFactWidthText(); // GetFactWidthText (txt htxt stytxt lngmax)
QString LspFctGetAlignMText();    // GetAlignMText (alh alv): MTEXT attachment
QString LspFctDesText();          // DesText (ly fnt alh alv pt htxt utxt wtxt txt): the TEXT or nil
// GetBoxHeight (txt htxt wtxt stytxt lngtxt hmin spsj): height of txt as MTEXT
// of width lngtxt, plus spsj, at least hmin; needs EntGet2, EntMake2, GetValEnt.
QString LspFctGetBoxHeight();
// DesMText (ly fnt align justified pt htxt utxt wtxt ltxt txt): the MTEXT or nil.
QString LspFctDesMText();
