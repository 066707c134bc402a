#pragma once

#include "EntMakePoints.h"
#include "LspLines.h"

#include <AtomicFile.h>
#include <FctStrTypes.h>
#include <PrnPaper.h>
#include <RealArrays.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

// The text of one LISP program that the CAD host loads and runs, collected
// line by line and written to a ".lsp" file when complete. Requests add lines
// in order; CloseLspFile writes them (characters from 128 up as "\\U+XXXX",
// ANSI, CR LF after every line, "(princ)" last) and empties the container.
// Between OpenLspFile and CloseLspFile a large program does not stay in
// memory whole: once the lines held take StreamedBytes, all but the last are
// written to the temporary file that CloseLspFile renames over the file.
// Lines written so far still count, but read as empty texts and cannot be
// replaced.
class TLspContainer {
public:
    TLspContainer() = default;
    virtual ~TLspContainer() = default;

    // The bytes of lines held from which a named program is written ahead.
    static constexpr qsizetype StreamedBytes = qsizetype(4) << 20;

    // Empties the container (the lines written ahead too); the memory of its
    // lines stays for the next ones.
    void Clear();
    bool IsEmpty() const { return FLstTxtFileLsp.isEmpty(); }
    int CountLines() const { return static_cast<int>(FWrittenLines + FLstTxtFileLsp.size()); }
    // An empty text for an index outside the lines or of a line written ahead.
    QString ItemLsp(int Index) const;
    // Ignored for an index outside the lines or of a line written ahead.
    void SetItemLsp(int Index, const QString& Value);
    const QString& LspFileName() const { return FLspFileName; }

    // Names the file; with UseAppend an existing file's lines replace those
    // held. Throws LspFileError when the existing file cannot be read. Lines
    // already written ahead for another file move to this one's.
    void OpenLspFile(const QString& LspFileName, bool UseAppend);
    // Writes the program and empties the container. A failure is reported
    // once, by a message and false, never by an exception; the caller must
    // then not report the program as written. When the file could not be
    // created the lines are dropped; when it could not be put in place after
    // writing, the file is left as it was and the lines are kept unless part
    // of them had been written ahead (they are then dropped, so that no later
    // closing writes a part); both get the cannot-save message. A program
    // grown beyond the most bytes (SetMaxProgramBytes), or one for which a value that is not
    // finite was written since OpenLspFile (NonFiniteNumberTexts), is not
    // written either: an error message with the reason, the lines dropped.
    [[nodiscard]] bool CloseLspFile();

    // The most bytes a program may take (about: lines held count as held);
    // none when negative, the default. Past it the program stops growing on
    // disk and in memory, and CloseLspFile refuses it.
    void SetMaxProgramBytes(qint64 Bytes) { FMaxProgramBytes = Bytes; }

    // Adds the lines Other holds after these, each a line of its own, and
    // empties Other (whose memory stays for its next lines). For a named
    // program all but the last are written ahead at once.
    void AppendLinesOf(TLspContainer& Other);

    // Appends to the last line (made when there is none); MakeNewLine starts a
    // new empty line after it.
    void WriteText(const QString& TextCmd, bool MakeNewLine);
    void WriteLnText(const QString& TextCmd) { AppendLine(TextCmd); }
    void AddPrinc() { AppendLine(QStringLiteral("(princ)")); }

    // Variables; nothing is added for an empty name. Strings longer than 1024
    // characters are cut into NAME_1, NAME_2, ... joined by strcat.
    void AddSetStr(const QString& VarStrName, const QString& Str, bool UsedToSaveLdata);
    void AddSetInt(const QString& VarIntName, int Value);
    void AddSetReal(const QString& VarRealName, double Value, int NrZec);
    void AddSetBool(const QString& VarBoolName, bool Value);
    void AddSetPt(const QString& VarPtName, double Ax, double Ay, int NrZec);
    void AddSetPt(const QString& VarPtName, double Ax, double Ay, double Az, int NrZec);

