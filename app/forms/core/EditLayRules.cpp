/*
 * Converts a layer table into rows of text and back, and applies the columns' rules to text typed
 * or pasted in between. LayTableToRows skips the point layers at the head of the table;
 * GridToLayTable puts them back in front of the named rows. LayCellsEdited works on whole row
 * lists, before and after an edit, and uses LayCellText, NormalizeLayRow and LayNameTaken to
 * decide what stays. Colours travel as texts whose place in LayColorTexts gives their index.
 */
#include "EditLayRules.h"

#include <FctStrEdit.h>
#include <FctStrMessages.h>
#include <MulDiv.h>

#include <algorithm>
#include <cstdlib>

namespace {

const QString Other = QStringLiteral("OTHER");

// The colour index of a colour text; 0 when it is none.
int LayColorIndex(const QString& text) {
    static const QStringList texts = LayColorTexts();
    // indexOf gives -1 for an unknown text, which the + 1 turns into 0; the first text gives 1.
    // LayColorTexts must therefore stay in index order without gaps.
    return int(texts.indexOf(TrimSpaces(text))) + 1;
}

} // namespace

QStringList LayColorTexts() {
    QStringList texts;
    for (int index = 1; index <= 255; ++index)
        texts.append(AciToText(index));
    return texts;
}

QStringList LayCategoryItems(const QStringList& categoryTexts) {
    QStringList items;
    for (const QString& text : categoryTexts) {
        if (!text.isEmpty())
            items.append(text);
    }
    items.append(Other);
    return items;
}

QRect LayColorSquare(const QRect& cell, int fontPixelHeight, int ppi) {
    const int height = std::abs(fontPixelHeight);
    const int side = height + 2;
    // For a cell of height 20 at top 0 and a font height of -12, height is 12, side 14 and top 10
    // - 6 - 1 = 3, which leaves 3 pixels free above and below.
    const int top = cell.top() + cell.height() / 2 - height / 2 - 1;
    return {cell.left() + MulDiv(2, ppi, 96), top, side, side};
}

int LayColorTextOffset(int fontPixelHeight, int ppi) {
    // right() is the last pixel inside the square, hence the + 1. For a font height of 12 at 96
    // ppi the sum is 2 + 14 + 4 = 20.
    return LayColorSquare(QRect(), fontPixelHeight, ppi).right() + 1 + MulDiv(4, ppi, 96);
}

int LayColorOfIndex(int index) {
    // The palette keeps 7 black for drawing on white; the list names it white.
    return index == LayDefaultColor ? 0xFFFFFF : int(AciToColor(index));
}

int LayColorOfText(const QString& text) {
    const int index = LayColorIndex(text);
    return index > 0 ? LayColorOfIndex(index) : -1;
}

QString LayNameRefusedChars(const QString& typed) {
    QString refused;
    for (const QChar c : typed) {
        const QString single(c);
        // Each character is normalised alone, and one that changes counts as refused. Blanks are
        // passed over.
        if (!c.isSpace() && NormalizeLayerName(single) != single && !refused.contains(c))
            refused.append(c);
    }
    return refused;
}

QString LayNameChangedNote(const QString& templ, const QString& typed) {
    const QString name = NormalizeLayerName(typed);
    // A name that normalises to nothing gets no note; LayCellsEdited treats it as a lost name.
    if (name.isEmpty() || name == TrimSpaces(typed))
        return {};
    return FillPlaceholders(templ, {TrimSpaces(typed), name, LayNameRefusedChars(typed)}, true);
}

TLayRow EmptyLayRow() {
    TLayRow row;
    row[lcColor] = AciToText(7);
    row[lcOn] = LayBoolToYN(true);
    row[lcPlot] = LayPrnOnOffToYN(true);
    return row;
}

QList<TLayRow> LayTableToRows(const TLayTable& table) {
    QList<TLayRow> rows;
    for (qsizetype i = PointLayerCount; i < table.Lst.size(); ++i) {
        const LayRec& layer = table.Lst[i];
        rows.append({layer.Aloc, LayBoolToYesNo(layer.Util), layer.Nume, AciToText(layer.LCul),
                     LayBoolToYN(layer.OnOff), LayPrnOnOffToYN(layer.PrnOnOff)});
    }
    // Keeps one row to type in; as long as it has no name, GridToLayTable leaves it out again.
    if (rows.isEmpty())
        rows.append(EmptyLayRow());
    return rows;
}

QString LayCellText(int column, const QString& text) {
    const QString upper = TrimSpaces(text).toUpper();
    switch (column) {
    case lcCategory:
        return NormalizeLayCategory(upper);
    case lcUsed:
        return LayBoolToYesNo(LayYesNoToBool(upper));
    case lcName:
        // Takes the text as typed, not the capitals in upper, so the case is left to
        // NormalizeLayerName.
        return NormalizeLayerName(text);
    case lcOn:
        return LayBoolToYN(LayYNToBool(upper));
    case lcPlot:
        return LayPrnOnOffToYN(LayPrnOnOffFromYN(upper));
    default:
        return text;
    }
}

