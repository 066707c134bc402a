#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The code file (".cod") as its editor holds it, its writer and the rules the
// editor's cells follow, without widgets.
//
// Layout the editor writes: every comment line first (in the order read),
// then per group its line "Group>" + name followed by the group's entries.
// An entry is six fields joined by "=": code, translated code, degree, type,
// name, scale; empty fields after the last set one are left out with their
// "=". A line whose text before its first ">" is "GROUP" (any case) is a
// group line and nothing else, so the code-table reader skips it too.

// The six fields of an entry.
enum TCodField : int { cfCode, cfTrad, cfDegree, cfType, cfName, cfScale, CodFieldCount };
using TCodFields = std::array<QString, CodFieldCount>;

struct TCodGroup {
    QString Name;
    QList<TCodFields> Entries;
};

struct TCodFileModel {
    QStringList Comments;
    QList<TCodGroup> Groups;
    // What the editor could not take from the file, one text per line.
    QStringList Unread;

    // The index of the group of that name in any case; -1 when none.
    int FindGroup(const QString& name) const;
};

// The scale as the editor writes it for the type: four decimals with "."; 1
// for a BLK, SHP or INFO symbol without a positive scale, 0 for a LIN without
// one, empty for any other type.
QString NormalizeCodScale(const QString& scale, const QString& type);
// The text when it reads as an integer 1 ... 9, else empty.
QString CheckCodDegree(const QString& degree);
// The type the user chose: "blk", "shp", "lin", "info" for those words in any
// case, else empty.
QString CodTypeFromChoice(const QString& type);
// True with the group's name when the trimmed line is a group line.
bool IsCodGroupLine(const QString& line, QString* name);
// An entry's fields as the editor keeps them: trimmed, the degree checked,
// the name in capitals, the scale normalised with the type (kept as written).
TCodFields NormalizeCodEntry(const TCodFields& fields);
// Both the code and the translated code are set.
bool IsCodEntryComplete(const TCodFields& fields);

// Reads the file's lines: comments, groups (names compared in any case, the
// entries of a later spelling joining the first) and entries; entries before
// any group line go to defaultGroup. Lines that are none of these are listed
// in Unread.
TCodFileModel ReadCodModel(const QStringList& lines, const QString& defaultGroup);
// The entry's line: the fields joined by "=", empty ones at the end left out.
QString CodEntryLine(const TCodFields& fields);
// The file's lines in the editor's layout; incomplete entries are left out.
QStringList CodModelLines(const TCodFileModel& model);
// Writes the lines as UTF-16 LE with a byte-order mark and CR LF through a
// temporary file and a rename. False, after the cannot-save message, when the
// file could not be written.
bool SaveCodModel(const QString& fileName, const TCodFileModel& model);

// Why a text cannot stand in a cell: empty when it can. A field can hold no
// "=" (the next field would begin there), a code cannot begin with ";" (a
// comment) nor read as a group line.
enum class TCodRefusal { None, HoldsEquals, ReadsAsComment, ReadsAsGroup };
TCodRefusal CodCellRefusal(int field, const QString& text);
// A group name can hold neither "=" nor ">".
bool CodGroupNameAllowed(const QString& name);
// "NewGroup1", or "NewGroup" + 2, 3, ... while the name is taken (any case).
QString NewCodGroupName(const QStringList& names);

// Where a code already stands: the name of the group that holds it, or
// empty. Looks in every group but `shown`, then in shownRows except row
// `exceptRow` (the group shown is `shown`).
QString FindCodeGroup(const TCodFileModel& model, int shown, const QList<TCodFields>& shownRows,
                      int exceptRow, const QString& code);
// Where another entry of the type ("BLK" or "SHP") uses the symbol name
// (compared in capitals); the group's name or empty.
QString FindSymbolGroup(const TCodFileModel& model, int shown, const QList<TCodFields>& shownRows,
                        int exceptRow, const QString& type, const QString& name);

// The editor's texts: the start-up's (language lines 403 ... 405, 414 ...
// 419, 598 ... 601, 609 ... 611, 132 ... 136, the refusals and the left-out
// lines, and hints 406 ... 413), the design's until set.
struct TEditCodTexts {
    QString EditorName = QStringLiteral("Editor fisier coduri");
    QString GroupLabel = QStringLiteral("Grupuri");
    QString DefaultGroup = QStringLiteral("Implicit");
    std::array<QString, 6> ColumnTitles{QStringLiteral("Cod"),
                                        QStringLiteral("Cod tradus"),
                                        QStringLiteral("Grad"),
                                        QStringLiteral("Tip"),
                                        QStringLiteral("Denumire\r\nblk/lin/shp"),
                                        QStringLiteral("Grosime/\r\nScara")};
    QString CodeUsed = QStringLiteral("The code is already used in the group \"...\".");
    QString SetTypeFirst = QStringLiteral("Choose the type first.");
    QString BlockUsed = QStringLiteral("The block \"...\" is already used in the group \"...\".");
    QString ShapeUsed = QStringLiteral("The shape \"...\" is already used in the group \"...\".");
    QString CreateMissing = QStringLiteral("The file does not exist. Create it?");
    QString DeleteGroup = QStringLiteral("Delete the group \"...\"?");
    QString DeleteCode = QStringLiteral("Delete the code \"...\"?");
    std::array<QString, 5> MenuCaptions{QStringLiteral("Cut"), QStringLiteral("Copy"),
                                        QStringLiteral("Paste"), QStringLiteral("Delete"),
                                        QStringLiteral("Select all")};
    std::array<QString, 8> ButtonHints; // group add, delete, up, down; row add, delete, up, down
    // What a cell or a group name cannot hold, and the lines of the file
    // that are not codes.
    QString NoEquals = QStringLiteral("A field of the code file cannot hold \"=\".");
    QString NoGroupChars = QStringLiteral("A group name cannot hold \"=\" or \">\".");
    QString NoCommentCode =
        QStringLiteral("A code cannot begin with a semicolon: the line would be a comment.");
    QString NoGroupCode =
        QStringLiteral("A code cannot begin with \"Group>\": the line would be a group line.");
    QString Unread = QStringLiteral("These lines of the file are not codes and are left out:");

    // From the start-up's captions and hints (lists in the order above).
    void Load(const QStringList& captions, const QStringList& hints);
};
