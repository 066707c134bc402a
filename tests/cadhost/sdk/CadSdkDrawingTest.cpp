// The SDK's calls on the drawing, as the plug-in relies on them.
#include "SdkTestHost.h"

#include "AcDbPolyline.h"
#include "CadSdk.h"
#include "SdkEntityLists.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

namespace {

// The group codes of a list in order ("-3" for the extended-data marker).
std::string codes(const ResultBuffer* list) {
    std::ostringstream out;
    for (; list; list = list->next) {
        // tellp is 0 until something is written, so no blank comes before the first code. An empty
        // list gives an empty string.
        out << (out.tellp() > 0 ? " " : "") << list->type;
    }
    return out.str();
}

// Gives the first buffer with that code, or null if there is none. The pointer leads into the
// caller's list and is good only as long as that list.
const ResultBuffer* group(const ResultBuffer* list, int code) {
    for (; list; list = list->next) {
        if (list->type == code) {
            return list;
        }
    }
    return nullptr;
}

// A missing buffer and a null text both read as "?", so a comparison fails instead of following a
// null pointer. The result is a copy and may outlive the list.
std::u16string text(const ResultBuffer* item) {
    return item && item->value.text ? item->value.text : u"?";
}

class CadSdkDrawing : public SdkTestHost {
protected:
    void SetUp() override { host().openDocument(); }

