// Drawing sheets written as LISP programs: compared with reviewed golden files
// and run in the stand-in CAD host with a title-block drawing on its support
// path.
#include "GoldenFile.h"
#include "HeadlessPreviewView.h"
#include "SheetTestSupport.h"

#include <LispTestHost.h>

#include <QByteArray>
#include <QDir>

#include <string>
#include <vector>

namespace {

using cadhost::lisp::LispTestHost;

std::string Str(const cadhost::GroupList& groups, int code) {
    const std::string* s = cadhost::findString(groups, code);
    return s ? *s : std::string("<none>");
}

double Real(const cadhost::GroupList& groups, int code) {
    return cadhost::findReal(groups, code).value_or(-999);
}

// ExpectSheetBlocks also uses -999 on purpose, to require that a group is absent.
int Int(const cadhost::GroupList& groups, int code) {
    return cadhost::findInteger(groups, code).value_or(-999);
}

void ExpectPoint(const cadhost::GroupList& groups, double x, double y) {
    const cadhost::Point3 p = cadhost::findPoint(groups, 10).value_or(cadhost::Point3{-999, -999});
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

} // namespace

// Takes each sheet program along its whole path: WriteSheets fills a list and saves it as LISP,
// ExpectGolden compares the bytes, Run executes the file, and the other helpers read the resulting
// drawing. Run must come before Inserts and the two block checks, which all read host. At 1:500 a
// paper millimetre is 0.5 drawing units, so the 200 by 300 mm page becomes 100 by 150.
class DrawPageRunSheetTest : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        // The title block, 100 by 40 paper units left and up from its base
        // point, with the attributes of the sheet settings.
        LispTestHost maker;
        // Each list item gives a tag and the y of its ATTDEF. ExpectTitleBlocks compares the
        // attributes in this same order.
        const std::string made =
            maker.eval(R"((entmake '((0 . "LWPOLYLINE") (90 . 4) (70 . 1) (10 0.0 0.0))"
                       R"( (10 -100.0 0.0) (10 -100.0 40.0) (10 0.0 40.0))))"
                       R"((foreach a '(("NRPAG" 30.0) ("SCL" 20.0) ("SCH" 10.0)))"
                       R"( (entmake (list '(0 . "ATTDEF") (list 10 -90.0 (cadr a) 0.0) '(40 . 3.0))"
                       R"( '(1 . "") '(3 . "?") (cons 2 (car a)) '(70 . 0)))))");
        // entmake returns the entity list on success and nil on failure, so a good result starts
        // with a parenthesis; rfind from position 0 tests only the start.
        ASSERT_NE(made.rfind("(", 0), std::string::npos) << made << maker.describeFailure();
        ASSERT_EQ(maker.saveDrawing(folder.filePath(QStringLiteral("TITLE.dxf")).toStdString()),
                  "");
    }

    // Two sheets of the settings at 1:500 from (100, 500), with the scales
    // 1:500 and 1:50, drawn in a preview and written to the file.
    QString WriteSheets(const QString& titleBlock, bool useZ, const QString& firstNumber) {
        // Declared before the list, so the view outlives the list that was given its address.
        THeadlessPreviewView view;
        TLstDrawPage list(LayFile(), layers);
        SetUpSheets(list, Settings(), 500);
        list.SetProfScale(500, 50);
        list.SetValidBlkCartus(titleBlock);
        list.SetAtInsBlkUseZ(useZ);
        list.SetNrPageStart(firstNumber);
        // Has to precede AddItemPage, because a list without a preview adds no sheet.
        list.SetDraw2D(&view);
        list.AddItemPage();
        list.AddItemPage();
        const QString path = folder.filePath(QStringLiteral("Entities.lsp"));
        // ASSERT cannot be used in a function that returns a value. The path is the same on every
        // call, so false has to replace an earlier program, where true appends.
        EXPECT_TRUE(list.SaveToLspFile(path, false));
        return path;
    }

    void ExpectGolden(const QString& path, const QString& goldenName) {
        ExpectGoldenBytes(ReadBytes(path), goldenName);
    }

    // Runs the file in a host with the title block on its support path; the
    // command layer that loads the program has ATTREQ at 0.
    void Run(const QString& path, bool hostAsksZScale) {
        cadhost::lisp::SessionOptions options;
        options.insertAsksZScale = hostAsksZScale;
        // A new host per run, so the inserts of an earlier pass in the same test are not counted.
        host = std::make_unique<LispTestHost>(options);
        host->addSupportPath(folder.path().toStdString());
        ASSERT_TRUE(host->run(R"((setvar "ATTREQ" 0))").ok);
        ASSERT_TRUE(host->runFile(path.toStdString()).ok) << host->describeFailure();
    }

    // The inserts of the sheet block: one anonymous block inserted at the
    // two sheets' corners on the sheet layer, holding the page corner marks
    // and printable-area marks on the mark layer and the frame.
    void ExpectSheetBlocks(const std::vector<LispTestHost::Entity>& inserts) {
        ASSERT_EQ(inserts.size(), 2u);
        const std::string block = Str(inserts[0].groups, 2);
        EXPECT_EQ(block.rfind("*U", 0), 0u) << block;
        // The second sheet lies one page height lower: 300 mm at 0.5 is 150, and 500 - 150 = 350.
        const double tops[] = {500, 350};
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(Str(inserts[std::size_t(i)].groups, 2), block);
            EXPECT_EQ(Str(inserts[std::size_t(i)].groups, 8), "PROFILE_SHEETS");
            ExpectPoint(inserts[std::size_t(i)].groups, 100, tops[i]);
        }
        const auto content = host->blockEntities(block);
        // Four corner marks, four printable-area marks and the frame, in the order that the index
        // tests rely on.
        ASSERT_EQ(content.size(), 9u);
        for (std::size_t i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(content[i].type, "LWPOLYLINE");
            EXPECT_EQ(Str(content[i].groups, 8), "SHEETS");
            // Bit 1 of group 70 means closed: the corner marks are open lines, the printable-area
            // marks closed triangles.
            EXPECT_EQ(Int(content[i].groups, 70) & 1, i < 4 ? 0 : 1);
            // Without group 62 an entity takes its layer's colour; the printable-area marks carry
            // their own, 1 for red.
            EXPECT_EQ(Int(content[i].groups, 62), i < 4 ? -999 : 1);
        }
        ExpectPoint(content[0].groups, 0, -5); // the first leg of the top-left mark
        const cadhost::GroupList& frame = content[8].groups;
        EXPECT_EQ(Str(frame, 8), "PROFILE_SHEETS");
        EXPECT_DOUBLE_EQ(Real(frame, 43), 0.25);
        // Block coordinates start at the sheet's top-left corner: the 20 mm left margin gives 10,
        // and the bottom margin of 10 mm gives -150 + 5 = -145.
        ExpectPoint(frame, 10, -145);
    }

    // The title-block inserts: at the frame's bottom-right corner, at the
    // scale of the sheet, with the sheet number and the two scales.
    void ExpectTitleBlocks(const std::vector<LispTestHost::Entity>& inserts,
                           const std::vector<std::string>& numbers) {
        ASSERT_EQ(inserts.size(), numbers.size());
        // The frame ends 145 below each top: 500 - 145 = 355 and 350 - 145 = 205.
        const double bottoms[] = {355, 205};
        for (std::size_t i = 0; i < inserts.size(); ++i) {
            SCOPED_TRACE(i);
            const cadhost::GroupList& insert = inserts[i].groups;
            EXPECT_EQ(Str(insert, 8), "PROFILE_SHEETS");
            ExpectPoint(insert, 195, bottoms[i]);
            // The title block is drawn in paper millimetres, so 0.5 turns its 100 by 40 into 50 by
            // 20.
            EXPECT_DOUBLE_EQ(Real(insert, 41), 0.5);
            EXPECT_DOUBLE_EQ(Real(insert, 42), 0.5);
            EXPECT_DOUBLE_EQ(Real(insert, 43), 0.5);
            EXPECT_DOUBLE_EQ(Real(insert, 50), 0);
            std::vector<std::pair<std::string, std::string>> attributes;
            for (const auto& sub : host->subEntities(inserts[i].name)) {
                if (sub.type == "ATTRIB")
                    attributes.emplace_back(Str(sub.groups, 2), Str(sub.groups, 1));
            }
            const std::vector<std::pair<std::string, std::string>> expected{
                {"NRPAG", numbers[i]}, {"SCL", "1:500"}, {"SCH", "1:50"}};
            EXPECT_EQ(attributes, expected);
        }
    }

    // Matches a prefix, not a wildcard pattern: the star in "*U" is a literal character of the
    // block name.
    std::vector<LispTestHost::Entity> Inserts(const std::string& blockPattern) const {
        std::vector<LispTestHost::Entity> found;
        for (auto& insert : host->entities("INSERT")) {
            if (Str(insert.groups, 2).rfind(blockPattern, 0) == 0)
                found.push_back(std::move(insert));
        }
        return found;
    }

    // Null until Run creates it; the helpers that read the drawing dereference it unchecked.
    std::unique_ptr<LispTestHost> host;
};

