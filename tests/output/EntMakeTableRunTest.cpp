// The LISP table drawer run in the stand-in CAD host: its lists written by
// the container's list writers, the program written to a file and loaded.
#include "EntMakeLibrary.h"
#include "EntMakeTable.h"
#include "EntMakeTextMeasure.h"
#include "FisLsp.h"
#include "HostRunFixture.h"
#include "LispTextCheck.h"

#include <TempProgramFolder.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The arguments of a DesTabelFromLst call as LISP texts, in order.
struct TableArgs {
    QString po = L("'(0.0 0.0)"), ammpl = L("1.0"), htxt = L("2.0");
    QString fonttitle = L("nil"), fonttxt = L("nil");
    QString UseHmax = L("nil"), Hmax = L("0.0");
    QString SpV = L("0.5"), SpH = L("1.0"), SpHcap = L("1.0");
    QString WLext = L("0.5"), WLcap = L("0.3"), WLrow = L("0.05"), WLcol = L("0.1");
    QString MrgRow = L("nil"), MrgCol = L("nil"), Hrow = L("nil"), Wcol = L("Wcol");
    QString WtxtCap = L("nil"), WtxtData = L("nil"), WrapData = L("nil"), WrapCap = L("nil");
    QString AlCapH = L("nil"), AlDataH = L("nil"), AlLastRowH = L("nil"), AlDataV = L("nil");
    QString AlTitleV = L("2");
    QString Title1 = L("\"\""), Sub1 = L("\"\""), Title2 = L("\"\""), Sub2 = L("\"\"");
    QString TxtCap = L("nil"), TxtData = L("Rows"), UseDraw = L("T");

    QString Call() const {
        const QStringList args{po,      ammpl,  htxt,    fonttitle,  fonttxt, UseHmax,  Hmax,
                               SpV,     SpH,    SpHcap,  WLext,      WLcap,   WLrow,    WLcol,
                               MrgRow,  MrgCol, Hrow,    Wcol,       WtxtCap, WtxtData, WrapData,
                               WrapCap, AlCapH, AlDataH, AlLastRowH, AlDataV, AlTitleV, Title1,
                               Sub1,    Title2, Sub2,    TxtCap,     TxtData, UseDraw};
        return L("(DesTabelFromLst ") + args.join(u' ') + L(")");
    }
};

std::vector<cadhost::Point3> Vertices(const cadhost::GroupList& groups) {
    std::vector<cadhost::Point3> points;
    for (const cadhost::Group& group : groups) {
        if (group.code == 10) {
            points.push_back(*cadhost::pointValue(group.value));
        }
    }
    return points;
}

} // namespace

// A program holding the library the table drawer needs; each test adds its
// lists and the call, then writes and runs it.
class EntMakeTableRunTest : public HostRunTest {
protected:
    void SetUp() override {
        HostRunTest::SetUp();
        lsp.OpenLspFile(folder.filePath(L("table.lsp")), false);
        for (const QString& definition :
             {LspFctFixReal(), LspFctRoundReal(), LspFctGetValEnt(), LspFctEntGet2(),
              LspFctEntMake2(), LspFctLayOn(), LspFctGetLngTextBox(), LspFctGetLngText(),
              LspFctGetBoxHeight(), LspFctDesText(), LspFctDesMText(), LspFctGetAlignMText(),
              LspFctDesTabelFromLst()}) {
            lsp.WriteLnText(definition);
        }
    }
    // Writes the program with "(setq res <call>)" last and runs it.
    void DrawTable(const TableArgs& args) {
        lsp.WriteLnText(L("(setq res ") + args.Call() + L(")"));
        ASSERT_TRUE(lsp.CloseLspFile());
        const cadhost::lisp::RunResult result =
            host.runFile(folder.filePath(L("table.lsp")).toStdString());
        ASSERT_TRUE(result.ok) << host.describeFailure();
    }
    // Data rows: one inner array per column, as the grid writer turns columns
    // into LISP rows.
    void WriteRows(const TStringsGrid& columns) {
        lsp.AddMakeGridStrRows(L("Rows"), columns, false);
    }
    // Closed polylines (the frames of the pieces), left to right.
    std::vector<std::vector<cadhost::Point3>> Frames() {
        std::vector<std::vector<cadhost::Point3>> frames;
        for (const auto& poly : host.entities("LWPOLYLINE")) {
            if (Int(poly.groups, 70) == 1) {
                frames.push_back(Vertices(poly.groups));
            }
        }
        std::sort(frames.begin(), frames.end(),
                  [](const auto& a, const auto& b) { return a[0].x < b[0].x; });
        return frames;
    }
    // Open polylines of the line width, as (first, second) vertex pairs.
    std::vector<std::vector<cadhost::Point3>> Lines(double width) {
        std::vector<std::vector<cadhost::Point3>> lines;
        for (const auto& poly : host.entities("LWPOLYLINE")) {
            if (Int(poly.groups, 70) == 0 && std::abs(Real(poly.groups, 43) - width) < 1e-9) {
                lines.push_back(Vertices(poly.groups));
            }
        }
        return lines;
    }
    // A real the host computes, to 8 decimals.
    double Number(const char* expression) {
        const std::string text = Eval(L("(rtos ") + L(expression) + L(" 2 8)"));
        return std::stod(text.substr(1, text.size() - 2));
    }
    // The text entity (TEXT or MTEXT) holding the value.
    cadhost::GroupList Text(const std::string& value) {
        for (const auto& text : host.entities("*TEXT")) {
            const std::string content = Str(text.groups, 1);
            if (content == value || content.ends_with(";" + value)) {
                return text.groups;
            }
        }
        ADD_FAILURE() << "no text " << value;
        return {};
    }