    // Lists: "(setq NAME (list", one line per element, "))"; "(setq NAME nil)"
    // when there is no element.
    void AddMakeLstStr(const QString& VarLstName, const TStringsArray& LstStr,
                       bool UsedToSaveLdata);
    void AddMakeLstPt(const QString& VarLstName, const TPoint2DArray& APntLst, int NrZec);
    void AddMakeLstDbl(const QString& VarLstName, const TExtendedArray& ADblLst, int NrZec);
    void AddMakeLstInt(const QString& VarLstName, const TIntegerArray& AIntLst);
    void AddMakeLstBool(const QString& VarLstName, const TBoolArray& ABoolLst);
    // LISP row r holds the r-th text of every inner array (cells missing from
    // a shorter array are empty texts); as many rows as GridStr[0] has texts.
    void AddMakeGridStrRows(const QString& VarLstName, const TStringsGrid& GridStr,
                            bool UsedToSaveLdata);
    // The same with each string cut into cells at ChDesp (not inside quotes).
    void AddMakeGridStrRows(const QString& VarLstName, const QStringList& LstStr, QChar ChDesp,
                            bool UsedToSaveLdata);
    // Merged cells: ALstRows[i] > 1 rows merged from row i give the element
    // "(list IndexCol first last)" with rows counted from 1.
    void AddMakeLstMrgCol(const QString& VarLstName, int IndexCol, const TIntegerArray& ALstRows);
    void AddMakeLstMrgCol(const QString& VarLstName, const TIntegerArray& IndexCol,
                          const QList<TIntegerArray>& ALstRows);

    // A list whose elements are string variables PrefixStr + 1, 2, ...; the
    // piece length (also used by AddSetStr) is MaxLenStr, at least 1.
    void InitLstStrings(const QString& LstVarName, const QString& PrefixStr, int MaxLenStr);
    void AddStrToLstStrings(const QString& StrValue, bool UsedToSaveLdata);
    void DoneLstStrings();

    // The set-up text (error handler, saved system variables, undo group) and
    // the closing text that restores them.
    void InitParamLisp(const QString& RegAppName, const QString& FctLspInitProcent100,
                       const QString& FctLspStopProcent, const QString& FctDoneAux);
    void DoneParamLisp();

    // Layer requests; nothing for a name that normalises to an empty text.
    // With IsTrueColor, ACadCul is an RGB colour value (red in the low byte).
    void MakeSetLayer(const QString& ALayName, int ACadCul, double AGrosLin, bool LayOn, bool Plot,
                      bool Lock, bool IsTrueColor);
    void MakeLayerOn(const QString& ALayName);
    void MakeCurrentLayerOn();
    void SetCurrentLayer(const QString& ALayName);
    void SetLayerLock(const QString& ALayName, bool Lock);
    void MakeTextStyle(const QString& FontName, const QString& FontFile);

    // Loads the file when the host finds it; nothing for an empty name.
    void AddLoadFile(const QString& FileName);
    // A message on the CAD command line: StrMsg, then ": " and Value when
    // Value is not empty.
    void AddPrintInfoDate(const QString& StrMsg, const QString& Value);
    // The number takes the place of the message's first "...".
    void AddPrintInfoDate(const QString& StrMsg, int Value);

    // Requests: each adds the LISP text of one entity, block, command or
    // library definition as one line (which may hold several forms and line
    // breaks). Colours are CAD colour numbers (256 by layer leaves the colour
    // out); an empty layer leaves the layer out; a linetype scale is written
    // only with a linetype and when positive and not 1; angles are in radians.