TLayRow NormalizeLayRow(const TLayRow& row) {
    TLayRow normalized = row;
    for (int column : {lcCategory, lcUsed, lcName, lcOn, lcPlot})
        normalized[column] = LayCellText(column, row[column]);
    const int color = LayColorIndex(row[lcColor]);
    normalized[lcColor] = AciToText(color > 0 ? color : LayDefaultColor);
    return normalized;
}

bool LayNameTaken(const QList<TLayRow>& rows, int row, const QString& name) {
    const QString wanted = TrimSpaces(name);
    // Rows without a name do not clash with each other.
    if (wanted.isEmpty())
        return false;
    for (int i = 0; i < rows.size(); ++i) {
        if (i != row && TrimSpaces(rows[i][lcName]).compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

TLayCellEdit LayCellsEdited(const QList<TLayRow>& before, const QList<TLayRow>& after,
                            const QRect& edited, const QString& noteTemplate,
                            const std::function<bool(const QString& name)>& mayGo) {
    TLayCellEdit edit;
    edit.rows = after;
    const int first = std::max(edited.top(), 0);
    const int last = std::min(edited.bottom(), int(edit.rows.size()) - 1);
    const auto inEdit = [&edited](int column) {
        return column >= edited.left() && column <= edited.right();
    };
    QList<int> named;
    for (int index = first; index <= last; ++index) {
        // value() gives an empty row past the end, so an added row has no old name to protect.
        const TLayRow old = before.value(index);
        TLayRow& row = edit.rows[index];
        const QString oldName = TrimSpaces(old[lcName]);
        // mayGo stands last so that it is asked only when a name is really lost. On a refusal the
        // whole row goes back, other pasted cells included.
        if (inEdit(lcName) && !oldName.isEmpty() && NormalizeLayerName(row[lcName]).isEmpty() &&
            !mayGo(oldName)) {
            row = old;
            continue;
        }
        for (int column : {lcCategory, lcUsed, lcOn, lcPlot})
            if (inEdit(column))
                row[column] = LayCellText(column, row[column]);
        if (!inEdit(lcName))
            continue;
        // Must come before the name is overwritten below, because the note compares the typed text
        // with its normalised form.
        if (const QString note = LayNameChangedNote(noteTemplate, row[lcName]); !note.isEmpty())
            edit.notes.append(note);
        row[lcName] = NormalizeLayerName(row[lcName]);
        if (!row[lcName].isEmpty()) {
            row = NormalizeLayRow(row);
            named.append(index);
        }
    }
    // Checked after the loop because a later row may still be put back or have its name
    // normalised. A clash is only reported; the rows keep the name.
    for (int index : named)
        edit.nameTaken = edit.nameTaken || LayNameTaken(edit.rows, index, edit.rows[index][lcName]);
    return edit;
}

TLayTable GridToLayTable(const TLayTable& table, const QList<TLayRow>& rows) {
    TLayTable result = table;
    result.Lst = table.Lst.mid(0, PointLayerCount);
    for (const TLayRow& row : rows) {
        if (TrimSpaces(row[lcName]).isEmpty())
            continue;
        LayRec layer;
        layer.Aloc = NormalizeLayCategory(TrimSpaces(row[lcCategory]));
        layer.Util = LayYesNoToBool(TrimSpaces(row[lcUsed]));
        layer.Nume = NormalizeLayerName(row[lcName]);
        // A colour text not in the list is no colour: the layer is white.
        const int color = LayColorIndex(row[lcColor]);
        layer.LCul = color > 0 ? color : LayDefaultColor;
        layer.OnOff = LayYNToBool(TrimSpaces(row[lcOn]));
        layer.PrnOnOff = LayPrnOnOffFromYN(TrimSpaces(row[lcPlot]));
        // The plot state is not passed on. When two rows carry the same name, the later one sets
        // the point layer.
        for (qsizetype i = 0; i < PointLayerCount && i < result.Lst.size(); ++i) {
            LayRec& point = result.Lst[i];
            if (point.Nume.compare(layer.Nume, Qt::CaseInsensitive) == 0) {
                point.LCul = layer.LCul;
                point.OnOff = layer.OnOff;
            }
        }
        result.Lst.append(layer);
    }
    return result;
}

void TEditLayTexts::Load(const QStringList& captions, const QStringList& hints) {
    const auto take = [&captions](int index, QString& text) {
        if (index < captions.size() && !captions[index].isEmpty())
            text = captions[index];
    };
    take(0, EditorName);
    for (int i = 0; i < 4; ++i)
        take(1 + i, ColumnTitles[i]);
    take(5, ColumnTitles[4]);
    // The plot title comes from the fifth hint, not from a caption; the first four hints belong to
    // the buttons.
    if (hints.size() > 4 && !hints[4].isEmpty())
        ColumnTitles[5] = hints[4];
    take(6, NameUsed);
    take(14, NameChanged);
    take(7, CreateMissing);
    take(8, DeleteLayer);
    for (int i = 0; i < 5; ++i)
        take(9 + i, MenuCaptions[i]);
    for (int i = 0; i < 4 && i < hints.size(); ++i)
        ButtonHints[i] = hints[i];
}
