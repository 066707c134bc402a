#pragma once

#include "EntMakePoints.h"

#include <FctStrTypes.h>
#include <RealMath.h>

#include <QString>
#include <QStringList>

// The text of one LISP program that the CAD host loads and runs, collected
// line by line and written to a ".lsp" file when complete. Requests add lines
// in order; CloseLspFile writes them (characters from 128 up as "\\U+XXXX",
// ANSI, CR LF after every line, "(princ)" last) and empties the container.
class TLspContainer {
public:
    TLspContainer() = default;
    virtual ~TLspContainer() = default;

    void Clear() { FLstTxtFileLsp.clear(); }
    bool IsEmpty() const { return FLstTxtFileLsp.isEmpty(); }
    int CountLines() const { return static_cast<int>(FLstTxtFileLsp.size()); }
    // An empty text for an index outside the lines.
    QString ItemLsp(int Index) const;
    // Ignored for an index outside the lines.
    void SetItemLsp(int Index, const QString& Value);
    const QString& LspFileName() const { return FLspFileName; }

    // Names the file; with UseAppend an existing file's lines replace those
    // held. Throws LspFileError when the existing file cannot be read.
    void OpenLspFile(const QString& LspFileName, bool UseAppend);
    // Writes the program and empties the container. False, after the
    // cannot-save message, when the file could not be created (the lines are
    // dropped); the caller must then not report the program as written. Throws
    // LspFileError when writing fails after the file was created (the lines
    // are kept).
    [[nodiscard]] bool CloseLspFile();

    // Appends to the last line (made when there is none); MakeNewLine starts a
    // new empty line after it.
    void WriteText(const QString& TextCmd, bool MakeNewLine);
    void WriteLnText(const QString& TextCmd) { FLstTxtFileLsp.append(TextCmd); }
    void AddPrinc() { FLstTxtFileLsp.append(QStringLiteral("(princ)")); }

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

private:
    void AddNilOrList(const QString& VarLstName, const QStringList& elements);

    QStringList FLstTxtFileLsp;
    QString FLspFileName;
    QString FStrVarLst;
    QString FStrPrefix;
    int FPozStrVar = 0;
    int FMaxLenStr = 1024;
};
