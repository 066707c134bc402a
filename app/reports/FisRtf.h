#pragma once

#include <FontProp.h>
#include <PrnPaper.h>
#include <RealArrays.h>
#include <TextAlignment.h>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// The RTF documents of the reports: TRtfWriter builds one in memory, a line of
// RTF per call, and saves it as RTF or PDF. A caller writes the header
// (AddAntet, AddFormatPage, AddPropDoc, AddFooter), then titles, texts, tables
// and pictures, and last the final brace (AddFinalPage).
//
// Texts are written as given, so a caller may pass control words ("\page ").
// A text that comes from the user or from data (names, codes, cell texts, file
// names in a footer) must go through RtfEscapeText first; the writer escapes
// only the document information itself. Lengths are in mm unless a name says
// inch; RTF receives twips.

enum TRtfFontType { rfTitle, rfTexts, rfTab, rfFooter };
enum THeaderType { htAllPages, htLeftPages, htRightPages, htFirstPages };

// The text as RTF data: "\", "{" and "}" escaped, a tab as "\tab ", a line
// break (CR LF, CR or LF) as "\line ", other control characters as a blank.
// Characters from 128 up stay; the line writer turns them into "\u" escapes.
QString RtfEscapeText(const QString& text);

// Millimetres and inches in twips, rounded half to even and kept within the
// range of a 32-bit RTF number (NaN gives 0).
qint64 MMToTwips(double mm);
qint64 InchToTwips(double inch);

// What a PDF output gave: ok, or the reason ("PDF output is not available: …").
// Unsaved: the document was made but its file could not be written; the
// cannot-save message has named the file and its folder already, and Error
// only says so for the log.
struct TPdfOutcome {
    bool Ok = false;
    QString Error;
    bool Unsaved = false;
};

class TRtfWriter {
public:
    TRtfWriter(const TFontProp& AFontTitle, const TFontProp& AFontTexts, const TFontProp& AFontTab,
               const TFontProp& AFontFooter, const TPrnPaper& APrnPaper);
    // With an all-zero paper (no text area).
    TRtfWriter(const TFontProp& AFontTitle, const TFontProp& AFontTexts, const TFontProp& AFontTab,
               const TFontProp& AFontFooter);
    // With the report fonts and paper of the office export settings.
    TRtfWriter();

    const TPrnPaper& PrnPaper() const { return FPrnPaper; }
    int FontTabIndex() const { return FFontTabIndex; }
    void SetFontTabIndex(int Value) { FFontTabIndex = Value; }
    double SpLinToTextMM() const { return FSpLinToTextMM; }
    void SetSpLinToTextMM(double Value) { FSpLinToTextMM = Value; }
    // The room the footer takes at the bottom of a page.
    double FooterTotMM() const { return FFooterYmm + 9; }
    const QByteArray& StrStream() const { return FStrStream; }
    QString Title() const { return FStrTitle; }
    QString Author() const { return FStrAuthor; }
    QString OperatorStr() const { return FStrOperator; }
    QString Company() const { return FStrCompany; }

    // An empty document; fonts, paper, table font and cell gap stay.
    void Clear();
    bool IsEmpty() const { return FStrStream.isEmpty(); }
    void SetFonts(const TFontProp& AFontTitle, const TFontProp& AFontTexts,
                  const TFontProp& AFontTab, const TFontProp& AFontFooter);
    void SetPrnPaper(const TPrnPaper& APrnPaper);
    // Height of a text line in the font, in mm.
    double GetTextHeightMM(TRtfFontType RtfFontType) const;
    // The left offset that places a block UsedLng mm wide in the text area.
    double GetRemainsLeftMg_mm(double UsedLng, TAlignment UsedAlign) const;

    // Document structure.
    void AddAntet(const QString& LangCode);
    void AddFormatPage(double pagWinch, double pagHinch);
    void AddFormatPage();
    void AddPropDoc(const QString& StrTitle, const QString& StrAuthor, const QString& StrOperator,
                    const QString& StrCompany);
    void AddFooter(bool WriteFootNote, bool WritePages, bool WritePageToLeftText,
                   bool WritePageToRightText, bool DrawTopLine, const QString& LeftText,
                   const QString& RightText, const QString& PageText, bool CloseFooter);
    // With the footnote and page-number switches of the office export settings.
    void AddFooter(const QString& LeftText, const QString& PageText);
    void CloseFooter();
    void AddLineTitlu(double DmmParSpUp, double DmmParSpDown, const QString& Text, bool ForceBold);
    void AddLineText(double DmmAlign, double DmmParSpUp, double DmmParSpDown, TAlignment TextAlign,
                     const QString& Text, bool ForceBold);
    void AddLineTextJustify(double DmmAlign, double DmmParSpUp, double DmmParSpDown,
                            const QString& Text, bool ForceBold);
    void AddTextBoxAlignRight(double DmmAlignBoxTop, double DmmAlignRight, double DmmParSpUp,
                              double DmmParSpDown, const QString& RightText);
    void AddPageBreak(double DmmAlign, TAlignment Align);
    void AddFinalPage();

