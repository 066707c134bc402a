// The entity builders against small drawings in the host: the group lists
// they hand to the host, what the drawing holds afterwards, the shared error
// flag, the progress meter, zoom and the host's measuring.
#include "CoreTestDrawing.h"

#include "CSRNapp.h"
#include "CadSdkScreen.h"
#include "EntityAccess.h"
#include "EntityBuilders.h"
#include "HostEntityBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace sorvan::plugin;

// Calls the drawing functions and asks the host through LISP expressions what came of them. For
// the exact group lists, entmake is replaced by a function that records each list before passing
// it on; other tests read the finished entities back with entget. The functions share state: a
// build error flag that, once set, silences most later calls, an open block and a temporary
// polyline. Tests therefore set or check this state between steps, and the order of calls matters.
class EntityCreation : public CoreTestDrawing {
protected:
    // Every list the host is asked to make is recorded in *made*; a list
    // whose type is `refused` is refused.
    static void recordMadeLists(const std::string& refused = "") {
        // The host's entmake is saved before the next line redefines it. A second call without
        // restoring it would save the recorder itself, which would then call itself without end.
        eval("(setq *made* nil sorvan-entmake entmake)");
        // The list is recorded before it is refused, so a refused list shows in the record as
        // well. The answer nil is how entmake reports a refusal. With the default empty type no
        // list matches and all go on to the host.
        eval("(defun entmake (l) (setq *made* (append *made* (list l))) "
             "(if (= (cdr (assoc 0 l)) \"" +
             refused + "\") nil (sorvan-entmake l)))");
    }
    static std::string madeLists() {
        // Reading empties the record, so each check sees only the lists made since the one before.
        const std::string lists = eval("*made*");
        eval("(setq *made* nil)");
        return lists;
    }
    // The types of the lists made, in order.
    static std::string madeTypes() {
        const std::string types = eval("(mapcar '(lambda (l) (cdr (assoc 0 l))) *made*)");
        eval("(setq *made* nil)");
        return types;
    }
};

