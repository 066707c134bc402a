// Reads the arguments of a LISP call strictly in order, testing each one's
// kind before its value is used. Every read returns false, and leaves the
// output alone, when the argument is missing or of another kind; the handler
// then returns RTERROR, which the dispatch swallows, so the caller gets nil.
//
//   ArgumentReader args;
//   std::int16_t code;
//   if (!args.integer(code)) return RTERROR;
#pragma once

#include "CadSdk.h"
#include "PlaneTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sorvan::plugin {

class ArgumentReader {
public:
    // The arguments of the call being served.
    ArgumentReader();
    explicit ArgumentReader(const ResultBuffer* arguments) : next_(arguments) {}

    bool atEnd() const { return next_ == nullptr; }

    // Any one argument (a list with everything up to its closing bracket).
    bool any();
    // A string.
    bool text(std::u16string& out);
    // A string, or nil for the empty string.
    bool textOrNil(std::u16string& out);
    // A short or long integer taken as a 16-bit signed integer (low 16 bits).
    bool integer(std::int16_t& out);
    // The same, or nil for the given value.
    bool integerOrNil(std::int16_t& out, std::int16_t nilValue);
    // A short or long integer at full width.
    bool longInteger(std::int32_t& out);
    // A real; an integer in its place is a bad argument.
    bool real(double& out);
    // T or nil.
    bool switchValue(bool& out);
    // An entity name; the OrNil form gives {0, 0} for nil.
    bool entity(SdkName out);
    bool entityOrNil(SdkName out);
    // A selection set.
    bool selectionSet(SdkName out);
    // A list holding only strings (in order), or nil for none.
    bool textListOrNil(std::vector<std::u16string>& out);
    // A list holding only 2-D or 3-D points (z 0 for a 2-D one), or nil for
    // none.
    bool pointListOrNil(std::vector<Point3D>& out);

    // The arguments not read yet.
    const ResultBuffer* rest() const { return next_; }

private:
    const ResultBuffer* take(short type);
    // The closing RTLE of a list at the next argument whose items are all of
    // one of the two types; null for anything else.
    const ResultBuffer* listEnd(short type, short otherType) const;

    const ResultBuffer* next_;
};

} // namespace sorvan::plugin
