// Typed input, as the host runs the text of a copy-data message with code 1.
#include "LispCadSession.h"
#include "LispPrinter.h"
#include "LispTypedInput.h"

#include <gtest/gtest.h>

namespace {

using cadhost::lisp::TypedItem;
using Kind = cadhost::lisp::TypedItem::Kind;

// A space or carriage return ends a word, and one more space gives an empty word. Escape discards
// the word being typed, so AB is lost. A parenthesis opens an expression only at the start of an
// item, parentheses within quotes do not count, and an unclosed expression takes the rest of the
// text.
TEST(CadSdkTypedInput, TextSplitsIntoCancelsExpressionsAndWords) {
    const struct {
        const char* text;
        std::vector<TypedItem> expected;
    } cases[] = {
        {"ZOOM E ", {{Kind::Word, "ZOOM"}, {Kind::Word, "E"}}},
        {"ZOOM\rE", {{Kind::Word, "ZOOM"}, {Kind::Word, "E"}}},
        {"ZOOM  ", {{Kind::Word, "ZOOM"}, {Kind::Word, ""}}},
        {"\x1b\x1bLINE ", {{Kind::Cancel, ""}, {Kind::Cancel, ""}, {Kind::Word, "LINE"}}},
        {"AB\x1b"
         "C ",
         {{Kind::Cancel, ""}, {Kind::Word, "C"}}},
        {"(setq a \"x)\") ZOOM ", {{Kind::Expression, "(setq a \"x)\")"}, {Kind::Word, "ZOOM"}}},
        {"(f (g)) (h) ", {{Kind::Expression, "(f (g))"}, {Kind::Expression, "(h)"}}},
        {"(car '(1 2)", {{Kind::Expression, "(car '(1 2)"}}},
        {"A(B C", {{Kind::Word, "A(B"}, {Kind::Word, "C"}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cadhost::lisp::splitTypedInput(c.text), c.expected);
    }
}

TEST(CadSdkTypedInput, WordsRunCommandsExpressionsAnswerPromptsAndEscapeCancels) {
    cadhost::lisp::CadSession session;
    session.interpreter().setOutput(nullptr);
    // The word W reaches the command as a string, while the lists are evaluated first and answer
    // with their values.
    cadhost::lisp::runTypedInput(session, "(setq a 5) ZOOM W (list 0 0) (list 10 5) ");
    EXPECT_EQ(session.interpreter().global("A").asInt(), 5);
    ASSERT_EQ(session.commands().size(), 1u);
    EXPECT_EQ(session.commands()[0].name, "ZOOM");
    EXPECT_EQ(session.commands()[0].answers,
              (std::vector<std::string>{"\"W\"", "(0 0)", "(10 5)"}));
    EXPECT_TRUE(session.commands()[0].completed);

    // The failing expression neither answers ZOOM nor stops the input: escape still cancels the
    // command and the setq after it runs.
    cadhost::lisp::runTypedInput(session, "ZOOM (car 1) \x1b(setq b 2) ");
    EXPECT_TRUE(session.pendingCommand().empty());
    EXPECT_FALSE(session.commands().back().completed);
    EXPECT_EQ(session.interpreter().global("B").asInt(), 2);

    // Empty words with no command pending start nothing and do not repeat the last command.
    cadhost::lisp::runTypedInput(session, "  ");
    EXPECT_EQ(session.commands().size(), 2u);
}

} // namespace