TEST_F(EntityCreation, EachBuilderWritesItsGroupsInOrder) {
    // Fixes the current layer, which the first case expects in group 8 because its own layer is
    // empty.
    eval("(setvar \"CLAYER\" \"0\")");
    recordMadeLists();
    // The expected text is the list as LISP prints it, so the order of groups counts as well as
    // their values. A missing linetype is handled in two ways: the line writes BYLAYER, while the
    // polyline leaves group 6 out. Text of no length and a circle of radius 0 make no list at all.
    const struct {
        const char* name;
        std::function<void()> build;
        const char* expected;
    } cases[] = {
        {"line, current layer, missing linetype",
         [] { MakeLine(1, 2, 3, 4, 5, 6, 256, u"", u"NOSUCH"); },
         "(((0 . \"LINE\") (8 . \"0\") (6 . \"BYLAYER\") (62 . 256) (10 1.0 2.0 3.0) "
         "(11 4.0 5.0 6.0)))"},
        {"line with linetype", [] { MakeLine(0, 0, 0, 1, 0, 0, 1, u"L1", u"CONTINUOUS"); },
         "(((0 . \"LINE\") (8 . \"L1\") (6 . \"CONTINUOUS\") (62 . 1) (10 0.0 0.0 0.0) "
         "(11 1.0 0.0 0.0)))"},
        {"circle", [] { MakeCircle(1, 1, 0, 2.5, -1, u"L1", u""); },
         "(((0 . \"CIRCLE\") (8 . \"L1\") (6 . \"BYLAYER\") (62 . 256) (10 1.0 1.0 0.0) "
         "(40 . 2.5)))"},
        {"circle of radius 0", [] { MakeCircle(1, 1, 0, 0, 1, u"L1", u""); }, "nil"},
        {"text", [] { MakeText(u"STANDARD", 2, 1, 2, 5, 6, 0, 2.5, 0.5, 0.8, u"T", u"L1"); },
         "(((0 . \"TEXT\") (8 . \"L1\") (62 . 2) (10 5.0 6.0 0.0) (40 . 2.5) (1 . \"T\") "
         "(50 . 0.5) (41 . 0.8) (7 . \"STANDARD\") (72 . 1) (11 5.0 6.0 0.0) (73 . 2)))"},
        {"empty text", [] { MakeText(u"", 2, 0, 0, 0, 0, 0, 1, 0, 1, u"", u"L1"); }, "nil"},
        {"mtext, width factor 0.8",
         [] { MakeMText(u"", 256, 1, 1, 2, 0, 2, 0, 0.8, 10, u"abc", u"L1"); },
         "(((0 . \"MTEXT\") (100 . \"AcDbEntity\") (8 . \"L1\") (62 . 256) (100 . \"AcDbMText\") "
         "(10 1.0 2.0 0.0) (40 . 2.0) (1 . \"\\\\W0.8;abc\") (50 . 0.0) (41 . 10.0) "
         "(7 . \"Standard\") (71 . 1)))"},
        {"mtext, width factor 1",
         [] { MakeMText(u"STANDARD", 256, 1, 1, 2, 0, 2, 0, 1.0, 10, u"abc", u"L1"); },
         "(((0 . \"MTEXT\") (100 . \"AcDbEntity\") (8 . \"L1\") (62 . 256) (100 . \"AcDbMText\") "
         "(10 1.0 2.0 0.0) (40 . 2.0) (1 . \"abc\") (50 . 0.0) (41 . 10.0) "
         "(7 . \"STANDARD\") (71 . 1)))"},
        {"polyline without layer, scale 1",
         [] {
             // The empty layer leaves out group 8 and scale 1 leaves out group 48. The eighth and
             // tenth arguments, both 1, give 1 + 128 = 129 in group 70. In the 3-D case below,
             // elevation 5 and width 0.5 are dropped to 0 and the flags are 8 + 4 = 12.
             BeginPolyline(u"", u"CONTINUOUS", 1.0, 256, 5, 0.5, 0, 1, 0, 1, 0);
             MakeVertex(1, 2, 0, 0.25, 0.5, 0);
             MakeSeqEnd();
         },
         "(((0 . \"POLYLINE\") (6 . \"CONTINUOUS\") (62 . 256) (66 . 1) (10 0.0 0.0 5.0) "
         "(70 . 129) (39 . 0.0) (40 . 0.5) (41 . 0.5) (75 . 0)) ((0 . \"VERTEX\") "
         "(10 1.0 2.0 0.0) (40 . 0.5) (41 . 0.5) (42 . 0.25) (70 . 0)) ((0 . \"SEQEND\")))"},
        {"3-D spline-fit polyline, scale 2, missing linetype",
         [] { BeginPolyline(u"L1", u"NOSUCH", 2.0, 3, 5, 0.5, 1, 0, 1, 0, 3); },
         "(((0 . \"POLYLINE\") (8 . \"L1\") (48 . 2.0) (62 . 3) (66 . 1) (10 0.0 0.0 0.0) "
         "(70 . 12) (39 . 1.0) (40 . 0.0) (41 . 0.0) (75 . 6)))"},
        {"lwpolyline, scale 0",
         [] {
             // The first argument becomes the vertex count in group 90, so it has to agree with
             // the vertices added. Unlike the old polyline, which makes a list for the header,
             // each vertex and the end, this one gathers everything into a single list.
             BeginLwPolyline(2, u"", u"", 0, 256, 1.5, 0.1, 0, 1, 1);
             AddLwPolylineVertex(0, 0, 0.5, 0.1);
             AddLwPolylineVertex(3, 0, 0, 0.1);
             EndLwPolyline();
         },
         "(((0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (62 . 256) (100 . \"AcDbPolyline\") "
         "(90 . 2) (70 . 129) (43 . 0.1) (38 . 1.5) (39 . 0.0) (10 0.0 0.0 0.0) (40 . 0.1) "
         "(41 . 0.1) (42 . 0.5) (10 3.0 0.0 0.0) (40 . 0.1) (41 . 0.1) (42 . 0.0)))"},
        {"spline",
         [] {
             BeginSpline(0, 2, 1, 300, 4, 0);
             AddSplineKnot(0);
             // A control point is given as x and y only; its Z of 4.0 comes from BeginSpline. Only
             // the list is compared here, not the host's answer to it.
             AddSplineControlPoint(1, 2);
             EndSpline();
         },
         "(((0 . \"SPLINE\") (100 . \"AcDbEntity\") (62 . 256) (100 . \"AcDbSpline\") (70 . 24) "
         "(71 . 1) (72 . 4) (73 . 2) (74 . 0) (42 . 1.0e-07) (43 . 1.0e-07) (44 . 1.0e-10) (40 . "
         "0.0) "
         "(10 1.0 2.0 4.0)))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A refusal in the case before would otherwise leave the flag set and keep this builder
        // silent.
        SetBuildError(0);
        c.build();
        EXPECT_EQ(madeLists(), c.expected);
    }
}

TEST_F(EntityCreation, ResolveColourByLayerAndCurrentColour) {
    // Colours 0 to 256 stand as they are. Any other value becomes 256 (by layer) if a layer is
    // named; with no layer CECOLOR decides, where both BYLAYER and BYBLOCK give 256 and a number
    // gives itself, as 257 with CECOLOR 42 gives 42.
    const struct {
        int colour;
        const char16_t* layer;
        const char* cecolor;
        int expected;
    } cases[] = {
        {256, u"L", "1", 256},     {5, u"L", "1", 5},    {0, u"", "1", 0},
        {-1, u"L", "1", 256},      {-1, u"", "1", 1},    {-1, u"", "BYLAYER", 256},
        {-1, u"", "BYBLOCK", 256}, {257, u"", "42", 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.colour) + " " + c.cecolor);
        // setvar returns the value it has set, so this proves that the host took it before the
        // colour is resolved.
        ASSERT_EQ(eval(std::string("(setvar \"CECOLOR\" \"") + c.cecolor + "\")"),
                  std::string("\"") + c.cecolor + "\"");
        EXPECT_EQ(ResolveColour(c.colour, c.layer), c.expected);
    }
}