    TempProgramFolder folder;
    TLspContainer lsp;
};

struct SplitCase {
    const char* name;
    std::vector<double> rowHeights;
    double hmax;
    bool title; // a title of height 10 given in LstHrow
    std::vector<double> pieceHeights;
};

class EntMakeTableRunTableSplit : public EntMakeTableRunTest, public ::testing::WithParamInterface<SplitCase> {};

// Pieces no higher than Hmax side by side, the table width + 10 apart; the
// title only over the first; a row higher than Hmax stands alone.
TEST_P(EntMakeTableRunTableSplit, PiecesSideBySide) {
    const SplitCase& c = GetParam();
    TExtendedArray heights(c.rowHeights.begin(), c.rowHeights.end());
    if (c.title) {
        heights.prepend(10.0);
    }
    TStringsArray first;
    TStringsArray second;
    for (size_t i = 0; i < c.rowHeights.size(); ++i) {
        first << QStringLiteral("r%1").arg(i + 1);
        second << L("x");
    }
    lsp.AddMakeLstDbl(L("Wcol"), {20.0, 30.0}, 3);
    lsp.AddMakeLstDbl(L("Hrow"), heights, 3);
    WriteRows({first, second});
    TableArgs args;
    args.UseHmax = L("T");
    args.Hmax = QString::number(c.hmax);
    args.Hrow = L("Hrow");
    if (c.title) {
        args.Title1 = L("\"Title\"");
    }
    DrawTable(args);

    const auto frames = Frames();
    ASSERT_EQ(frames.size(), c.pieceHeights.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectPoint(frames[i][0], 60.0 * i, 0, 0);
        ExpectPoint(frames[i][2], 60.0 * i + 50, -c.pieceHeights[i], 0);
    }
    EXPECT_EQ(host.entities("TEXT").size(), 2 * c.rowHeights.size());
    EXPECT_EQ(host.entities("MTEXT").size(), c.title ? 1u : 0u);
    // The first row of the last piece stands at its top, centred in column 0.
    size_t firstOfLast = c.rowHeights.size();
    double last = c.pieceHeights.back();
    while (last > 1e-9) {
        last -= c.rowHeights[--firstOfLast];
    }
    const cadhost::GroupList text = Text("r" + std::to_string(firstOfLast + 1));
    const double top = frames.size() == 1 && c.title ? -10.0 : 0.0;
    ExpectPoint(Pt(text, 11), 60.0 * (frames.size() - 1) + 10, top - c.rowHeights[firstOfLast] / 2,
                0);
    // (pomax height width): the last piece's lower-right corner and height.
    const double xEnd = 60.0 * (frames.size() - 1) + 50;
    EXPECT_EQ(Eval(L("(cddr res)")),
              "((" + Eval(QStringLiteral("%1").arg(xEnd, 0, 'f', 1)) + " " +
                  Eval(QStringLiteral("%1").arg(-c.pieceHeights.back(), 0, 'f', 1)) + " 0.0) " +
                  Eval(QStringLiteral("%1").arg(c.pieceHeights.back(), 0, 'f', 1)) + " 50.0)");
}

