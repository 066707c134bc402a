#include "LispEntityList.h"
#include "EntMakeValues.h"
#include "FixedNotation.h"
#include "LspLines.h"
#include "NumberFormat.h"
#include "OutputTestFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <string_view>

using LispEntityListTest = OutputTest;

namespace {

// The kind LspLines gives the text added as a string.
LspLines::Kind KindOfText(const QString& text) {
    LspLines lines;
    lines.append(text);
    return lines.at(0).kind();
}

// Each list goes into the lines as the text it writes as a string, with the
// kind that text has, and CR LF after the bytes of a line kept as bytes; a
// plain line after them keeps its own text.
void ExpectListsGoIntoLines(const std::vector<LispEntityList>& lists, const QString& varName,
                            const QString& tail, const QString& expected) {
    LspLines lines;
    for (const LispEntityList& list : lists) {
        EXPECT_EQ(list.entmakeOrAssign(varName, tail), expected);
        list.appendEntmakeOrAssign(lines, varName, tail);
    }
    lines.append(QStringLiteral("(princ)"));
    ASSERT_EQ(lines.size(), qsizetype(lists.size()) + 1);
    for (qsizetype i = 0; i < lines.size() - 1; ++i) {
        const LspLines::Text line = lines.at(i);
        EXPECT_EQ(line.toString(), expected);
        EXPECT_EQ(line.kind(), KindOfText(expected));
        if (line.kind() != LspLines::Kind::Utf16) {
            EXPECT_EQ(std::string_view(line.latin1().data() + line.size(), 2), "\r\n");
        }
    }
    EXPECT_EQ(lines.at(lines.size() - 1).toString(), QStringLiteral("(princ)"));
}

} // namespace

// Lists of values of every range, written as bytes or through a string:
// printable ASCII with escapes, Latin-1, a control character, a value that
// needs UTF-16 after others that did not, a list built at run time with a
// variable name and a tail, and a name that is not ASCII; each also in a
// list emptied after others.
TEST_F(LispEntityListTest, ListsGoIntoLinesAsTheirTexts) {
    struct Case {
        const char* name;
        std::function<void(LispEntityList&)> build;
        QString varName;
        QString tail;
        QString expected;
    };
    const Case cases[] = {
        {"printable",
         [](LispEntityList& list) {
             list.add(0, u"\"TEXT\"");
             list.addLayer(QStringLiteral("L1"));
             list.addInt(62, 7);
             list.addPoint(10, 1.5, -2, 0, 9);
             list.addReal(40, 2.5, 9);
             list.addEscapedString(1, u"a\"b");
             list.addString(7, u"c\\d");
         },
         {},
         {},
         QStringLiteral(
             R"((entmake '((0 . "TEXT")(8 . "L1")(62 . 7)(10 1.5 -2.0 0.0)(40 . 2.5)(1 . "a\"b")(7 . "c\\d"))))")},
        {"latin-1",
         [](LispEntityList& list) {
             list.addString(1, u"\u00e9");
             list.addInt(1071, -12);
         },
         {},
         {},
         QStringLiteral("(entmake '((1 . \"\u00e9\")(1071 . -12)))")},
        {"tab",
         [](LispEntityList& list) { list.addString(1, u"a\tb"); },
         {},
         {},
         QStringLiteral("(entmake '((1 . \"a\tb\")))")},
        {"wide after others",
         [](LispEntityList& list) {
             list.addInt(62, 1);
             list.addString(7, u"\u00e9");
             list.addEscapedString(1, u"\u0219\"");
             list.addPoint(10, 1, 2, 3, 2);
             list.addLayer(QStringLiteral("L\u00e9"));
             list.add(0, "\"LINE\"");
             list.addReal(40, 0.25, 9);
             list.addPoint(11, 1, 2, "0.0", 2);
             list.addString(6, u"a\"b");
         },
         {},
         {},
         QStringLiteral("(entmake '((62 . 1)(7 . \"\u00e9\")(1 . \"\u0219\\\"\")(10 1.0 2.0 "
                        "3.0)(8 . \"L\u00e9\")(0 . \"LINE\")(40 . 0.25)(11 1.0 2.0 0.0)(6 . "
                        "\"a\\\"b\")))")},
        {"evaluated, wide",
         [](LispEntityList& list) {
             list.add(0, "\"TEXT\"");
             list.addLayer(QStringLiteral("(getvar \"CLAYER\")"));
             list.addPoint(10, 1, 2, 3, 2);
             list.addEscapedString(1, u"\u0219");
             list.addLastPointAgain(11);
             list.addInt(1071, -12);
         },
         {},
         {},
         QStringLiteral("(entmake (list (cons 0 \"TEXT\")(cons 8 (getvar \"CLAYER\"))(cons 10 "
                        "(list 1.0 2.0 3.0))(cons 1 \"\u0219\")(cons 11 (list 1.0 2.0 3.0))(cons "
                        "1071 -12)))")},
        {"point again, after the values became wide",
         [](LispEntityList& list) {
             list.addPoint(10, 1.5, -2, 0, 9);
             list.addString(7, u"\u0219");
             list.addLastPointAgain(11);
             list.addInt(73, 2);
             list.addLastPointAgain(12);
         },
         {},
         {},
         QStringLiteral("(entmake '((10 1.5 -2.0 0.0)(7 . \"\u0219\")(11 1.5 -2.0 0.0)(73 . 2)(12 "
                        "1.5 -2.0 0.0)))")},
        {"evaluated, named, with a tail",
         [](LispEntityList& list) {
             list.addLayer(QStringLiteral("(getvar \"CLAYER\")"));
             list.addPoint(11, 0, 0, 0, 1);
             list.addLastPointAgain(10);
         },
         QStringLiteral("Lst"), QStringLiteral("(princ)"),
         QStringLiteral(
             R"((setq Lst (list (cons 8 (getvar "CLAYER"))(cons 11 (list 0.0 0.0 0.0))(cons 10 (list 0.0 0.0 0.0))))(princ))")},
        {"arrays of units, not literals",
         [](LispEntityList& list) {
             const char16_t padded[8] = u"\"A\"";
             const char16_t unended[3] = {u'"', u'B', u'"'};
             list.add(0, padded);
             list.add(2, unended);
         },
         {},
         {},
         QStringLiteral("(entmake '((0 . \"A\")(2 . \"B\")))")},
        {"name not ascii",
         [](LispEntityList& list) { list.add(0, u"\"A\""); },
         QStringLiteral("L\u0219"),
         {},
         QStringLiteral("(setq L\u0219 '((0 . \"A\")))")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last list was filled by every case and emptied first: nothing of
        // them stays.
        std::vector<LispEntityList> lists(4);
        for (const Case& before : cases) {
            before.build(lists.back());
        }
        lists.back().clear();
        for (LispEntityList& list : lists) {
            c.build(list);
        }
        ExpectListsGoIntoLines(lists, c.varName, c.tail, c.expected);
    }
}

