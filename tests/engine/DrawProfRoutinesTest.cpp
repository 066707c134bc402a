/*
 * Checks the small calculations behind the profile table, then the list of band rows and the layer
 * values read from a file. The calculations are run through tables of cases that include zero,
 * negative and out-of-range input. The band list keeps paper sizes and converts them to drawing
 * units once, so its test follows one list through adding, converting, changing and clearing. The
 * layer test alters values shared by the whole module and has to reset them at the end.
 */
#include "DrawProfRoutines.h"
#include "DrawProfBands.h"
#include "DrawProfModule.h"
#include "FisLay.h"
#include "TempProgramFolder.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <stdexcept>

TEST(DrawProfRoutines, FloorToDec) {
    struct Case {
        double x;
        int n;
        double expected;
    };
    // Positive values are cut down, but 0.29 keeps its last digit although 0.29 * 100 falls just
    // below 29 in binary. Negative values go one step lower even when they are exact, so -2.5
    // gives -2.6 and -3 gives -4.
    const Case cases[] = {
        {2.567, 2, 2.56},   {-2.561, 2, -2.57},  {-2.5, 1, -2.6},   {-3, 0, -4},
        {0.29, 2, 0.29},    {153.65, 2, 153.65}, {1.005, 2, 1},     {0, 2, 0},
        {1234.5, -1, 1230}, {-0.001, 2, -0.01},  {2.9999999, 0, 2}, {-0.29, 2, -0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " to " << c.n << " decimals");
        EXPECT_DOUBLE_EQ(FloorToDec(c.x, c.n), c.expected);
    }
}

TEST(DrawProfRoutines, FormatKmM) {
    struct Case {
        double dist;
        double factKm;
        int decimals, width;
        const char* denM;
        const char* expected;
    };
    // The width covers the metres with their point and decimals. Metres that round up to 1000
    // carry into the kilometres, a negative distance puts its sign on both parts, and a factor of
    // 0 leaves the kilometres at 0.
    const Case cases[] = {
        {1234.5, 1000, 2, 6, "", "[Km1+234.50]"},
        {-1234.5, 1000, 2, 6, "", "[Km-1-234.50]"},
        {12034.5, 1000, 3, 7, "m", "[Km12+034.500m]"},
        {999.9999999999999, 1000, 2, 6, "", "[Km1+000.00]"},
        {0, 1000, 2, 6, "", "[Km0+000.00]"},
        {250, 0, 1, 5, "", "[Km0+250.0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FormatKmM(c.dist, c.factKm, c.decimals, c.width, QStringLiteral("Km"),
                            QString::fromLatin1(c.denM)),
                  QString::fromLatin1(c.expected));
    }
}

TEST(DrawProfRoutines, TextAlignAndLineTypes) {
    const int expected[][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 2}, {1, 2},
                               {2, 2}, {0, 3}, {1, 3}, {2, 3}};
    for (int align = -1; align <= 9; ++align) {
        SCOPED_TRACE(align);
        // Starting from -1 shows that both results are written even for an unknown alignment,
        // which gives 0, 0.
        int h = -1, v = -1;
        TextAlignToJustify(align, h, v);
        const bool known = align >= 0 && align <= 8;
        EXPECT_EQ(h, known ? expected[align][0] : 0);
        EXPECT_EQ(v, known ? expected[align][1] : 0);
    }

    struct LineType {
        const char* name;
        TPenStyle style;
    };
    // An empty name counts as solid. The name has to match as a whole: "CONTINUOUS2" is not taken
    // for "Continuous".
    const LineType lineTypes[] = {{"", psSolid},       {"Continuous", psSolid},
                                  {"AXIS", psDashDot}, {"dashdotax", psDashDot},
                                  {"DASHED", psDot},   {"CONTINUOUS2", psDot}};
    for (const LineType& l : lineTypes) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(LineTypePenStyle(QString::fromLatin1(l.name)), l.style);
    }
}

TEST(DrawProfRoutines, SlopesAndSlopeLengths) {
    // The sign of the distance is ignored: 1 over 20 is 5 percent. With true the result is per
    // thousand, and a distance close to 0 gives 0 instead of a huge slope.
    EXPECT_DOUBLE_EQ(SlopeBetween(100, 101, -20, false), 5);
    EXPECT_DOUBLE_EQ(SlopeBetween(100, 99, 20, true), -50);
    EXPECT_EQ(SlopeBetween(100, 101, 1e-10, false), 0);
    EXPECT_DOUBLE_EQ(Dist3D(10, 14, 3), 5);
}

