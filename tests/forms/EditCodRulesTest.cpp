/*
 * Checks the rules for editing a file of survey codes: how single fields are normalised, how lines
 * become groups of entries, and how the groups become lines again. Reading and writing are tested
 * against each other, and the written file is also loaded by the table that drawing code reads, so
 * the editor may tidy a file without changing its meaning there. The last tests cover what keeps a
 * file readable: cells that would break a line are refused, and codes or symbols already in use
 * are found across groups.
 */
#include <core/EditCodRules.h>

#include "FisCod.h"
#include "ProjectTextFile.h"
#include "RecordingMessageSink.h"
#include "TextFileTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The group that takes entries standing before the first group line; on writing it gets a group
// line of its own.
const QString Default = QStringLiteral("General");

TCodFileModel CodModelOf(const QStringList& lines) {
    return ReadCodModel(lines, Default);
}

} // namespace

// The type decides what a scale means. Blocks, shapes and infos need a positive factor, so zero,
// negative, missing or unreadable values become 1. For a line the value is a thickness, so zero is
// valid and a negative one becomes 0. Without a known type the result is empty.
TEST(EditCodRulesTest, ScaleRulesFollowTheType) {
    struct Case {
        const char* name;
        QString scale, type, expected;
    } cases[] = {
        {"block keeps a positive scale", "2.5", "BLK", "2.5000"},
        {"zero block scale is one", "0", "blk", "1.0000"},
        {"shape scale that is no number is one", "abc", "SHP", "1.0000"},
        {"negative info scale is one", "-3", "Info", "1.0000"},
        {"missing block scale is one", "", "BLK", "1.0000"},
        {"line keeps zero", "0", "LIN", "0.0000"},
        {"negative line is zero", "-1", "lin", "0.0000"},
        {"line thickness kept", "0.35", "LIN", "0.3500"},
        {"empty type gives nothing", "5", "", ""},
        {"unknown type gives nothing", "5", "XYZ", ""},
        {"blanks around are cut", " 3 ", " blk ", "3.0000"},
        // Four decimals would read back as no scale, that is 1.
        {"tiny block scale keeps its digits", "0.00002", "BLK", "2.0000000000000002e-05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NormalizeCodScale(c.scale, c.type), c.expected);
    }
}

TEST(EditCodRulesTest, DegreesAreOneToNineAsTyped) {
    EXPECT_EQ(CheckCodDegree("3"), "3");
    EXPECT_EQ(CheckCodDegree(" 9 "), "9");
    for (const char* bad : {"0", "10", "a", "", "-1", "3.5"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(CheckCodDegree(bad), "");
    }
    // The choice is turned into the lower-case spelling kept in the entries; an unknown choice
    // gives no type.
    EXPECT_EQ(CodTypeFromChoice("BLK"), "blk");
    EXPECT_EQ(CodTypeFromChoice("Info"), "info");
    EXPECT_EQ(CodTypeFromChoice("box"), "");
}

TEST(EditCodRulesTest, ReadsGroupsCommentsAndEntries) {
    const TCodFileModel model = CodModelOf({
        "K1=Kerb=2",
        "; survey codes",
        "group > Trees > dropped",
        "T1=Tree==blk=tree=0",
        "GROUP>Walls",
        "W1=Wall=3=lin=dashed=-2",
        "  ",
        "Group>trees",
        "T2=Bush=4",
        "only a code",
        "=no code",
        ";   second comment  ",
    });
    // Blanks at the end of a comment are cut, those inside it stay.
    EXPECT_EQ(model.Comments, (QStringList{"; survey codes", ";   second comment"}));
    ASSERT_EQ(model.Groups.size(), 3);
    EXPECT_EQ(model.Groups[0].Name, Default) << "entries before any group line";
    EXPECT_EQ(model.Groups[1].Name, "Trees") << "a second \">\" ends the name";
    EXPECT_EQ(model.Groups[2].Name, "Walls");
    ASSERT_EQ(model.Groups[1].Entries.size(), 2) << "\"trees\" joins \"Trees\"";
    // Reading normalises as well: the symbol goes to capitals and the block's scale of 0 becomes
    // 1.0000. The empty degree between the two "=" keeps its place, so the later fields do not
    // shift.
    EXPECT_EQ(model.Groups[1].Entries[0], (TCodFields{"T1", "Tree", "", "blk", "TREE", "1.0000"}));
    EXPECT_EQ(model.Groups[1].Entries[1][cfCode], "T2");
    EXPECT_EQ(model.Groups[2].Entries[0],
              (TCodFields{"W1", "Wall", "3", "lin", "DASHED", "0.0000"}));
    // The numbers count lines from 1 and include blank and comment lines, so they match what a
    // text editor shows.
    EXPECT_EQ(model.Unread, (QStringList{"10: only a code", "11: =no code"}));
}

TEST(EditCodRulesTest, WritesCommentsFirstThenEachGroupWithItsEntries) {
    TCodFileModel model = CodModelOf(
        {"A=Alpha", "Group>G", "B1=Bench==blk=BENCH=1", "; note", "C=Car=2", "Group>Empty"});
    // The comment moves to the top from between two entries, and "C" still belongs to group G.
    // Empty fields at the end of an entry are dropped, so "C=Car=2" gains no trailing "=".
    EXPECT_EQ(CodModelLines(model),
              (QStringList{"; note", "Group>General", "A=Alpha", "Group>G",
                           "B1=Bench==blk=BENCH=1.0000", "C=Car=2", "Group>Empty"}));
    // The saved bytes: UTF-16 LE with its mark, every line ended by CR LF.
    QTemporaryDir dir;
    const QString file = dir.filePath("codes.cod");
    ASSERT_TRUE(SaveCodModel(file, model));
    const QByteArray bytes = FileBytes(file);
    ASSERT_GE(bytes.size(), 4);
    EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xFE", 2));
    // CR and LF take two bytes each in UTF-16. The length is passed because the zero bytes would
    // otherwise end the literal.
    EXPECT_EQ(bytes.right(4), QByteArray("\r\0\n\0", 4));
    EXPECT_EQ(bytes, ProjectTextBytes(CodModelLines(model)));
    // An empty group survives a reload; an incomplete entry is left out.
    model.Groups[1].Entries.append({"X", "", "", "", "", ""});
    const TCodFileModel again = CodModelOf(CodModelLines(model));
    ASSERT_EQ(again.Groups.size(), 3);
    EXPECT_EQ(again.Groups[2].Name, "Empty");
    // The added entry has a code but no name, so writing skips it and only B1 and C return.
    EXPECT_EQ(again.Groups[1].Entries.size(), 2);
}

TEST(EditCodRulesTest, TheReaderTakesTheWrittenFileAsTheOriginal) {
    const QStringList original{"B1=Bench==blk=bench=0", "Group>x=y", "L=Line=2=LIN=dash=0.25"};
    // The model changes the text, "bench" to "BENCH" and the block's scale 0 to 1.0000, yet the
    // table must read equal codes, degrees, types and scales from both.
    const TCodFileModel model = CodModelOf(original);
    TCodTable before, after;
    before.LoadCodBytes(TextFileBytes(original));
    after.LoadCodBytes(ProjectTextBytes(CodModelLines(model)));
    ASSERT_EQ(before.CodNr(), 2) << "a group line is never a code, \"=\" or not";
    ASSERT_EQ(after.CodNr(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(after.Cod(i).CodCod, before.Cod(i).CodCod);
        EXPECT_EQ(after.Cod(i).CodGrad, before.Cod(i).CodGrad);
        EXPECT_EQ(after.Cod(i).CodTip, before.Cod(i).CodTip);
        EXPECT_EQ(after.Cod(i).CodScara, before.Cod(i).CodScara);
    }
}

TEST(EditCodRulesTest, CellsRefuseWhatTheFileCannotHold) {
    EXPECT_EQ(CodCellRefusal(cfCode, "A=B"), TCodRefusal::HoldsEquals);
    EXPECT_EQ(CodCellRefusal(cfName, "x=y"), TCodRefusal::HoldsEquals);
    // The code stands first on its line, so it alone can make the line read as a comment or a
    // group. The same ";" in a later cell is harmless.
    EXPECT_EQ(CodCellRefusal(cfCode, " ;A"), TCodRefusal::ReadsAsComment);
    EXPECT_EQ(CodCellRefusal(cfCode, "group >A"), TCodRefusal::ReadsAsGroup);
    EXPECT_EQ(CodCellRefusal(cfTrad, ";fine here"), TCodRefusal::None);
    EXPECT_EQ(CodCellRefusal(cfCode, "A>B"), TCodRefusal::None);
    EXPECT_FALSE(CodGroupNameAllowed("a=b"));
    EXPECT_FALSE(CodGroupNameAllowed("a>b"));
    EXPECT_TRUE(CodGroupNameAllowed("Trees 2"));
    // Names are compared without regard to case, so "newgroup1" takes number 1 and the first free
    // one is 3.
    EXPECT_EQ(NewCodGroupName({"newgroup1", "NewGroup2"}), "NewGroup3");
}

TEST(EditCodRulesTest, FindsCodesAndSymbolsInOtherGroupsAndRows) {
    const TCodFileModel model =
        CodModelOf({"Group>A", "K=Kerb==blk=KB", "Group>B", "S=Stone==shp=ST"});
    // These rows stand for the entries on screen of the group whose index is passed. The number
    // after them is the row being edited, which is left out of the search.
    const QList<TCodFields> shown{{"K2", "x", "", "blk", "kb2", ""}, {"Q", "q", "", "", "", ""}};
    EXPECT_EQ(FindCodeGroup(model, 1, shown, 0, "K"), "A");
    EXPECT_EQ(FindCodeGroup(model, 1, shown, 0, "Q"), "B") << "another row of the group shown";
    EXPECT_EQ(FindCodeGroup(model, 1, shown, 1, "Q"), "") << "its own row";
    EXPECT_EQ(FindCodeGroup(model, 1, shown, 0, "k"), "") << "codes compare exactly";
    // Symbols match without regard to case, unlike codes, but the type must agree too: the next
    // line finds no shape named KB because KB is a block.
    EXPECT_EQ(FindSymbolGroup(model, 1, shown, 1, "BLK", "kb"), "A");
    EXPECT_EQ(FindSymbolGroup(model, 1, shown, 1, "SHP", "KB"), "");
    EXPECT_EQ(FindSymbolGroup(model, 0, shown, 1, "SHP", "st"), "B");
}
