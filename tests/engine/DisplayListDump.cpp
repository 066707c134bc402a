/*
 * Turns the entities of a container into plain Shown records and compares such lists entry by
 * entry. DisplayList picks the getter by entity type and writes the numbers in a fixed order,
 * which the Line, Poly and Text helpers of the header must share, because ExpectDisplayList
 * compares them by position.
 */
#include "DisplayListDump.h"

#include <string>

std::vector<Shown> DisplayList(const TContainer2D& list) {
    std::vector<Shown> shown;
    for (int i = 0; i < list.CountObj(); ++i) {
        // The entry gives a type and an index that the getter of this type takes; i itself is only
        // the place in the draw order.
        const ObjOrderRec entry = list.GetObj(i);
        Shown s;
        s.Kind = entry.ObjType;
        switch (entry.ObjType) {
        case otLine: {
            const LineRec r = list.GetLine(entry.ObjIdx);
            s.Values = {r.x1, r.y1, r.x2, r.y2};
            s.Cul = r.Cul;
            s.Style = r.LStyle;
            break;
        }
        case otPoly: {
            const TObjPoly* poly = list.GetPoly(entry.ObjIdx);
            // Flattens the points: (0,0) and (5,2) become 0, 0, 5, 2.
            for (const Point2DRec& p : poly->Vertices())
                s.Values.insert(s.Values.end(), {p.X, p.Y});
            s.Cul = poly->Color();
            s.Style = poly->PenStyle();
            break;
        }
        case otText: {
            const TextRec r = list.GetText(entry.ObjIdx);
            s.Values = {r.x, r.y, r.Htxt, r.Ltxt, r.UtxtX};
            s.Cul = r.TxtColor;
            s.Style = r.Align;
            s.Font = r.FontName;
            s.Text = r.Txt;
            break;
        }
        case otCircle: {
            const CircleRec r = list.GetCircle(entry.ObjIdx);
            s.Values = {r.x, r.y, r.Rz};
            s.Cul = r.Cul;
            s.Style = r.LStyle;
            break;
        }
        case otArc: {
            const ArcRec r = list.GetArc(entry.ObjIdx);
            s.Values = {r.x, r.y, r.Rz, r.Ustart, r.Uend};
            s.Cul = r.Cul;
            s.Style = r.LStyle;
            break;
        }
        // Recorded by kind alone, so they still count and keep their place in the order.
        case otPoint:
        case otChenRect:
            break;
        }
        shown.push_back(s);
    }
    return shown;
}

std::vector<Shown> Vertical(const std::vector<Shown>& shown, double y) {
    std::vector<Shown> lines;
    // The kind is tested first because other entities may have fewer than four values. Only the
    // first end is compared with y, so a line that ends at y is left out.
    for (const Shown& s : shown)
        if (s.Kind == otLine && s.Values[0] == s.Values[2] && std::abs(s.Values[1] - y) < 1e-9)
            lines.push_back(s);
    return lines;
}

void ExpectValues(const std::vector<std::vector<double>>& actual,
                  const std::vector<std::vector<double>>& expected) {
    // A failed ASSERT leaves only this function. Called from ExpectDisplayList, it skips the
    // values of one entity and the comparison goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("list " + std::to_string(i));
        ASSERT_EQ(actual[i].size(), expected[i].size());
        for (std::size_t j = 0; j < actual[i].size(); ++j)
            EXPECT_NEAR(actual[i][j], expected[i][j], 1e-9) << "value " << j;
    }
}

void ExpectDisplayList(const std::vector<Shown>& actual, const std::vector<Shown>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("entity " + std::to_string(i) + " " + expected[i].Text.toStdString());
        EXPECT_EQ(actual[i].Kind, expected[i].Kind);
        ExpectValues({actual[i].Values}, {expected[i].Values});
        EXPECT_EQ(actual[i].Cul, expected[i].Cul);
        EXPECT_EQ(actual[i].Style, expected[i].Style);
        EXPECT_EQ(actual[i].Font, expected[i].Font);
        EXPECT_EQ(actual[i].Text, expected[i].Text);
    }
}
