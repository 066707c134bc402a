/*
 * Checks the AutoLISP text that a TLspContainer collects and the bytes it writes to disk. Most
 * tests call the Add, Make or Write methods and compare the collected lines, often joined with "|"
 * so that one string shows both content and line breaks. The file tests name a path with
 * OpenLspFile, close with CloseLspFile and read the result back. Closing is the step that escapes
 * the characters, appends (princ), writes the file and empties the container, while the file name
 * stays set for a further program.
 */
#include "FisLsp.h"
#include "LispTextCheck.h"
#include "LspAddLin.h"
#include "OutputTestFixture.h"

#include <RecordingMessageSink.h>
#include <TempProgramFolder.h>

#include <QFile>

namespace {

// The file is opened without text mode, so the CR LF line ends reach the comparison unchanged. A
// failed open is recorded but does not stop the test; the result is then empty.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

} // namespace

class FisLsp : public OutputTest {
protected:
    TempProgramFolder folder;
    TLspContainer lsp;
};

TEST_F(FisLsp, ClosingWritesEscapedAnsiLinesEndingWithPrinc) {
    const QString path = folder.filePath(QStringLiteral("empty.lsp"));
    lsp.OpenLspFile(path, false);
    ASSERT_TRUE(lsp.CloseLspFile());
    EXPECT_EQ(ReadBytes(path), QByteArray("(princ)\r\n"));

    // No second OpenLspFile is needed, since the name survives closing. The tab stays, the control
    // character 7 is dropped, and the emoji, a surrogate pair in UTF-16, becomes two escapes, D83D
    // and DE00. The backslash of each escape is doubled in the file because it stands inside a
    // Lisp string.
    lsp.WriteLnText(QString::fromUtf8("(princ \"é\tx\x07y😀\")"));
    lsp.WriteLnText(QStringLiteral("(setq a 1)"));
    ASSERT_TRUE(lsp.CloseLspFile());
    EXPECT_EQ(ReadBytes(path), QByteArray("(princ \"\\\\U+00E9\txy\\\\U+D83D\\\\U+DE00\")\r\n"
                                          "(setq a 1)\r\n(princ)\r\n"));
    EXPECT_TRUE(lsp.IsEmpty());
    EXPECT_EQ(lsp.LspFileName(), path);
}

// Lines kept as Latin-1 are escaped as those kept as UTF-16: characters from
// 128 up as escapes, tab, CR and LF kept, other control characters dropped.
TEST_F(FisLsp, ClosingEscapesLatin1LinesAsWideOnes) {
    const QString path = folder.filePath(QStringLiteral("latin.lsp"));
    lsp.OpenLspFile(path, false);
    lsp.WriteLnText(QString::fromUtf8("(princ \"é\tx\x07y\")"));
    // A line break inside the text is kept, so this one container line becomes two lines in the
    // file.
    lsp.WriteLnText(QStringLiteral("(a)\r\n(b)\t"));
    // The two bytes C3 BF are the UTF-8 form of U+00FF, the last character that Latin-1 can hold.
    lsp.WriteLnText(QString::fromUtf8("\xc3\xbf\x01"));
    ASSERT_TRUE(lsp.CloseLspFile());
    EXPECT_EQ(ReadBytes(path), QByteArray("(princ \"\\\\U+00E9\txy\")\r\n(a)\r\n(b)\t\r\n"
                                          "\\\\U+00FF\r\n(princ)\r\n"));
}

// A file that cannot be created is reported by the message and as failure,
// so that the caller does not tell the CAD side to load a missing program.
TEST_F(FisLsp, FileThatCannotBeCreatedShowsTheMessageAndFails) {
    RecordingMessageSink sink;
    // Two ways to fail: no name at all, and a folder that does not exist. The container is emptied
    // after a failure too, so the second round starts without lines from the first.
    for (const QString& path : {QString(), folder.filePath(QStringLiteral("no/such/dir/a.lsp"))}) {
        lsp.WriteLnText(QStringLiteral("(princ)"));
        lsp.OpenLspFile(path, false);
        EXPECT_FALSE(lsp.CloseLspFile());
        EXPECT_TRUE(lsp.IsEmpty());
    }
    EXPECT_EQ(sink.cannotSave,
              QStringList({QString(), folder.filePath(QStringLiteral("no/such/dir/a.lsp"))}));
}

