#pragma once

#include <string_view>

namespace cadhost {

// The hosts' wildcard patterns (as in wcmatch and selection filters):
// alternatives separated by commas; "#" a digit, "@" a letter, "." any other
// character that is no letter or digit, "?" any character, "*" any sequence,
// "[...]" one of the characters or ranges listed ("[~...]" none of them), "~"
// in front of an alternative negates it, and a backquote takes the next
// character literally. Characters are Unicode code points of the UTF-8 texts;
// with ignoreCase ASCII letters match either case.
bool wildcardMatch(std::string_view text, std::string_view pattern, bool ignoreCase);

} // namespace cadhost
