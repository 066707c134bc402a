/*
 * Exercises the list of stations of a profile through its public calls: which stations keep their
 * line when they stand too close, and how reference levels, the connection point, translated codes
 * and object numbers come about. Two helpers turn cumulative distances into a list and its DrawLin
 * flags back into a vector, so a case reads as distances in and flags out. Where one test checks a
 * list several times, each step starts from the state the last one left.
 */
#include "DrawProfStations.h"
#include "FisCod.h"

#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// A cross section with stations at the given cumulative distances; the one
// at `axis` is its connection point.
TLstDateProf StationsAt(const std::vector<double>& at, int axis = -1) {
    // The list stores gaps, not positions: {0, 2, 4, 10} gives 2, 2, 6 and 0, the last station
    // having nothing after it. An axis of -1 matches no index, so no station is marked.
    TLstDateProf list;
    for (std::size_t i = 0; i < at.size(); ++i) {
        const double next = i + 1 < at.size() ? at[i + 1] - at[i] : 0;
        list.AddDateProfTran(100, next, QStringLiteral("P%1").arg(i), QString(), int(i) == axis);
    }
    return list;
}

std::vector<bool> DrawnLines(const TLstDateProf& list) {
    std::vector<bool> drawn;
    for (int i = 0; i < list.Count(); ++i)
        drawn.push_back(list.GetItemDate(i).DrawLin);
    return drawn;
}

} // namespace

// The first and the last station keep their line in every case here; one between them must lie
// more than DistMinLin (5) from the last kept line. At 0, 2, 4, 10 the stations at 2 and 4 are
// within 5 of 0 and lose theirs.
TEST(DrawProfStationsLstDateProf, ThinningOfStationLines) {
    struct Case {
        const char* name;
        std::vector<double> at;
        int axis;
        bool isPL, isConectedPT, orgAx;
        std::vector<bool> drawn;
    };
    // Measuring from the axis runs both ways. With the axis at 9, the stations at 6 and 12 are 3
    // away and go, while 3 is 6 away and stays. Measured from the start, 6 and 12 stay and 3 and 9
    // go. A distance of exactly 5 still counts as too close.
    const Case cases[] = {
        {"stations at 0, 2, 4, 10", {0, 2, 4, 10}, -1, true, false, false, {1, 0, 0, 1}},
        {"a distance of exactly DistMinLin",
         {0, 5, 10.5, 11},
         -1,
         true,
         false,
         false,
         {1, 0, 1, 1}},
        {"measured back to the last kept line",
         {0, 3, 6, 9, 12, 20},
         -1,
         true,
         false,
         false,
         {1, 0, 1, 0, 1, 1}},
        {"connected cross section from its axis",
         {0, 3, 6, 9, 12, 20},
         3,
         false,
         true,
         true,
         {1, 1, 0, 1, 0, 1}},
        {"axis from the start: measured as usual",
         {0, 3, 6, 9, 12, 20},
         3,
         false,
         true,
         false,
         {1, 0, 1, 0, 1, 1}},
        {"the axis on the first station counts as none",
         {0, 3, 6, 9, 12, 20},
         0,
         false,
         true,
         true,
         {1, 0, 1, 0, 1, 1}},
        {"a longitudinal profile ignores the axis",
         {0, 3, 6, 9, 12, 20},
         3,
         true,
         true,
         true,
         {1, 0, 1, 0, 1, 1}},
        {"two stations are never thinned", {0, 1}, -1, true, false, false, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLstDateProf list = StationsAt(c.at, c.axis);
        list.RemoveLinesAndTexts(c.isPL, c.isConectedPT, true, c.orgAx, 5);
        EXPECT_EQ(DrawnLines(list), c.drawn);
    }

    TLstDateProf off = StationsAt({0, 2, 4, 10});
    off.RemoveLinesAndTexts(true, false, false, false, 5);
    EXPECT_EQ(DrawnLines(off), std::vector<bool>(4, true));
}

// A longitudinal profile's stations at 0, 3, 6, 9, 12 and 20 with a cross
// section or an object at some: those keep their lines, and the lines up to
// DistMinLin (5) before them go.
TEST(DrawProfStationsLstDateProf, ThinningKeepsTheLinesOfSectionsAndObjects) {
    struct Case {
        const char* name;
        int section, object, secondSection;
        std::vector<bool> drawn;
    };
    // A section's line also clears the space before it: the station at 6 is far enough from the
    // start but only 3 before the section at 9, so it goes. With an object at 3, the next line to
    // stay is the one at 9.
    const Case cases[] = {
        {"a section at 9, 3 after a kept line", 3, -1, -1, {1, 0, 0, 1, 0, 1}},
        {"an object at 3, closer to the start than DistMinLin", -1, 1, -1, {1, 1, 0, 1, 0, 1}},
        {"two sections 3 apart both keep theirs", 3, -1, 4, {1, 0, 0, 1, 1, 1}},
    };
    const std::vector<double> at = {0, 3, 6, 9, 12, 20};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLstDateProf list;
        for (int i = 0; i < int(at.size()); ++i) {
            const double next =
                i + 1 < int(at.size()) ? at[std::size_t(i + 1)] - at[std::size_t(i)] : 0;
            const bool section = i == c.section || i == c.secondSection;
            list.AddDateProfLong(100, next, QString(), QString(),
                                 section ? QString::number(i) : QString(), i == c.object, QString(),
                                 0);
        }
        list.RemoveLinesAndTexts(true, false, true, false, 5);
        EXPECT_EQ(DrawnLines(list), c.drawn);
    }
}