TEST_F(FisLsp, OpeningWithAppendReadsAnExistingFile) {
    const QString path = folder.filePath(QStringLiteral("job.lsp"));
    lsp.WriteLnText(QStringLiteral("(setq kept 1)"));
    // The file does not exist yet, so there is nothing to read and the line collected before
    // stays.
    lsp.OpenLspFile(path, true);
    EXPECT_EQ(Lines(lsp), QStringList({QStringLiteral("(setq kept 1)")}));
    ASSERT_TRUE(lsp.CloseLspFile());

    lsp.WriteLnText(QStringLiteral("(setq dropped 1)"));
    // Now the file exists: its lines take the place of those collected, which is why "dropped" is
    // missing from the result.
    lsp.OpenLspFile(path, true);
    lsp.WriteLnText(QString::fromUtf8("(princ \"é\")"));
    ASSERT_TRUE(lsp.CloseLspFile());
    // The escapes of the first writing pass the second one unchanged.
    lsp.OpenLspFile(path, true);
    ASSERT_TRUE(lsp.CloseLspFile());
    // Each of the three closings adds its own (princ), and reading the file back keeps the earlier
    // ones. The last round adds no other line, hence the two (princ) at the end.
    EXPECT_EQ(
        ReadBytes(path),
        QByteArray("(setq kept 1)\r\n(princ)\r\n(princ \"\\\\U+00E9\")\r\n(princ)\r\n(princ)\r\n"));
}

TEST_F(FisLsp, WriteTextAppendsToTheLastLine) {
    lsp.WriteText(QStringLiteral("(a)"), false);
    // The flag ends the line after the text: (b) still joins (a), and (c) starts a new line.
    // AddPrinc starts its own line even though (c) was left open.
    lsp.WriteText(QStringLiteral("(b)"), true);
    lsp.WriteText(QStringLiteral("(c)"), false);
    lsp.AddPrinc();
    EXPECT_EQ(Lines(lsp), QStringList({QStringLiteral("(a)(b)"), QStringLiteral("(c)"),
                                       QStringLiteral("(princ)")}));
    // Index 3 is one past the last line. Reading there gives an empty text and setting there
    // changes nothing.
    EXPECT_EQ(lsp.ItemLsp(3), QString());
    lsp.SetItemLsp(3, QStringLiteral("x"));
    lsp.SetItemLsp(0, QStringLiteral("(z)"));
    EXPECT_EQ(Lines(lsp), QStringList({QStringLiteral("(z)"), QStringLiteral("(c)"),
                                       QStringLiteral("(princ)")}));
    // The replaced line lies apart from the others in memory.
    const QString path = folder.filePath(QStringLiteral("replaced.lsp"));
    lsp.OpenLspFile(path, false);
    ASSERT_TRUE(lsp.CloseLspFile());
    EXPECT_EQ(ReadBytes(path), QByteArray("(z)\r\n(c)\r\n(princ)\r\n(princ)\r\n"));
}

