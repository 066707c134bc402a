/*
 * Checks how the text between an opening and a closing tag is found, first in one string and then
 * across a list of lines. The first complete pair wins, and a missing tag, list or closing tag
 * gives an empty result.
 */
#include "UtilTags.h"

#include <gtest/gtest.h>

namespace {

TEST(UtilTagsTest, ValueOfOneText) {
    // Tags match by exact name and case, so <ab> is no <a>. A closing tag counts only after the
    // opening one, and the value keeps its blanks and entities undecoded.
    const struct {
        const char* text;
        const char* tag;
        const char* value;
    } cases[] = {
        {"<a>1</a><a>2</a>", "a", "1"},
        {"</a>x<a>", "a", ""},
        {"<a></a>", "a", ""},
        {"<result> OK &amp; </result>", "result", " OK &amp; "},
        {"<A>1</A>", "a", ""},
        {"<a>1", "a", ""},
        {"1</a>", "a", ""},
        {"x<ab>1</ab><a>2</a>", "a", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GetTagValue(QString::fromUtf8(c.text), QString::fromUtf8(c.tag)),
                  QString::fromUtf8(c.value));
    }
}

TEST(UtilTagsTest, ValueOverLines) {
    const QStringList lines = {QStringLiteral("<y>1</y>"), QStringLiteral("<x>first"),
                               QStringLiteral("second"), QStringLiteral("third</x>"),
                               QStringLiteral("<x>later</x>")};
    // The value starts and ends inside a line, and the line breaks between are put back as CR LF.
    // The later <x> pair is ignored.
    EXPECT_EQ(GetTagValueFromList(&lines, QStringLiteral("x")),
              QStringLiteral("first\r\nsecond\r\nthird"));
    EXPECT_EQ(GetTagValueFromList(&lines, QStringLiteral("y")), QStringLiteral("1"));
    EXPECT_EQ(GetTagValueFromList(&lines, QStringLiteral("z")), QString());

    const QStringList open = {QStringLiteral("<x>open"), QStringLiteral("more")};
    EXPECT_EQ(GetTagValueFromList(&open, QStringLiteral("x")), QString());
    const QStringList empty;
    EXPECT_EQ(GetTagValueFromList(&empty, QStringLiteral("x")), QString());
    EXPECT_EQ(GetTagValueFromList(nullptr, QStringLiteral("x")), QString());
}

} // namespace
