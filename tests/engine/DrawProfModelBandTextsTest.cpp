// The contents of a profile's bands, in the preview and as a table of texts.
#include "DisplayListDump.h"
#include "DrawProfDrawFixture.h"

#include "Angles.h"
#include "FctStrGrid.h"
#include "FontMeasure.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>

namespace {

// The texts of the display list.
std::vector<Shown> Texts(const TContainer2D& list) {
    std::vector<Shown> texts;
    for (const Shown& s : DisplayList(list))
        if (s.Kind == otText)
            texts.push_back(s);
    return texts;
}

const Shown* FindText(const std::vector<Shown>& texts, const QString& text) {
    const auto it =
        std::find_if(texts.begin(), texts.end(), [&](const Shown& s) { return s.Text == text; });
    return it == texts.end() ? nullptr : &*it;
}

// A grid of one column and the given rows.
TStringsGrid Column(int rows) {
    TStringsGrid grid;
    SetGridRowCount(grid, rows);
    SetGridColCount(grid, 1);
    return grid;
}

QStringList ColumnOf(const TStringsGrid& grid) {
    QStringList values;
    for (const TStringsArray& row : grid)
        values.append(row.value(0));
    return values;
}

} // namespace

// Slopes within the tolerance make one cell; a change of sign always makes a
// new one. The export leaves the rows inside a cell empty and starts with a
// dash; the drawing writes the same slopes.
class DrawProfModelBandTextsTest : public DrawTest {};

