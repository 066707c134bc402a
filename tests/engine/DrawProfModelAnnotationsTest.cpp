// The marks, objects and dimensions of a profile.
#include "DisplayListDump.h"
#include "DrawProfDrawFixture.h"

#include "Angles.h"
#include "FctStrNumbers.h"
#include "FisLay.h"

#include <algorithm>

namespace {

std::vector<Shown> TextsOf(const TContainer2D& list) {
    std::vector<Shown> texts;
    for (const Shown& s : DisplayList(list))
        if (s.Kind == otText)
            texts.push_back(s);
    return texts;
}

} // namespace

// Without texts of their own the start and end marks show only the
// chainage: left of the first station's line and right of the last one's.
class DrawProfModelAnnotationsTest : public DrawTest {};

TEST_F(DrawProfModelAnnotationsTest, MarksWithoutTextShowOnlyTheChainage) {
    prof->IsDrawMark = true;
    prof->HtxtMark = 1.5;
    prof->KMM = 100;
    Load({{100, 30}, {100, 0}}, true);
    prof->LoadObjToContainer(true);
    const QString start = prof->GetKmMFormatated(100);
    const QString end = prof->GetKmMFormatated(130);
    std::vector<double> startX;
    std::vector<double> endX;
    for (const Shown& s : TextsOf(view.Container2D())) {
        if (s.Text == start)
            startX.push_back(s.Values[0]);
        if (s.Text == end)
            endX.push_back(s.Values[0]);
    }
    EXPECT_EQ(startX, std::vector<double>{35 - 0.5});
    EXPECT_EQ(endX, std::vector<double>{65 + 1.5 + 0.5});
}

// An object without number and labels is its bar: three lines in the object
// colour and nothing more.
TEST_F(DrawProfModelAnnotationsTest, ObjectWithoutNumberOrLabelsIsItsBarOnly) {
    prof->IsProfLong = true;
    prof->IsDrawObj = true;
    prof->IsDrawObjUp = false;
    prof->IsDrawObjDown = false;
    TLstDateProf& list = prof->LstDateProf();
    list.AddDateProfLong(100, 30, QStringLiteral("P1"), {}, {}, false, {}, 0);
    list.AddDateProfLong(101, 30, QStringLiteral("P2"), {}, {}, true, {}, 2);
    list.AddDateProfLong(100, 0, QStringLiteral("P3"), {}, {}, false, {}, 0);
    prof->LoadObjToContainer(true);
    std::vector<Shown> objects;
    for (const Shown& s : DisplayList(view.Container2D()))
        if (s.Cul == AciToColor(prof->CulObj))
            objects.push_back(s);
    // Station at x 65, drawn 10 above the table's top at 0; the top 20 higher.
    ExpectDisplayList(objects, {Line(63.5, 10, 66.5, 10, AciToColor(prof->CulObj)),
                                Line(65, 10, 65, 30, AciToColor(prof->CulObj)),
                                Line(62, 30, 68, 30, AciToColor(prof->CulObj))});
}

// The options preview's dimensions: the profile's height 40 left of the
// table when the band height stands at 20, its length below; metric values
// in "mm", imperial ones in paper inches.
TEST_F(DrawProfModelAnnotationsTest, DimensionsStandBesideEachOtherInThePaperUnit) {
    struct Case {
        const char* name;
        int sysUnits;
        const char* unit;
    };
    for (const Case& c : {Case{"metric", 0, "mm"}, Case{"imperial", 1, "inch"}}) {
        SCOPED_TRACE(c.name);
        ResetProfile();
        prof->SysUnits = c.sysUnits;
        prof->ScLung = c.sysUnits == 1 ? 12 : 1000; // one drawing unit per paper unit
        prof->IsDrawDimProf = true;
        prof->IsDrawDimBanda = true;
        prof->DimBanda = 50;
        Load({{100, 30}, {100, 0}}, true);
        prof->LoadObjToContainer(true);
        const QString unit = QString::fromLatin1(c.unit);
        std::vector<std::pair<double, QString>> upright;
        QString length;
        for (const Shown& s : TextsOf(view.Container2D())) {
            if (!s.Text.endsWith(unit))
                continue;
            if (s.Values[4] == HalfPi)
                upright.emplace_back(s.Values[0], s.Text);
            else
                length = s.Text;
        }
        // A drawing unit is a paper unit at these scales.
        const auto paper = [&](double length) { return FloatToTextFixed(length, 0, 2) + unit; };
        ASSERT_EQ(upright.size(), 2u);
        // 1 paper unit beyond dimension lines 40 and 20 paper millimetres out.
        const double mm = prof->DimLineOffset() / 20;
        EXPECT_DOUBLE_EQ(upright[0].first, -41 * mm);
        EXPECT_EQ(upright[0].second, paper(prof->Ymax - prof->Ymin));
        EXPECT_DOUBLE_EQ(upright[1].first, -21 * mm);
        EXPECT_EQ(upright[1].second, QStringLiteral("50.0") + unit);
        EXPECT_EQ(length, paper(prof->Xmax - prof->Xmin));
    }
}
