// Drawing a computed profile into a preview's display list.
#include "DisplayListDump.h"
#include "DrawProfDrawFixture.h"

#include "FisLay.h"
#include "FisLsp.h"
#include "FontMeasure.h"

#include "Angles.h"

#include <cmath>

namespace {

// Text widths in the fonts the test command installs ("ARIAL" is measured in
// its installed equivalent).
double Width(const QString& text, double height, double factor) {
    return GetTextWidthScaled(text, height, factor, QStringLiteral("ARIAL"));
}

// A band text turned upright, centred on (x, y).
Shown Upright(double x, double y, double height, const QString& text) {
    // A text's values stand in the order x, y, height, width, angle. The width is measured along
    // the text, so a quarter turn does not change it.
    return {otText,
            {x, y, height, Width(text, height, 1), HalfPi},
            TabColor,
            txMidCenter,
            QStringLiteral("ARIAL"),
            text};
}

} // namespace

// Three stations, two bands: every entity of the display list in its order.
class DrawProfModelDrawTest : public DrawTest {};

// The order counts as well as the content: title, level marker, table lines, captions, station
// lines, profile line, then the contents of the bands.
TEST_F(DrawProfModelDrawTest, SmallLongitudinalProfileGivesItsWholeDisplayList) {
    LoadGoldenProfile();
    prof->LoadObjToContainer(true);

    const TColor red = AciToColor(1);
    const TColor blue = AciToColor(5);
    const QString arial = QStringLiteral("ARIAL");
    // The marker's line ends 1 past its text, which starts at 12.5: hence 13.5 + zrefWidth.
    const double zrefWidth = Width(QStringLiteral("100.00"), 2, 1);
    // Table 120 long (20 caption, 15 margins, 70 data), 18 high; stations at
    // x 35, 65, 105, drawn 5, 20 and 12 above the table's top line at y 18.
    const std::vector<Shown> expected = {
        Text(10, 33, 2, Width(QStringLiteral("Profile"), 2, 1), txCenter, red, arial,
             QStringLiteral("Profile")),
        Text(10, 28, 2.5, Width(QStringLiteral("L1"), 2.5, 0.85), txCenter, red, arial,
             QStringLiteral("L1")),
        Text(12.5, 21.6, 2, zrefWidth, txLeft, TabColor, arial, QStringLiteral("100.00")),
        Poly({11.5, 21, 10, 18, 8.5, 21, 13.5 + zrefWidth, 21}, TabColor, psSolid),
        Line(0, 18, 120, 18),
        Line(0, 8, 120, 8),
        Line(0, 0, 120, 0),
        Line(0, 18, 0, 0),
        Line(20, 18, 20, 0),
        Line(120, 18, 120, 0),
        Text(10, 13, 2.5, Width(QStringLiteral("Names"), 2.5, 1), txMidCenter, TabColor, arial,
             QStringLiteral("Names")),
        Text(10, 4, 2, Width(QStringLiteral("Distances"), 2, 1), txMidCenter, TabColor, arial,
             QStringLiteral("Distances")),
        Line(35, 18, 35, 23),
        Line(65, 18, 65, 38),
        Line(105, 18, 105, 30),
        Poly({35, 23, 65, 38, 105, 30}, blue, psSolid),
        // Ticks of 0.5 at the top of the names band, then the bottom tick and
        // the whole distance band as one piece.
        Line(35, 18, 35, 17.5),
        Line(35, 8.5, 35, 0),
        Line(65, 18, 65, 17.5),
        Line(65, 8.5, 65, 0),
        Line(105, 18, 105, 17.5),
        Line(105, 8.5, 105, 0),
        // The names upright in the middle of their band, the distances
        // horizontal in the middle of their segments.
        Upright(35, 13, 2, QStringLiteral("P1")),
        Upright(65, 13, 2, QStringLiteral("P2")),
        Upright(105, 13, 2, QStringLiteral("P3")),
        Text(50, 4, 2, Width(QStringLiteral("30.00"), 2, 1), txMidCenter, TabColor, arial,
             QStringLiteral("30.00")),
        Text(85, 4, 2, Width(QStringLiteral("40.00"), 2, 1), txMidCenter, TabColor, arial,
             QStringLiteral("40.00")),
    };
    ExpectDisplayList(DisplayList(view.Container2D()), expected);
    EXPECT_TRUE(messages.empty());
}

