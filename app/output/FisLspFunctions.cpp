// Library requests of the LISP program container: each adds the definition
// of LISP library functions.
#include "FisLsp.h"

#include "EntMakeLibrary.h"

// Definitions of general LISP helper functions are added to the program on request. A builder
// returns the source of a definition and WriteLnText takes it in; no request here calls another or
// records that it was made. The caller therefore chooses the set that the program needs, and
// asking twice writes the text twice. LISP looks a function up when it is called, so definitions
// may come in any order among themselves, but they must be loaded before the first expression that
// uses them runs.
void TLspContainer::AddFunctionFixReal() {
    WriteLnText(LspFctFixReal());
}

void TLspContainer::AddFunctionRoundReal() {
    WriteLnText(LspFctRoundReal());
}

void TLspContainer::AddFunctionRoundToInt() {
    WriteLnText(LspFctRoundToInt());
}

void TLspContainer::AddFunctionDespSir() {
    WriteLnText(LspFctDespSir());
}

void TLspContainer::AddFunctionVerNumToInt() {
    WriteLnText(LspFctVerNumToInt());
}

// The builders of this request and the next are named without the Fct part that the other builders
// in this group carry, which matters when searching for them.
void TLspContainer::AddFunctionSetProdCad() {
    WriteLnText(LspSetProdCad());
}

void TLspContainer::AddFunctionSetVerCad() {
    WriteLnText(LspSetVerCad());
}

// The builder's name ends in ValidW, not ValidLW, so a search for the request's name does not find
// it.
void TLspContainer::AddFunctionGetValidLW() {
    WriteLnText(LspFctGetValidW());
}

void TLspContainer::AddFunctionRotLastEnt() {
    WriteLnText(LspFctRotLastEnt());
}

void TLspContainer::AddFunctionSetPt2D() {
    WriteLnText(LspFctSetPt2D());
}

void TLspContainer::AddFunctionGetPtMed() {
    WriteLnText(LspFctGetPtMed());
}

void TLspContainer::AddFunctionGetValEnt() {
    WriteLnText(LspFctGetValEnt());
}

void TLspContainer::AddFunctionGetPntFromEnt2() {
    WriteLnText(LspFctGetPntFromEnt2());
}

void TLspContainer::AddFunctionGetEntName() {
    WriteLnText(LspFctGetEntName());
}

void TLspContainer::AddFunctionEntNameIs() {
    WriteLnText(LspFctEntNameIs());
}

// EntGet2 and EntGet3 have separate builders and separate requests; code that calls both names
// asks for both.
void TLspContainer::AddFunctionEntGet2() {
    WriteLnText(LspFctEntGet2());
}

void TLspContainer::AddFunctionEntGet3() {
    WriteLnText(LspFctEntGet3());
}

// The text written by DrawColturiViaLsp for corner marks and by DrawEntTextViaLsp for texts calls
// EntMake2. Those methods do not request the definition themselves, so a program using them has to
// get it by another call such as this one.
void TLspContainer::AddFunctionEntMake2() {
    WriteLnText(LspFctEntMake2());
}

void TLspContainer::AddFunctionHandEnt2() {
    WriteLnText(LspFctHandEnt2());
}

void TLspContainer::AddFunctionGetHndEnt() {
    WriteLnText(LspFctGetHndEnt());
}

void TLspContainer::AddFunctionGetCulEnt() {
    WriteLnText(LspFctGetCulEnt());
}

void TLspContainer::AddFunctionGetNmLay() {
    WriteLnText(LspFctGetNmLay());
}

void TLspContainer::AddFunctionSSaddset() {
    WriteLnText(LspFctSSaddset());
}

void TLspContainer::AddFunctionGetCulLay() {
    WriteLnText(LspFctGetCulLay());
}

void TLspContainer::AddFunctionMakeLay() {
    WriteLnText(LspFctMakeLay());
}