TEST(DrawProfStationsLstDateProf, VerFinalLstAndLinesOfSectionsAndObjects) {
    // A lone station makes no profile: VerFinalLst removes it and clears HasZref, but leaves the
    // text of StrZref.
    TLstDateProf one = StationsAt({0});
    one.SetHasZref(true);
    one.SetStrZref(QStringLiteral("12.5"));
    one.VerFinalLst();
    EXPECT_EQ(one.Count(), 0);
    EXPECT_FALSE(one.HasZref());
    EXPECT_EQ(one.StrZref(), QStringLiteral("12.5"));

    TLstDateProf list;
    list.SetIsDistSectObj(true);
    list.AddDateProfLong(10, 5, QStringLiteral("A"), {}, {}, false, {}, 0);
    list.AddDateProfLong(11, 5, QStringLiteral("B"), {}, QStringLiteral("S1"), false, {}, 0);
    list.AddDateProfLong(12, 5, QStringLiteral("C"), {}, {}, true, QStringLiteral("O1"), 2);
    list.AddDateProfLong(13, 5, QStringLiteral("D"), {}, {}, false, {}, 0);
    list.SetZref(2, 7);
    EXPECT_EQ(DrawnLines(list), (std::vector<bool>{false, true, true, false}));

    list.VerFinalLst();
    // Both ends get a line whatever they carry. The last station takes the Zref of the one before
    // it (7, set on index 2), and its Dnext drops from 5 to 0.
    EXPECT_EQ(DrawnLines(list), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(list.GetItemDate(3).Zref, 7);
    EXPECT_EQ(list.GetItemDate(3).Dnext, 0);

    // B loses its section while the option is off. VerIsDistSectObj then works the lines out again
    // for stations already in the list: B has none now, A and D keep theirs as the ends.
    list.SetIsDistSectObj(false);
    list.SetDateProfLong(1, 11, 5, QStringLiteral("B"), {}, {}, false, {}, 0);
    list.SetIsDistSectObj(true);
    list.VerIsDistSectObj();
    EXPECT_EQ(DrawnLines(list), (std::vector<bool>{true, false, true, true}));
}

TEST(DrawProfStationsLstDateProf, ReferenceLevels) {
    TLstDateProf list;
    EXPECT_EQ(list.GetZmin(), 0);
    EXPECT_EQ(list.GetFirstZref(), 0);
    // The first station's object top does not count; a later one does.
    list.AddDateProfLong(10, 5, {}, {}, {}, true, {}, -8);
    list.AddDateProfLong(12, 5, {}, {}, {}, true, {}, -3);
    list.AddDateProfLong(11, 0, {}, {}, {}, false, {}, -9);
    // The least of 10, 12 - 3 = 9 and 11. Left out are 10 - 8 = 2 of the first station and the -9
    // of the third, which has no object.
    EXPECT_EQ(list.GetZmin(), 9);

    list.SetAllZref(8.5);
    EXPECT_EQ(list.GetFirstZref(), 8.5);
    list.SetZref(1, 8.5 + 2e-8);
    list.SetIsMultipleZref();
    EXPECT_TRUE(list.IsMultipleZref());

    // While HasZref is set, SetAllZref leaves the levels alone; once it is cleared, the same call
    // sets them all and takes back the mark for multiple levels.
    list.SetHasZref(true);
    list.SetAllZref(3);
    EXPECT_EQ(list.GetItemDate(0).Zref, 8.5);
    EXPECT_EQ(list.GetItemDate(1).Zref, 8.5 + 2e-8);
    EXPECT_TRUE(list.IsMultipleZref());

    list.SetHasZref(false);
    list.SetAllZref(3);
    EXPECT_EQ(list.GetItemDate(1).Zref, 3);
    EXPECT_FALSE(list.IsMultipleZref());
}

TEST(DrawProfStationsLstDateProf, ConnectionPointAndDistances) {
    // GetPntCnx adds to the x it is given: 100 plus the gaps 3 and 4 before station 2 is 107.
    // Without a connection point the index stays as it was and x moves over the whole length, 3 +
    // 4 + 5 = 12.
    TLstDateProf list = StationsAt({0, 3, 7, 12}, 2);
    int index = -1;
    double x = 100;
    list.GetPntCnx(index, x);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(x, 107);

    TLstDateProf none = StationsAt({0, 3, 7, 12});
    index = -1;
    x = 0;
    none.GetPntCnx(index, x);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(x, 12);
}

TEST(DrawProfStationsLstDateProf, IndexesOutsideTheListAndCopies) {
    TLstDateProf list = StationsAt({0, 3});
    DateProfRec date = list.GetItemDate(0);
    date.PtName = QStringLiteral("X");
    // Both indexes lie just outside a list of two. The setters and DeleteItem ignore them, while
    // GetItemDate throws, having no station to return.
    for (int bad : {-1, 2}) {
        list.SetItemDate(bad, date);
        list.SetZref(bad, 1);
        list.SetDnext(bad, 1);
        list.SetDateProfTran(bad, 1, 1, {}, {}, true);
        list.SetDateProfLong(bad, 1, 1, {}, {}, {}, true, {}, 1);
        list.DeleteItem(bad);
        EXPECT_THROW(list.GetItemDate(bad), std::out_of_range);
    }
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItemDate(0).PtName, QStringLiteral("P0"));

    list.SetIsDistSectObj(true);
    list.SetFirstPntIsCut(true);
    list.SetZrefIsNew(true);
    list.SetStrZref(QStringLiteral("7"));
    // Starts with three stations, so that a count of 2 shows loading to replace the old content,
    // not to add to it.
    TLstDateProf copy = StationsAt({0, 1, 2});
    copy.LoadFromLstDate(list);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.GetItemDate(1), list.GetItemDate(1));
    EXPECT_TRUE(copy.IsDistSectObj() && copy.FirstPntIsCut() && copy.ZrefIsNew());
    EXPECT_EQ(copy.StrZref(), QStringLiteral("7"));
}