    // Entities.
    void AddLine(double Ax1, double Ay1, double Az1, double Ax2, double Ay2, double Az2,
                 int ACadCul, const QString& ALayName, const QString& ALinType, double LTscale);
    // An empty line for a radius of 0 or less.
    void AddCircle(double Ax, double Ay, double Az, double ARz, int ACadCul,
                   const QString& ALayName, const QString& ALinType, double LTscale);
    // An insert of a block defined in the drawing; an empty line for a scale
    // of 0 or less.
    void AddInsert(double Ax, double Ay, double Az, double ASc, double ARot,
                   const QString& ALayName, const QString& ABlkName);
    // A text whose characters missing from the font are replaced and whose
    // font bearings and descent are measured in AFontName.
    void AddText(double Ax, double Ay, double Az, double AHtxt, double AWtxt, double AUtxt,
                 int AAlignH, int AAlignV, int ACadCul, const QString& ATxt,
                 const QString& AFontName, const QString& ALayName, bool IsShxFont,
                 const QString& VarLstName);
    // The same with the bearings and descent given in drawing units.
    void AddText(double Ax, double Ay, double Az, double AHtxt, double AWtxt, double AUtxt,
                 double abcA, double abcC, double otmDescent, int AAlignH, int AAlignV, int ACadCul,
                 const QString& ATxt, const QString& AFontName, const QString& ALayName,
                 bool IsShxFont, const QString& VarLstName);
    // The text and metrics as given, AuxFct appended after the entity.
    void AddText(double Ax, double Ay, double Az, double AHtxt, double AWtxt, double AUtxt,
                 double abcA, double abcC, double otmDescent, int AAlignH, int AAlignV, int ACadCul,
                 const QString& ATxt, const QString& AFontName, const QString& ALayName,
                 const QString& AuxFct, bool IsShxFont, const QString& VarLstName);
    void AddMText(double Ax, double Ay, double Az, double AHtxt, double AWtxt, double ALtxt,
                  double AUtxt, bool AJustified, int AAlign, int ACadCul, const QString& ATxt,
                  const QString& AFontName, const QString& ALayName);
    // The closed rectangle (Xj, Yj), (Xs, Yj), (Xs, Ys), (Xj, Ys) of line width
    // AWlin (0 or more).
    void AddChen(double Xj, double Yj, double Xs, double Ys, double AWlin, int ACAdCul,
                 const QString& ALayName, const QString& ALinType, double LTscale);
    // An LWPOLYLINE; nothing for fewer than 2 points, an empty line for a
    // negative width. ForceWriteCul writes the colour even when 256; with a
    // list variable the entity list is assigned to it instead.
    void AddPoly(const TPoint2DArray& APntLst, double AGenWidth, double AZpoly, bool AClosed,
                 int ACadCul, bool ForceWriteCul, const QString& ALayName, const QString& ALinType,
                 double ALTscale, bool ALTgen, const QString& VarLstName, int NrZec);
    // A 3-D POLYLINE, open or closed; nothing for fewer than 2 points.
    void AddPoly3D(const TPoint3DArray& APntLst, bool AClosed, int ACadCul,
                   const QString& ALayName);
    // The LISP variables U2pi, Upi1_2 ... Upi7_4.
    void AddSetPiValues();

    // Anonymous blocks: head, entities, end (the LISP variable BlkName gets
    // the block's name), then one insert of it.
    void AddAntetBlkAnonim(double Ax, double Ay, double Az);
    void AddEndBlkAnonim();
    // At the point held in the LISP variable VarPtName when that is not
    // empty; with AddXdata the insert carries ("KESTRA" (1070 . IdXdata)).
    void AddInsertBlkAnonim(double Ax, double Ay, double Az, const QString& ALayName, int IdXdata,
                            bool AddXdata, const QString& VarPtName);
    // The same insert at the centre of the current view.
    void AddInsertBlkAnonim(const QString& ALayName, int IdXdata, bool AddXdata);
    void AddFunctionDeleteBlkXdata();
    void AddDeleteBlkWithXdata(int IdXdata);

    // Named blocks.
    // Defines IBK_3 for 3, IBK_2 for 2, IBK_1 for any other count.
    void AddFunctionInsertBlkWithAtrib(int NoAtrib);
    void AddInsertBlkWith_1Atrib(const QString& ANmBlk, const QString& ANmLay,
                                 const QString& ANmAtrib, const QString& AValAtrib, double AX,
                                 double AY, double ASc, double AWtxt, bool AUseScaleZ);
    void AddInsertBlkWith_2Atrib(const QString& ANmBlk, const QString& ANmLay,
                                 const QString& ANmAtrib1, const QString& ANmAtrib2,
                                 const QString& AValAtrib1, const QString& AValAtrib2, double AX,
                                 double AY, double ASc, bool AUseScaleZ);
    void AddInsertBlkWith_3Atrib(const QString& ANmBlk, const QString& ANmLay,
                                 const QString& ANmAtrib1, const QString& ANmAtrib2,
                                 const QString& ANmAtrib3, const QString& AValAtrib1,
                                 const QString& AValAtrib2, const QString& AValAtrib3, double AX,
                                 double AY, double ASc, bool AUseScaleZ);
    void AddDelAllBlock(const QString& BlkName);
    void AddDelBlockInsideWin(const QString& BlkName, double X1, double Y1, double X2, double Y2);
    void AddDelBlockWithAttrInsideWin(const QString& BlkName, const QString& AttrName,
                                      const QString& AttrVal, double X1, double Y1, double X2,
                                      double Y2);
    // Inserts BlkName through the INSERT command, loading BlkPath + BlkName +
    // ".dwg" when the drawing lacks it; DelInserted keeps only the definition.
    void AddInsertBlock(const QString& BlkName, const QString& BlkPath, const QString& NmLay,
                        double X, double Y, double Z, double Sc, bool DelInserted);
    // Deletes the inserts of BlkName inside (X1, Y1)-(X2, Y2) first when
    // DelInsideWin; inserts with the attribute NmAtrib = FirstAttr when that
    // is not empty, else as AddInsertBlock.
    void AddInserBlock(const QString& BlkName, const QString& BlkPath, const QString& NmLay,
                       double X, double Y, double Z, double Sc, double Wtxt, bool DelInsideWin,
                       double X1, double Y1, double X2, double Y2, const QString& FirstAttr,
                       const QString& NmAtrib);
    // The same, deleting only the inserts whose attribute NmAtrib holds
    // FirstAttr.
    void AddInserBlockWithAttr(const QString& BlkName, const QString& BlkPath, const QString& NmLay,
                               double X, double Y, double Z, double Sc, double Wtxt,
                               bool DelInsideWin, double X1, double Y1, double X2, double Y2,
                               const QString& FirstAttr, const QString& NmAtrib);