INSTANTIATE_TEST_SUITE_P(
    Heights, EntMakeTableRunTableSplit,
    ::testing::Values(
        SplitCase{"TwentyRows", std::vector<double>(20, 5.0), 40.0, false, {40, 40, 20}},
        SplitCase{"OversizeRow", {5, 5, 50, 5}, 20.0, false, {10, 50, 5}},
        SplitCase{"OversizeFirstRow", {50, 5, 5}, 20.0, false, {50, 10}},
        SplitCase{"TitleOnFirstPiece", std::vector<double>(6, 5.0), 20.0, true, {20, 20}},
        SplitCase{"FitsInOne", {5, 5}, 40.0, false, {10}}),
    [](const auto& info) { return std::string(info.param.name); });

// Title with subtitle, captions, merged cells, a wrapped column, alignments
// per column and for the last row.
TEST_F(EntMakeTableRunTest, FullTableWithMergesAndWrappedColumn) {
    lsp.AddMakeLstDbl(L("Wcol"), {20.0, 30.0, 15.0}, 3);
    lsp.AddMakeLstStr(L("Caps"), {L("Cap A"), L("Cap B"), L("Cap C")}, false);
    WriteRows({{L("a1"), L("a2"), L("a3"), L("Total")},
               {L("one two three four five six seven eight"), L("b2"), L("b3"), {}},
               {L("c1"), L("c2"), L("c3"), L("99")}});
    lsp.AddMakeLstBool(L("Wrap"), {false, true, false});
    lsp.AddMakeLstInt(L("AlCap"), {4});
    lsp.AddMakeLstInt(L("AlData"), {0, 3, 12});
    lsp.AddMakeLstInt(L("AlLast"), {1});
    lsp.AddMakeLstInt(L("AlV"), {3, 2, 1});
    // Column 2, rows 1 and 2 (from 1) merged; row 4 joins columns 0 and 1.
    lsp.AddMakeLstMrgCol(L("MrgCol"), 2, {2, 0, 0, 0});
    lsp.WriteLnText(L("(setq MrgRow (list (list 4 0 1)))"));
    lsp.AddSetStr(L("Title"), QString::fromUtf8("Profil é"), false);
    TableArgs args;
    args.MrgRow = L("MrgRow");
    args.MrgCol = L("MrgCol");
    args.WrapData = L("Wrap");
    args.AlCapH = L("AlCap");
    args.AlDataH = L("AlData");
    args.AlLastRowH = L("AlLast");
    args.AlDataV = L("AlV");
    args.AlTitleV = L("3");
    args.Title1 = L("Title");
    args.Sub1 = L("\"km 0+000\"");
    args.TxtCap = L("Caps");
    DrawTable(args);

    // Texts: 3 captions and 7 data cells as TEXT (c2 lies under the merge),
    // title, subtitle and the wrapped column's 3 cells as MTEXT.
    EXPECT_EQ(host.entities("TEXT").size(), 10u);
    EXPECT_EQ(host.entities("MTEXT").size(), 5u);
    for (const auto& text : host.entities("*TEXT")) {
        EXPECT_NE(Str(text.groups, 1), "c2");
        EXPECT_EQ(Str(text.groups, 8), "0");
    }
    // Title at the top less SpV, centred, with the subtitle below it.
    const cadhost::GroupList title = Text("Profil é");
    ExpectPoint(Pt(title, 10), 32.5, -0.5, 0);
    EXPECT_EQ(Int(title, 71), 2);
    const cadhost::Point3 sub = Pt(Text("km 0+000"), 10);
    EXPECT_LT(sub.y, -0.5 - 2.0);

    // The lines under the title and the caption row.
    auto capLines = Lines(0.3);
    ASSERT_EQ(capLines.size(), 2u);
    std::sort(capLines.begin(), capLines.end(),
              [](const auto& a, const auto& b) { return a[0].y > b[0].y; });
    const double titleBottom = capLines[0][0].y;
    const double captionBottom = capLines[1][0].y;
    EXPECT_NEAR(titleBottom - captionBottom, 3.0, 1e-9) << "default row height";
    const double captionY = (titleBottom + captionBottom) / 2;
    // Captions: left + SpHcap for 4, centred for the columns without alignment.
    struct {
        const char* value;
        double x;
        int align;
    } captions[] = {{"Cap A", 1.0, 0}, {"Cap B", 35.0, 1}, {"Cap C", 57.5, 1}};
    for (const auto& c : captions) {
        const cadhost::GroupList text = Text(c.value);
        ExpectPoint(Pt(text, 11), c.x, captionY, 0);
        EXPECT_EQ(Int(text, 72), c.align) << c.value;
        EXPECT_EQ(Int(text, 73), 2) << c.value;
    }

    // The wrapped cell raised the first row to its measured height.
    const double h0 = Number(
        R"((GetBoxHeight "one two three four five six seven eight" 2.0 1.0 "Standard" 28.0 3.0 1.0))");
    EXPECT_GT(h0, 3.0 + 1.0);
    const auto frames = Frames();
    ASSERT_EQ(frames.size(), 1u);
    const double bottom = frames[0][2].y;
    EXPECT_NEAR(bottom, captionBottom - h0 - 3 * 3.0, 1e-7);
    const cadhost::GroupList wrapped = Text("one two three four five six seven eight");
    EXPECT_EQ(Str(wrapped, 1).substr(0, 7), "\\pxqj;o");
    EXPECT_EQ(Int(wrapped, 71), 4);
    EXPECT_DOUBLE_EQ(Real(wrapped, 41), 28.0);
    EXPECT_NEAR(Pt(wrapped, 10).x, 21.0, 1e-9);
    EXPECT_NEAR(Pt(wrapped, 10).y, captionBottom - h0 / 2, 1e-7);

    // Cells: a1 at the top left; the total centred over the joined columns of
    // the last row; 99 on the baseline, right-aligned where the column's
    // longest text is centred.
    const cadhost::GroupList a1 = Text("a1");
    ExpectPoint(Pt(a1, 11), 1.0, captionBottom - 0.5, 0);
    EXPECT_EQ(Int(a1, 72), 0);
    EXPECT_EQ(Int(a1, 73), 3);
    const cadhost::GroupList total = Text("Total");
    EXPECT_EQ(Int(total, 72), 1);
    ExpectPoint(Pt(total, 11), 25.0, bottom + 3.0 - 0.5, 0);
    const double longest =
        Number(R"((max (GetLngTxt "c1" 2.0 1.0 "Standard") (GetLngTxt "99" 2.0 1.0 "Standard")))");
    const cadhost::GroupList ninetyNine = Text("99");
    EXPECT_EQ(Int(ninetyNine, 72), 2);
    EXPECT_EQ(Int(ninetyNine, 73), 0);
    EXPECT_NEAR(Pt(ninetyNine, 11).x, 65.0 - (15.0 - longest) / 2, 1e-7);
    EXPECT_NEAR(Pt(ninetyNine, 11).y, bottom + 0.5, 1e-9);

    // Column separators (width 0.1, vertical): the one after column 0 is cut
    // over the merged last row; row separators (also 0.1 with vertical
    // merges) stop short of column 2 under row 1.
    int verticalAt20 = 0;
    int verticalAt50 = 0;
    std::vector<double> rowLineEnds;
    for (const auto& line : Lines(0.1)) {
        if (std::abs(line[0].x - line[1].x) < 1e-9) {
            verticalAt20 += std::abs(line[0].x - 20) < 1e-9;
            verticalAt50 += std::abs(line[0].x - 50) < 1e-9;
        } else {
            rowLineEnds.push_back(line[1].x);
        }
    }
    EXPECT_EQ(verticalAt20, 1);
    EXPECT_EQ(verticalAt50, 1);
    std::sort(rowLineEnds.begin(), rowLineEnds.end());
    EXPECT_EQ(rowLineEnds, (std::vector<double>{50.0, 65.0, 65.0}));
}

