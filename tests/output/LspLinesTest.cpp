#include "LspLines.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// The texts of the lines, checking that CR LF follows every line kept as
// bytes, which the writer writes as they lie.
std::vector<QString> Texts(const LspLines& lines) {
    std::vector<QString> texts;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const LspLines::Text line = lines.at(i);
        if (line.kind() != LspLines::Kind::Utf16) {
            EXPECT_EQ(std::string_view(line.latin1().data() + line.size(), 2), "\r\n") << i;
        }
        texts.push_back(line.toString());
    }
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

// Emptied lines fill the blocks they kept: short lines over several blocks,
// then a line longer than the block after them; the same after release().
TEST(LspLines, LinesRefilledInKeptBlocksKeepTheirTexts) {
    const QString longLine(4'200'000, u'y'); // longer than the largest block
    LspLines lines;
    std::vector<QString> expected;
    for (int i = 0; i < 12'000; ++i) { // two blocks
        expected.push_back(QStringLiteral("(line %1)").arg(i));
        lines.append(expected.back());
    }
    for (const bool released : {false, true}) {
        SCOPED_TRACE(released ? "released" : "cleared");
        if (released)
            lines.release();
        else
            lines.clear();
        EXPECT_TRUE(lines.isEmpty());
        std::vector<QString> refilled;
        for (int i = 0; i < 3'000; ++i) { // within the first
            refilled.push_back(QStringLiteral("(again %1)").arg(i));
            lines.append(refilled.back());
        }
        refilled.push_back(longLine);
        lines.append(longLine);
        refilled.push_back(QStringLiteral("(last)"));
        lines.append(refilled.back());
        lines.appendToLast(QStringLiteral("(more)"));
        refilled.back() += QStringLiteral("(more)");
        EXPECT_EQ(Texts(lines), refilled);
    }
}

// A line is kept as Latin-1 bytes while every character is below 256 and as
// UTF-16 once one is not, also when text is added to it later; printable
// ASCII is told apart from the rest for the writer.
TEST(LspLines, LinesKeepCharactersOfEveryRange) {
    struct Case {
        const char* name;
        QString first;
        QString added;
        LspLines::Kind kind;
    };
    const QString wide = QStringLiteral("\u0219");
    const QString latin = QStringLiteral("\u00e9");
    const Case cases[] = {
        {"ascii", QStringLiteral("(a)"), QStringLiteral("(b)"), LspLines::Kind::Printable},
        {"tab", QStringLiteral("(a)"), QStringLiteral("\t"), LspLines::Kind::Latin1},
        {"latin then ascii", latin, QStringLiteral("(b)"), LspLines::Kind::Latin1},
        {"ascii then latin", QStringLiteral("(a)"), latin, LspLines::Kind::Latin1},
        {"ascii then wide", QStringLiteral("(a)"), wide, LspLines::Kind::Utf16},
        {"wide then latin", wide, latin, LspLines::Kind::Utf16},
        {"odd latin then wide", latin + QStringLiteral("ab"), wide, LspLines::Kind::Utf16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool atEnd : {true, false}) {
            LspLines lines;
            lines.append(c.first);
            if (!atEnd) {
                lines.append(QStringLiteral("x"));
                lines.append(c.first);
            }
            lines.appendToLast(c.added);
            const LspLines::Text last = lines.at(lines.size() - 1);
            EXPECT_EQ(last.toString(), c.first + c.added);
            EXPECT_EQ(last.kind(), c.kind);
            EXPECT_EQ(Texts(LspLines(lines)).back(), c.first + c.added);
        }
        LspLines replaced;
        replaced.append(QString());
        replaced.replace(0, c.first + c.added);
        EXPECT_EQ(replaced.at(0).toString(), c.first + c.added);
        EXPECT_EQ(replaced.at(0).kind(), c.kind);
    }
}
