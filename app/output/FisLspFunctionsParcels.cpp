// Library requests of the LISP program container for the parcel and
// point-data definitions.
#include "FisLsp.h"

#include "EntMakeParcel.h"

// Definitions for parcel and point data are added as LISP source: a builder makes the text from
// the caller's names and numbers, and WriteLnText takes it in. The container does not remember
// those names between requests. Definitions that are to work on the same stored data must
// therefore be requested with the same application name or key.
void TLspContainer::AddFunctionEntHasVloLdata() {
    WriteLnText(LspFctEntHasVloLdata());
}

void TLspContainer::AddFunctionDelEntLdata(const QString& key) {
    WriteLnText(LspFctDelEntLdata(key));
}

// This variant is given a registered application name, the way AutoCAD identifies extended data,
// whereas the LData variant below is given a dictionary key.
void TLspContainer::AddFunctionGetLstImobData_ParcIDXData(const QString& RegAppName) {
    WriteLnText(LspFctGetLstImobData_ParcIDXData(RegAppName));
}

void TLspContainer::AddFunctionGetLstImobData_ParcIDLData(const QString& key) {
    WriteLnText(LspFctGetLstImobData_ParcIDLData(key));
}

void TLspContainer::AddFunctionSetIDXDataUsed(const QString& RegAppName) {
    WriteLnText(LspFctSetIDXDataUsed(RegAppName));
}

void TLspContainer::AddFunctionGetLstEntEti_ParcIDXdata(const QString& RegAppName) {
    WriteLnText(LspFctGetLstEntEti_ParcIDXdata(RegAppName));
}

void TLspContainer::AddFunctionGetLstEntConstr_ParcIDXdata(const QString& RegAppName) {
    WriteLnText(LspFctGetLstEntConstr_ParcIDXdata(RegAppName));
}

void TLspContainer::AddFunctionGetLstEntSubparc_ParcIDXdata(const QString& RegAppName) {
    WriteLnText(LspFctGetLstEntSubparc_ParcIDXdata(RegAppName));
}

// Both identifiers are needed in this definition. They are strings of the same type, so swapping
// them compiles; the application name comes first.
void TLspContainer::AddFunctionSetAllData_ParcIDXData(const QString& RegAppName,
                                                      const QString& key) {
    WriteLnText(LspFctSetAllData_ParcIDXData(RegAppName, key));
}

void TLspContainer::AddFunctionDlgConfWriImob() {
    WriteLnText(LspFctDlgConfWriImob());
}

void TLspContainer::AddFunctionConfirmImob() {
    WriteLnText(LspFctConfirmImob());
}

void TLspContainer::AddFunctionUpdateParcTCX(const QString& RegAppName, double mmpl) {
    WriteLnText(LspFctUpdateParcTCX(RegAppName, mmpl));
}

// The handle and file name are passed while the program is being written, so the generated text
// belongs to that one sender and file and cannot be reused for another.
void TLspContainer::AddFunctionFinalizeSaveImob(qint64 SenderHandle, const QString& FileTmp) {
    WriteLnText(LspFctFinalizeSaveImob(SenderHandle, FileTmp));
}

void TLspContainer::AddFunctionAddPctExData(const QString& RegAppName) {
    WriteLnText(LspFctAddPctExData(RegAppName));
}

void TLspContainer::AddFunctionGetPctExData(const QString& RegAppName) {
    WriteLnText(LspFctGetPctExData(RegAppName));
}

void TLspContainer::AddFunctionEntIsPct2(const QString& DenBlocPct) {
    WriteLnText(LspFctEntIsPct2(DenBlocPct));
}

// The block name should match the one given to AddFunctionEntIsPct2 when both definitions are to
// deal with the same points.
void TLspContainer::AddFunctionFindPct(const QString& DenBlocPct, double Dpct) {
    WriteLnText(LspFctFindPct(DenBlocPct, Dpct));
}

void TLspContainer::AddFunctionActualDpEntPct2() {
    WriteLnText(LspFctActualDpEntPct2());
}

// All five parameters are strings, so their order is the only thing that tells layer, block and
// the three attribute names apart.
void TLspContainer::AddFunctionInsBlkPnt2(const QString& NmLay, const QString& DenBlk,
                                          const QString& AtrPct1, const QString& AtrPct2,
                                          const QString& AtrPct3) {
    WriteLnText(LspFctInsBlkPnt2(NmLay, DenBlk, AtrPct1, AtrPct2, AtrPct3));
}

void TLspContainer::AddFunctionInsPt(double EpsPtDbl) {
    WriteLnText(LspFctInsPt(EpsPtDbl));
}

void TLspContainer::AddFunctionHasEntsInsideRect() {
    WriteLnText(LspFctHasEntsInsideRect());
}

void TLspContainer::AddFunctionFindFreePosCirc() {
    WriteLnText(LspFctFindFreePosCirc());
}