// Two titles side by side, the size without drawing, a scaled table, and a
// text too wide for its cell narrowed to fit.
TEST_F(EntMakeTableRunTest, DoubleTitleSizeOnlyAndScale) {
    lsp.AddMakeLstDbl(L("Wcol"), {20.0, 20.0}, 3);
    WriteRows({{L("1"), L("2")}, {L("3"), L("WWWWWWWWWWWW")}});
    TableArgs args;
    args.po = L("'(10.0 5.0)");
    args.Title1 = L("\"Left\"");
    args.Title2 = L("\"Right\"");
    args.Hrow = L("'(6.0)");
    args.UseDraw = L("nil");
    lsp.WriteLnText(L("(setq size ") + args.Call() + L(")"));
    args.UseDraw = L("T");
    args.ammpl = L("2.0");
    DrawTable(args);

    // Without drawing: no selection, the corner to the right of the table.
    EXPECT_EQ(Eval(L("size")), "(nil (10.0 5.0 0.0) (60.0 -7.0 0.0) 12.0 40.0)");
    EXPECT_EQ(Eval(L("(cdr res)")), "((10.0 5.0 0.0) (50.0 -7.0 0.0) 24.0 80.0)");
    EXPECT_EQ(Eval(L("(sslength (car res))")), std::to_string(host.entities("*").size()));
    // Scaled by 2 about the corner: title blocks centred in each half, at mid
    // height, with a vertical line between them.
    const auto frames = Frames();
    ASSERT_EQ(frames.size(), 1u);
    ExpectPoint(frames[0][2], 90.0, -19.0, 0);
    const cadhost::GroupList left = Text("Left");
    const cadhost::GroupList right = Text("Right");
    ExpectPoint(Pt(left, 10), 30.0, -1.0, 0);
    ExpectPoint(Pt(right, 10), 70.0, -1.0, 0);
    EXPECT_EQ(Int(left, 71), 5);
    EXPECT_DOUBLE_EQ(Real(left, 40), 4.0);
    bool middleLine = false;
    for (const auto& line : Lines(0.2)) {
        middleLine |= std::abs(line[0].x - 50) < 1e-9 && std::abs(line[1].x - 50) < 1e-9 &&
                      std::abs(line[0].y - 5) < 1e-9 && std::abs(line[1].y + 7) < 1e-9;
    }
    EXPECT_TRUE(middleLine);
    const double needed = Number(R"((GetLngTxt "WWWWWWWWWWWW" 2.0 1.0 "Standard"))");
    ASSERT_GT(needed, 18.0);
    EXPECT_DOUBLE_EQ(Real(Text("WWWWWWWWWWWW"), 41), std::round(18.0 / needed * 100) / 100);
    EXPECT_DOUBLE_EQ(Real(Text("3"), 41), 1.0);
}

