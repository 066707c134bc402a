#pragma once

#include "CfgGeneralPage.h"
#include "CfgProfFields.h"
#include "FormLangTable.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <string_view>
#include <utility>

class TProfCfgFile;

// The profile options form without its widgets: its pages, the checks and
// collection of its fields, the remembered answers and the layout rules.

// The seven pages: design caption and help topic; "ProfCfg" without a page.
struct TCfgProfPage {
    const char* caption;
    const char* helpTopic;
};
const std::array<TCfgProfPage, CfgProfPageCount>& CfgProfPages();
QString CfgProfHelpTopic(int page);
// The page a saved or asked index opens: 0 outside 0 ... 6.
int CfgProfPageOf(int index);

// The answers of the suppressible questions, kept for the run and stored at
// close: 900, 902, 903, 904.
struct TCfgProfNoShow {
    bool Scara1 = false;
    bool Scara2 = false;
    bool DblRow = false;
    bool DblCod = false;
};

// What the checks show and ask. Answers as the message boxes give them:
// 6 yes, 7 no, 2 cancel.
class TCfgCheckPorts {
public:
    virtual ~TCfgCheckPorts() = default;
    virtual void ShowErr(int nr, const QString& text) = 0;
    virtual void ShowAtent(int nr) = 0;
    // A suppressible question; a set flag answers Yes without asking, a ticked
    // box sets it.
    virtual int ConfirmOnce(int nr, const QString& text, bool& dontAskAgain) = 0;
    // Before a duplicate question: the page shown with both rows of the pair
    // (from 1) in view, the grid focused and its second row selected.
    virtual void ShowDuplicateRows(int page, const QString& grid, int first, int second) {
        static_cast<void>(page);
        static_cast<void>(grid);
        static_cast<void>(first);
        static_cast<void>(second);
    }
};

// Where a failed collection leaves the user.
struct TCfgCheckResult {
    bool Ok = true;
    int Page = 0;
    QString Focus;   // the control's object name
    int Message = 0; // the number shown, 0 for a question answered No or Cancel
};

// What the collection works with besides the controls: the folder relative
// names resolve against, the remembered answers, and the multiple-join grid's
// rows.
struct TCfgCollectContext {
    QString ProgramFolder;
    TCfgProfNoShow* NoShow = nullptr;
    TCfgCheckPorts* Ports = nullptr;
    // Every row of the multiple-join grid, rows without code included: the
    // join list is built from them and duplicates are named by their rows.
    // Without them the configuration's join list stands for the rows.
    std::optional<QList<TJoinRow>> JoinRows;
};

// Copies the controls' values into cfg in the fifteen ordered steps, running
// each step's checks; the first failing check shows its message and ends the
// collection (fields before it keep their new values). values takes the texts
// the checks complete (the code and layer file names).
TCfgCheckResult ReadControlsToCfg(TCfgControlValues& values, TProfCfgFile& cfg,
                                  const TCfgCollectContext& context);

// A relative name against the program folder.
QString ResolveInProgramFolder(const QString& programFolder, const QString& name);
// A block file is there when the file is, or, for a drawing "NAME.dwg", when
// "NAME.dxf" lies beside it: the CAD host reads such a block from the DXF.
bool BlockFileExists(const QString& path);

// Duplicates of a list of keys (empty keys never count), as two rows from 1,
// or (0, 0) when there is none. FirstDuplicate: the first row that repeats an
// earlier one, with that earlier row (the band grids' order: A, B, B, A gives
// 2, 3). FirstEqualPair: row i compared with every later row, in row order
// (the join grid's order: A, B, B, A gives 1, 4).
std::pair<int, int> FirstDuplicate(const QStringList& keys);
std::pair<int, int> FirstEqualPair(const QStringList& keys);
// The join list's codes (the part before ';' of each entry) and the join
// grid's codes, trimmed and upper-cased; the band indexes (the sixth field)
// of a band list, empty for a row without band.
QStringList JoinListCodes(const QStringList& join);
QStringList JoinRowCodes(const QList<TJoinRow>& rows);
QStringList BandListIndexes(const QString& bands);

// The code loader's result as the message the check shows: 109 -> 105,
// 110 -> 106, any other failure 105; 0 for none.
int CodeFileMessage(int loaderResult);

// The message "Edit" shows beside an empty file name: 104 for the band table
// (EditFis_Rtb), 105 for the point codes (EditFis_Cod), 107 for the layers.
int EmptyDefinitionFileMessage(std::string_view editName);

// The width rules of the layout: the form's minimum width from its parts,
// and the style box's hint and drop-down width.
struct TCfgWidthParts {
    int SplitViewWidth = 0;
    int SplitViewMarginLeft = 0;
    int SplitViewMarginRight = 0;
    int SplitterWidth = 0;
    int PageControlBorders = 0;
    int NonClientWidth = 0;
};
int CfgProfMinWidth(const TCfgWidthParts& parts);
// True when the name (of that pixel width) shows as the box's hint.
bool StyleNameNeedsHint(int nameWidth, int boxWidth, int scrollBarWidth, int ppi);
int StyleDropDownWidth(int boxWidth, int ppi);

// The items of a control of kind Index: a radio group's or combo box's
// design texts; a colour box's "ByLayer" and the CAD colours 1 ... 255.
QStringList CfgIndexItems(std::string_view control);

// The form's language lines.
FormLangTable CfgProfLangTable();