    // Tables (FisRtfTables.cpp). A missing array element is an empty text, no
    // alignment, a width of 0 or an unset flag.
    void AddCapTabel(TAlignment TabAlign, double DmmAlign, double DmmParSpUp, double DmmParSpDown,
                     int NrCol, bool IsBold, bool FillHeaderTab, bool DrawBrdLines,
                     bool DrawExtDblLines, const TExtendedArray& DmmCol,
                     const QList<TAlignment>& CelTextsAligns,
                     TVerticalAlignment HeaderTextVertAlign, TVerticalAlignment CelTextVertAlign,
                     const QStringList& SusTxtRub, const QStringList& MidTxtRub,
                     const QStringList& JosTxtRub, bool MakeSetForNextRows,
                     const QString& AColsDesc, int AColDescFrom, int AColDescTo,
                     const QString& BColsDesc, int BColDescFrom, int BColDescTo,
                     const QString& CColsDesc, int CColDescFrom, int CColDescTo);
    void AddCapTabel(double DmmParSpUp, double DmmParSpDown, int NrCol, bool IsBold,
                     bool FillHeaderTab, const TExtendedArray& DmmCol,
                     const QList<TAlignment>& CelTextsAligns,
                     TVerticalAlignment HeaderTextVertAlign, TVerticalAlignment CelTextVertAlign,
                     const QStringList& SusTxtRub, const QStringList& MidTxtRub,
                     const QStringList& JosTxtRub, bool MakeSetForNextRows,
                     const QString& AColsDesc, int AColDescFrom, int AColDescTo,
                     const QString& BColsDesc, int BColDescFrom, int BColDescTo,
                     const QString& CColsDesc, int CColDescFrom, int CColDescTo);
    void AddCapTabelRow0(TAlignment TabAlign, double DmmAlign, double DmmParSpUp,
                         double DmmParSpDown, int NrCol, bool DrawBrdLines, bool DrawExtDblLines,
                         const TExtendedArray& DmmCol, const QList<TAlignment>& CelTextsAligns,
                         TVerticalAlignment CelTextVertAlign, const QStringList& CelText);
    void AddCapTabelRow0(double DmmParSpUp, double DmmParSpDown, int NrCol,
                         const TExtendedArray& DmmCol, const QList<TAlignment>& CelTextsAligns,
                         TVerticalAlignment CelTextVertAlign, const QStringList& CelText);
    void AddRowTabel(bool IsLastLine, double DmmParSpUp, double DmmParSpDown,
                     const QList<TAlignment>& CelTextsAligns, const QStringList& CelText);
    void AddRowTabelMultiText(bool IsLastLine, double DmmParSpUp, double DmmParSpDown, int NrSubstr,
                              const QList<TAlignment>& CelGenAlign,
                              const QList<TAlignment>& CelTextsAligns, const QStringList& CelText);
    void AddRowTabelSup(TAlignment TabAlign, double DmmAlign, double DmmParSpUp,
                        double DmmParSpDown, double DmmColTot, bool DrawBrdLines,
                        bool DrawExtDblLines, TVerticalAlignment CelTextVertAlign,
                        const QString& TextSup);
    void AddRowTabelSup(double DmmParSpUp, double DmmParSpDown, double DmmColTot,
                        TVerticalAlignment CelTextVertAlign, const QString& TextSup);
    void AddRowTabelSupPerim(TAlignment TabAlign, double DmmAlign, double DmmParSpUp,
                             double DmmParSpDown, double DmmCol1, double DmmCol2, bool DrawBrdLines,
                             bool DrawExtDblLines, TVerticalAlignment CelTextVertAlign,
                             const QString& TextSup, const QString& TextPerim);
    void AddRowTabelSupPerim(double DmmParSpUp, double DmmParSpDown, double DmmCol1, double DmmCol2,
                             TVerticalAlignment CelTextVertAlign, const QString& TextSup,
                             const QString& TextPerim);
    void AddRowTabelTwoCols(TAlignment TabAlign, double DmmAlign, double DmmParSpUp,
                            double DmmParSpDown, double DmmCol1, double DmmCol2, bool DrawBrdLines,
                            bool DrawExtDblLines, TAlignment CelTextAlignCol1,
                            TAlignment CelTextAlignCol2, TVerticalAlignment CelTextVertAlign,
                            const QString& TextCol1, const QString& TextCol2, bool ForceBold);
    void AddRowTabelTwoCols(double DmmParSpUp, double DmmParSpDown, double DmmCol1, double DmmCol2,
                            TAlignment CelTextAlignCol1, TAlignment CelTextAlignCol2,
                            TVerticalAlignment CelTextVertAlign, const QString& TextCol1,
                            const QString& TextCol2, bool ForceBold);
    void AddRowTabelMultiCols(TAlignment TabAlign, double DmmAlign, double DmmParSpUp,
                              double DmmParSpDown, const TExtendedArray& DmmCol, bool DrawBrdLines,
                              bool DrawExtDblLines, const QList<TAlignment>& CelTextsAligns,
                              TVerticalAlignment CelTextVertAlign, const QStringList& CelText,
                              bool ForceBold);
    void AddRowTabelMultiCols(double DmmParSpUp, double DmmParSpDown, const TExtendedArray& DmmCol,
                              const QList<TAlignment>& CelTextsAligns,
                              TVerticalAlignment CelTextVertAlign, const QStringList& CelText,
                              bool ForceBold);
    void AddMergedVertRowsTabel(bool IsLastLine, const QList<bool>& MergedFirst,
                                TAlignment TabAlign, double DmmAlign, double DmmParSpUp,
                                double DmmParSpDown, double HmmRow, int NrCol, bool DrawBrdLines,
                                bool DrawExtDblLines, const TExtendedArray& DmmCol,
                                const QList<bool>& MergedCols,
                                const QList<TAlignment>& CelTextsAligns,
                                TVerticalAlignment CelTextVertAlign, const QStringList& CelText);
    void AddFinalTabel(bool DrawFinalLine);