// Title and subtitle placed by the vertical alignment: at the top less SpV,
// around the middle, or at the bottom plus SpV.
TEST_F(EntMakeTableRunTest, TitlePlacedByVerticalAlignment) {
    lsp.AddMakeLstDbl(L("Wcol"), {20.0, 20.0}, 3);
    WriteRows({{L("1")}, {L("2")}});
    struct {
        int align;
        bool subtitle;
        double titleY;
        int titleAttach;
        double subY;
        int subAttach;
    } cases[] = {
        {3, false, -0.5, 2, 0, 0},   {2, false, -6.0, 5, 0, 0},   {1, false, -11.5, 8, 0, 0},
        {3, true, -0.5, 2, -3.3, 2}, {2, true, -5.6, 8, -6.4, 2}, {1, true, -8.7, 8, -11.5, 8},
    };
    TableArgs args;
    args.Hrow = L("'(12.0)");
    for (size_t i = 0; i < std::size(cases); ++i) {
        args.po = QStringLiteral("'(%1 0.0)").arg(100 * i);
        args.AlTitleV = QString::number(cases[i].align);
        args.Title1 = QStringLiteral("\"T%1\"").arg(i);
        args.Sub1 = cases[i].subtitle ? QStringLiteral("\"S%1\"").arg(i) : L("\"\"");
        if (i + 1 < std::size(cases)) {
            lsp.WriteLnText(args.Call());
        }
    }
    DrawTable(args); // the last case
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const auto& c = cases[i];
        const cadhost::GroupList title = Text("T" + std::to_string(i));
        ExpectPoint(Pt(title, 10), 100.0 * i + 20, c.titleY, 0);
        EXPECT_EQ(Int(title, 71), c.titleAttach);
        if (c.subtitle) {
            const cadhost::GroupList sub = Text("S" + std::to_string(i));
            ExpectPoint(Pt(sub, 10), 100.0 * i + 20, c.subY, 0);
            EXPECT_EQ(Int(sub, 71), c.subAttach);
        }
    }
}