    // View, edit and plot commands.
    void AddRotLastEnt(double Xrot, double Yrot, double Rot);
    void AddZoomWin(double Ax1, double Ay1, double Ax2, double Ay2);
    void AddZoomFact(double ZoomFact);
    void AddZoomCentr(double Cx, double Cy, double H);
    void AddZoomEnt(const QString& Ent);
    // Moves the selection EntVar from (FromX, FromY) to the point held in the
    // LISP variable ToPt.
    void AddCommandMove(const QString& EntVar, double FromX, double FromY, const QString& ToPt);
    void AddFunctionCheckPlot();
    void AddPlotWithCheck(const QString& PlotDeviceName, const QString& PaperSizeName,
                          const QString& PlotStyleTableName, const QString& PageOrient,
                          const QString& PdfFileName, double Xins, double Yins, double Wpag,
                          double Hpag, double mmpl, const QString& MsgNoPlotDevice,
                          const QString& MsgNoPaperSize, const QString& MsgNoPlotStyleTable,
                          const QString& VarPt1, const QString& VarPt2);
    void AddPlotPrevious(const QString& PdfFileName);

    // Sheet drawings at known positions: the four corner marks of the
    // rectangle with top-left corner (Xi, Yi), legs Dcolt long; a closed
    // frame; a horizontal and a vertical line of width Gr.
    void DrawColturi(double Xi, double Yi, double Wcolt, double Hcolt, double Dcolt, int CulCad,
                     const QString& LayPageColt, bool ClosePoly);
    void DrawFrame(double Xstg, double Ysus, double W, double H, double Gr, const QString& LayPage);
    void DrawHorizLine(double Xstg, double Y, double W, double Gr);
    void DrawVertLine(double X, double Ysus, double H, double Gr);
    // Sheet drawings at positions held in LISP variables; every entity made
    // is added to the selection set varSel. They call EntMake2 and
    // EntMakeBoxPoly.
    void DrawColturiViaLsp(const QString& varSel, const QString& varXins, const QString& varYins,
                           const QString& varWpag, const QString& varHpag, double Dcolt, int CulCad,
                           const QString& LayPageColt, bool ClosePoly);
    // The sheet's corners at Xins, Yins, Wpag, Hpag and, when the margins
    // leave room, those of the printable area (needs MgPrinStg, MgPrinSus).
    void DrawColturiViaLsp(const QString& varSel, double mmpl, const TPaperProp& PaperProp,
                           const QString& LayPageColt);
    void DrawChenPageViaLsp(const QString& varSel, const TPaperProp& PaperProp,
                            const QString& LayPage);
    // A text at (varXt, varYt) with width factor varWt; nothing for a height
    // of 0 or less or an empty text.
    void DrawEntTextViaLsp(const QString& varSel, const QString& varXt, const QString& varYt,
                           const QString& varWt, double Htxt, double Utxt, int AlignH, int AlignV,
                           int CulCad, const QString& Txt, const QString& FontName,
                           const QString& NmLay, bool IsShxFont);