TEST(DrawProfRoutinesLstTabRub, RowsLineKindsAndDrawingUnits) {
    TLstTabRub bands;
    bands.AddLstRub(10, 2, 1, 1.8, 0.9, 4, QStringLiteral("D"), QStringLiteral("d"), lmNoLines);
    bands.AddLstRub(8, 2, 1, 1.8, 0.9, 12, QStringLiteral("E"), {}, lmMedEnds);
    bands.AddLstRub(8, 2, 1, 1.8, 0.9, -1, {}, {}, lmMedEnds);
    // The line kind passed in is not always kept: the row of kind 4 asked for no lines and gets
    // full ones.
    EXPECT_EQ(bands.GetItemRubTab(0).Tlin, lmFull);
    EXPECT_EQ(bands.GetItemRubTab(1).Tlin, lmMedEnds);
    EXPECT_EQ(bands.GetItemRubTab(2).Tlin, lmMedEnds);
    EXPECT_EQ(bands.GetItemRubTab(0).HrubUG, 0);
    EXPECT_FALSE(bands.TabHasRubObj());
    EXPECT_FALSE(bands.TabHasRubDecliv());
    EXPECT_THROW(bands.GetItemRubTab(3), std::out_of_range);

    bands.SetDimUMtoUG(0.5);
    // A repeated conversion has no effect, so the height stays 10 * 0.5 = 5.
    bands.SetDimUMtoUG(0.5);
    const TabRubRec row = bands.GetItemRubTab(0);
    EXPECT_EQ(row.HrubUG, 5);
    EXPECT_EQ(row.HCtxtUG, 1);
    EXPECT_EQ(row.HDtxtUG, 0.9);
    EXPECT_TRUE(bands.IsChangedToUM());

    TabRubRec slope = row;
    slope.Ridx = 2;
    bands.AddLstRub(slope);
    // Row 9 does not exist, so the call is ignored and the count stays at 4.
    bands.SetItemRubTab(9, slope);
    EXPECT_EQ(bands.Count(), 4);
    EXPECT_TRUE(bands.TabHasRubDecliv());
    EXPECT_EQ(bands.GetItemRubTab(3).Tlin, lmNoLines);
    // The copied row carried a converted height of 5, but adding it resets that to 0.
    EXPECT_EQ(bands.GetItemRubTab(3).HrubUG, 0);
    slope.Ridx = 11;
    bands.SetItemRubTab(3, slope);
    EXPECT_TRUE(bands.TabHasRubObj());

    bands.Clear();
    EXPECT_EQ(bands.Count(), 0);
    // Clearing also drops the converted mark, so a refilled list can be converted again.
    EXPECT_FALSE(bands.IsChangedToUM());
}

TEST(DrawProfModule, ProfileLayersFromTheLayerFile) {
    TempProgramFolder folder;
    const QString layFile = folder.filePath(QStringLiteral("Sorvan.lay"));
    {
        QFile file(layFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The stream and the file both end with this block, so the text is on disk before it is
        // loaded. The layer is listed twice and the first entry wins.
        QTextStream(&file) << "PRF_TAB,Y,TABLES,3,Y,Y\nPRF_TAB,Y,TABLES2,4,Y,Y\n";
    }
    TLayTable layers;
    LoadProfLayers(layFile, layers);
    EXPECT_EQ(PrfTabLayer, QStringLiteral("TABLES"));
    EXPECT_EQ(PrfTabColor, AciToColor(3));
    // A layer that the file does not list gets an empty name and colour 7.
    EXPECT_EQ(PrfCodesLayer, QString());
    EXPECT_EQ(PrfCodesColor, AciToColor(7));

    // A file that exists but cannot be read leaves the layers unloaded.
    TLayTable unreadable;
    LoadProfLayers(QStringLiteral("/proc/self/mem"), unreadable);
    EXPECT_EQ(PrfTabColor, 0u);
    EXPECT_EQ(PrfCodesColor, 0x00FF00FFu);
    EXPECT_EQ(PrfTabLayer, QString());
    ResetDrawProfModuleValues();
}
