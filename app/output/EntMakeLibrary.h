#pragma once

#include <QString>

// Texts that define the functions of the program's LISP library in the
// drawing program. A definition must run before the first line that calls the
// function and before the definitions of the functions that call it. The
// library relies on these global LISP variables: U2pi ... Upi7_4
// (LspSetPiValues), ProdCad (LspSetProdCad), VerCad (LspSetVerCad),
// CurrTabSpace (the name of the current layout) and BlkName.

// Numbers, strings and points.
QString LspFctFixReal();                // FixReal (rl): rl + 1e-12 truncated, as a real
QString LspFctRoundReal();              // RoundReal (rl): halves away from zero; needs FixReal
QString LspFctRoundToInt();             // RoundToInt (rl): RoundReal as an integer
QString LspFctDespSir();                // DespSir (sk chd): sk split at every chd
QString LspFctVerNumToInt();            // VerNumToInt (sir1 sir2): a version as major*10000+...
QString LspSetProdCad();                // ProdCad: 0 AutoCAD, 1 BricsCAD, 2 ZWCAD, 3 GstarCAD
QString LspSetVerCad();                 // VerCad from the product's version variables
QString LspFctSetPt2D();                // SetPt2D (pt3d)
QString LspFctGetPtMed();               // GetPtMed (ptd1 ptd2)
QString LspFctGetNrWord();              // GetNrWord (nri): a 16-bit count read as unsigned
QString LspFctMakeGetNewScaleForRect(); // GetNewScaleForRect (RintW RintH RmaxW RmaxH)

// Entity access.
QString LspFctGetValEnt();      // GetValEnt (nrassoc entgin)
QString LspFctGetPntFromEnt2(); // GetPntFromEnt2 (NrAssoc EntG)
QString LspFctGetEntName();     // GetEntName (entgin): the entity type
QString LspFctEntNameIs();      // EntNameIs (entgin nment)
QString LspFctEntGet2();        // EntGet2 (entin)
QString LspFctEntGet3();        // EntGet3 (entin NmApp): with the application's xdata
QString LspFctEntMake2();       // EntMake2 (entgin): the new entity or nil
QString LspFctHandEnt2();       // HandEnt2 (hnd): the entity of a handle in CurrTabSpace
QString LspFctGetHndEnt();      // GetHndEnt (EntIn)
QString LspFctGetCulEnt();      // GetCulEnt (entgin CulIni UseTrueColor)
QString LspFctGetNmLay();       // GetNmLay (EntG)
QString LspFctSSaddset();       // ssaddset (SelFrom SelTo)
QString LspFctEntModLst();      // EntModLst (entg LstAsocEnt)
QString LspFctDelEntLstEnt();   // DelEntLstEnt (LstEnt)
QString LspFctTestTextPoly();   // TestTextPoly (stxt)
QString LspFctTestFlagPoly();   // TestFlagPoly (flag): the kind of a POLYLINE
QString LspFctGetNrVxPoly2D();  // GetNrVxPoly2D (entgpoly)
QString LspFctDrawLstPoly2D();  // DrawLstPoly2D (LstVxPl Ly cul gros flagClo ltyp hpoly)
// AddPolyEntToLst (LstEnt): appends the handles of polylines to the global
// list variable varLstName.
QString LspFctAddPolyEntToLst(const QString& varLstName);
QString LspFctFindEntText();           // FindEntText (IdentText)
QString LspFctFindEntTextAndReplace(); // FindEntTextAndReplace (IdentText ReplaceWith)

// Layers.
QString LspFctGetCulLay();       // GetCulLay (NmLay CulIni UseTrueColor)
QString LspFctGetValidW();       // GetValidW (W): a lineweight in mm as a lineweight code
QString LspFctMakeLay();         // MakeLay (NmLay CulLay GrosLin LayIsOn LayPlot LayLock)
QString LspFctLayOn();           // LayOn (NmLay)
QString LspFctSetLayLock();      // SetLayLock (NmLay LayLock)
QString LspFctSetLayTrueColor(); // SetLayTrueColor (denly R G B)

// Blocks.
QString LspFctIBK_1();                // IBK_1 (P1 P2 P3 P4 A1 B1 P7 P8 P9)
QString LspFctIBK_2();                // IBK_2 (P1 P2 P3 P4 A1 B1 A2 B2 P7 P8)
QString LspFctIBK_3();                // IBK_3 (P1 P2 P3 P4 A1 B1 A2 B2 A3 B3 P7 P8)
QString LspFctDelBlkXdata();          // DelBlkXdata (idxd)
QString LspFctDelAllBlockName();      // DelAllBlockName (BlkName)
QString LspFctDelBlockNameInWin();    // DelBlockNameInWin (BlkName pt1 pt2)
QString LspFctDelBlkWithNameAndPoz(); // DelBlkWithNameAndPoz (BlkName ptins Dst)
QString LspFctDelBlockWithAttr();     // DelBlockWithAttr (BlkName AttrName AttrVal pt1 pt2 SelAll)
QString LspFctTestIsBlkCuAttr();      // TestIsBlkCuAttr (entg)
QString LspFctMakeAnonimBlkExData();  // MakeAnonimBlkExData (SelIn pins Sc IdXdata)
QString LspFctRotLastEnt();           // RotLastEnt (ptrot urot)

// Text boxes and temporary marks.
QString LspFctGetBoxText();       // GetBoxText (enttxt)
QString LspFctGetBoxTextOffset(); // GetBoxTxtOffset (Lpct dsp)
// DrawBoxText (enttxt sp gr colt) for the drawing scale mmpl.
QString LspFctDrawBoxText(double mmpl);
QString LspFctMarcLstPct();    // MarcLstPct (LstPt cul HiLight)
QString LspFctDeMarcLstPct();  // DeMarcLstPct ()
QString LspFctMarcEntPoly();   // MarcEntPoly (entplg cul HiLight)
QString LspFctDeMarcEntPoly(); // DeMarcEntPoly ()

// "(vl-load-com)" and the plot functions, one definition a line: GetActLay,
// GetActivePlotDevice, GetLayout, RefreshPlotDeviceInfo, SetActivePlotDevice,
// GetActivePlotStyleTable, GetPlotDeviceNamesList, GetPlotStyleTableNamesList,
// GetPaperSizeList, PrinterExists, PlotStyleTableExists, PaperSizeExists.
QString LspFctCheckPlot();
