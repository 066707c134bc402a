/*
 * Turns command-line text into items and plays them into a CadSession. The text is split
 * completely before the first item runs, so nothing an item does can change how the rest is
 * divided. The pending command is looked up afresh for each expression or word, because earlier
 * items may have started or ended one. Words and expression values take the same path, through the
 * LISP function command.
 */
#include "LispTypedInput.h"

#include "LispCadSession.h"

namespace cadhost::lisp {

namespace {

constexpr char escape = '\x1b';

bool isSeparator(char c) {
    return c == ' ' || c == '\r';
}

// The end of the expression starting at text[start] == '('.
std::size_t expressionEnd(std::string_view text, std::size_t start) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" doesn't end the string.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return i + 1;
        }
    }
    return text.size();
}

// Answers the prompt under way (or starts a command) with a value.
void answer(CadSession& session, Value value) {
    Interpreter& in = session.interpreter();
    try {
        in.apply(in.global("command"), {std::move(value)});
    } catch (const LispError&) {
        // The command reported its error; the input goes on.
    }
}

} // namespace

std::vector<TypedItem> splitTypedInput(std::string_view text) {
    std::vector<TypedItem> items;
    std::string word;
    bool wordStarted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == escape) {
            word.clear();
            wordStarted = false;
            // A parenthesis inside a word is ordinary text: "a(b" stays one word.
            items.push_back({TypedItem::Kind::Cancel, {}});
        } else if (c == '(' && !wordStarted) {
            const std::size_t end = expressionEnd(text, i);
            items.push_back({TypedItem::Kind::Expression, std::string(text.substr(i, end - i))});
            // The loop's own increment follows, so i must rest on the last character used. In "(+
            // 1 2) x" the end is 7, where the blank is; resting there keeps it from producing an
            // empty word.
            i = end < text.size() && isSeparator(text[end]) ? end : end - 1;
        } else if (isSeparator(c)) {
            items.push_back({TypedItem::Kind::Word, std::move(word)});
            word.clear();
            wordStarted = false;
        } else {
            word += c;
            wordStarted = true;
        }
    }
    if (wordStarted) {
        items.push_back({TypedItem::Kind::Word, std::move(word)});
    }
    return items;
}

void runTypedInput(CadSession& session, std::string_view text) {
    for (TypedItem& item : splitTypedInput(text)) {
        switch (item.kind) {
        case TypedItem::Kind::Cancel:
            session.cancelCommand();
            break;
        case TypedItem::Kind::Expression: {
            // Read before the run, so that an expression which itself starts a command doesn't
            // also answer it with its value.
            const bool waiting = !session.pendingCommand().empty();
            const RunResult r = session.run(item.text, "typed input");
            if (r.ok && waiting && !session.pendingCommand().empty()) {
                answer(session, r.value);
            }
            break;
        }
        case TypedItem::Kind::Word:
            // An empty word is dropped when no command is pending.
            if (!item.text.empty() || !session.pendingCommand().empty()) {
                answer(session, makeString(std::move(item.text)));
            }
            break;
        }
    }
}

} // namespace cadhost::lisp