TEST_F(EntityCreation, PolylinesAndAnonymousBlockReadBack) {
    // The ninth argument makes the polyline three-dimensional, which reads back as 8 in group 70.
    // Its vertices carry the matching flag 32 and keep their own Z.
    BeginPolyline(u"P", u"", 0, 256, 0, 0, 0, 0, 1, 0, 0);
    MakeVertex(0, 0, 1, 0, 0, 32);
    MakeVertex(1, 0, 2, 0, 0, 32);
    MakeSeqEnd();
    BeginLwPolyline(2, u"P", u"", 0, 256, 0, 0, 0, 0, 0);
    AddLwPolylineVertex(0, 0, 0, 0);
    AddLwPolylineVertex(1, 1, 0, 0);
    EndLwPolyline();
    EXPECT_EQ(GetBuildError(), 0);
    // entnext without an argument gives the first entity of the drawing, here the polyline's
    // header. The variable e stays set for the expressions that follow.
    EXPECT_EQ(eval("(setq e (entnext)) (cdr (assoc 0 (entget e)))"), "\"POLYLINE\"");
    EXPECT_EQ(eval("(cdr (assoc 70 (entget e)))"), "8");
    // One entnext from the header reaches the first vertex and two reach the second, which was
    // drawn at (1, 0, 2).
    EXPECT_EQ(eval("(cdr (assoc 10 (entget (entnext (entnext e)))))"), "(1.0 0.0 2.0)");
    EXPECT_EQ(eval("(cdr (assoc 0 (entget (entlast))))"), "\"LWPOLYLINE\"");

    // The host accepts extended data only under a registered application name, so this comes
    // before the insert that carries it.
    eval("(regapp \"SORVAN\")");
    // From here on entities go into the block definition, not the drawing, until EndBlockAndInsert
    // closes it and places the insert.
    BeginAnonymousBlock();
    MakeLine(0, 0, 0, 1, 0, 0, 256, u"0", u"");
    EndBlockAndInsert(10, 20, 0, 0, u"MARK", 1, u"SORVAN", u"1F");
    ASSERT_EQ(GetBuildError(), 0);
    EXPECT_EQ(pluginState().BlockOpen, 0);
    SdkName insert;
    lastEntity(insert);
    // Extended data is returned only for the applications asked for; without this list group 1005
    // would be absent.
    const ResultList apps(acutBuildList(RTSTR, u"SORVAN", 0));
    const ResultList list(acdbEntGetX(insert, apps.get()));
    EXPECT_EQ(GetListText(list.get(), 0), u"INSERT");
    // The host completes an anonymous name with a number of its own, so only the prefix can be
    // compared.
    EXPECT_EQ(GetListText(list.get(), 2).substr(0, 2), u"*U");
    EXPECT_EQ(GetListLayer(list.get()), u"MARK");
    EXPECT_EQ(GetListText(list.get(), 1005), u"1F");
    // Group -2 of the block's table entry names the first entity in the definition, which proves
    // that the line went into the block.
    EXPECT_EQ(eval("(cdr (assoc 0 (entget (cdr (assoc -2 (tblsearch \"BLOCK\" (cdr (assoc 2 "
                   "(entget (entlast))))))))))"),
              "\"LINE\"");
}

