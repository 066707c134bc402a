// The SDK's screen calls: temporary vectors and command-line printing, run
// through the drawing's LISP session like the other calls.
#include "CadSdkScreen.h"
#include "SdkHost.h"
#include "SdkText.h"

#include <cstdarg>
#include <cstdio>
#include <string>

using cadhost::lisp::Value;
using cadhost::sdk::Host;

namespace {

Value point(const SdkPoint p) {
    return cadhost::lisp::list({Value::real(p[0]), Value::real(p[1]), Value::real(p[2])});
}

// One %f directive's width and precision ("%0.5f", "%8.3f", "%f").
std::string formatReal(std::u16string_view spec, double value) {
    // The caller passes only digits and dots, so narrowing each unit to a char loses nothing.
    std::string c(spec.begin(), spec.end());
    // Room for the largest double at the default precision: 309 digits, the point and 6 decimals.
    // A wider directive is cut to 511 characters.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, ("%" + c + "f").c_str(), value);
    return buffer;
}

} // namespace

extern "C" {

int acedGrDraw(const SdkPoint from, const SdkPoint to, int colour, int highlight) {
    if (!from || !to) {
        return RTERROR;
    }
    // Success means that callLisp gave a value, even nil; only a missing drawing or a LISP error
    // gives RTERROR.
    return Host::instance().callLisp("grdraw", {point(from), point(to), Value::integer(colour),
                                                Value::integer(highlight)})
               ? RTNORM
               : RTERROR;
}

int acutPrintf(const char16_t* format, ...) {
    if (!format) {
        return RTERROR;
    }
    va_list arguments;
    va_start(arguments, format);
    std::u16string_view f(format);
    std::string out;
    for (std::size_t i = 0; i < f.size(); ++i) {
        // A percent sign as the last character starts no directive and is printed as it is.
        if (f[i] != u'%' || i + 1 >= f.size()) {
            out += cadhost::sdk::toLispText(f.substr(i, 1));
            continue;
        }
        std::size_t end = i + 1;
        // Stops at the directive letter. For "%0.5f" with i at 0, end becomes 4 and the text
        // between, "0.5", goes to formatReal.
        while (end < f.size() && ((f[end] >= u'0' && f[end] <= u'9') || f[end] == u'.')) {
            ++end;
        }
        // If the format ends within the digits, a percent sign stands in for the letter, so the
        // last branch runs and takes no argument.
        const char16_t directive = end < f.size() ? f[end] : u'%';
        if (directive == u's') {
            const char16_t* text = va_arg(arguments, const char16_t*);
            out += cadhost::sdk::toLispText(text ? text : u"");
        } else if (directive == u'd') {
            out += std::to_string(va_arg(arguments, int));
        } else if (directive == u'f') {
            out += formatReal(f.substr(i + 1, end - i - 1), va_arg(arguments, double));
        } else {
            // Reached for "%%", which prints one percent sign and takes no argument.
            out += '%';
        }
        i = end;
    }
    va_end(arguments);
    // The text is collected first and printed by a single princ, so a failed call prints no part
    // through an earlier one.
    return Host::instance().callLisp("princ", {cadhost::lisp::makeString(out)}) ? RTNORM : RTERROR;
}

} // extern "C"
