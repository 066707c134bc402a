// Library requests of the LISP program container for the text-measuring and
// table-drawing definitions.
#include "FisLsp.h"

#include "EntMakeTable.h"
#include "EntMakeTextMeasure.h"

// LISP definitions for measuring text and drawing tables are added one by one, through builders
// without arguments whose text WriteLnText takes in. No request calls another, so the caller asks
// for the measuring helpers as well as the drawing functions that need them.
void TLspContainer::AddFunctionGetLngTextBox() {
    WriteLnText(LspFctGetLngTextBox());
}

void TLspContainer::AddFunctionGetLngText() {
    WriteLnText(LspFctGetLngText());
}

void TLspContainer::AddFunctionGetFactWidthText() {
    WriteLnText(LspFctGetFactWidthText());
}

void TLspContainer::AddFunctionGetAlignMText() {
    WriteLnText(LspFctGetAlignMText());
}

void TLspContainer::AddFunctionDesText() {
    WriteLnText(LspFctDesText());
}

void TLspContainer::AddFunctionGetBoxHeight() {
    WriteLnText(LspFctGetBoxHeight());
}

void TLspContainer::AddFunctionDesMText() {
    WriteLnText(LspFctDesMText());
}

void TLspContainer::AddFunctionDesTabelFromLst() {
    WriteLnText(LspFctDesTabelFromLst());
}