// Numbers take the decimal separator they are written with, a printable one
// or not.
TEST_F(LispEntityListTest, NumbersKeepTheirSeparator) {
    for (const char16_t separator : {u',', u'\u066b'}) {
        NumberFormat::setSeparators(QChar(separator), QChar());
        LispEntityList list;
        list.addPoint(10, 1.25, 0, 0, 9);
        list.addReal(40, 0.5, 9);
        const QString expected =
            QStringLiteral("(entmake '((10 1#25 0#0 0#0)(40 . 0#5)))").replace(u'#', separator);
        ExpectListsGoIntoLines({list}, {}, {}, expected);
    }
}

// Numbers that FixedBytes does not write (too large, too small, not finite)
// come out as LspReal writes them, inside a point among others written
// quickly and alone, before and after the values needed UTF-16.
TEST_F(LispEntityListTest, NumbersOutOfTheQuickRangeAsLspRealWritesThem) {
    const double values[] = {1e20, -3e17, 1e-20, std::nan(""), HUGE_VAL, -HUGE_VAL};
    for (const double value : values) {
        SCOPED_TRACE(value);
        const QString text = LspReal(value, 9);
        const QString groups = QStringLiteral("(10 1.5 %1 2.0)(11 %1 0.5 0.0)(40 . %1)").arg(text);
        for (const bool wide : {false, true}) {
            LispEntityList list;
            QString expected = QStringLiteral("(entmake '(");
            if (wide) {
                list.addString(1, u"\u0219");
                expected += QStringLiteral("(1 . \"\u0219\")");
            }
            list.addPoint(10, 1.5, value, 2, 9);
            list.addPoint(11, value, 0.5, "0.0", 9);
            list.addReal(40, value, 9);
            ExpectListsGoIntoLines({list}, {}, {}, expected + groups + QStringLiteral("))"));
        }
    }
}

