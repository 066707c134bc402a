#pragma once

#include <FisLay.h>

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// The layer editor without widgets: the rows it shows for a layer table, the
// rules its cells follow and the table its rows give back.

// The columns of a row: category, used ("Yes"/"No"), name, colour text, on
// and plot ("Y"/"N").
enum TLayColumn : int { lcCategory, lcUsed, lcName, lcColor, lcOn, lcPlot, LayColumnCount };
using TLayRow = std::array<QString, LayColumnCount>;

// The texts of colour indexes 1 ... 255 (AciToText), in order.
QStringList LayColorTexts();
// The category list: the non-empty texts given, then "OTHER".
QStringList LayCategoryItems(const QStringList& categoryTexts);
// A new row: colour "white", on and plot "Y".
TLayRow EmptyLayRow();
// The user's layers (entries after the point layers), one row each; at least
// one row.
QList<TLayRow> LayTableToRows(const TLayTable& table);
// The cell's text after editing under the column's rule (column 3 and 4 are
// left as they are).
QString LayCellText(int column, const QString& text);
// A named row with every column in its valid form.
TLayRow NormalizeLayRow(const TLayRow& row);
// True when another row than `row` has the name (trimmed, any case).
bool LayNameTaken(const QList<TLayRow>& rows, int row, const QString& name);
// The rows after the cells of `edited` (columns and rows of the row lists)
// were typed or pasted, each such cell under its column's rule as typing
// applies it: a named layer that lost its name keeps its row as before unless
// `mayGo` (asked with the old name, row by row) allows it; a name set has its
// whole row in its valid form. `before` and `after` are the rows before and
// after the edit; rows the edit added count as empty before it.
struct TLayCellEdit {
    QList<TLayRow> rows;
    // A name set by the change that another row has.
    bool nameTaken = false;
    // LayNameChangedNote for each name saved changed, in row order.
    QStringList notes;
};
TLayCellEdit LayCellsEdited(const QList<TLayRow>& before, const QList<TLayRow>& after,
                            const QRect& edited, const QString& noteTemplate,
                            const std::function<bool(const QString& name)>& mayGo);

// The table the rows give: the point layers kept, each named row appended;
// a point layer named like a row takes the row's colour and on state.
TLayTable GridToLayTable(const TLayTable& table, const QList<TLayRow>& rows);

// The characters of a typed layer name that the CAD host does not take, each
// once, in the order typed.
QString LayNameRefusedChars(const QString& typed);
// The note that a typed name was saved changed ("..." for the typed name, the
// new name and the characters replaced, in that order); empty when the name
// is kept as typed (trimmed).
QString LayNameChangedNote(const QString& templ, const QString& typed);

// The colour square before a colour cell's text: the font's pixel height + 2
// wide and high, centred on the cell's height, 2 design pixels from its left.
QRect LayColorSquare(const QRect& cell, int fontPixelHeight, int ppi);
// The colour of a colour index as 0x00BBGGRR, as the colour list shows it:
// "white" (7) is white.
int LayColorOfIndex(int index);
// The colour of a colour text as 0x00BBGGRR; -1 when the text is no colour.
int LayColorOfText(const QString& text);
// Where a colour cell's text starts, in pixels from the cell's left: 4
// pixels at the design density right of its square.
int LayColorTextOffset(int fontPixelHeight, int ppi);

// The editor's texts from the start-up's captions (lines 421, 426 ... 430,
// 602, 609, 612, 132 ... 136) and hints (422 ... 425, 430), the design's
// until set.
struct TEditLayTexts {
    QString EditorName = QStringLiteral("Editor fisier layere");
    std::array<QString, 6> ColumnTitles{
        QStringLiteral("Alocare"), QStringLiteral("Utilizat"), QStringLiteral("Denumire layer"),
        QStringLiteral("Culoare"), QStringLiteral("On / Off"), QStringLiteral("Plot")};
    QString NameUsed = QStringLiteral("The layer name is already used.");
    QString NameChanged = QStringLiteral(
        "The CAD host cannot take the layer name \"...\": it is saved as \"...\" (replaced: ...).");
    QString CreateMissing = QStringLiteral("The file does not exist. Create it?");
    QString DeleteLayer = QStringLiteral("Delete the layer \"...\"?");
    std::array<QString, 5> MenuCaptions{QStringLiteral("Cut"), QStringLiteral("Copy"),
                                        QStringLiteral("Paste"), QStringLiteral("Delete"),
                                        QStringLiteral("Select all")};
    std::array<QString, 4> ButtonHints; // row add, delete, up, down

    void Load(const QStringList& captions, const QStringList& hints);
};
