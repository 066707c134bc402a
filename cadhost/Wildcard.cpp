/*
 * Matches a text against a pattern in three stages: the pattern is split at its commas, each
 * alternative is compiled to a list of tokens, and the tokens are run over the decoded text. The
 * first alternative that succeeds ends the search. Both texts are turned into code points first,
 * so a token consumes a whole character and not a byte.
 */
#include "Wildcard.h"

#include "HostUtf8.h"

#include <string>
#include <vector>

namespace cadhost {

namespace {

enum class TokenKind { Literal, Digit, Letter, Other, AnyOne, AnySequence, Set };

// One unit of a compiled pattern; "literal" counts for the kind Literal, "ranges" and "negatedSet"
// for Set. A single character in a set is a range with equal ends.
struct Token {
    TokenKind kind = TokenKind::Literal;
    char32_t literal = 0;
    std::vector<std::pair<char32_t, char32_t>> ranges;
    bool negatedSet = false;
};

char32_t fold(char32_t c, bool ignoreCase) {
    return ignoreCase && c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c;
}

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// Every code point above 127 counts as a letter, so "@" matches "é" and "." does not.
bool isLetter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c > 127;
}

bool inSet(const Token& token, char32_t c, bool ignoreCase) {
    const char32_t folded = fold(c, ignoreCase);
    bool found = false;
    // Both the plain and the folded comparison are needed: folding turns the range "Z-a" into the
    // empty "Z-A", while only folding lets "[a-f]" match "C".
    for (const auto& [low, high] : token.ranges)
        if ((c >= low && c <= high) ||
            (folded >= fold(low, ignoreCase) && folded <= fold(high, ignoreCase)))
            found = true;
    return found != token.negatedSet;
}

bool matchesOne(const Token& token, char32_t c, bool ignoreCase) {
    switch (token.kind) {
    case TokenKind::Literal:
        return fold(token.literal, ignoreCase) == fold(c, ignoreCase);
    case TokenKind::Digit:
        return isDigit(c);
    case TokenKind::Letter:
        return isLetter(c);
    case TokenKind::Other:
        return !isDigit(c) && !isLetter(c);
    case TokenKind::AnyOne:
        return true;
    case TokenKind::Set:
        return inSet(token, c, ignoreCase);
    // matchTokens handles stars itself before it asks for a single character.
    case TokenKind::AnySequence:
        break;
    }
    return false;
}

// Reads "[...]" starting after the opening bracket; an unclosed bracket is
// taken as a literal "[".
std::size_t readSet(const std::u32string& pattern, std::size_t i, Token& token) {
    token.kind = TokenKind::Set;
    std::size_t j = i;
    if (j < pattern.size() && pattern[j] == U'~') {
        token.negatedSet = true;
        ++j;
    }
    bool first = true;
    // A "]" directly after "[" or "[~" is a member of the set and does not close it.
    while (j < pattern.size() && (pattern[j] != U']' || first)) {
        char32_t low = pattern[j];
        if (low == U'`' && j + 1 < pattern.size())
            low = pattern[++j];
        char32_t high = low;
        // A "-" just before the closing bracket is an ordinary member: "[a-]" matches "a" or "-".
        if (j + 2 < pattern.size() && pattern[j + 1] == U'-' && pattern[j + 2] != U']') {
            high = pattern[j + 2];
            j += 2;
        }
        token.ranges.emplace_back(low, high);
        first = false;
        ++j;
    }
    if (j >= pattern.size()) {
        // The whole token is replaced to drop the ranges and negation gathered so far, and
        // returning i lets the characters after the "[" be compiled as ordinary pattern.
        token = Token{TokenKind::Literal, U'[', {}, false};
        return i;
    }
    return j + 1;
}

std::vector<Token> compile(const std::u32string& pattern) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < pattern.size();) {
        const char32_t c = pattern[i++];
        Token token;
        switch (c) {
        case U'#':
            token.kind = TokenKind::Digit;
            break;
        case U'@':
            token.kind = TokenKind::Letter;
            break;
        case U'.':
            token.kind = TokenKind::Other;
            break;
        case U'?':
            token.kind = TokenKind::AnyOne;
            break;
        case U'*':
            token.kind = TokenKind::AnySequence;
            break;
        case U'[':
            i = readSet(pattern, i, token);
            break;
        case U'`':
            token.literal = i < pattern.size() ? pattern[i++] : U'`';
            break;
        default:
            token.literal = c;
            break;
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// Greedy matching with a single backtrack point per star: linear in practice
// and never exponential.
bool matchTokens(const std::vector<Token>& tokens, const std::u32string& text, bool ignoreCase) {
    std::size_t t = 0, p = 0;
    std::size_t starToken = std::string::npos, starText = 0;
    while (t < text.size()) {
        if (p < tokens.size() && tokens[p].kind == TokenKind::AnySequence) {
            starToken = p++;
            starText = t;
        } else if (p < tokens.size() && matchesOne(tokens[p], text[t], ignoreCase)) {
            ++p;
            ++t;
        } else if (starToken != std::string::npos) {
            // On a mismatch the latest star takes one more character and matching resumes behind
            // it. With "*b" on "abcb" the "b" at index 1 matches too early, so the star grows
            // until the last "b" ends the text.
            p = starToken + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // Stars left over at the end of the text match the empty sequence.
    while (p < tokens.size() && tokens[p].kind == TokenKind::AnySequence)
        ++p;
    return p == tokens.size();
}

std::vector<std::u32string> alternatives(const std::u32string& pattern) {
    std::vector<std::u32string> result(1);
    bool inBrackets = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char32_t c = pattern[i];
        if (c == U'`' && i + 1 < pattern.size()) {
            // The backquote is kept with its character, because compile still has to see that it
            // is escaped; here it only stops a comma from splitting.
            result.back() += c;
            result.back() += pattern[++i];
            continue;
        }
        if (c == U'[')
            inBrackets = true;
        else if (c == U']')
            inBrackets = false;
        if (c == U',' && !inBrackets) {
            result.emplace_back();
            continue;
        }
        result.back() += c;
    }
    return result;
}

} // namespace

bool wildcardMatch(std::string_view text, std::string_view pattern, bool ignoreCase) {
    const std::u32string text32 = decodeUtf8(text);
    for (std::u32string alternative : alternatives(decodeUtf8(pattern))) {
        bool negated = false;
        if (!alternative.empty() && alternative.front() == U'~') {
            negated = true;
            alternative.erase(0, 1);
        }
        // With "~" the result is reversed, so "~" alone matches any text that is not empty.
        if (matchTokens(compile(alternative), text32, ignoreCase) != negated)
            return true;
    }
    return false;
}

} // namespace cadhost
