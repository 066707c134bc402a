#pragma once

#include <QString>

// Texts that define the LISP functions keeping parcels and survey points in the
// drawing: the extended data (XDATA) and LISP data (LDATA) tying a parcel
// polyline to its labels, constructions, sub-parcels and land-register data,
// the update of a parcel, its confirmation and final report, the point blocks
// and the search for free places. They build on the library of
// EntMakeLibrary.h and on global LISP variables that the CAD-side program sets;
// the LDATA functions (vlax-ldata-*) need the host's ActiveX extension loaded
// (vl-load-com), as that program does.
//
// regAppName is the registered application of the data, written in capitals;
// key is the LDATA key, written unchanged. Values between quotes are escaped
// (LspString).

// Parcel data.
QString LspFctEntHasVloLdata();                                        // EntHasVloLdata (entg key)
QString LspFctDelEntLdata(const QString& key);                         // DelEntLdata (entpl entplg)
QString LspFctGetLstImobData_ParcIDXData(const QString& regAppName);   // (entplg)
QString LspFctGetLstImobData_ParcIDLData(const QString& key);          // (entpl entplg)
QString LspFctSetIDXDataUsed(const QString& regAppName);               // (entg idxd)
QString LspFctGetLstEntEti_ParcIDXdata(const QString& regAppName);     // (entplg)
QString LspFctGetLstEntConstr_ParcIDXdata(const QString& regAppName);  // (entplg)
QString LspFctGetLstEntSubparc_ParcIDXdata(const QString& regAppName); // (entplg)
// SetAllData_ParcIDXData (entpl LstHndEti LstHndConstr LstHndSubparc
// LstImobData StrErr): the polyline's list with its new data appended.
QString LspFctSetAllData_ParcIDXData(const QString& regAppName, const QString& key);

// Confirmation, update and final report of parcels.
QString LspFctDlgConfWriImob(); // DlgConfWriImob (EntHnd IdTeren IdRow)
QString LspFctConfirmImob();    // ConfirmImob (ssHnd IdTeren IdRow)
// UpdateParcTCX (entpl entplVx NrVx ... WtxtAttr) for the drawing scale mmpl.
QString LspFctUpdateParcTCX(const QString& regAppName, double mmpl);
// FinalizeSaveImob (SendBackEnt): writes the report to fileTmp and tells the
// window senderHandle.
QString LspFctFinalizeSaveImob(qint64 senderHandle, const QString& fileTmp);

// Point blocks.
QString LspFctAddPctExData(const QString& regAppName); // AddPctExData (EntPct LstEnt)
QString LspFctGetPctExData(const QString& regAppName); // GetPctExData (EntPct)
QString LspFctEntIsPct2(const QString& denBlocPct);    // EntIsPct2 (entpctg)
// Sets HasPct for the block denBlocPct, then defines FindPct (pt dmin)
// searching around pt within 1.5 dpct.
QString LspFctFindPct(const QString& denBlocPct, double dpct);
QString LspFctActualDpEntPct2(); // ActualDpEntPct2 (entpct dpn)
// InsBlkPnt2 (PtIns Sdp): block denBlk on layer nmLay with three attributes.
QString LspFctInsBlkPnt2(const QString& nmLay, const QString& denBlk, const QString& atrPct1,
                         const QString& atrPct2, const QString& atrPct3);
QString LspFctInsPt(double epsPtDbl); // InsPt (dp pt)

// Free places.
QString LspFctHasEntsInsideRect(); // HasEntsInsideRect (ptm DL DR DU DD)
// GetLstPtHex, HasTextEntsInside, GetNrEntsInside and FindFreePosCirc (pt RzOb
// Dmax), one definition a line.
QString LspFctFindFreePosCirc();