TEST_F(EntityCreation, RefusedEndOfBlockSetsTheFlagAndMakesNoInsert) {
    recordMadeLists("ENDBLK");
    BeginAnonymousBlock();
    MakeLine(0, 0, 0, 1, 0, 0, 256, u"0", u"");
    // The refused ENDBLK is the last list in the record: no INSERT may follow, since it would
    // refer to a block that was never completed. The block still counts as closed.
    EndBlockAndInsert(0, 0, 0, 0, u"", 0, u"", u"");
    EXPECT_EQ(GetBuildError(), 1);
    EXPECT_EQ(pluginState().BlockOpen, 0);
    EXPECT_EQ(madeTypes(), "(\"BLOCK\" \"LINE\" \"ENDBLK\")");
    // With no block open a second end hands nothing to the host.
    EndBlockAndInsert(0, 0, 0, 0, u"", 0, u"", u"");
    EXPECT_EQ(madeTypes(), "nil");
}

TEST_F(EntityCreation, RefusalSilencesTheCallUntilTheNextCall) {
    recordMadeLists();
    // The style does not exist, so the host refuses the text. That alone sets the flag, and the
    // calls after it run with the flag set.
    MakeText(u"NOSTYLE", 1, 0, 0, 0, 0, 0, 1, 0, 1, u"refused", u"0");
    ASSERT_EQ(GetBuildError(), 1);
    MakeLine(0, 0, 0, 1, 0, 0, 256, u"0", u"");
    MakeCircle(0, 0, 0, 1, 256, u"0", u"");
    MakeText(u"", 1, 0, 0, 0, 0, 0, 1, 0, 1, u"T", u"0");
    MakeMText(u"", 1, 1, 0, 0, 0, 1, 0, 1, 1, u"T", u"0");
    BeginPolyline(u"0", u"", 0, 256, 0, 0, 0, 0, 0, 0, 0);
    MakeVertex(0, 0, 0, 0, 0, 0);
    MakeSeqEnd();
    BeginLwPolyline(1, u"0", u"", 0, 256, 0, 0, 0, 0, 0);
    AddLwPolylineVertex(0, 0, 0, 0);
    EndLwPolyline();
    ZoomWindow(0, 0, 0, 1, 1, 0);
    // Of the calls after the refusal only BeginPolyline still reaches the host; its vertices and
    // end do not. ZoomWindow makes no list, so this record says nothing about it.
    EXPECT_EQ(madeTypes(), "(\"TEXT\" \"POLYLINE\")");
    EXPECT_EQ(GetBuildError(), 1);

    // A refused entity inside a block cancels the block at its end, so the
    // next call draws into the drawing again.
    eval("(setq entmake sorvan-entmake)");
    BeginAnonymousBlock();
    // The flag was still 1 before the block was begun, so beginning a block clears it.
    ASSERT_EQ(GetBuildError(), 0);
    MakeText(u"NOSTYLE", 1, 0, 0, 0, 0, 0, 1, 0, 1, u"refused", u"0");
    EXPECT_EQ(GetBuildError(), 1);
    EndBlockAndInsert(0, 0, 0, 0, u"", 0, u"", u"");
    EXPECT_EQ(pluginState().BlockOpen, 0);

    // Stands for the host invoking the next LISP function. The entry point clears the flag on this
    // message, and the line drawn after it gets through.
    EXPECT_EQ(pluginEntryPoint(kInvkSubrMsg, nullptr), kRetOK);
    MakeLine(0, 0, 0, 1, 0, 0, 256, u"0", u"");
    EXPECT_EQ(GetBuildError(), 0);
    EXPECT_EQ(eval("(cdr (assoc 0 (entget (entlast))))"), "\"LINE\"");
}

