#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <span>
#include <string_view>

class TProfCfgFile;

// The profile options form's one table: every field of the configuration it
// edits, bound to the object name of its control, the page the control is on,
// the step of the collection that copies it back, the kind of value the
// control holds, the text rule applied when it is collected and the check run
// right after it. Loading, collecting and the tests all read this table.

inline constexpr int CfgProfPageCount = 7;

// What a control holds, as its value in TCfgControlValues.
enum class CfgControlKind {
    Real,    // a number edit: double
    Integer, // a spin edit or up-down: int
    Check,   // a check box: bool
    Text,    // an edit: QString
    Index,   // a radio group, combo box or colour box by index: int
    Font,    // a font list: the "name;file" text of the selected font
    List,    // a list box: QStringList
};

// How a text is taken from its control.
enum class CfgTextRule {
    None,      // not a text
    Trimmed,   // leading and trailing blanks removed (blanks only)
    FieldSafe, // every ',' replaced by '_', then trimmed
    AsTyped,   // unchanged
    BlockFile, // trimmed, extension ".dwg" (added or replacing another)
};

// The check run right after a field is collected.
enum class CfgFieldCheck {
    None,
    BlockRequired,   // empty: 101; missing: 102 with the name
    BlockOptional,   // missing: 102 with the name; empty is accepted
    BandTableFile,   // empty or missing: 104; not ".rtb": 103; no band line: warning 705
    CodeFile,        // completed to ".cod"; loader result 109 -> 105, 110 -> 106
    LayerFile,       // completed to ".lay"; empty or missing: 107
    LinetypeFile,    // not ".lin": 103; missing: 108; empty is accepted
    ScaleFactorAsked // differs from 1: question 902
};

struct CfgFieldBinding {
    std::string_view control; // the control's object name
    int page;                 // 0 ... 6
    int step;                 // the collection step (ReadControlsToCfg) that copies it
    CfgControlKind kind;
    CfgTextRule rule;
    CfgFieldCheck check;
    // Number limits and decimals (Real, Integer); the index range (Index).
    double min;
    double max;
    int decimals;
    // The label's design caption.
    const char* caption;
    // The control's value for the configuration, and the configuration's
    // field from the control's value (after the text rule).
    QVariant (*load)(const TProfCfgFile&);
    void (*collect)(TProfCfgFile&, const QVariant&);
    // A number whose lower limit must be exceeded: a value at or below it
    // gives the edit's initial value.
    bool minExcluded = false;
    // The most characters (code points) a text holds (0: any number): the
    // edit takes no more, a longer stored text shows and is kept as its first
    // ones, counted after the text is trimmed.
    int maxChars = 0;
};

std::span<const CfgFieldBinding> CfgFieldTable();
// The binding of a control, or null.
const CfgFieldBinding* FindCfgField(std::string_view control);

// The initial value of a number edit, which a text that is no number (or a
// value beyond an excluded limit) gives: the print-area corrections' own
// 0.07 inch, else the default configuration's value within the limits.
double CfgEditInitialValue(const CfgFieldBinding& field, const TProfCfgFile& defaults);

// The controls' values by object name.
using TCfgControlValues = QHash<QString, QVariant>;

// Every control's value from the configuration (texts trimmed, the omitted
// codes as list items, the CSV separator as its character, the scale factor in
// its shown kind, the title block of a sheet without printer completed).
TCfgControlValues CfgToControlValues(const TProfCfgFile& cfg);

// The text rules; trimmed is TrimSpaces (FctStrEdit.h).
QString FieldSafeText(const QString& text);
QString BlockFileName(const QString& text);
// The name with its extension (".ext") in place of the one it has, or added.
QString WithExtension(const QString& name, QLatin1StringView extension);
QString ApplyTextRule(CfgTextRule rule, const QString& text);
// A text (trimmed by the field's rule) cut to the field's most characters,
// never within a surrogate pair, without the blanks a cut leaves at its end.
QString LimitedText(const CfgFieldBinding& field, const QString& text);

// The omitted-code list: ";"-delimited items, an item holding a blank, a
// double quote or ";" written in double quotes with its quotes doubled; the
// split gives such items back unchanged.
QString JoinDelimitedItems(const QStringList& items);
QStringList SplitDelimitedItems(const QString& text);

// The scale factor as shown in kind 0 factor, 1 ppm, 2 cm/Km, 3 feet/Miles,
// and back.
double ScaleFactorShown(double factor, int kind);
double ScaleFactorFromShown(double shown, int kind);