TEST_F(DrawPageRunSheetTest, TwoSheetsWithATitleBlock) {
    for (const bool useZ : {false, true}) {
        SCOPED_TRACE(useZ ? "the host asks for a Z scale" : "no Z scale");
        const QString path = WriteSheets(QStringLiteral("TITLE"), useZ, QStringLiteral("1"));
        ExpectGolden(path, useZ ? QStringLiteral("sheets-title-z.lsp")
                                : QStringLiteral("sheets-title.lsp"));
        // The program and the host get the same flag, since the answers in the file must match the
        // prompts of the insert command one for one.
        Run(path, useZ);
        ExpectSheetBlocks(Inserts("*U"));
        ExpectTitleBlocks(Inserts("TITLE"), {"1", "2"});
        // Two sheet blocks and two title blocks, so nothing else was inserted.
        EXPECT_EQ(host->entities("INSERT").size(), 4u);
    }
}

TEST_F(DrawPageRunSheetTest, TwoSheetsWithoutATitleBlock) {
    const QString path = WriteSheets({}, false, QStringLiteral("1"));
    ExpectGolden(path, QStringLiteral("sheets-plain.lsp"));
    EXPECT_FALSE(ReadBytes(path).contains("IBK_3"));
    Run(path, false);
    ExpectSheetBlocks(Inserts("*U"));
    EXPECT_EQ(host->entities("INSERT").size(), 2u);
}