// A list whose values outgrow their first room (a long polyline) keeps every
// value: as bytes, in a copy, after a value that needs UTF-16, and filled
// again once emptied.
TEST_F(LispEntityListTest, LongListsKeepEveryValue) {
    LispEntityList list;
    const auto fill = [&list] {
        QString groups;
        for (int i = 0; i < 300; ++i) {
            list.addPoint(10, i + 0.5, -i, 0, 9);
            groups += QStringLiteral("(10 %1.5 %2.0 0.0)").arg(i).arg(-i);
        }
        return QStringLiteral("(entmake '(") + groups;
    };
    const QString head = fill();
    const LispEntityList copy = list;
    ExpectListsGoIntoLines({list, copy}, {}, {}, head + QStringLiteral("))"));
    list.add(1, u"\"\u0219\"");
    ExpectListsGoIntoLines({list}, {}, {}, head + QStringLiteral("(1 . \"\u0219\")))"));
    ExpectListsGoIntoLines({copy}, {}, {}, head + QStringLiteral("))"));
    list.clear();
    EXPECT_EQ(fill(), head);
    ExpectListsGoIntoLines({list}, {}, {}, head + QStringLiteral("))"));
}

// A point added again copies the value of the point before it, right after
// it (the copy's source then runs on over its own group's opening) or after
// other groups, short or longer than most, and as the list's room grows.
TEST_F(LispEntityListTest, PointsAddedAgainCopyTheirValue) {
    struct Case {
        double x, y, z;
        const char* value;
    } const cases[] = {
        {1.5, -2, 0, "1.5 -2.0 0.0"},
        {1234567890123.25, -9876543210987.75, 5555555555555.125,
         "1234567890123.25 -9876543210987.75 5555555555555.125"},
    };
    for (const Case& c : cases) {
        const QString value = QString::fromLatin1(c.value);
        LispEntityList list;
        for (int i = 0; i < 40; ++i) {
            list.addPoint(10, c.x, c.y, c.z, 9);
            list.addLastPointAgain(11);
            list.addString(7, u"a");
            list.addLastPointAgain(12);
        }
        const QString groups =
            QStringLiteral("(10 %1)(11 %1)(7 . \"a\")(12 %1)").arg(value).repeated(40);
        EXPECT_EQ(list.quotedGroups(), groups) << c.value;
    }
}

// Groups added the quick way are found again in their text when the list is
// written as conses: strings and atoms holding parentheses and escaped
// quotes, an empty atom, negative and long codes, points with a constant z and
// repeated; then also after a value that has its group recorded from the
// start, and in a list built at run time.
TEST_F(LispEntityListTest, QuickGroupsReadBackAsConses) {
    const auto build = [](LispEntityList& list) {
        list.add(0, "\"A)(\\\"\"");
        list.add(-3, "(x (y \")\"))");
        list.add(2, "");
        list.addInt(1071, -12);
        list.addReal(40, 2.5, 9);
        list.addPoint(10, -1.5, 2, 0, 9);
        list.addString(7, u"a)(b");
        list.addLastPointAgain(11);
        list.addPoint(12, 1, 2, "0.0", 1);
    };
    const QString quick =
        QStringLiteral(R"x((cons 0 "A)(\"")(cons -3 (x (y ")")))(cons 2 )(cons 1071 -12))x"
                       R"x((cons 40 2.5)(cons 10 (list -1.5 2.0 0.0))(cons 7 "a)(b"))x"
                       R"x((cons 11 (list -1.5 2.0 0.0))(cons 12 (list 1.0 2.0 0.0)))x");
    LispEntityList list;
    build(list);
    EXPECT_EQ(list.consGroups(), quick);
    EXPECT_EQ(list.groupsSize(true), quick.size());

    list.add(5, QStringView(u"\"z\""));
    list.addInt(6, 1);
    const QString recorded = quick + QStringLiteral(R"x((cons 5 "z")(cons 6 1))x");
    EXPECT_EQ(list.consGroups(), recorded);
    EXPECT_EQ(list.groupsSize(true), recorded.size());

    list.clear();
    build(list);
    list.addLayer(QStringLiteral("(getvar \"CLAYER\")"));
    const QString evaluated = QStringLiteral("(entmake (list ") + quick +
                              QStringLiteral("(cons 8 (getvar \"CLAYER\"))))");
    ExpectListsGoIntoLines({list}, {}, {}, evaluated);
}