TEST_F(FisLsp, LongStringsAreCutIntoVariables) {
    // The limit is 1,024 characters a piece: 1,024 still fits in one setq, 1,025 leaves a piece of
    // one, and 2,500 gives 1,024 + 1,024 + 452.
    const struct {
        int length;
        QStringList pieces; // name and length of each piece
    } cases[] = {
        {1024, {}},
        {1025, {QStringLiteral("S_1:1024"), QStringLiteral("S_2:1")}},
        {2500, {QStringLiteral("S_1:1024"), QStringLiteral("S_2:1024"), QStringLiteral("S_3:452")}},
    };
    for (const auto& c : cases) {
        TLspContainer one;
        one.AddSetStr(QStringLiteral("S"), QString(c.length, u'x'), false);
        const QStringList lines = Lines(one);
        if (c.pieces.isEmpty()) {
            EXPECT_EQ(lines, QStringList(
                                 {QStringLiteral("(setq S \"") + QString(c.length, u'x') + "\")"}));
            continue;
        }
        // One line for each piece, then the strcat that joins them. The loop below indexes the
        // lines by piece, so a wrong count must stop the test here.
        ASSERT_EQ(lines.size(), c.pieces.size() + 1) << c.length;
        QString strcat = QStringLiteral("(setq S (strcat");
        for (qsizetype k = 0; k < c.pieces.size(); ++k) {
            const QStringList nameLength = c.pieces[k].split(u':');
            EXPECT_EQ(lines[k], QStringLiteral("(setq ") + nameLength[0] + " \"" +
                                    QString(nameLength[1].toInt(), u'x') + "\")");
            strcat += u' ' + nameLength[0];
        }
        EXPECT_EQ(lines.last(), strcat + "))");
    }
    TLspContainer quoted;
    // Without a variable name no line is written, so only Q appears below.
    quoted.AddSetStr(QString(), QStringLiteral("x"), false);
    quoted.AddSetStr(QStringLiteral("Q"), L(R"(a"b\c)"), false);
    EXPECT_EQ(Lines(quoted), QStringList({L(R"((setq Q "a\"b\\c"))")}));
}

TEST_F(FisLsp, ScalarsAndLists) {
    lsp.AddSetInt(QStringLiteral("I"), -3);
    // The last argument is the number of decimals. Trailing zeros go, but one decimal stays so
    // that the number remains a real: 2.50 gives 2.5, and 1 in a point gives 1.0.
    lsp.AddSetReal(QStringLiteral("R"), 2.50, 3);
    lsp.AddSetBool(QStringLiteral("B"), true);
    lsp.AddSetPt(QStringLiteral("P"), 1, 2.25, 2);
    lsp.AddSetPt(QStringLiteral("P3"), 1, 2, 3, 1);
    lsp.AddMakeLstInt(QStringLiteral("LI"), {});
    lsp.AddMakeLstPt(QStringLiteral("LP"), {{1, 2}, {3.5, 4}}, 2);
    lsp.AddMakeLstDbl(QStringLiteral("LD"), {1.5}, 2);
    lsp.AddMakeLstBool(QStringLiteral("LB"), {true, false});
    // A value's position gives the column and the value the number of columns merged from there; 0
    // and 1 merge nothing. For {1, 3, 0, 2} in row 4, the 3 in column 2 spans 2 to 4 and the 2 in
    // column 4 spans 4 to 5. With nothing to merge the list is nil.
    lsp.AddMakeLstMrgCol(QStringLiteral("M"), 4, {1, 3, 0, 2});
    lsp.AddMakeLstMrgCol(QStringLiteral("M0"), 4, {1, 0});
    lsp.AddMakeLstMrgCol(QStringLiteral("M2"), {1, 2}, {{2}, {0, 3}});
    EXPECT_EQ(Lines(lsp).join(u'|'),
              L("(setq I -3)|(setq R 2.5)|(setq B T)|(setq P (list 1.0 2.25))|"
                "(setq P3 (list 1.0 2.0 3.0))|(setq LI nil)|"
                "(setq LP (list| '(1.0 2.0)| '(3.5 4.0)|))|(setq LD (list|1.5|))|"
                "(setq LB (list|T|nil|))|(setq M (list|(list 4 2 4)|(list 4 4 5)|))|(setq M0 nil)|"
                "(setq M2 (list|(list 1 1 2)|(list 2 2 4)|))"));
}

TEST_F(FisLsp, StringListsAndGrids) {
    // The second item is too long for one string, so it is built first in L_2, named after the
    // list and its position, from pieces of 1,024 and 476 characters. The list then refers to that
    // variable.
    lsp.AddMakeLstStr(QStringLiteral("L"), {L(R"(a"b)"), QString(1500, u'y')}, false);
    const QStringList lines = Lines(lsp);
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("(setq L_2_1 \"yyy")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("(setq L_2_2 \"yyy")));
    EXPECT_EQ(lines.mid(2).join(u'|'),
              L(R"((setq L_2 (strcat L_2_1 L_2_2))|(setq L (list|"a\"b"|L_2|)))"));

    // The grid's second row is short: its missing cell is an empty text.
    TLspContainer grid;
    // The inner lists are columns, not rows: "a" and "c" come from the first cells of the two
    // rows.
    grid.AddMakeGridStrRows(QStringLiteral("G"), TStringsGrid{{L("a"), L("b")}, {L("c")}}, false);
    grid.AddMakeGridStrRows(QStringLiteral("E"), TStringsGrid{}, false);
    // A quoted cell may hold the separator: "x;y" stays one cell, and its semicolon is written
    // with a backslash.
    grid.AddMakeGridStrRows(QStringLiteral("T"), QStringList{L(R"(1;"x;y")"), L("2;z")}, u';',
                            false);
    EXPECT_EQ(Lines(grid).join(u'|').toStdString(),
              L(R"((setq G (list |(list|"a"|"c"|)|(list|"b"|""|)|))|(setq E nil)|)"
                R"((setq T (list |(list|"1"|"2"|)|(list|"x\;y"|"z"|)|)))")
                  .toStdString());
}

TEST_F(FisLsp, StringListBuilder) {
    // A builder closed without strings writes an empty list, not nil as AddMakeLstInt does.
    lsp.InitLstStrings(QStringLiteral("LST"), QStringLiteral("S"), 1024);
    lsp.DoneLstStrings();
    lsp.InitLstStrings(QStringLiteral("LST"), QStringLiteral("S"), 1024);
    lsp.AddStrToLstStrings(QString(10, u'a'), false);
    lsp.AddStrToLstStrings(QString(2100, u'b'), false);
    lsp.DoneLstStrings();
    QStringList names;
    for (const QString& line : Lines(lsp)) {
        names.append(line.section(u' ', 0, 1));
    }
    EXPECT_EQ(names.join(u'|'), L("(setq LST|(setq S1|(setq S2_1|(setq S2_2|(setq S2_3|(setq LST"));
    EXPECT_EQ(lsp.ItemLsp(0), L("(setq LST (list))"));
    EXPECT_EQ(lsp.ItemLsp(5), L("(setq LST (list S1 (strcat S2_1 S2_2 S2_3)))"));
    // The 14 characters beside the full piece are the opening (setq S2_2 " with 12 and the closing
    // quote and parenthesis.
    EXPECT_EQ(lsp.ItemLsp(3).size(), 1024 + 14);
    // A length below 1 is taken as 1, so cutting always ends.
    TLspContainer small;
    small.InitLstStrings(QStringLiteral("L"), QStringLiteral("P"), 0);
    small.AddStrToLstStrings(QStringLiteral("ab"), false);
    small.DoneLstStrings();
    EXPECT_EQ(Lines(small).join(u'|'), L(R"((setq P1_1 "ab")|(setq L (list (strcat P1_1))))"));
}

TEST_F(FisLsp, LayerAndCommandLines) {
    lsp.MakeSetLayer(L(" PRF_TAB "), 3, 0.25, true, false, true, false);
    // The lowest byte is red: 0x302010 gives 16 32 48. The layer is first made with colour 7, then
    // the true colour is set by a line of its own.
    lsp.MakeSetLayer(L("TC"), 0x302010, 0, true, true, false, true);
    // System colours (window, window text) resolve before red, green and blue.
    lsp.MakeSetLayer(L("SW"), int(0xFF000005), 0, true, true, false, true);
    lsp.MakeSetLayer(L("ST"), int(0xFF000008), 0, true, true, false, true);
    // A name of blanks only writes no line, and neither does the empty path given to AddLoadFile
    // below.
    lsp.MakeSetLayer(L("   "), 1, 0, true, true, true, false);
    lsp.MakeLayerOn(L("A"));
    lsp.MakeCurrentLayerOn();
    // The tblsearch guard keeps the program from selecting a layer the drawing lacks; findfile
    // does the same for a file to load.
    lsp.SetCurrentLayer(L("A"));
    lsp.SetLayerLock(L("A"), false);
    lsp.AddLoadFile(QString());
    lsp.AddLoadFile(L(R"(/opt/a"b\c.lsp)"));
    lsp.AddPrintInfoDate(L("Done"), QString());
    lsp.AddPrintInfoDate(L("File"), L(R"(/x/"q".dwg)"));
    lsp.AddPrintInfoDate(L("Drawn ... entities"), 12);
    EXPECT_EQ(Lines(lsp).join(u'|'),
              L(R"((MakeLay "PRF_TAB" 3 0.25 T nil T)|(MakeLay "TC" 7 0.00 T T nil)|)"
                R"((SetLayTrueColor "TC" 16 32 48)|)"
                R"((MakeLay "SW" 7 0.00 T T nil)|(SetLayTrueColor "SW" 255 255 255)|)"
                R"((MakeLay "ST" 7 0.00 T T nil)|(SetLayTrueColor "ST" 0 0 0)|)"
                R"((LayOn "A")|(LayOn (getvar "CLAYER"))|)"
                R"((if (tblsearch "LAYER" "A")(setvar "CLAYER" "A"))|(SetLayLock "A" nil)|)"
                R"((if (findfile "/opt/a\"b\\c.lsp")(load "/opt/a\"b\\c.lsp"))|)"
                R"((princ "\nDone")(princ)|(princ "\nFile: /x/\"q\".dwg")(princ)|)"
                R"((princ "\nDrawn 12 entities")(princ))"));
}