    // Pictures (FisRtfPictures.cpp). The shape of a PNG given as hexadecimal
    // lines, at X, Y (top left) W by H mm; empty for no lines. While the
    // picture cache holds the previous shape, that shape without picture
    // data is the result.
    QString GetStrPngImage(const QStringList& PngHexLst, double X, double Y, double W, double H,
                           bool AncoraColtPagina, bool IsWatermark, bool IsBehindDocument);
    void AddPngImage(const QStringList& PngHexLst, double X, double Y, double W, double H,
                     bool AncoraColtPagina, bool IsWatermark, bool IsBehindDocument);
    // The image with TranspColor transparent, sized by ResDPI; empty for a
    // null image or a density below 1.
    QString GetStrPngImage(const QImage& Png, int ResDPI, QColor TranspColor, double X, double Y,
                           bool AncoraColtPagina, bool IsWatermark, bool IsBehindDocument);
    void AddPngImage(const QImage& Png, int ResDPI, QColor TranspColor, double X, double Y,
                     bool AncoraColtPagina, bool IsWatermark, bool IsBehindDocument);
    void ClearPictureCache() { FSameImgNextStr.clear(); }
    QString GetStrBkgWaterMarkText(THeaderType HeaderType, const QString& Text);
    void AddBkgWaterMarkText(const QString& Text);
    void InsertBkgWaterMarkText(const QString& Text);

    // Text access and files.
    QString GetText() const;
    void SetText(const QString& S);
    void DeleteLastParantAcolada();
    // False when the file cannot be read (the document is then unchanged).
    bool LoadFromFile(const QString& FileName);
    // Replaces the file through the atomic replace; when that fails, the
    // cannot-save message names the file and the document stays in memory.
    bool SaveToFile(const QString& FileName);
    // The document converted to PDF by LibreOffice (RtfPdf.h).
    TPdfOutcome SaveToFilePdf(const QString& FileNamePdf) const;

private:
    // Appends the text, its characters from 128 up as "\u" escapes, and CR LF.
    void WriteLine(const QString& Text);
    QString TableFontLine() const;
    QString FontNumberWord() const;

    QByteArray FStrStream;
    QString FStrTitle, FStrAuthor, FStrOperator, FStrCompany;
    int FNrCol = 0;
    QString FLinBordare;
    double FLimUltCol = 0;
    qsizetype FLastRowPos = -1;
    TPrnPaper FPrnPaper;
    TFontProp FFontTitle, FFontTexts, FFontTab, FFontFooter;
    QString FTitleFontStr, FTextsFontStr, FTabFontStr, FFooterFontStr;
    QString FSameImgNextStr;
    int FFontTabIndex = 1;
    double FSpLinToTextMM = 1.8;
    double FFooterYmm = 0;
    double FPagAreaWinch = 0;
};

// The diagonal watermark picture of the text for the paper (white is the
// transparent colour); a null image for an empty text.
QImage WaterMarkImage(const QString& Text, const QString& FontName, const TPrnPaper& Paper);
// Saves that picture as a PNG file; false for an empty text or a failed save.
bool SaveWaterMarkPng(const QString& Text, const QString& FontName, const TPrnPaper& Paper,
                      const QString& FileName);