// Groups copied from another list write what the same groups added one by
// one write, for each pair of lists: quick bytes, a point (added again after
// the copy, at its place in the list), a value with its group recorded, Latin-1, UTF-16 and a list
// built at run time.
TEST_F(LispEntityListTest, GroupsCopiedFromAnotherListAsAddedThere) {
    using Build = std::function<void(LispEntityList&)>;
    const struct {
        const char* name;
        Build build;
    } parts[] = {{"empty", [](LispEntityList&) {}},
                 {"quick",
                  [](LispEntityList& list) {
                      list.addReal(50, 1.5, 15);
                      list.addString(7, u"Arial");
                      list.addInt(72, 1);
                  }},
                 {"point", [](LispEntityList& list) { list.addPoint(10, 1.25, -3, 0, 9); }},
                 {"recorded",
                  [](LispEntityList& list) {
                      list.addInt(62, 3);
                      list.addString(7, u"a\"b)");
                  }},
                 {"latin-1", [](LispEntityList& list) { list.addString(1, u"\u00e9"); }},
                 {"wide",
                  [](LispEntityList& list) {
                      list.addPoint(11, 2, 4, 0, 2);
                      list.addEscapedString(1, u"\u0219");
                  }},
                 {"evaluated", [](LispEntityList& list) {
                      list.addLayer(QStringLiteral("(getvar \"CLAYER\")"));
                  }}};
    for (const auto& first : parts) {
        for (const auto& second : parts) {
            SCOPED_TRACE(std::string(first.name) + " + " + second.name);
            // The point added again is the copied one when there is one.
            LispEntityList added;
            added.addPoint(9, 5, 6, 7, 1);
            first.build(added);
            second.build(added);
            LispEntityList copied;
            copied.addPoint(9, 5, 6, 7, 1);
            first.build(copied);
            LispEntityList other;
            second.build(other);
            copied.addGroupsOf(other);
            for (LispEntityList* list : {&added, &copied}) {
                list->addLastPointAgain(13);
            }
            EXPECT_EQ(copied.isEvaluated(), added.isEvaluated());
            EXPECT_EQ(copied.consGroups(), added.consGroups());
            ExpectListsGoIntoLines({copied}, {}, {}, added.entmake({}));
        }
    }
}

// Two points added together write what they write added one by one, and the
// second is the point added again after them: coordinates shared or not, a
// zero against a negative zero, values FixedBytes does not write in either
// point, long texts, after the values needed UTF-16 and after a recorded group.
TEST_F(LispEntityListTest, TwoPointsAsAddedOneByOne) {
    const double nan = std::nan("");
    const struct {
        double first[3];
        double second[3];
    } cases[] = {
        {{1.5, 2, 0}, {1.5, 3, 0}},
        {{1.5, 2, 0}, {4, 2, 0}},
        {{1.5, 2, 0}, {1.5, 2, 0}},
        {{0, 0, 0}, {-0.0, 0, -0.0}},
        {{-1234567890123.25, 0.000001, 7}, {-1234567890123.25, 0.000001, 7}},
        {{1e20, 2, 0}, {1e20, 2, 0}},
        {{1, 2, 0}, {1, 1e-20, 0}},
        {{nan, 2, 0}, {nan, 2, 0}},
        {{1, 2, 3}, {1, 2, nan}},
    };
    const std::function<void(LispEntityList&)> befores[] = {
        [](LispEntityList&) {},
        [](LispEntityList& list) { list.addString(1, u"\u0219"); },
        [](LispEntityList& list) { list.addString(1, u"a\"b"); },
    };
    for (const auto& c : cases) {
        for (const auto& before : befores) {
            SCOPED_TRACE(testing::Message() << c.first[0] << " " << c.second[0]);
            const int countedBefore = NonFiniteNumberTexts();
            LispEntityList oneByOne;
            before(oneByOne);
            oneByOne.addPoint(10, c.first[0], c.first[1], c.first[2], 9);
            oneByOne.addPoint(11, c.second[0], c.second[1], c.second[2], 9);
            oneByOne.addLastPointAgain(12);
            const int countedOneByOne = NonFiniteNumberTexts() - countedBefore;
            LispEntityList together;
            before(together);
            together.addTwoPoints(10, c.first[0], c.first[1], c.first[2], 11, c.second[0],
                                  c.second[1], c.second[2], 9);
            together.addLastPointAgain(12);
            EXPECT_EQ(NonFiniteNumberTexts() - countedBefore, 2 * countedOneByOne);
            EXPECT_EQ(together.consGroups(), oneByOne.consGroups());
            ExpectListsGoIntoLines({together}, {}, {}, oneByOne.entmake({}));
        }
    }
}