TEST_F(FisLsp, SetUpAndClosingTexts) {
    lsp.InitParamLisp(L("sorvan"), L("(Start100)"), L("(Stop)"), L("(Aux)"));
    lsp.DoneParamLisp();
    const QStringList lines = Lines(lsp);
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines[0], L(R"((regapp "SORVAN"))"));
    // DoneParam is defined at the start but called by the text DoneParamLisp adds. It runs the
    // auxiliary and stop code before putting the variables back, and skips saved pairs whose value
    // is nil.
    EXPECT_EQ(
        lines[1],
        L(R"((defun DoneParam( / NV)(Aux)(Stop)(WHILE LSV(setq NV(CAR LSV))(IF(CDR NV)(SETVAR(CAR NV)(CDR NV)))(setq LSV(CDR LSV)))(command "._UNDO" "_E")(if xOSMsave (setvar "OSMODE" xOSMsave))(if xecho (setvar "CMDECHO" xecho))))"));
    EXPECT_EQ(lines[11], L(R"((setq CurrTabSpace (getvar "CTAB")))"));
    EXPECT_EQ(lines[12], L("(Start100)"));
    EXPECT_EQ(lines[13], L("(DoneParam)"));
    for (const QString& line : lines) {
        EXPECT_TRUE(ScanLisp(line).balanced) << line.toStdString();
    }
    TLspContainer bare;
    // Without a name and start code, the regapp and start lines fall away: 13 set-up lines become
    // 11. The other two of the 15 above come from DoneParamLisp.
    bare.InitParamLisp(QString(), QString(), QString(), QString());
    EXPECT_EQ(bare.CountLines(), 11);
}