    // SdkName is an array, so the parameter is a pointer to the caller's name, which is filled in
    // place. ASSERT_EQ needs a function returning void, and on failure it leaves only this one.
    static void last(SdkName name) { ASSERT_EQ(acdbEntLast(name), RTNORM); }
};

TEST_F(CadSdkDrawing, EntGetLeavesOutDefaultsAndGivesEveryVertexItsWidthsAndBulge) {
    eval("(entmake '((0 . \"LINE\") (8 . \"0\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))");
    SdkName line;
    last(line);
    ResultList lineList(acdbEntGet(line));
    ASSERT_NE(lineList, nullptr);
    // Colour, linetype and linetype scale were not given to entmake, so they have to be absent
    // rather than listed with their default values.
    EXPECT_EQ(group(lineList.get(), 62), nullptr);
    EXPECT_EQ(group(lineList.get(), 6), nullptr);
    EXPECT_EQ(group(lineList.get(), 48), nullptr);
    EXPECT_EQ(text(group(lineList.get(), 0)), u"LINE");
    EXPECT_EQ(group(lineList.get(), -1)->value.name[0], line[0]);

    // Only the first vertex gets a bulge and neither gets widths, so the other vertex groups found
    // below are added by the host.
    eval("(entmake '((0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbPolyline\") "
         "(90 . 2) (70 . 0) (10 0.0 0.0) (42 . 0.5) (10 5.0 0.0)))");
    SdkName polyline;
    last(polyline);
    ResultList polylineList(acdbEntGet(polyline));
    std::string vertices;
    // Runs from the first vertex to the end of the list and so also collects groups after the
    // vertices. That is why only the start is compared: 8 codes of two digits and a blank make 24
    // characters.
    for (const ResultBuffer* g = group(polylineList.get(), 10); g; g = g->next) {
        vertices += std::to_string(g->type) + " ";
    }
    EXPECT_EQ(vertices.substr(0, 24), "10 40 41 42 10 40 41 42 ");
    EXPECT_EQ(group(polylineList.get(), 42)->value.real, 0.5);
}

TEST_F(CadSdkDrawing, EntGetXAddsOnlyTheNamedApplicationsAndEntModReplacesTheirData) {
    // Applications must be registered before an entity can carry their data; entmake refuses
    // unknown ones.
    eval("(regapp \"SORVAN\") (regapp \"KESTRA\")");
    eval("(entmake '((0 . \"POINT\") (10 1.0 2.0 0.0) (-3 (\"SORVAN\" (1000 . \"a\")) "
         "(\"KESTRA\" (1070 . 4)))))");
    SdkName point;
    last(point);
    // The temporary list lives until the end of the whole statement, so the pointer that group
    // returns into it is still good when compared.
    EXPECT_EQ(group(ResultList(acdbEntGet(point)).get(), -3), nullptr);
    ResultList apps(acutBuildList(RTSTR, u"SORVAN", 0));
    ResultList list(acdbEntGetX(point, apps.get()));
    const ResultBuffer* marker = group(list.get(), -3);
    ASSERT_NE(marker, nullptr);
    // The buffer list is flat where LISP nests: the marker, then 1001 with the application name,
    // then its data. KESTRA was not asked for and is missing.
    EXPECT_EQ(codes(marker), "-3 1001 1000");
    EXPECT_EQ(text(marker->next), u"SORVAN");

    ResultBuffer* data = marker->next->next;
    // The buffer owns its text as an array from new[], so the old one is released with delete[]
    // and the new one made the same way; freeing the list later releases it.
    delete[] data->value.text;
    data->value.text = new char16_t[2]{u'b', 0};
    EXPECT_EQ(acdbEntMod(list.get()), RTNORM);
    // The modified list named SORVAN only. Its data is replaced, while KESTRA keeps what it had.
    EXPECT_EQ(eval("(cdr (assoc -3 (entget (entlast) '(\"SORVAN\" \"KESTRA\"))))"),
              "((\"SORVAN\" (1000 . \"b\")) (\"KESTRA\" (1070 . 4)))");
}

// Two buffers alike: type and the value member the type uses.
bool sameBuffer(const ResultBuffer& a, const ResultBuffer& b) {
    if (a.type != b.type) {
        return false;
    }
    // The slot tells which value member the type uses; the others must not be compared. A type
    // without a slot carries no value, so equal types are enough.
    const auto slot = cadhost::sdk::groupSlot(a.type);
    if (!slot) {
        return true;
    }
    switch (*slot) {
    case cadhost::sdk::GroupSlot::Name:
        return a.value.name[0] == b.value.name[0];
    case cadhost::sdk::GroupSlot::Point:
        // Compares all three coordinates bit by bit, which is stricter than ==: 0.0 and -0.0
        // differ here.
        return std::memcmp(a.value.point, b.value.point, sizeof(SdkPoint)) == 0;
    case cadhost::sdk::GroupSlot::Text:
        // Both texts must be non-null, since a string view finds its length by reading up to the
        // terminator.
        return std::u16string_view(a.value.text) == std::u16string_view(b.value.text);
    case cadhost::sdk::GroupSlot::Real:
        return a.value.real == b.value.real;
    case cadhost::sdk::GroupSlot::Short:
        return a.value.shortInt == b.value.shortInt;
    case cadhost::sdk::GroupSlot::Long:
        return a.value.longInt == b.value.longInt;
    }
    return false;
}

// The expected lists are not spelled out: LISP's entget is called on the same entity, its result
// turned into buffers, and the SDK's list has to match it buffer by buffer.
TEST_F(CadSdkDrawing, EntGetGivesTheBuffersOfTheListEntgetGivesLisp) {
    eval("(regapp \"SORVAN\") (regapp \"KESTRA\")");
    // The extended data covers several value kinds: text, short, long, real, point and handle.
    // 100000 doesn't fit 16 bits and so needs the long group 1071, and the last two \U+ escapes
    // form one surrogate pair.
    eval("(entmake '((0 . \"LINE\") (62 . 3) (10 0.0 0.0 0.0) (11 1.0 2.0 3.0) "
         "(-3 (\"SORVAN\" (1000 . \"a\\\\U+0041 \\U+00E9\\U+D83D\\U+DE00\") (1070 . 7) "
         "(1071 . 100000) (1040 . 2.5) (1010 1.0 2.0 3.0) (1005 . \"1F\")) "
         "(\"KESTRA\" (1002 . \"{\") (1000 . \"b\") (1002 . \"}\")))))");
    eval("(entmake '((0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbPolyline\") "
         "(90 . 2) (70 . 1) (38 . 4.0) (10 0.0 0.0) (42 . 0.5) (10 5.0 0.0) (210 0.0 0.0 -1.0)))");
    eval("(entmake '((0 . \"BLOCK\") (2 . \"B\") (70 . 2) (10 1.0 1.0 0.0))) "
         "(entmake '((0 . \"ATTDEF\") (10 0.0 0.0 0.0) (40 . 1.0) (1 . \"\") (2 . \"T\") "
         "(3 . \"Tag\") (70 . 0))) (entmake '((0 . \"ENDBLK\")))");
    eval("(entmake '((0 . \"INSERT\") (2 . \"B\") (66 . 1) (10 2.0 2.0 0.0))) "
         "(entmake '((0 . \"ATTRIB\") (10 2.0 2.0 0.0) (40 . 1.0) (1 . \"x\") (2 . \"T\") "
         "(70 . 0))) (entmake '((0 . \"SEQEND\")))");
    eval("(entmake '((0 . \"MTEXT\") (100 . \"AcDbEntity\") (100 . \"AcDbMText\") "
         "(10 0.0 0.0 0.0) (40 . 2.0) (1 . \"line\\\\Pnext\")))");
    // The point is erased at once, so the drawing's newest entity is one that entnext must pass
    // over.
    eval("(entmake '((0 . \"POINT\") (10 9.0 9.0 0.0))) (entdel (entlast))");
    // Counted by nested entnext calls, the entities are LINE, LWPOLYLINE, INSERT, its ATTRIB and
    // SEQEND, then MTEXT, so six calls reach the last one. The block, its ATTDEF and a layer are
    // reached through the tables.
    const char* names[] = {
        "(entnext)",
        "(entnext (entnext))",
        "(tblobjname \"BLOCK\" \"B\")",
        "(entnext (tblobjname \"BLOCK\" \"B\"))",
        "(entnext (entnext (entnext)))",
        "(entnext (entnext (entnext (entnext))))",
        "(entnext (entnext (entnext (entnext (entnext)))))",
        "(entnext (entnext (entnext (entnext (entnext (entnext))))))",
        "(tblobjname \"LAYER\" \"0\")",
        "(handent \"1\")",
    };
    // No application list, and lists of one pattern.
    for (const char* name : names) {
        for (const char* pattern : {static_cast<const char*>(nullptr), "*", "kes*"}) {
            SCOPED_TRACE(std::string(name) + " with " + (pattern ? pattern : "no applications"));
            const cadhost::lisp::RunResult named = host().currentDocument()->run(name);
            ASSERT_TRUE(named.ok);
            // A nil result becomes the name 0, so an expression that finds nothing is compared
            // too.
            const SdkName entity = {named.value.isNil() ? 0 : std::int64_t(named.value.asEname()),
                                    0};
            std::vector<cadhost::lisp::Value> arguments = {named.value};
            if (pattern) {
                arguments.push_back(cadhost::lisp::list({cadhost::lisp::makeString(pattern)}));
            }
            const std::optional<cadhost::lisp::Value> lisp = host().callLisp("entget", arguments);
            // When LISP gives nil the expected list is empty, and the SDK has to return an empty
            // one as well.
            const ResultList expected =
                lisp && lisp->truthy() ? cadhost::sdk::entityListBuffers(*lisp) : ResultList();
            const std::string narrow = pattern ? pattern : "";
            // Widens character by character, which is right for ASCII patterns only.
            const std::u16string wide(narrow.begin(), narrow.end());
            const ResultList applications(acutBuildList(RTSTR, wide.c_str(), 0));
            const ResultList actual(pattern ? acdbEntGetX(entity, applications.get())
                                            : acdbEntGet(entity));
            // Comparing the codes first also compares the lengths, so it loses nothing that the
            // loop below stops at the shorter list.
            EXPECT_EQ(codes(actual.get()), codes(expected.get()));
            const ResultBuffer* a = actual.get();
            const ResultBuffer* e = expected.get();
            for (; a && e; a = a->next, e = e->next) {
                EXPECT_TRUE(sameBuffer(*a, *e)) << "group " << a->type;
            }
        }
    }
}

TEST_F(CadSdkDrawing, EntMakeChecksTablesAndMakesSequencesAndAnonymousBlocks) {
    const SdkPoint origin = {0, 0, 0};
    const SdkPoint end = {1, 1, 0};
    const struct {
        const char* name;
        ResultBuffer* list;
        int expected;
    } cases[] = {
        {"line on a new layer", acutBuildList(RTDXF0, u"LINE", 8, u"NEW", 10, origin, 11, end, 0),
         RTNORM},
        {"missing linetype", acutBuildList(RTDXF0, u"LINE", 6, u"NOPE", 10, origin, 11, end, 0),
         RTERROR},
        {"missing style",
         acutBuildList(RTDXF0, u"TEXT", 7, u"NOPE", 10, origin, 40, 1.0, 1, u"t", 0), RTERROR},
        {"unregistered application",
         acutBuildList(RTDXF0, u"POINT", 10, origin, -3, 1001, u"NOAPP", 1000, u"x", 0), RTERROR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All the lists are built with the table, as raw pointers; each is taken over here, in its
        // own round, and freed at the end of it.
        ResultList list(c.list);
        EXPECT_EQ(acdbEntMake(list.get()), c.expected);
    }
    // A layer the drawing lacks is created along with the entity, unlike a missing linetype, text
    // style or application, which makes the call fail.
    EXPECT_EQ(eval("(cdr (assoc 2 (tblsearch \"LAYER\" \"NEW\")))"), "\"NEW\"");

    // Keeps ownership of the list across the call and frees it afterwards, so calls can be written
    // in one line.
    const auto make = [](ResultBuffer* list) {
        ResultList owned(list);
        return acdbEntMake(owned.get());
    };
    EXPECT_EQ(make(acutBuildList(RTDXF0, u"BLOCK", 2, u"*U", 70, 1, 10, origin, 0)), RTNORM);
    EXPECT_EQ(make(acutBuildList(RTDXF0, u"LINE", 10, origin, 11, end, 0)), RTNORM);
    // ENDBLK completes the block that BLOCK opened. RTKWORD instead of RTNORM tells the caller
    // that the block's name is waiting to be fetched with acedGetInput.
    EXPECT_EQ(make(acutBuildList(RTDXF0, u"ENDBLK", 0)), RTKWORD);
    char16_t name[64] = {};
    EXPECT_EQ(acedGetInput(name), RTNORM);
    // Only the prefix is fixed; the host chooses the rest of an anonymous name, so the lookup
    // below uses the name just received.
    EXPECT_EQ(std::u16string(name).substr(0, 2), u"*U");
    EXPECT_EQ(eval("(cdr (assoc 2 (tblsearch \"BLOCK\" \"" +
                   std::string(name, name + std::char_traits<char16_t>::length(name)) + "\")))"),
              "\"" + std::string(name, name + std::char_traits<char16_t>::length(name)) + "\"");

    EXPECT_EQ(make(acutBuildList(RTDXF0, u"BLOCK", 2, u"*U", 70, 1, 10, origin, 0)), RTNORM);
    // A null list abandons the block being built, so the ENDBLK that follows has nothing to close
    // and fails.
    EXPECT_EQ(acdbEntMake(nullptr), RTNORM);
    EXPECT_EQ(make(acutBuildList(RTDXF0, u"ENDBLK", 0)), RTERROR);

    // The group 66 announces that vertices follow; they belong to this polyline until SEQEND
    // closes it.
    EXPECT_EQ(make(acutBuildList(RTDXF0, u"POLYLINE", 66, 1, 10, origin, 0)), RTNORM);
    EXPECT_EQ(make(acutBuildList(RTDXF0, u"VERTEX", 10, origin, 0)), RTNORM);
    EXPECT_EQ(make(acutBuildList(RTDXF0, u"VERTEX", 10, end, 0)), RTNORM);
    EXPECT_EQ(make(acutBuildList(RTDXF0, u"SEQEND", 0)), RTNORM);
    SdkName polyline;
    // The last entity is the polyline itself and not its SEQEND, as the final check of this test
    // confirms.
    last(polyline);
    std::string walk;
    SdkName at = {polyline[0], 0};
    // acdbEntNext steps from the polyline into its parts and fails after the last one. Nothing was
    // added after the polyline, so the walk holds just its own parts. Names are arrays and can't
    // be assigned whole, hence the copy of the first element.
    for (SdkName next; acdbEntNext(at, next) == RTNORM; at[0] = next[0]) {
        walk += std::string(walk.empty() ? "" : " ") + [&] {
            ResultList l(acdbEntGet(next));
            const std::u16string type = text(group(l.get(), 0));
            return std::string(type.begin(), type.end());
        }();
    }
    EXPECT_EQ(walk, "VERTEX VERTEX SEQEND");
    EXPECT_EQ(text(group(ResultList(acdbEntGet(polyline)).get(), 0)), u"POLYLINE");
}

TEST_F(CadSdkDrawing, TblSearchGivesAnOffLayerANegativeColour) {
    eval("(entmake '((0 . \"LAYER\") (100 . \"AcDbSymbolTableRecord\") (100 . "
         "\"AcDbLayerTableRecord\") "
         "(2 . \"OFF\") (70 . 0) (62 . -3)))");
    ResultList record(acdbTblSearch(u"LAYER", u"OFF", 0));
    ASSERT_NE(record, nullptr);
    // A negative colour means the layer is off: -3 is colour 3 switched off, so the sign has to
    // survive the conversion.
    EXPECT_EQ(group(record.get(), 62)->value.shortInt, -3);
    EXPECT_EQ(acdbTblSearch(u"LTYPE", u"NOPE", 0), nullptr);
}

TEST_F(CadSdkDrawing, SelectionSetsByFilterAddAndFree) {
    eval("(entmake '((0 . \"BLOCK\") (2 . \"ABC\") (70 . 0) (10 0.0 0.0 0.0))) "
         "(entmake '((0 . \"POINT\") (10 0.0 0.0 0.0))) (entmake '((0 . \"ENDBLK\")))");
    eval("(entmake '((0 . \"BLOCK\") (2 . \"XYZ\") (70 . 0) (10 0.0 0.0 0.0))) "
         "(entmake '((0 . \"POINT\") (10 0.0 0.0 0.0))) (entmake '((0 . \"ENDBLK\")))");
    for (const char* insert : {"ABC", "ABC", "XYZ"}) {
        eval(std::string("(entmake '((0 . \"INSERT\") (2 . \"") + insert +
             "\") (10 0.0 0.0 0.0)))");
    }
    // Both groups must match, and the name may be a pattern: of the three inserts, the two of ABC
    // pass and the one of XYZ doesn't.
    ResultList filter(acutBuildList(RTDXF0, u"INSERT", 2, u"A*", 0));
    SdkName set;
    ASSERT_EQ(acedSSGet(u"X", nullptr, nullptr, filter.get(), set), RTNORM);
    std::int32_t length = 0;
    EXPECT_EQ(acedSSLength(set, &length), RTNORM);
    EXPECT_EQ(length, 2);
    SdkName first;
    EXPECT_EQ(acedSSName(set, 0, first), RTNORM);
    // Takes the entity out of the set only. It stays in the drawing, where it is added to another
    // set below and still counted among the three inserts.
    EXPECT_EQ(acedSSDel(first, set), RTNORM);
    EXPECT_EQ(acedSSLength(set, &length), RTNORM);
    EXPECT_EQ(length, 1);

    SdkName empty;
    // With neither an entity nor a set given, the call makes a new, empty set.
    ASSERT_EQ(acedSSAdd(nullptr, nullptr, empty), RTNORM);
    EXPECT_EQ(acedSSLength(empty, &length), RTNORM);
    EXPECT_EQ(length, 0);
    // The same name serves as the set to extend and as the result, so the set grows in place.
    EXPECT_EQ(acedSSAdd(first, empty, empty), RTNORM);
    EXPECT_EQ(acedSSLength(empty, &length), RTNORM);
    EXPECT_EQ(length, 1);

    // A set LISP holds is emptied for LISP when freed.
    eval("(setq kept (ssget \"X\" '((0 . \"INSERT\"))))");
    EXPECT_EQ(eval("(sslength kept)"), "3");
    // Gives the SDK's name for the very set that the LISP variable holds, so freeing it shows on
    // the LISP side.
    set[0] = host().nameOfSet(host().currentDocument()->interpreter().global("kept"));
    EXPECT_EQ(acedSSFree(set), RTNORM);
    EXPECT_EQ(eval("(sslength kept)"), "0");
    // A freed name is no longer valid, so both asking for its length and freeing it again are
    // errors.
    EXPECT_EQ(acedSSLength(set, &length), RTERROR);
    EXPECT_EQ(acedSSFree(set), RTERROR);
    EXPECT_EQ(acedSSGet(u"W", nullptr, nullptr, nullptr, set), RTERROR);
}

TEST_F(CadSdkDrawing, VariablesCommandsNumbersTextBoxesFilesAndTheMeter) {
    ResultBuffer value{};
    ASSERT_EQ(acedGetVar(u"LUNITS", &value), RTNORM);
    EXPECT_EQ(value.type, RTSHORT);
    ResultList three(acutBuildList(RTSHORT, 3, 0));
    EXPECT_EQ(acedSetVar(u"LUNITS", three.get()), RTNORM);
    // Read back through LISP to show that both sides work on the same variable.
    EXPECT_EQ(eval("(getvar \"LUNITS\")"), "3");
    EXPECT_EQ(acedGetVar(u"NOSUCHVARIABLE", &value), RTERROR);

    const SdkPoint low = {0, 0, 0};
    const SdkPoint high = {10, 5, 0};
    EXPECT_EQ(acedCommandS(RTSTR, u"._ZOOM", RTSTR, u"_W", RTPOINT, low, RTPOINT, high, 0), RTNORM);
    ASSERT_FALSE(host().currentDocument()->commands().empty());
    // The recorded name has lost the prefixes "." and "_" of the call.
    EXPECT_EQ(host().currentDocument()->commands().back().name, "ZOOM");

    char16_t number[32];
    const struct {
        double value;
        int precision;
        const char16_t* expected;
    } numbers[] = {{1.5, 3, u"1.500"}, {2.0, 0, u"2"}, {-0.126, 2, u"-0.13"}};
    for (const auto& n : numbers) {
        ASSERT_EQ(acdbRToS(n.value, 2, n.precision, number, std::size(number)), RTNORM);
        EXPECT_EQ(std::u16string(number), n.expected);
    }
    // "1.500" takes five characters and a terminator, so room for three is refused.
    EXPECT_EQ(acdbRToS(1.5, 2, 3, number, 3), RTERROR);

    ResultList textList(acutBuildList(RTDXF0, u"TEXT", 10, low, 40, 2.0, 1, u"ABC", 0));
    SdkPoint lowerLeft;
    SdkPoint upperRight;
    ASSERT_EQ(acedTextBox(textList.get(), lowerLeft, upperRight), RTNORM);
    // Only the order of the corners is checked, as the exact size depends on how the text is
    // measured.
    EXPECT_GT(upperRight[0], lowerLeft[0]);
    EXPECT_GT(upperRight[1], lowerLeft[1]);

    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "sdk_support";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "found.txt") << "x";
    host().currentDocument()->addSupportPath(folder.string());
    char16_t path[4096];
    ASSERT_EQ(acedFindFile(u"found.txt", path, std::size(path)), RTNORM);
    EXPECT_EQ(std::filesystem::path(std::u16string(path)), folder / "found.txt");
    // The file exists, but its full path doesn't fit into 4 characters.
    EXPECT_EQ(acedFindFile(u"found.txt", path, 4), RTERROR);
    EXPECT_EQ(acedFindFile(u"missing.txt", path, std::size(path)), RTERROR);
    // A file of the current folder by its full path as well.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::create_directories(folder / "current");
    std::ofstream(folder / "current" / "local.txt") << "x";
    std::filesystem::current_path(folder / "current");
    // The result is kept and checked only after the old folder is restored: an assertion that
    // fails before that would return and leave the whole test process in the wrong folder.
    const int local = acedFindFile(u"local.txt", path, std::size(path));
    std::filesystem::current_path(before);
    ASSERT_EQ(local, RTNORM);
    EXPECT_EQ(std::filesystem::path(std::u16string(path)), folder / "current" / "local.txt");
    std::filesystem::remove_all(folder);

    acedSetStatusBarProgressMeter(u"Working", 0, 100);
    acedSetStatusBarProgressMeterPos(10);
    acedSetStatusBarProgressMeterPos(99);
    acedRestoreStatusBar();
    EXPECT_EQ(host().progressMeter.label, "Working");
    // Restoring the status bar hides the meter but keeps its label and the positions it was given.
    EXPECT_EQ(host().progressMeter.positions, (std::vector<int>{10, 99}));
    EXPECT_FALSE(host().progressMeter.visible);
}

TEST_F(CadSdkDrawing, TheScriptedUserBreaksAtTheNthCheck) {
    host().breakAfter = 3;
    // Counting starts from zero here, because earlier checks would otherwise count towards the
    // third.
    host().breakChecks = 0;
    EXPECT_EQ(acedUsrBrk() + acedUsrBrk(), 0);
    EXPECT_EQ(acedUsrBrk(), 1);
    // The break is reported once: the third check gives 1, the fourth 0 again.
    EXPECT_EQ(acedUsrBrk(), 0);
    host().breakAfter = 0;
}

TEST_F(CadSdkDrawing, GeometryHelpers) {
    const SdkPoint a = {1, 1, 0};
    const SdkPoint b = {1, -2, 4};
    // The difference is (0, -3, 4), so the distance is the root of 9 + 16. The angle ignores z:
    // straight down in the plane, three quarters of a turn.
    EXPECT_DOUBLE_EQ(acutDistance(a, b), 5);
    EXPECT_DOUBLE_EQ(acutAngle(a, b), 1.5 * std::numbers::pi);
    SdkPoint c;
    acutPolar(a, std::numbers::pi / 2, 2, c);
    // The cosine of a rounded pi / 2 is not exactly 0, so the result (1, 3) is compared with a
    // tolerance.
    EXPECT_NEAR(c[0], 1, 1e-12);
    EXPECT_NEAR(c[1], 3, 1e-12);
    // The code 0 names the world coordinate system; from world to world a point has to stay where
    // it is.
    ResultList world(acutBuildList(RTSHORT, 0, 0));
    SdkPoint moved;
    EXPECT_EQ(acedTrans(a, world.get(), world.get(), 0, moved), RTNORM);
    EXPECT_EQ(moved[1], 1);
}

} // namespace

