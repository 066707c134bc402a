#pragma once

#include "WorkbookWriter.h"

#include <QString>

#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// The workbook written as an .xlsx file by libxlsxwriter. Texts are made fit
// for the file: a cell text is cut to 32,767 characters, a lone surrogate, a
// noncharacter or a zero becomes U+FFFD, and a literal "_xHHHH_" is escaped so
// that it does not read back as the character HHHH; other texts also lose
// their control characters (a sheet name left empty is "Sheet1"), and a
// literal "&G" or "&[Picture]" of a footer gets a zero-width space after its
// "&". The file is written by Close (or
// when the writer goes without it).
class TXlsxWorkbookWriter final : public TWorkbookWriter {
public:
    explicit TXlsxWorkbookWriter(const QString& Path);
    ~TXlsxWorkbookWriter() override;
    TXlsxWorkbookWriter(const TXlsxWorkbookWriter&) = delete;
    TXlsxWorkbookWriter& operator=(const TXlsxWorkbookWriter&) = delete;

    void SetProperties(const TWorkbookProperties& Properties) override;
    void AddWorksheet(const QString& Name) override;
    int AddFormat(const TCellStyle& Style) override;
    bool SetPaper(int Code) override;
    void SetPageSetup(const TWorksheetPageSetup& Setup) override;
    void SetColumn(int Col, double Width, int Format) override;
    void SetRowHeight(int Row, double HeightPoints) override;
    void MergeRange(int FirstRow, int FirstCol, int LastRow, int LastCol) override;
    void WriteString(int Row, int Col, const QString& Text, int Format) override;
    void WriteNumber(int Row, int Col, double Value, int Format) override;
    void WriteDate(int Row, int Col, const QDate& Date, int Format) override;
    void WriteBlank(int Row, int Col, int Format) override;
    QString ErrorText() const override { return FError; }
    bool Close() override;

private:
    // Keeps the first error; true when Error is none.
    bool Check(int Error);
    bool Fails(const char* What);
    lxw_format* Format(int Id) const;

    lxw_workbook* FWorkbook;
    lxw_worksheet* FWorksheet = nullptr;
    std::vector<lxw_format*> FFormats;
    QString FError;
};

// The longest text of a cell.
inline constexpr int MaxCellTextLength = 32767;
// Any other text as the file can hold it: no control characters other than
// tab and line feed, U+FFFD for lone surrogates and noncharacters.
QString XlsxPlainText(const QString& Text);
// A cell text as the file can hold it (see TXlsxWorkbookWriter).
QString XlsxCellText(const QString& Text);

TWorkbookWriterFactory XlsxWorkbookWriterFactory();