TEST_F(EntityCreation, CircleOfNoRadiusLeavesTheFlagAlone) {
    for (const double radius : {0.0, -1.0}) {
        SCOPED_TRACE(radius);
        // Both values are tried, because the call must neither set the flag nor clear it.
        for (const int flag : {0, 1}) {
            SetBuildError(flag);
            MakeCircle(0, 0, 0, radius, 256, u"0", u"");
            EXPECT_EQ(GetBuildError(), flag);
        }
    }
    // No call may have left an entity, not even with the flag clear.
    EXPECT_EQ(eval("(entlast)"), "nil");
}

// Positions worked out from the meter's arithmetic: percent per shown step
// max(100 / n, 1), increment 100 / n, a step shows round(steps * percent) - 1
// when the accumulated value passes the shown steps.
TEST_F(EntityCreation, ProgressPositionsForCountsAndModes) {
    // With 4 items a step is worth 25 percent: 25 - 1 = 24, then 49, 74 and 99. With 3 items 33.3
    // rounds to 33 and shows 32. With 200 the increment is 0.5, so the sum passes the shown steps
    // 0, 1 and 2 at 0.5, 1.5 and 2.5, which means steps one, three and five move the meter.
    const struct {
        const char* name;
        int count;
        int steps;
        std::vector<int> positions;
    } cases[] = {
        {"4 items", 4, 4, {24, 49, 74, 99}},
        {"3 items", 3, 3, {32, 66, 99}},
        {"200 items, every other step", 200, 6, {0, 1, 2}},
        {"no count counts 100", 0, 3, {0, 1, 2}},
        {"150 items", 150, 4, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the host recorded, so the positions belong to this case alone.
        host().progressMeter = {};
        ProgressStart(u"label", c.count, 1);
        for (int i = 0; i < c.steps; ++i) {
            ProgressStep();
        }
        EXPECT_TRUE(host().progressMeter.visible);
        EXPECT_EQ(host().progressMeter.label, "label");
        EXPECT_EQ(host().progressMeter.positions, c.positions);
    }

    // Mode 0 goes on where the meter was (one step back, then a step); any
    // other mode only shows the meter.
    ProgressStart(u"a", 4, 1);
    ProgressStep();
    ProgressStart(u"b", 4, 0);
    ProgressStep();
    // Mode 0 keeps the positions already recorded, so the step after it adds 49 to the 24.
    EXPECT_EQ(host().progressMeter.positions, (std::vector<int>{24, 49}));
    ProgressStart(u"c", 4, 2);
    ProgressStep();
    // The record begins anew with the meter shown again, but the step count runs on: the third
    // step gives 3 * 25 - 1 = 74.
    EXPECT_EQ(host().progressMeter.positions, (std::vector<int>{74}));
    EXPECT_EQ(host().progressMeter.label, "c");
    ProgressEnd();
    EXPECT_FALSE(host().progressMeter.visible);
}

TEST_F(EntityCreation, ZoomWindowSetsTheViewUnlessTheFlagIsSet) {
    ZoomWindow(0, 0, 0, 100, 50, 0);
    EXPECT_EQ(GetBuildError(), 0);
    // The view is centred midway between the corners: 100 / 2 = 50 and 50 / 2 = 25.
    EXPECT_EQ(eval("(getvar \"VIEWCTR\")"), "(50.0 25.0 0.0)");
    SetBuildError(1);
    ZoomWindow(0, 0, 0, 10, 10, 0);
    // Had the second window been taken, the centre would be at (5, 5).
    EXPECT_EQ(eval("(getvar \"VIEWCTR\")"), "(50.0 25.0 0.0)");
}

TEST_F(EntityCreation, TextWidthAndNumbersAreTheHosts) {
    EXPECT_EQ(RealToString(2.5, 3), wide(evalText("(rtos 2.5 2 3)")));
    EXPECT_EQ(RealToStringTrimmed(2.5, 8), u"2.5");
    // Trimming keeps one digit after the point, so a whole number still reads as a real.
    EXPECT_EQ(RealToStringTrimmed(3, 8), u"3.0");
    const double width = GetTextWidth(u"ABC", 2, 0.8, u"STANDARD");
    EXPECT_GT(width, 0);
    // textbox returns the lower left and upper right corners, and the width is the difference of
    // their x. Height, width factor and style must match the call above, as each of them changes
    // the result.
    EXPECT_NEAR(width,
                std::stod(eval("(car (cadr (textbox '((0 . \"TEXT\") (10 0.0 0.0 0.0) (40 . 2.0) "
                               "(1 . \"ABC\") (41 . 0.8) (7 . \"STANDARD\"))))) ")) -
                    std::stod(eval("(car (car (textbox '((0 . \"TEXT\") (10 0.0 0.0 0.0) "
                                   "(40 . 2.0) (1 . \"ABC\") (41 . 0.8) "
                                   "(7 . \"STANDARD\")))))")),
                1e-9);
}

TEST_F(EntityCreation, TemporaryGraphicsAndPolyline) {
    EXPECT_EQ(GrDrawVector(0, 0, 1, 1, 2, 0), RTNORM);
    EXPECT_EQ(host().currentDocument()->vectors().size(), 1u);

    CreateTempPolyline(2, 1);
    AddTempPolylineVertex(0, 0, 0, 0);
    AddTempPolylineVertex(1, 1, 0, 0);
    // ASSERT, because the next lines dereference the pointer.
    ASSERT_NE(pluginState().TempPolyline, nullptr);
    EXPECT_EQ(pluginState().TempPolyline->numVerts(), 2u);
    EXPECT_TRUE(pluginState().TempPolyline->isClosed());
    std::unique_ptr<AcDbPolyline> curve;
    EXPECT_FALSE(GetTempPolylineOffset(1, curve)); // a flat loop has no offset
    // The temporary polyline is released even when the offset fails, so the second call finds none
    // and reports failure again.
    EXPECT_EQ(pluginState().TempPolyline, nullptr);
    EXPECT_FALSE(GetTempPolylineOffset(1, curve));
}

TEST_F(EntityCreation, SettersReportARefusalOnTheCommandLine) {
    std::string printed;
    host().currentDocument()->interpreter().setOutput(
        [&](std::string_view text) { printed += text; });
    SetSysVarReal(u"NOSUCHVAR", 1.5);
    SetSysVarInt(u"NOSUCHVAR", 7);
    SetSysVarText(u"NOSUCHVAR", u"x");
    // OSMODE and the linetype are accepted and must print nothing; the comparison of the whole
    // output covers that as well as the three messages. A real is shown with five decimals, so 1.5
    // reads 1.50000.
    SetSysVarInt(u"OSMODE", 3);
    SetCurrentLinetype(u"CONTINUOUS");
    EXPECT_EQ(printed, "\nError: Impossible to set variable <NOSUCHVAR> to value <1.50000>!"
                       "\nError: Impossible to set variable <NOSUCHVAR> to value <7>!"
                       "\nError: Impossible to set variable <NOSUCHVAR> to value <x>!");
    EXPECT_EQ(GetSysVarInt(u"OSMODE"), 3);
    // SetCurrentLinetype works through CELTYPE, so reading that variable shows its effect.
    EXPECT_EQ(GetSysVarText(u"CELTYPE"), u"CONTINUOUS");
}

TEST_F(EntityCreation, GeometryDrawsThroughTheHostBuilder) {
    HostEntityBuilder builder;
    // The calls go through the interface, so this checks that its virtual methods lead to the
    // host.
    sorvan::plugin::EntityBuilder& drawing = builder;
    drawing.MakeLine(0, 0, 0, 2, 0, 0, 256, u"G", u"");
    EXPECT_EQ(drawing.GetBuildError(), 0);
    EXPECT_EQ(eval("(cdr (assoc 8 (entget (entlast))))"), "\"G\"");
    std::vector<sorvan::plugin::BulgeVertex> offset;
    // An open line from (0, 0) to (1, 0), moved by 1: the x values stay and y becomes -1.
    ASSERT_TRUE(drawing.OffsetPolyline({{0, 0, 0}, {1, 0, 0}}, false, 1, offset));
    ASSERT_EQ(offset.size(), 2u);
    EXPECT_DOUBLE_EQ(offset[0].y, -1); // a positive distance goes right of travel
    EXPECT_DOUBLE_EQ(offset[1].x, 1);
    // The offset is worked out on the shared temporary polyline, which must not remain for the
    // next caller.
    EXPECT_EQ(pluginState().TempPolyline, nullptr);
}

} // namespace