namespace {

TEST(CadSdkTemporaryPolyline, KeepsVerticesWithBulgesAndItsClosedFlag) {
    // The 2 is no upper limit: three vertices are added below.
    AcDbPolyline polyline(2);
    const SdkPoint a = {0, 0, 0};
    const SdkPoint b = {10, 0, 5};
    const SdkPoint c = {5, 5, 0};
    EXPECT_EQ(polyline.addVertexAt(0, a, 0.5), eOk);
    EXPECT_EQ(polyline.addVertexAt(1, b), eOk);
    // Inserting at index 1 moves b to index 2, so the order becomes a, c, b.
    EXPECT_EQ(polyline.addVertexAt(1, c, -1), eOk);
    // Index 9 lies beyond the end; it is refused without adding a vertex, as the count of 3 below
    // shows.
    EXPECT_EQ(polyline.addVertexAt(9, c), eInvalidIndex);
    polyline.setClosed(true);
    ASSERT_EQ(polyline.numVerts(), 3u);
    EXPECT_TRUE(polyline.isClosed());
    SdkPoint point;
    double bulge = 0;
    // Each row is x, y and bulge. b was added without a bulge and reads back 0, and its z of 5 is
    // dropped, since every vertex comes back with z 0.
    const double expected[3][3] = {{0, 0, 0.5}, {5, 5, -1}, {10, 0, 0}};
    for (unsigned i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(polyline.getPointAt(i, point), eOk);
        ASSERT_EQ(polyline.getBulgeAt(i, bulge), eOk);
        EXPECT_EQ(point[0], expected[i][0]);
        EXPECT_EQ(point[1], expected[i][1]);
        EXPECT_EQ(point[2], 0);
        EXPECT_EQ(bulge, expected[i][2]);
    }
    EXPECT_EQ(polyline.getPointAt(3, point), eInvalidIndex);
    EXPECT_EQ(polyline.getBulgeAt(3, bulge), eInvalidIndex);
    std::vector<AcDbPolyline*> curves;
    // An offset distance of 0 is refused, and the caller's vector stays empty.
    EXPECT_EQ(polyline.getOffsetCurves(0.0, curves), eInvalidInput);
    EXPECT_TRUE(curves.empty());
}

} // namespace