    // Library requests: each adds the definition of the LISP function(s) of
    // its name.
    void AddFunctionFixReal();
    void AddFunctionRoundReal();
    void AddFunctionRoundToInt();
    void AddFunctionDespSir();
    void AddFunctionVerNumToInt();
    void AddFunctionSetProdCad();
    void AddFunctionSetVerCad();
    void AddFunctionGetValidLW();
    void AddFunctionRotLastEnt();
    void AddFunctionSetPt2D();
    void AddFunctionGetPtMed();
    void AddFunctionGetValEnt();
    void AddFunctionGetPntFromEnt2();
    void AddFunctionGetEntName();
    void AddFunctionEntNameIs();
    void AddFunctionEntGet2();
    void AddFunctionEntGet3();
    void AddFunctionEntMake2();
    void AddFunctionHandEnt2();
    void AddFunctionGetHndEnt();
    void AddFunctionGetCulEnt();
    void AddFunctionGetNmLay();
    void AddFunctionSSaddset();
    void AddFunctionGetCulLay();
    void AddFunctionMakeLay();
    void AddFunctionLayOn();
    void AddFunctionSetLayLock();
    void AddFunctionSetLayTrueColor();
    void AddFunctionTestTextPoly();
    void AddFunctionMarcLstPct();
    void AddFunctionDeMarcLstPct();
    void AddFunctionMarcEntPoly();
    void AddFunctionDeMarcEntPoly();
    void AddFunctionGetNrWord();
    void AddFunctionTestFlagPoly();
    void AddFunctionGetNrVxPoly2D();
    void AddFunctionDrawLstPoly2D();
    void AddFunctionEntModLst();
    void AddFunctionDelEntLstEnt();
    void AddFunctionAddPolyEntToLst(const QString& VarLstName);
    void AddFunctionGetBoxText();
    void AddFunctionGetBoxTextOffset();
    void AddFunctionDrawBoxText(double mmpl);
    void AddFunctionFindEntText();
    void AddFunctionFindEntTextAndReplace();
    void AddFunctionMakeGetNewScaleForRect();
    void AddFunctionDelAllBlockName();
    void AddFunctionDelBlockNameInWin();
    void AddFunctionDelBlkWithNameAndPoz();
    void AddFunctionDelBlockWithAttr();
    void AddFunctionTestIsBlkCuAttr();
    void AddFunctionMakeAnonimBlkExData();
    void AddFunctionGetLngTextBox();
    void AddFunctionGetLngText();
    void AddFunctionGetFactWidthText();
    void AddFunctionGetAlignMText();
    void AddFunctionDesText();
    void AddFunctionGetBoxHeight();
    void AddFunctionDesMText();
    // EntMakeLine, EntMakeLinePoly, EntMakeBoxPoly, ReplLstItem, GetLstWuse,
    // GetHcell, SetHcell and DesTabelFromLst.
    void AddFunctionDesTabelFromLst();

    // Library requests for parcels and survey points. RegAppName is the
    // registered application of the extended data, key the LISP data key.
    void AddFunctionEntHasVloLdata();
    void AddFunctionDelEntLdata(const QString& key);
    void AddFunctionGetLstImobData_ParcIDXData(const QString& RegAppName);
    void AddFunctionGetLstImobData_ParcIDLData(const QString& key);
    void AddFunctionSetIDXDataUsed(const QString& RegAppName);
    void AddFunctionGetLstEntEti_ParcIDXdata(const QString& RegAppName);
    void AddFunctionGetLstEntConstr_ParcIDXdata(const QString& RegAppName);
    void AddFunctionGetLstEntSubparc_ParcIDXdata(const QString& RegAppName);
    void AddFunctionSetAllData_ParcIDXData(const QString& RegAppName, const QString& key);
    void AddFunctionDlgConfWriImob();
    void AddFunctionConfirmImob();
    void AddFunctionUpdateParcTCX(const QString& RegAppName, double mmpl);
    // The report goes to FileTmp; the window SenderHandle is told.
    void AddFunctionFinalizeSaveImob(qint64 SenderHandle, const QString& FileTmp);
    void AddFunctionAddPctExData(const QString& RegAppName);
    void AddFunctionGetPctExData(const QString& RegAppName);
    void AddFunctionEntIsPct2(const QString& DenBlocPct);
    void AddFunctionFindPct(const QString& DenBlocPct, double Dpct);
    void AddFunctionActualDpEntPct2();
    void AddFunctionInsBlkPnt2(const QString& NmLay, const QString& DenBlk, const QString& AtrPct1,
                               const QString& AtrPct2, const QString& AtrPct3);
    void AddFunctionInsPt(double EpsPtDbl);
    void AddFunctionHasEntsInsideRect();
    // GetLstPtHex, HasTextEntsInside, GetNrEntsInside and FindFreePosCirc.
    void AddFunctionFindFreePosCirc();

private:
    // The text entity of the AddText requests, the text as given.
    void AppendTextEntity(double Ax, double Ay, double Az, double AHtxt, double AWtxt, double AUtxt,
                          double abcA, double abcC, double otmDescent, int AAlignH, int AAlignV,
                          int ACadCul, const QString& ATxt, const QString& AFontName,
                          const QString& ALayName, QStringView AuxFct, bool IsShxFont,
                          QStringView VarLstName);
    // The insert of AddInserBlock: with the attribute NmAtrib = FirstAttr when
    // that is not empty (Z and BlkPath unused), else from the block file.
    void AddInsertWithFirstAttr(const QString& BlkName, const QString& BlkPath,
                                const QString& NmLay, double X, double Y, double Z, double Sc,
                                double Wtxt, const QString& FirstAttr, const QString& NmAtrib);
    void AddNilOrList(const QString& VarLstName, const QStringList& elements);
    // The line an entity request builds, emptied: one buffer for all of
    // them, so that a request makes no string of its own.
    QString& NewLine() {
        FLine.resize(0);
        return FLine;
    }

