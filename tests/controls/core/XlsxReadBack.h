#pragma once

// Reads an .xlsx file of one worksheet back from its zip and XML parts, as a
// spreadsheet program would see it: cells with their types, shared strings
// (with the file's "_xHHHH_" escapes decoded), merged ranges, columns, rows,
// the page set-up and the cell formats.

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

struct XlsxCellStyle {
    QString numberFormat; // "General" for none
    QString font;
    double fontSize = 0;
    bool bold = false;
    QString horizontal, vertical;
    bool wrap = false;
    bool filled = false;
    QString left, top, bottom, right; // "" none, "thin", "double"
};

struct XlsxCell {
    QString type; // "s" string, "n" number, "" blank
    QString text; // the string, or the number as written
    int style = 0;
};

struct XlsxWorkbook {
    bool read = false;
    QString error;
    QString sheetName;
    QString title;
    std::map<QString, XlsxCell> cells; // by reference, "B3"
    int formulas = 0;                  // <f> elements in the sheet
    QStringList merges;
    std::map<int, double> colWidths; // 1-based column
    std::map<int, int> colStyles;
    std::map<int, double> rowHeights; // 1-based row
    std::map<QString, QString> pageSetup, pageMargins, printOptions;
    QString footer;
    std::vector<XlsxCellStyle> styles;

    const XlsxCell* cell(const QString& ref) const;
    XlsxCellStyle styleOf(const QString& ref) const;
};

XlsxWorkbook ReadXlsx(const QString& path);
