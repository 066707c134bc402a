#include "LspLines.h"

#include <gtest/gtest.h>

namespace {

std::vector<QString> Texts(const LspLines& lines) {
    std::vector<QString> texts;
    for (qsizetype i = 0; i < lines.size(); ++i)
        texts.push_back(lines.at(i).toString());
    return texts;
}

} // namespace

// Lines keep their texts whatever block they sit in: a line longer than a
// block, a line extended after another took the rest of its block, a line
// replaced, and a copy.
TEST(LspLines, LinesKeepTheirTextsAcrossBlocks) {
    const QString longLine(3'000'000, u'x'); // more than a block
    LspLines lines;
    lines.append(QStringLiteral("(a)"));
    lines.appendToLast(QStringLiteral("(b)"));
    lines.append(QString());
    lines.appendToLast(QStringLiteral("(c)"));
    lines.append(longLine);
    lines.append(QStringLiteral("(d)")); // a new block: the long line filled its own
    lines.appendToLast(longLine);
    lines.replace(0, QStringLiteral("(e)"));
    lines.append(QStringList{QStringLiteral("(f)"), QStringLiteral("(g)")});
    const std::vector<QString> expected = {
        QStringLiteral("(e)"), QStringLiteral("(c)"), longLine, QStringLiteral("(d)") + longLine,
        QStringLiteral("(f)"), QStringLiteral("(g)")};
    EXPECT_EQ(Texts(lines), expected);

    LspLines copy = lines;
    lines.clear();
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(Texts(copy), expected);
    lines = copy;
    copy.appendToLast(QStringLiteral("(h)"));
    EXPECT_EQ(Texts(lines), expected);
}