TEST_F(DrawProfModelBandTextsTest, SlopeCellsFollowTheGradeBreaks) {
    struct Case {
        const char* name;
        std::vector<Station> stations;
        int tipDecliv;
        QStringList expected;
    };
    const QString dash = QStringLiteral("\u2013");
    const Case cases[] = {
        {"slopes within the tolerance",
         {{100, 100}, {101, 100}, {102.004, 0}},
         0,
         {dash, QString(), QStringLiteral("1.00%")}},
        {"small change of sign",
         {{100, 100}, {100.2, 100}, {100, 0}},
         0,
         {dash, QStringLiteral("0.20%"), QStringLiteral("-0.20%")}},
        {"per mille",
         {{100, 100}, {100.2, 100}, {100, 0}},
         1,
         {dash, QStringLiteral("2.00\u2030"), QStringLiteral("-2.00\u2030")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProfile();
        bands.AddLstRub(10, 2, 1, 2, 1, RubDeclivIndex, QStringLiteral("Slopes"), {}, lmNoLines);
        prof->DifMinDecliv = 0.5;
        prof->TipDecliv = c.tipDecliv;
        Load(c.stations, true);
        prof->LoadObjToContainer(true);

        TStringsGrid grid = Column(4);
        prof->GridSetRubDclv(0, 1, grid);
        EXPECT_EQ(ColumnOf(grid), QStringList{QString()} + c.expected);

        QStringList drawn;
        for (const Shown& s : Texts(view.Container2D()))
            if (c.expected.contains(s.Text))
                drawn.append(s.Text);
        QStringList slopes = c.expected;
        slopes.removeAll(dash);
        slopes.removeAll(QString());
        EXPECT_EQ(drawn, slopes);
    }
}

// A data font without the per-mille sign keeps the number and leaves the sign
// to the fallback font: the sign half a paper millimetre after the number,
// the two centred together where the whole slope text stands otherwise, at
// any plan scale.
TEST_F(DrawProfModelBandTextsTest, PerMilleFallsBackHalfAPaperMillimetreAfterTheNumber) {
    const int fontId = QFontDatabase::addApplicationFont(QStringLiteral(SORVAN_ENGINE_TEST_FONT));
    ASSERT_GE(fontId, 0);
    const QString noPerMille = QFontDatabase::applicationFontFamilies(fontId).value(0);
    const QString perMille = QStringLiteral("\u2030");
    ASSERT_TRUE(FontLacksGlyphs(noPerMille, perMille));

    const QString number = QStringLiteral("2.00");
    const auto drawSlope = [&](double scale, const QString& dataFont) {
        ResetProfile();
        prof->ScLung = scale;
        prof->FontsProf.FontDateTabToWin = dataFont;
        bands.AddLstRub(10, 2, 1, 2, 1, RubDeclivIndex, QStringLiteral("Slopes"), {}, lmNoLines);
        prof->TipDecliv = 1;
        Load({{100, 100}, {100.2, 0}}, true);
        prof->LoadObjToContainer(true);
        return Texts(view.Container2D());
    };
    for (const double scale : {500.0, 2000.0}) {
        SCOPED_TRACE(scale);
        const std::vector<Shown> whole = drawSlope(scale, prof->FontsProf.FontDefUni);
        const Shown* slope = FindText(whole, number + perMille);
        ASSERT_NE(slope, nullptr);

        const std::vector<Shown> split = drawSlope(scale, noPerMille);
        const Shown* digits = FindText(split, number);
        const Shown* sign = FindText(split, perMille);
        ASSERT_NE(digits, nullptr);
        ASSERT_NE(sign, nullptr);
        EXPECT_EQ(digits->Font, noPerMille);
        EXPECT_EQ(digits->Style, txRight);
        EXPECT_EQ(sign->Font, prof->FontsProf.FontDefUni);
        EXPECT_EQ(sign->Style, txLeft);

        const double halfMillimetre = 0.5 * scale / 1000;
        const double angle = digits->Values[4];
        EXPECT_DOUBLE_EQ(sign->Values[4], angle);
        const double dx = sign->Values[0] - digits->Values[0];
        const double dy = sign->Values[1] - digits->Values[1];
        EXPECT_NEAR(std::hypot(dx, dy), halfMillimetre, 1e-9);
        EXPECT_NEAR(std::atan2(dy, dx), angle, 1e-9);

        const double height = digits->Values[2];
        const double digitsWidth = GetTextWidthScaled(number, height, 1, noPerMille);
        const double signWidth = GetTextWidthScaled(perMille, height, 1, sign->Font);
        const double centre = (halfMillimetre + signWidth - digitsWidth) / 2;
        EXPECT_NEAR(digits->Values[0] + centre * std::cos(angle), slope->Values[0], 1e-9);
        EXPECT_NEAR(digits->Values[1] + centre * std::sin(angle), slope->Values[1], 1e-9);
    }
}

// A partial distance stands across the band only when it is longer than its
// segment but shorter than the band is high.
TEST_F(DrawProfModelBandTextsTest, PartialDistanceTurnsUprightOnlyWhereTheBandHasRoom) {
    struct Case {
        const char* name;
        double distance;
        double bandHeight;
        double angle;
    };
    const Case cases[] = {
        {"fits its segment", 30, 10, 0},
        {"too long, band higher than the segment", 3, 10, HalfPi},
        {"too long, band lower than the segment", 4, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProfile();
        bands.AddLstRub(c.bandHeight, 2, 1, 2, 1, 4, QStringLiteral("D"), {}, lmNoLines);
        prof->NrZecDist = 3;
        Load({{100, c.distance}, {100, 0}}, true);
        prof->LoadObjToContainer(true);
        const QString text = QString::number(c.distance, 'f', 3);
        const std::vector<Shown> texts = Texts(view.Container2D());
        const Shown* shown = FindText(texts, text);
        ASSERT_NE(shown, nullptr);
        EXPECT_DOUBLE_EQ(shown->Values[0], 35 + c.distance / 2);
        EXPECT_DOUBLE_EQ(shown->Values[4], c.angle);
    }
}

// From chainage 950 with marks every 100: the first mark, at 1000, is the
// kilometre post, 50 right of the first station; the next a hectometre mark.
TEST_F(DrawProfModelBandTextsTest, ChainageBandStartsWithTheNextMark) {
    bands.AddLstRub(10, 2, 1, 2, 1, 9, QStringLiteral("Km"), {}, lmNoLines);
    prof->KMM = 950;
    Load({{100, 200}, {100, 0}}, true);
    prof->LoadObjToContainer(true);
    const std::vector<Shown> texts = Texts(view.Container2D());
    const Shown* post = FindText(texts, QStringLiteral("Km1"));
    ASSERT_NE(post, nullptr);
    EXPECT_DOUBLE_EQ(post->Values[0], 35 + 50);
    const Shown* mark = FindText(texts, QStringLiteral("hm1"));
    ASSERT_NE(mark, nullptr);
    EXPECT_DOUBLE_EQ(mark->Values[0], 35 + 150 + 0.75 + 2.0 / 3);
    EXPECT_EQ(FindText(texts, QStringLiteral("hm2")), nullptr) << "1200 lies beyond the end";
}

// A connected cross section measures its cumulative distances from the axis:
// 0 there, the sums outward, negative on the left only on request; the
// export gives each station its value.
TEST_F(DrawProfModelBandTextsTest, CumulativeDistancesFromTheAxis) {
    for (const bool negative : {false, true}) {
        SCOPED_TRACE(negative ? "left negative" : "left positive");
        ResetProfile();
        bands.AddLstRub(10, 2, 1, 2, 1, 5, QStringLiteral("Dcum"), {}, lmNoLines);
        prof->IsConectedPT = true;
        prof->IsOrgDstCumAx = true;
        prof->IsDstCumStNeg = negative;
        Load({{100, 3}, {100, 4}, {100, 5, 0, true}, {100, 0}}, false);
        prof->LoadObjToContainer(true);

        const QString left1 = negative ? QStringLiteral("-7.00") : QStringLiteral("7.00");
        const QString left2 = negative ? QStringLiteral("-4.00") : QStringLiteral("4.00");
        const QStringList expected{left1, left2, QStringLiteral("0.00"), QStringLiteral("5.00")};
        const std::vector<Shown> texts = Texts(view.Container2D());
        const double xs[] = {35, 38, 42, 47};
        for (int i = 0; i < 4; ++i) {
            const Shown* shown = FindText(texts, expected[i]);
            ASSERT_NE(shown, nullptr) << expected[i].toStdString();
            EXPECT_DOUBLE_EQ(shown->Values[0], xs[i]);
        }
        TStringsGrid grid = Column(4);
        prof->GridSetRubDcum(0, 0, grid, false);
        EXPECT_EQ(ColumnOf(grid), expected);
    }
}

// Every station's name, code, level and partial distance into its column.
TEST_F(DrawProfModelBandTextsTest, ExportWritesOneRowPerStation) {
    Load({{100.5, 30}, {102, 40}, {101.2, 0}}, true);
    TStringsGrid grid;
    SetGridRowCount(grid, 4);
    SetGridColCount(grid, 5);
    prof->GridSetRubPcte(0, 1, grid);
    prof->GridSetRubCote(1, 1, grid);
    prof->GridSetRubDstP(2, 1, grid, false);
    prof->GridSetRubDcum(3, 1, grid, false);
    prof->GridSetValue(4, 1, grid, QStringLiteral("x"));
    prof->GridSetRubPcte(9, 1, grid); // outside the grid: left alone
    const TStringsGrid expected{
        {{}, {}, {}, {}, {}},
        {QStringLiteral("P1"), QStringLiteral("100.50"), QStringLiteral("0.00"),
         QStringLiteral("0.00"), QStringLiteral("x")},
        {QStringLiteral("P2"), QStringLiteral("102.00"), QStringLiteral("30.00"),
         QStringLiteral("30.00"), QStringLiteral("x")},
        {QStringLiteral("P3"), QStringLiteral("101.20"), QStringLiteral("40.00"),
         QStringLiteral("70.00"), QStringLiteral("x")},
    };
    EXPECT_EQ(grid, expected);
}

// A chainage band over a huge length with a tiny step stops at its limit:
// a post every ten marks.
TEST_F(DrawProfModelBandTextsTest, ChainageBandOfATinyStepStops) {
    bands.AddLstRub(10, 2, 1, 2, 1, 9, QStringLiteral("Chainage"), {}, lmNoLines);
    prof->IsUseHm = false;
    prof->FactKMtoM = 1e-8;
    Load({{100, 1e6}, {100, 0}}, true);
    prof->LoadObjToContainer(true);
    int posts = 0;
    for (const Shown& s : Texts(view.Container2D()))
        posts += s.Text.startsWith(QStringLiteral("Km"));
    EXPECT_EQ(posts, TDrawProf::MaxBandMarks / 10);
}