    // The program passed the most bytes it may take.
    bool TooLarge() const {
        return FMaxProgramBytes >= 0 && FWrittenBytes + FLstTxtFileLsp.bytes() > FMaxProgramBytes;
    }
    // Adds a line, writing the held lines ahead when they fill StreamedBytes.
    void AppendLine(QStringView line) {
        FLstTxtFileLsp.append(line);
        LineAppended();
    }
    // After a line was added to FLstTxtFileLsp.
    void LineAppended() {
        if (FNamed && FLstTxtFileLsp.bytes() >= StreamedBytes) {
            WriteAhead();
        }
    }
    // Writes every held line but the last (which WriteText may extend) to the
    // temporary file of the named program; nothing before OpenLspFile or
    // when that file cannot be created (CloseLspFile then reports it).
    void WriteAhead();
    // FStream made for the named file; false when it cannot be created.
    bool StartWritingAhead();
    // Writes the held lines from the first to `end` (excluded) to FStream.
    void WriteHeldLines(qsizetype end);
    void WriteLines(const LspLines& Lines, qsizetype end);
    // Whether AppendLinesOf writes Lines to FStream at once rather than hold
    // them: for a named program that stays within its limit and whose file
    // could be created.
    bool WritesStraight(const LspLines& Lines);
    // Puts a line's bytes as the file holds them, then CR LF, into FChunk.
    void PutEscapedLine(LspLines::Text line);
    void PutLine(const char* text, qsizetype size);
    // Bytes as they are: into FChunk when few, else straight to FStream.
    void PutBytes(const char* bytes, qsizetype size);
    // Room for `bytes` more bytes in FChunk, written to FStream first when it
    // has too little; nullptr for more than a whole chunk, which is then
    // written to FStream straight.
    char* ChunkRoom(qsizetype bytes);
    void WriteChunk();
    // Drops the lines written ahead and their temporary file.
    void DropWrittenAhead();
    // Why CloseLspFile refuses the program; empty when it does not.
    QString RefusalReason() const;

    LspLines FLstTxtFileLsp;
    std::unique_ptr<platform::AtomicFileWriter> FStream;       // the program written ahead, if any
    qsizetype FWrittenLines = 0;                               // lines in FStream
    bool FNamed = false;                                       // from OpenLspFile to CloseLspFile
    bool FStreamRefused = false;                               // FStream could not be created
    static constexpr qsizetype ChunkSize = qsizetype(1) << 20; // written to FStream at once
    static constexpr qsizetype StraightBytes = qsizetype(1) << 14; // from there on not into FChunk
    QByteArray FChunk;            // the bytes of lines on their way to FStream
    qsizetype FChunkUsed = 0;     // of FChunk
    qint64 FWrittenBytes = 0;     // held bytes of the lines written ahead
    qint64 FMaxProgramBytes = -1; // none when negative
    bool FTooLarge = false;       // the program passed FMaxProgramBytes
    int FNonFiniteAtOpen = 0;     // NonFiniteNumberTexts at OpenLspFile
    QString FLine;
    QString FLspFileName;
    QString FStrVarLst;
    QString FStrPrefix;
    int FPozStrVar = 0;
    int FMaxLenStr = 1024;
};