void TLspContainer::AddFunctionLayOn() {
    WriteLnText(LspFctLayOn());
}

void TLspContainer::AddFunctionSetLayLock() {
    WriteLnText(LspFctSetLayLock());
}

void TLspContainer::AddFunctionSetLayTrueColor() {
    WriteLnText(LspFctSetLayTrueColor());
}

void TLspContainer::AddFunctionTestTextPoly() {
    WriteLnText(LspFctTestTextPoly());
}

// Marking and unmarking are requested separately, here for lists and further down for polylines;
// asking for one does not call the request for its counterpart.
void TLspContainer::AddFunctionMarcLstPct() {
    WriteLnText(LspFctMarcLstPct());
}

void TLspContainer::AddFunctionDeMarcLstPct() {
    WriteLnText(LspFctDeMarcLstPct());
}

void TLspContainer::AddFunctionMarcEntPoly() {
    WriteLnText(LspFctMarcEntPoly());
}

void TLspContainer::AddFunctionDeMarcEntPoly() {
    WriteLnText(LspFctDeMarcEntPoly());
}

void TLspContainer::AddFunctionGetNrWord() {
    WriteLnText(LspFctGetNrWord());
}

void TLspContainer::AddFunctionTestFlagPoly() {
    WriteLnText(LspFctTestFlagPoly());
}

void TLspContainer::AddFunctionGetNrVxPoly2D() {
    WriteLnText(LspFctGetNrVxPoly2D());
}

void TLspContainer::AddFunctionDrawLstPoly2D() {
    WriteLnText(LspFctDrawLstPoly2D());
}

void TLspContainer::AddFunctionEntModLst() {
    WriteLnText(LspFctEntModLst());
}

void TLspContainer::AddFunctionDelEntLstEnt() {
    WriteLnText(LspFctDelEntLstEnt());
}

void TLspContainer::AddFunctionGetBoxText() {
    WriteLnText(LspFctGetBoxText());
}

void TLspContainer::AddFunctionGetBoxTextOffset() {
    WriteLnText(LspFctGetBoxTextOffset());
}

// This search and the variant with replacement below come from different builders, so the choice
// between them is made by the caller.
void TLspContainer::AddFunctionFindEntText() {
    WriteLnText(LspFctFindEntText());
}

void TLspContainer::AddFunctionFindEntTextAndReplace() {
    WriteLnText(LspFctFindEntTextAndReplace());
}

void TLspContainer::AddFunctionMakeGetNewScaleForRect() {
    WriteLnText(LspFctMakeGetNewScaleForRect());
}

void TLspContainer::AddFunctionDelAllBlockName() {
    WriteLnText(LspFctDelAllBlockName());
}

void TLspContainer::AddFunctionDelBlockNameInWin() {
    WriteLnText(LspFctDelBlockNameInWin());
}

void TLspContainer::AddFunctionDelBlkWithNameAndPoz() {
    WriteLnText(LspFctDelBlkWithNameAndPoz());
}

void TLspContainer::AddFunctionDelBlockWithAttr() {
    WriteLnText(LspFctDelBlockWithAttr());
}

void TLspContainer::AddFunctionTestIsBlkCuAttr() {
    WriteLnText(LspFctTestIsBlkCuAttr());
}

void TLspContainer::AddFunctionMakeAnonimBlkExData() {
    WriteLnText(LspFctMakeAnonimBlkExData());
}

// The variable name is handed over while the text is being generated. A program that works with
// two such lists needs to settle the name here, since a later change in C++ does not reach text
// already written.
void TLspContainer::AddFunctionAddPolyEntToLst(const QString& VarLstName) {
    WriteLnText(LspFctAddPolyEntToLst(VarLstName));
}

// The scale is likewise taken at generation time, so it should be final before this request is
// made.
void TLspContainer::AddFunctionDrawBoxText(double mmpl) {
    WriteLnText(LspFctDrawBoxText(mmpl));
}
