/*
 * Checks the data that applications attach to an entity behind group -3: who may attach it, which
 * forms are refused, and how modify treats one application's share. Lists go in through make, and
 * the result is read either through get with application patterns or straight from the stored
 * object. An application has to be registered before its data is accepted.
 */
#include "DrawingTestSupport.h"

namespace cadhost::test {
namespace {

// The data goes in last because what follows the 1001 name counts as that application's data.
GroupList lineWithData(const std::string& application, GroupList data) {
    GroupList list = {text(0, "LINE"), point(10, 0, 0), point(11, 1, 0), integer(-3, 0),
                      text(1001, application)};
    list.insert(list.end(), data.begin(), data.end());
    return list;
}

TEST(ExtendedData, OnlyRegisteredApplicationsMayAttachData) {
    Drawing drawing;
    EXPECT_FALSE(drawing.make(lineWithData("SORVAN", {integer(1070, 1)})).ok());
    EXPECT_EQ(drawing.registerApplication("sorvan"), RegisterStatus::Registered);
    EXPECT_EQ(drawing.registerApplication("SORVAN"), RegisterStatus::AlreadyRegistered);
    EXPECT_EQ(drawing.registerApplication("a*b"), RegisterStatus::InvalidName);
    const EntityName line =
        makeEntity(drawing, lineWithData("Sorvan", {integer(1070, 10), text(1000, "axis"),
                                                    text(1005, "1F"), real(1040, 2.5),
                                                    integer(1071, 70000), point(1010, 1, 2, 3)}));
    const auto plain = *drawing.get(line);
    EXPECT_FALSE(findGroup(plain, -3)) << "no data unless asked for";
    const auto withData = *drawing.get(line, {"SORVAN"});
    const auto sentinel =
        std::find_if(withData.begin(), withData.end(), [](const Group& g) { return g.code == -3; });
    ASSERT_NE(sentinel, withData.end());
    // Copying from -3 to the end makes the comparison exact: it fails on a lost group, a changed
    // order or anything placed after the data.
    const GroupList data(sentinel, withData.end());
    // Registered as sorvan and attached as Sorvan, the name is expected back in capitals.
    EXPECT_EQ(data, (GroupList{{-3, std::monostate{}},
                               text(1001, "SORVAN"), // the registered spelling
                               {1070, std::int16_t{10}},
                               text(1000, "axis"),
                               text(1005, "1F"),
                               real(1040, 2.5),
                               integer(1071, 70000),
                               point(1010, 1, 2, 3)}));
    EXPECT_TRUE(findGroup(*drawing.get(line, {"SOR*"}), -3)) << "application patterns";
    // Asking for an application with no data here still returns the entity; the list just lacks
    // -3.
    EXPECT_FALSE(findGroup(*drawing.get(line, {"KESTRA"}), -3));
}

TEST(ExtendedData, BadDataIsRefused) {
    Drawing drawing;
    drawing.registerApplication("APP");
    // APP is registered, so the name is not what gets these refused. 70000 is above the 16-bit
    // limit of 32767. The third row has as many closing braces as opening ones, so counting them
    // is not enough; their order matters too.
    const GroupList bad[] = {
        {integer(1070, 70000)},             // does not fit 16 bits
        {text(1002, "{")},                  // brace not closed
        {text(1002, "}"), text(1002, "{")}, // closed before opened
        {text(1005, "XYZ")},                // no handle
        {integer(1000, 1)},                 // a number for a text
        {integer(1060, 1)},                 // no extended-data code
    };
    for (const GroupList& data : bad)
        EXPECT_FALSE(drawing.make(lineWithData("APP", data)).ok());
    EXPECT_FALSE(drawing
                     .make({text(0, "LINE"), point(10, 0, 0), point(11, 1, 0), integer(-3, 0),
                            integer(1070, 1)})
                     .ok())
        << "data before any application name";
}

TEST(ExtendedData, ModifyReplacesOrRemovesOneApplicationsData) {
    Drawing drawing;
    drawing.registerApplication("A");
    drawing.registerApplication("B");
    GroupList list = lineWithData("A", {integer(1070, 1)});
    // One -3 serves both applications: this second 1001 ends A's data and starts B's.
    list.push_back(text(1001, "B"));
    list.push_back(integer(1070, 2));
    const EntityName line = makeEntity(drawing, list);
    ASSERT_EQ(drawing.modify({name(-1, line), integer(-3, 0), text(1001, "A"), integer(1070, 5)}),
              "");
    ExtendedData expected = {{"A", {{1070, std::int16_t{5}}}}, {"B", {{1070, std::int16_t{2}}}}};
    EXPECT_EQ(drawing.object(line)->body.xdata, expected);
    // A name with nothing after it removes that application's data and leaves A's alone.
    ASSERT_EQ(drawing.modify({name(-1, line), integer(-3, 0), text(1001, "B")}), "");
    expected.pop_back();
    EXPECT_EQ(drawing.object(line)->body.xdata, expected);
}

} // namespace
} // namespace cadhost::test
