#pragma once

#include <QDate>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>

// The spreadsheet's alignment codes; 0 leaves the alignment as it is.
enum TXlHAlign {
    xlHAlignNone = 0,
    xlHAlignLeft = -4131,
    xlHAlignRight = -4152,
    xlHAlignCenter = -4108
};
enum TXlVAlign { xlVAlignNone = 0, xlVAlignTop = -4160, xlVAlignCenter = -4108 };
enum class TCellBorder : unsigned char { None, Thin, Double };

// The look of a cell: font, number format ("" general), alignment, wrapping,
// the silver fill and the four borders. Equal styles share one format of the
// workbook.
struct TCellStyle {
    QString FontName;
    double FontSize = 0;
    bool Bold = false;
    bool Italic = false;
    QString NumberFormat;
    TXlHAlign HAlign = xlHAlignNone;
    TXlVAlign VAlign = xlVAlignNone;
    bool WrapText = false;
    bool Fill = false;
    TCellBorder Left = TCellBorder::None;
    TCellBorder Top = TCellBorder::None;
    TCellBorder Bottom = TCellBorder::None;
    TCellBorder Right = TCellBorder::None;

    bool operator==(const TCellStyle&) const = default;
};
std::size_t HashCellStyle(const TCellStyle& Style);

struct TWorkbookProperties {
    QString Title, Subject, Comments, Author;
};

// Printing of the worksheet: orientation, margins in inch, centring, one page
// wide, and the footer codes ("&L" left part, "&R" right part).
struct TWorksheetPageSetup {
    bool Landscape = false;
    double LeftInch = 0, RightInch = 0, TopInch = 0, BottomInch = 0;
    double HeaderInch = 0, FooterInch = 0;
    bool CenterHorizontally = false;
    QString Footer;
};

// A workbook of one worksheet as the exports write it. Rows and columns count
// from 0. A refused call keeps the first error (ErrorText), and Close then
// fails with it.
class TWorkbookWriter {
public:
    virtual ~TWorkbookWriter() = default;

    virtual void SetProperties(const TWorkbookProperties& Properties) = 0;
    virtual void AddWorksheet(const QString& Name) = 0;
    // The id of a new format of the style.
    virtual int AddFormat(const TCellStyle& Style) = 0;
    // False when the file format has no such paper (nothing is kept of it).
    virtual bool SetPaper(int Code) = 0;
    virtual void SetPageSetup(const TWorksheetPageSetup& Setup) = 0;
    // Width in characters; negative keeps the default width.
    virtual void SetColumn(int Col, double Width, int Format) = 0;
    virtual void SetRowHeight(int Row, double HeightPoints) = 0;
    // Marks the range as one merged cell; the cells are written separately.
    virtual void MergeRange(int FirstRow, int FirstCol, int LastRow, int LastCol) = 0;
    virtual void WriteString(int Row, int Col, const QString& Text, int Format) = 0;
    virtual void WriteNumber(int Row, int Col, double Value, int Format) = 0;
    virtual void WriteDate(int Row, int Col, const QDate& Date, int Format) = 0;
    virtual void WriteBlank(int Row, int Col, int Format) = 0;
    // The first error so far, empty when none.
    virtual QString ErrorText() const = 0;
    // Writes the file; false (and ErrorText) when that or an earlier call failed.
    virtual bool Close() = 0;
};

// Makes the writer of a new workbook at the path.
using TWorkbookWriterFactory = std::function<std::unique_ptr<TWorkbookWriter>(const QString& Path)>;
