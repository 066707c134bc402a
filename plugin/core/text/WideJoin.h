/*
 * Joins a fixed number of texts by handing them, in parameter order, to one function that takes a
 * list. The numbered functions hold no logic of their own, so a change in how texts are joined
 * belongs in WideConcat. They are inline because the header may be included in several source
 * files.
 */
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace sorvan::plugin {

// The parts joined in order into one new text.
std::u16string WideConcat(std::initializer_list<std::u16string_view> parts);

// One joining function per number of parts that the plug-in's text builders use.
inline std::u16string WideConcat2(std::u16string_view a, std::u16string_view b) {
    // The braced list holds views, not copies, and lives until the call returns; the characters
    // are copied once, into the result. A temporary text passed as an argument lives long enough
    // too.
    return WideConcat({a, b});
}
// An empty part adds nothing, so a part can be left out by passing an empty text: "a", "", "c"
// gives "ac".
inline std::u16string WideConcat3(std::u16string_view a, std::u16string_view b,
                                  std::u16string_view c) {
    return WideConcat({a, b, c});
}
// Literals and std::u16string convert to the view by themselves; a single char16_t does not and
// has to be passed as a text of one unit.
inline std::u16string WideConcat4(std::u16string_view a, std::u16string_view b,
                                  std::u16string_view c, std::u16string_view d) {
    return WideConcat({a, b, c, d});
}
// No separator is put between the parts; blanks or commas have to be parts themselves.
inline std::u16string WideConcat5(std::u16string_view a, std::u16string_view b,
                                  std::u16string_view c, std::u16string_view d,
                                  std::u16string_view e) {
    return WideConcat({a, b, c, d, e});
}
// The result is complete before it is assigned, so the text being assigned to may also be one of
// the parts.
inline std::u16string WideConcat6(std::u16string_view a, std::u16string_view b,
                                  std::u16string_view c, std::u16string_view d,
                                  std::u16string_view e, std::u16string_view f) {
    return WideConcat({a, b, c, d, e, f});
}
inline std::u16string WideConcat7(std::u16string_view a, std::u16string_view b,
                                  std::u16string_view c, std::u16string_view d,
                                  std::u16string_view e, std::u16string_view f,
                                  std::u16string_view g) {
    return WideConcat({a, b, c, d, e, f, g});
}
// C++ leaves the order in which arguments are evaluated open, so calls passed as parts must not
// depend on each other's side effects.
inline std::u16string WideConcat8(std::u16string_view a, std::u16string_view b,
                                  std::u16string_view c, std::u16string_view d,
                                  std::u16string_view e, std::u16string_view f,
                                  std::u16string_view g, std::u16string_view h) {
    return WideConcat({a, b, c, d, e, f, g, h});
}
inline std::u16string WideConcat9(std::u16string_view a, std::u16string_view b,
                                  std::u16string_view c, std::u16string_view d,
                                  std::u16string_view e, std::u16string_view f,
                                  std::u16string_view g, std::u16string_view h,
                                  std::u16string_view i) {
    return WideConcat({a, b, c, d, e, f, g, h, i});
}
// The parameters share one type, so the compiler does not notice two parts swapped here or in the
// list below.
inline std::u16string WideConcat10(std::u16string_view a, std::u16string_view b,
                                   std::u16string_view c, std::u16string_view d,
                                   std::u16string_view e, std::u16string_view f,
                                   std::u16string_view g, std::u16string_view h,
                                   std::u16string_view i, std::u16string_view j) {
    return WideConcat({a, b, c, d, e, f, g, h, i, j});
}
inline std::u16string WideConcat11(std::u16string_view a, std::u16string_view b,
                                   std::u16string_view c, std::u16string_view d,
                                   std::u16string_view e, std::u16string_view f,
                                   std::u16string_view g, std::u16string_view h,
                                   std::u16string_view i, std::u16string_view j,
                                   std::u16string_view k) {
    return WideConcat({a, b, c, d, e, f, g, h, i, j, k});
}
// One call allocates for the total length, where a chain of twelve additions could build several
// intermediate texts.
inline std::u16string WideConcat12(std::u16string_view a, std::u16string_view b,
                                   std::u16string_view c, std::u16string_view d,
                                   std::u16string_view e, std::u16string_view f,
                                   std::u16string_view g, std::u16string_view h,
                                   std::u16string_view i, std::u16string_view j,
                                   std::u16string_view k, std::u16string_view l) {
    return WideConcat({a, b, c, d, e, f, g, h, i, j, k, l});
}
inline std::u16string WideConcat13(std::u16string_view a, std::u16string_view b,
                                   std::u16string_view c, std::u16string_view d,
                                   std::u16string_view e, std::u16string_view f,
                                   std::u16string_view g, std::u16string_view h,
                                   std::u16string_view i, std::u16string_view j,
                                   std::u16string_view k, std::u16string_view l,
                                   std::u16string_view m) {
    return WideConcat({a, b, c, d, e, f, g, h, i, j, k, l, m});
}
// The numbering goes from 13 to 15. Fourteen parts can go to WideConcat as a list, or here with
// one empty part, with the same result.
inline std::u16string
WideConcat15(std::u16string_view a, std::u16string_view b, std::u16string_view c,
             std::u16string_view d, std::u16string_view e, std::u16string_view f,
             std::u16string_view g, std::u16string_view h, std::u16string_view i,
             std::u16string_view j, std::u16string_view k, std::u16string_view l,
             std::u16string_view m, std::u16string_view n, std::u16string_view o) {
    return WideConcat({a, b, c, d, e, f, g, h, i, j, k, l, m, n, o});
}

} // namespace sorvan::plugin