TEST(DrawProfStationsLstDateProf, CodesAndPreviewValues) {
    QTemporaryDir dir;
    const QString codFile = dir.filePath(QStringLiteral("codes.cod"));
    {
        QFile file(codFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QTextStream(&file) << "AX=Axis=1=BLK=AXB=1\n";
    }
    TCodTable codes;
    ASSERT_EQ(codes.LoadCodFile(codFile), CodFileLoaded);

    TLstDateProf list;
    // A code is translated when its station is added: this one comes before SetCodTable and keeps
    // AX, the later ones get Axis.
    list.AddDateProfTran(1, 1, {}, QStringLiteral("AX"), false);
    list.SetCodTable(&codes);
    list.AddDateProfTran(1, 1, {}, QStringLiteral("AX"), false);
    list.AddDateProfLong(1, 1, {}, QStringLiteral("AX"), {}, true, {}, 0.3048);
    list.AddDateProfLong(1, 1, {}, {}, {}, true, {}, 0);
    EXPECT_EQ(list.GetItemDate(0).PtCodTrad(), QStringLiteral("AX"));
    EXPECT_EQ(list.GetItemDate(1).PtCodTrad(), QStringLiteral("Axis"));
    EXPECT_EQ(list.GetItemDate(2).PtCodTrad(), QStringLiteral("Axis"));

    // A station with a section and an object: a copy renumbered keeps the
    // section, and the list copied keeps its own numbers.
    list.AddDateProfLong(1, 1, {}, {}, QStringLiteral("S4"), true, QStringLiteral("K"), 0);
    TLstDateProf copied;
    copied.LoadFromLstDate(list);
    // Only object stations are counted: index 1 stays without a number, while 2, 3 and 4 become C1
    // to C3, which overwrites K.
    list.SetNrObjForPreview(QStringLiteral("C"));
    EXPECT_EQ(list.GetItemDate(1).NrObj(), QString());
    EXPECT_EQ(list.GetItemDate(2).NrObj(), QStringLiteral("C1"));
    EXPECT_EQ(list.GetItemDate(3).NrObj(), QStringLiteral("C2"));
    EXPECT_EQ(list.GetItemDate(4).NrObj(), QStringLiteral("C3"));
    EXPECT_EQ(list.GetItemDate(4).NrSect(), QStringLiteral("S4"));
    EXPECT_EQ(copied.GetItemDate(4).NrObj(), QStringLiteral("K"));
    EXPECT_EQ(copied.GetItemDate(2).NrObj(), QString());

    list.TransMtoFeetForPreview();
    EXPECT_DOUBLE_EQ(list.GetItemDate(2).dHobj, 1);
}