// The parts on their own: one definition a line, merged widths and heights,
// list replacement, and the nil of entities too small to draw.
TEST_F(EntMakeTableRunTest, Parts) {
    const QStringList definitions = LspFctDesTabelFromLst().split(L("\r\n"));
    const char* names[] = {"EntMakeLine", "EntMakeLinePoly", "EntMakeBoxPoly", "ReplLstItem",
                           "GetLstWuse",  "GetHcell",        "SetHcell",       "DesTabelFromLst"};
    ASSERT_EQ(definitions.size(), std::size(names) + 1);
    EXPECT_TRUE(definitions.back().isEmpty()) << "CR LF after the last one too";
    for (size_t i = 0; i < std::size(names); ++i) {
        EXPECT_TRUE(definitions[i].startsWith(L("(defun ") + L(names[i]) + L(" ("))) << names[i];
        EXPECT_TRUE(ScanLisp(definitions[i]).balanced) << names[i];
    }
    ASSERT_TRUE(lsp.CloseLspFile());
    ASSERT_TRUE(host.runFile(folder.filePath(L("table.lsp")).toStdString()).ok)
        << host.describeFailure();
    const char* cases[][2] = {
        {"(GetLstWuse '(10 20 30) '((1 0 1)) 0 1)", "(30.0 0.0 30)"},
        {"(GetLstWuse '(10 20 30) '((1 0 1)) 1 1)", "(10 20 30)"},
        {"(GetLstWuse '(10 20 30) '((1 1 3)) 0 1)", "(10 20 30)"},
        {"(GetLstWuse '(10 20 30) '((2 1 2)) 0 0)", "(10 20 30)"},
        {"(GetHcell 2.0 '(2.0 3.0 4.0 5.0) '((0 1 3)) 0 0 1 nil)", "9.0"},
        {"(GetHcell 3.0 '(2.0 3.0 4.0 5.0) '((0 1 3)) 0 1 1 nil)", "0.0"},
        {"(GetHcell 4.0 '(2.0 3.0 4.0 5.0) '((0 1 3)) 0 2 1 nil)", "0.0"},
        {"(GetHcell 5.0 '(2.0 3.0 4.0 5.0) '((0 1 3)) 0 3 1 nil)", "5.0"},
        {"(GetHcell 5.0 '(2.0 3.0 4.0 5.0) '((0 1 3)) 1 0 1 nil)", "5.0"},
        {"(GetHcell 4.0 '(4.0 5.0) '((0 3 4)) 0 2 1 nil)", "0.0"},
        {"(GetHcell 4.0 '(4.0 5.0) '((0 3 4)) 0 2 1 T)", "9.0"},
        {"(SetHcell 9.0 '(2.0 4.0) '((0 1 2)) 0 0 1)", "(4.0 5.0)"},
        {"(SetHcell 5.0 '(2.0 4.0) '((0 1 2)) 0 1 1)", "(2.0 4.0)"},
        {"(SetHcell 6.0 '(2.0 0.0) '((0 1 2)) 0 0 1)", "(4.0 2.0)"},
        {"(SetHcell 6.0 '(2.0 4.0) nil 0 1 1)", "(2.0 6.0)"},
        {"(SetHcell 1.0 '(2.0 4.0) nil 0 1 1)", "(2.0 4.0)"},
        {"(ReplLstItem 1 \"x\" '(1 2 3))", "(1 \"x\" 3)"},
        {"(EntMakeLine \"0\" '(1.0 1.0) '(1.0 1.0))", "nil"},
        {"(EntMakeLinePoly \"0\" 0.5 '(1.0 1.0) '(1.0 1.0))", "nil"},
        {"(EntMakeBoxPoly \"0\" 0.5 '(1.0 1.0) '(2.0 1.0) '(1.0 1.0) '(1.0 2.0))", "nil"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval(L(c[0])), c[1]) << c[0];
    }
    EXPECT_TRUE(host.entities("*").empty());
    Run(L(R"((EntMakeLine "T1" '(0.0 0.0) '(3.0 4.0)))"));
    const cadhost::GroupList line = Only("LINE");
    EXPECT_EQ(Str(line, 8), "T1");
    ExpectPoint(Pt(line, 11), 3, 4, 0);
    Run(L(R"((EntMakeBoxPoly "T2" 0.5 '(0.0 0.0) '(4.0 0.0) '(4.0 -2.0) '(0.0 -2.0)))"));
    const cadhost::GroupList box = Only("LWPOLYLINE");
    EXPECT_EQ(Int(box, 70), 1);
    EXPECT_DOUBLE_EQ(Real(box, 43), 0.5);
    EXPECT_EQ(Vertices(box).size(), 4u);
}