// No band is added here, so the table's top line lies at y 0 and each y is the height above the
// reference level times 10. In the first case the station at 105 is 50 above level 100 and 10
// above level 104, which is why x 65 occurs in both polylines with a different y.
TEST_F(DrawProfModelDrawTest, ProfileLineFollowsItsReferenceLevelsAndCutEnds) {
    struct Case {
        const char* name;
        bool longitudinal;
        std::vector<Station> stations;
        bool zrefs;
        double dimCutLng;
        // Vertices of each profile polyline, the markers' tips, the station
        // lines (x, top) and the pen of the first one.
        std::vector<std::vector<double>> profiles;
        // A flat list of x, y pairs, one pair per marker. With levels given per station, the tip
        // stands 5 to the right of the station where its level starts: 40 for x 35 and 70 for x
        // 65.
        std::vector<double> markerTips;
        std::vector<double> stationTops;
        TColor firstColor;
        TPenStyle firstStyle;
    };
    // The first segment, cut to 20 long and 8 high, prolonged by 5.
    const double cutX = 35 - 5 * 20 / std::hypot(20.0, 8.0);
    // hypot(20, 8) is about 21.54, so 5 along the segment is 4.64 across and 1.86 down, and the
    // cut end lies near (30.36, 10.14).
    const double cutY = 12 - 5 * 8 / std::hypot(20.0, 8.0);
    // Uncut, the cross section would be 35 + 50 + 10 + 10 + 15 = 120 long. A limit of 90 takes 30
    // off the first segment and leaves 20 of its 50. The slope of 20 on 50 is kept, so the segment
    // rises 8 over that length and starts at 20 - 8 = 12 instead of 0.
    const Case cases[] = {
        {"two reference levels: two lines, two markers, the higher station line",
         true,
         {{100, 30, 100}, {105, 30, 104}, {106, 0, 104}},
         true,
         0,
         {{35, 0, 65, 50}, {65, 10, 95, 20}},
         {40, 0, 70, 0},
         {35, 0, 65, 50, 95, 20},
         TabColor,
         psSolid},
        {"a cross section cut on the left starts 5 beyond its first station",
         false,
         {{10, 50}, {12, 10, 0, true}, {11, 10}, {11, 0}},
         false,
         90,
         {{cutX, cutY, 35, 12, 55, 20, 65, 10, 75, 10}},
         {10, 0},
         {35, 12, 55, 20, 65, 10, 75, 10},
         0x00808080,
         psDot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProfile();
        prof->TipLinSectProf = QStringLiteral("DASHED");
        prof->IsConectedPT = !c.longitudinal;
        prof->IsCutLng = c.dimCutLng > 0;
        prof->DimCutLng = c.dimCutLng;
        Load(c.stations, c.longitudinal, c.zrefs);
        prof->LoadObjToContainer(true);

        const std::vector<Shown> shown = DisplayList(view.Container2D());
        std::vector<std::vector<double>> profiles;
        std::vector<double> markerTips;
        for (const Shown& s : shown) {
            if (s.Kind != otPoly)
                continue;
            // Level markers are polylines too and are told apart by colour alone. The tip is their
            // second vertex, so it is found in Values[2] and Values[3], like the 10, 18 of the
            // marker in the first test.
            if (s.Cul == AciToColor(prof->CulLinSectProf))
                profiles.push_back(s.Values);
            else
                markerTips.insert(markerTips.end(), {s.Values[2], s.Values[3]});
        }
        ExpectValues(profiles, c.profiles);
        ExpectValues({markerTips}, {c.markerTips});
        const std::vector<Shown> lines = Vertical(shown, 0);
        std::vector<double> tops;
        for (const Shown& line : lines)
            tops.insert(tops.end(), {line.Values[0], line.Values[3]});
        ExpectValues({tops}, {c.stationTops});
        // Calling front() on an empty vector is undefined, so the case has to stop here if no
        // station line was found.
        ASSERT_FALSE(lines.empty());
        // With a cut, the line at the cut station turns grey and dotted; otherwise it keeps the
        // table colour and a solid pen.
        EXPECT_EQ(lines.front().Cul, c.firstColor);
        EXPECT_EQ(lines.front().Style, c.firstStyle);
    }
}

// Same stations and cut as the cross section case above, but written as LISP text, where the pen
// appears as a colour number and a line type name.
TEST_F(DrawProfModelDrawTest, CutStationLineIsGreyInTheProfileLineType) {
    lsp.emplace();
    prof->IsLspContainer = true;
    prof->IsDrawBlkAnon = false;
    prof->LspContainer = &*lsp;
    prof->TipLinSectProf = QStringLiteral("DASHED");
    prof->IsConectedPT = true;
    prof->IsCutLng = true;
    prof->DimCutLng = 90;
    Load({{10, 50}, {12, 10, 0, true}, {11, 10}, {11, 0}}, false);
    prof->LoadObjToContainer(true);
    ASSERT_GT(lsp->CountLines(), 0);
    QString firstLine;
    // The search stops at the first match. Group 10 is a line's start point in DXF, so "(10 35."
    // finds a line that starts at x 35, the cut station, however many digits follow the decimal
    // point.
    for (int i = 0; i < lsp->CountLines() && firstLine.isEmpty(); ++i)
        if (lsp->ItemLsp(i).contains(QStringLiteral("\"LINE\"")) &&
            lsp->ItemLsp(i).contains(QStringLiteral("(10 35.")))
            firstLine = lsp->ItemLsp(i);
    // Without a match firstLine stays empty and both checks fail. Group 62 is the colour number.
    EXPECT_TRUE(firstLine.contains(QStringLiteral("(62 . 9)"))) << firstLine.toStdString();
    EXPECT_TRUE(firstLine.contains(QStringLiteral("\"DASHED\""))) << firstLine.toStdString();
}

// Language 0 takes the first caption, 1 the second and 2 both. A single line sits in the middle of
// the band; two lines sit 1.75 above and below it, so 6.75 and 3.25 in a band of 10, and 4.25 and
// 0.75 in a band of 5. In the low bands two languages share a line when the joined text fits, and
// a caption in one language is not split even when it is wide.
TEST_F(DrawProfModelDrawTest, BandCaptionTakesOneOrTwoLines) {
    struct Case {
        const char* name;
        int language;
        double bandHeight;
        QString caption1;
        QString caption2;
        // The captions written and their heights above the band's bottom.
        QStringList texts;
        std::vector<double> heights;
    };
    const QString wide = QStringLiteral("Cumulative distances here");
    const Case cases[] = {
        {"a wide caption in a low band stays on one line", 0, 6, wide, {}, {wide}, {3}},
        {"a wide caption in a high band splits",
         0,
         10,
         wide,
         {},
         QStringList{QStringLiteral("Cumulative"), QStringLiteral("distances here")},
         {6.75, 3.25}},
        {"a narrow caption in a high band stays whole",
         0,
         10,
         QStringLiteral("Km"),
         {},
         {QStringLiteral("Km")},
         {5}},
        {"the second language",
         1,
         6,
         QStringLiteral("Km"),
         QStringLiteral("Dist"),
         {QStringLiteral("Dist")},
         {3}},
        {"both languages joined in a low band",
         2,
         5,
         QStringLiteral("Km"),
         QStringLiteral("Dist"),
         {QStringLiteral("Km / Dist")},
         {2.5}},
        {"both languages too wide to join",
         2,
         5,
         wide,
         QStringLiteral("Dist"),
         {wide, QStringLiteral("Dist")},
         {4.25, 0.75}},
        {"both languages in a high band",
         2,
         10,
         QStringLiteral("Km"),
         QStringLiteral("Dist"),
         {QStringLiteral("Km"), QStringLiteral("Dist")},
         {6.75, 3.25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProfile();
        // This is the only band, so its bottom is at y 0 and the y of a text is its height above
        // that bottom.
        bands.AddLstRub(c.bandHeight, 2.5, 1, 2, 1, 12, c.caption1, c.caption2, lmNoLines);
        prof->LmbCapTab = c.language;
        Load({{100, 30}, {101, 0}}, true);
        prof->LoadObjToContainer(true);

        QStringList texts;
        std::vector<double> heights;
        // Titles are txCenter and the level text is txLeft, so txMidCenter leaves only what stands
        // in the band. A band kind that also wrote station texts in this alignment would add them
        // to the list and break the comparison.
        for (const Shown& s : DisplayList(view.Container2D()))
            if (s.Kind == otText && s.Style == txMidCenter) {
                texts.append(s.Text);
                heights.push_back(s.Values[1]);
            }
        EXPECT_EQ(texts, c.texts);
        ExpectValues({heights}, {c.heights});
    }
}

// The data is that of the first test, which draws 15 lines. Taking away the 6 station pieces
// inside the bands and adding the 4 sides of the frame gives the 13 expected here.
TEST_F(DrawProfModelDrawTest, SheetViewDrawsTheFrameAndLineWithoutCaptionsOrMarkers) {
    LoadGoldenProfile();
    prof->ViewMode = vmToPrint;
    prof->LoadObjToContainer(true);

    const std::vector<Shown> shown = DisplayList(view.Container2D());
    QStringList texts;
    int polylines = 0;
    int lines = 0;
    std::vector<Shown> limits;
    for (const Shown& s : shown) {
        if (s.Kind == otText)
            texts.append(s.Text);
        polylines += s.Kind == otPoly;
        lines += s.Kind == otLine;
        if (s.Kind == otLine && s.Style == psDot)
            limits.push_back(s);
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Profile"), QStringLiteral("L1")}));
    EXPECT_EQ(polylines, 1) << "the profile line, no reference-level marker";
    // The table's top line, two band lines, three verticals, three station
    // lines and the extents frame; no station lines inside the bands.
    EXPECT_EQ(lines, 13);
    ASSERT_EQ(limits.size(), 4u);
    // The first side of the frame runs along the bottom, from Xmin to Xmax at Ymin.
    const std::vector<double> frame{prof->Xmin, prof->Ymin, prof->Xmax, prof->Ymin};
    ExpectValues({limits[0].Values}, {frame});
    EXPECT_EQ(limits[0].Cul, TColor(0x00F0CAA6));
}

// The line added by hand proves that the preview is cleared even when there is nothing to draw:
// the count must fall from 1 to 0.
TEST_F(DrawProfModelDrawTest, FewerThanTwoStationsDrawNothing) {
    Load({{100, 0}}, true);
    view.Container2D().AddLine(0, 0, 1, 1, 0, 0, psSolid);
    prof->LoadObjToContainer(true);
    EXPECT_EQ(view.Container2D().CountObj(), 0);
}

// With a wanted factor of 1, a room of 0.8 w gives 0.8, while a room of 0.2 w stops at 0.5, so
// that text stays wider than its room. Extra room does not stretch the text.
TEST_F(DrawProfModelDrawTest, WidthFactorFitsTheTextDownToAHalf) {
    const QString text = QStringLiteral("Profile");
    const double w = Width(text, 2, 1);
    struct Case {
        const char* name;
        double maxW;
        double expected;
    };
    const Case cases[] = {
        {"fits", w + 1, 1},
        {"narrowed", w * 0.8, 0.8},
        {"never below a half", w * 0.2, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(ExposedDrawProf::Fit(text, 2, 1, QStringLiteral("ARIAL"), c.maxW), c.expected,
                    1e-12);
    }
    // An empty text has no width to fit, so the wanted factor comes back unchanged even for a room
    // of 0.
    EXPECT_EQ(ExposedDrawProf::Fit(QString(), 2, 0.7, QStringLiteral("ARIAL"), 0), 0.7);
}

// The same four calls go to both outputs, chosen by IsLspContainer. The preview shows no insert
// and the LISP form no arc, so each ends with three entries.
TEST_F(DrawProfModelDrawTest, EmittersWriteThePreviewOrTheLispForm) {
    const auto emitAll = [this] {
        prof->AddObjCircle(1, 2, 3, 0x0000FF, psDash, QStringLiteral("L"), QString(), 1);
        prof->AddObjArc(1, 2, 3, 0.5, 1.5, 0x00FF00, psDot, true);
        prof->AddObjInsert(4, 5, 2, QStringLiteral("L"), QStringLiteral("BLK"));
        TRectReal rect;
        // The arguments run x from, x to, y from, y to. The rectangle, 10 wide and 5 high, is
        // drawn as a polyline that repeats its first corner to close itself.
        rect.SetValues(0, 10, 0, 5);
        prof->AddObjChen(rect, 0xFF0000, psSolid, QStringLiteral("L"), QString());
    };
    emitAll();
    const std::vector<Shown> expected = {
        {otCircle, {1, 2, 3}, 0x0000FF, psDash, {}, {}},
        {otArc, {1, 2, 3, 0.5, 1.5}, 0x00FF00, psDot, {}, {}},
        Poly({0, 0, 10, 0, 10, 5, 0, 5, 0, 0}, 0xFF0000, psSolid),
    };
    ExpectDisplayList(DisplayList(view.Container2D()), expected);

    lsp.emplace();
    prof->IsLspContainer = true;
    prof->LspContainer = &*lsp;
    emitAll();
    ASSERT_EQ(lsp->CountLines(), 3) << "no arc in the LISP form";
    EXPECT_TRUE(lsp->ItemLsp(0).contains(QStringLiteral("\"CIRCLE\"")));
    EXPECT_TRUE(lsp->ItemLsp(1).contains(QStringLiteral("\"BLK\"")));
    EXPECT_TRUE(lsp->ItemLsp(2).contains(QStringLiteral("\"LWPOLYLINE\"")));
    EXPECT_EQ(view.Container2D().CountObj(), 3) << "the preview untouched";
}

// Two segments of 30 need 60 but the room is 40, so three segments make three pieces. Neighbouring
// pieces share a station: the one at 101 ends the first line and starts the second, both at y 10.
TEST_F(DrawProfModelDrawTest, SplitProfileIsPreviewedThroughItsPieces) {
    LstDrawProfSplit()->SetDraw2D(&view);
    prof->IsSplitLng = true;
    prof->IsDrawSplitLng = true;
    prof->DimSplitLng = 90;
    prof->NrProfil = QStringLiteral("L1");
    // Data room per piece: 90 - 20 - 15 - 15 = 40, one segment each.
    Load({{100, 30}, {101, 30}, {102, 30}, {103, 0}}, true);
    prof->LoadObjToContainer(true);

    ASSERT_EQ(LstDrawProfSplit()->Count(), 3);
    QStringList numbers;
    std::vector<std::vector<double>> profiles;
    for (const Shown& s : DisplayList(view.Container2D())) {
        if (s.Kind == otText && s.Style == txCenter && s.Text.startsWith(u'L'))
            numbers.append(s.Text);
        if (s.Kind == otPoly && s.Cul == AciToColor(prof->CulLinSectProf))
            profiles.push_back(s.Values);
    }
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("L1/1"), QStringLiteral("L1/2"),
                                    QStringLiteral("L1/3")}));
    // Each piece 90 further right, on the whole profile's reference level.
    ExpectValues(profiles, {{35, 0, 65, 10}, {125, 10, 155, 20}, {215, 20, 245, 30}});
    const TLstDrawProf& pieces = *LstDrawProfSplit();
    EXPECT_DOUBLE_EQ(pieces.XZoomMin, 0);
    // The last piece starts at 180 and is 20 + 15 + 30 + 15 = 80 long, so it ends at 260.
    EXPECT_DOUBLE_EQ(pieces.XZoomMax, 260);
}

// Bad values may neither stop the drawing nor multiply it: each case has to give at least one
// entry and fewer than 50, in both outputs.
TEST_F(DrawProfModelDrawTest, BadSizesAndDistancesDrawWithinBounds) {
    // This is still a finite double, but its square exceeds the range of the type and becomes
    // infinity.
    const double huge = 1e300;
    struct Case {
        const char* name;
        double bandHeight;
        double dimSplit;
        std::vector<Station> stations;
    };
    const Case cases[] = {
        {"band of 0 height", 0, 0, {{1, 30}, {200, 30}, {3, 0}}},
        {"negative band height", -10, 0, {{1, 30}, {2, 30}, {3, 0}}},
        {"split length 0", 10, 0, {{1, 30}, {2, 30}, {3, 0}}},
        {"negative split length", 10, -50, {{1, 30}, {2, 30}, {3, 0}}},
        {"huge distances and levels", 10, 90, {{huge, huge}, {-huge, huge}, {huge, 0}}},
        {"zero and negative distances", 10, 90, {{1, 0}, {1, -30}, {3, 0}}},
    };
    for (const bool toLisp : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (toLisp ? " into LISP" : " into the preview"));
            ResetProfile();
            // A new list per case starts the line count at 0; a shared one would add up the lines
            // of several cases against the bound.
            lsp.emplace();
            prof->IsLspContainer = toLisp;
            prof->LspContainer = &*lsp;
            LstDrawProfSplit()->SetDraw2D(&view);
            bands.AddLstRub(c.bandHeight, 2.5, 1, 2, 1, 0, QStringLiteral("Names"), {}, lmNoLines);
            bands.AddLstRub(c.bandHeight, 2.5, 1, 2, 1, 4, QStringLiteral("Dist"), {}, lmNoLines);
            prof->IsSplitLng = c.dimSplit != 0;
            prof->DimSplitLng = c.dimSplit;
            prof->NrProfil = QStringLiteral("L1");
            Load(c.stations, true);
            prof->LoadObjToContainer(true);
            const int drawn = toLisp ? lsp->CountLines() : view.Container2D().CountObj();
            EXPECT_GT(drawn, 0);
            // Two lines and a text per band and station at the most, and the
            // table.
            EXPECT_LT(drawn, 50);
        }
    }
}
