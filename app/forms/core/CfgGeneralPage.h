#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <string_view>

// The general and files pages of the options form without their widgets:
// the omitted-code list's actions, the multiple-join list, and the names the
// definition-file choosers give.

// Omitted-code list: the code an answer of the add box gives (trimmed, each
// ';' and ',' made '_'), empty when it adds nothing.
QString OmittedCodeToAdd(const QString& answer);
// Which of the list's buttons are enabled for a selection (-1 none).
struct TCodeListButtons {
    bool MoveUp = false;
    bool MoveDown = false;
    bool Delete = false;
};
TCodeListButtons CodeListButtons(int count, int selected);
// Removes the selected item; the selection that follows (the same index, or
// the item before when the last was removed; -1 when none is left).
int DeleteCodeListItem(QStringList& items, int selected);
// Swaps the selected item with its neighbour (by -1 up, +1 down) when it has
// one; the selection that follows.
int MoveCodeListItem(QStringList& items, int selected, int by);

// One row of the multiple-join grid.
struct TJoinRow {
    QString Code;
    QString Layer;

    bool operator==(const TJoinRow&) const = default;
};
// The layer drop-down's items from the exchange file's lines: each a valid
// layer name, sorted.
QStringList JoinLayerItemsFromBytes(QByteArrayView bytes);
// The same from the exchange file, which is emptied afterwards so that a later
// task does not take the list for the one its drawing handed over; none when
// it does not exist.
struct TJoinLayerItems {
    QStringList Layers;
    // False when the file was read but could not be emptied.
    bool Emptied = true;
};
TJoinLayerItems LoadJoinLayerItems(const QString& exchangeFile);
// The grid's rows from the configuration's entries ("code;layer").
QList<TJoinRow> JoinListToRows(const QStringList& join);
// The configuration's entries from the grid's rows: rows without code are
// left out; the code made field-safe (';' and ',' to '_') and trimmed, the
// layer made a valid layer name.
QStringList ReadJoinList(const QList<TJoinRow>& rows);

// A chosen file as the files page shows it: relative to the program folder
// when it lies inside it (compared by canonical paths), else its full path.
QString ProgramRelativeName(const QString& programFolder, const QString& fileName);
// The message a chosen file gives: 0 when its extension is the page's
// (".rtb", ...; for a block ".dwg" or ".dxf"), else 103.
int ChosenFileMessage(const QString& fileName, const QString& extension);
// A block is a drawing the CAD host inserts: "NAME.dwg", or "NAME.dxf", which
// it reads for the block "NAME.dwg". The chooser starts on the file the name
// (resolved against the program folder) stands for: the DXF beside it when
// only that exists. A chosen drawing gives the name the configuration keeps,
// relative to the program folder when it lies inside it: a DWG as it is
// spelt, a DXF with ".dwg" instead of its extension.
QString BlockChooserStartFile(const QString& path);
QString ChosenBlockName(const QString& programFolder, const QString& fileName);
// The file dialog of a chooser: its title (a definition file's: the caption
// of its label without '&'; a block's: the block-dialog title) and its
// filters: the file kind's, then every file; a block's only the drawings
// (its pair names two masks, which a pair of every file would always win
// over when the dialog picks the pair for the file it starts on). The
// language's texts, or the design texts while no language gave them.
QString BlockChooserTitle();
QString DefinitionChooserTitle(const QString& labelCaption);
QStringList ChooserFilters(const QString& extension);
// The model file dialog's title for saving or loading, and its filters.
QString ModelFileDialogTitle(bool save);
QStringList ModelFileFilters();

// The layer category whose colour a colour box shows for "ByLayer": the
// plan's for the start and end marks, the profile table's for the others.
QString ByLayerCategory(std::string_view colorBox);