TEST_F(DrawPageRunSheetTest, SheetNumberWithQuoteAndBackslashReachesTheAttribute) {
    const QString path = WriteSheets(QStringLiteral("TITLE"), false, QStringLiteral(R"(S"1\)"));
    Run(path, false);
    ExpectTitleBlocks(Inserts("TITLE"), {R"(S"1\)", R"(S"2\)"});
}

TEST_F(DrawPageRunSheetTest, EmptyListWritesNothingAndSheetsFollowAnAppendedFile) {
    const QString path = folder.writeFile(QStringLiteral("Entities.lsp"), "(setq Kept 1)\r\n");
    THeadlessPreviewView view;
    TLstDrawPage list(LayFile(), layers);
    SetUpSheets(list, Settings(), 500);
    list.SetDraw2D(&view);
    // An empty list succeeds without touching the file, even though false would otherwise replace
    // its content.
    EXPECT_TRUE(list.SaveToLspFile(path, false));
    EXPECT_EQ(ReadBytes(path), QByteArray("(setq Kept 1)\r\n")) << "not even (princ)";
    const QString absent = folder.filePath(QStringLiteral("absent.lsp"));
    EXPECT_TRUE(list.SaveToLspFile(absent, false));
    EXPECT_FALSE(QFile::exists(absent));

    list.AddItemPage();
    // With true the program goes after the existing text, which must survive byte for byte.
    ASSERT_TRUE(list.SaveToLspFile(path, true));
    const QByteArray written = ReadBytes(path);
    EXPECT_TRUE(written.startsWith("(setq Kept 1)\r\n(entmake '((0 . \"BLOCK\")"))
        << written.left(80).toStdString();
    EXPECT_TRUE(written.endsWith("(princ)\r\n"));
    EXPECT_EQ(list.Count(), 1) << "writing leaves the sheets";
}
