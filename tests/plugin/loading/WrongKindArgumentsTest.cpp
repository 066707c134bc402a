// Every built LISP function, called with one argument replaced by a value
// of another kind, answers nil without a LISP error.
#include "SdkTestHost.h"

#include <string>
#include <vector>

namespace {

// The kinds of argument the plug-in's functions take.
enum class ArgKind {
    Text,
    TextOrNil,
    Integer,
    IntegerOrNil,
    Real,
    // Takes T or nil, so nil is a proper value here and not a missing one.
    Switch,
    Entity,
    EntityOrNil,
    SelectionSet,
    // A list of strings, or nil in place of the list.
    TextListOrNil,
    // Any value at all: never replaced.
    Any
};

// A sample of each kind of LISP value, and which argument kinds accept it.
struct Sample {
    // LISP source pasted into the call as it stands. Lists and the symbol are therefore quoted,
    // while the bare car is evaluated and passes the function itself.
    const char* text;
    // The test skips the sample for these kinds. An empty list makes it wrong for every kind
    // except Any. A kind left out by mistake would make the test expect nil from a valid call.
    std::vector<ArgKind> acceptedBy;
};

// Integers and reals are kept strictly apart: 7 is a wrong value for Real, and 2.5 for Integer.
// 70000 does not fit in 16 bits and still counts as a proper integer.
const std::vector<Sample> samples = {
    {"nil",
     {ArgKind::TextOrNil, ArgKind::IntegerOrNil, ArgKind::Switch, ArgKind::EntityOrNil,
      ArgKind::TextListOrNil}},
    {"T", {ArgKind::Switch}},
    {"7", {ArgKind::Integer, ArgKind::IntegerOrNil}},
    {"70000", {ArgKind::Integer, ArgKind::IntegerOrNil}},
    {"2.5", {ArgKind::Real}},
    {"\"text\"", {ArgKind::Text, ArgKind::TextOrNil}},
    {"'(1.0 2.0)", {}},
    {"'(1.0 2.0 3.0)", {}},
    {"'(1 \"a\" (2))", {}},
    {"'(\"a\" \"b\")", {ArgKind::TextListOrNil}},
    {"'(\"a\" . 2)", {}},
    {"(entlast)", {ArgKind::Entity, ArgKind::EntityOrNil}},
    {"(ssadd)", {ArgKind::SelectionSet}},
    {"car", {}},
    {"'symbol", {}},
};

// A value each kind accepts.
const char* validSample(ArgKind kind) {
    // The result fills the positions that are not being replaced, so it has to suit its kind;
    // otherwise the nil could come from the wrong argument.
    switch (kind) {
    case ArgKind::Text:
    case ArgKind::TextOrNil:
        return "\"text\"";
    case ArgKind::Integer:
    case ArgKind::IntegerOrNil:
        return "7";
    case ArgKind::Real:
        return "2.5";
    case ArgKind::Switch:
        return "T";
    case ArgKind::Entity:
    case ArgKind::EntityOrNil:
    case ArgKind::Any:
        // Needs an entity in the drawing, since entlast gives nil in an empty one.
        return "(entlast)";
    case ArgKind::SelectionSet:
        // Selects everything in the drawing, which is the line the test makes beforehand.
        return "(ssget \"X\")";
    case ArgKind::TextListOrNil:
        return "'(\"LINE\")";
    }
    return "nil";
}

// One row per built function: its arguments' kinds in order.
struct FunctionRow {
    const char* name;
    // The length is also the number of arguments in the generated call, and the position of a kind
    // is the position of its argument.
    std::vector<ArgKind> arguments;
};

// A new function needs only a row here. In the row of qvfi the first argument is Any, so just its
// two switches are ever replaced.
const std::vector<FunctionRow> functionRows = {
    {"qvrt", {ArgKind::Text}},
    {"qvch", {ArgKind::Integer}},
    {"qvlm", {ArgKind::Text, ArgKind::Integer}},
    {"qvcm",
     {ArgKind::Integer, ArgKind::Integer, ArgKind::Text, ArgKind::Text, ArgKind::Text,
      ArgKind::Text, ArgKind::Text, ArgKind::Text, ArgKind::Switch, ArgKind::Switch,
      ArgKind::Integer}},
    {"qvfr", {ArgKind::Text, ArgKind::Text}},
    {"qvfd", {ArgKind::Text}},
    {"qvfc", {ArgKind::Text, ArgKind::Text}},
    {"qvgl", {ArgKind::Text, ArgKind::Text}},
    {"qvwl", {ArgKind::Text, ArgKind::Text}},
    {"qvlr", {ArgKind::Text, ArgKind::Switch, ArgKind::IntegerOrNil, ArgKind::IntegerOrNil}},
    {"qvow", {ArgKind::Text, ArgKind::Text, ArgKind::Text}},
    {"qvlw", {ArgKind::Switch}},
    {"qvmc", {ArgKind::Text}},
    {"qvip", {ArgKind::Text, ArgKind::Integer, ArgKind::Switch}},
    {"qvzp", {ArgKind::Entity}},
    {"qvsz", {ArgKind::Entity, ArgKind::Text}},
    {"qvfe", {ArgKind::SelectionSet, ArgKind::TextOrNil}},
    {"qvee",
     {ArgKind::SelectionSet, ArgKind::TextListOrNil, ArgKind::EntityOrNil, ArgKind::Integer,
      ArgKind::Integer, ArgKind::Integer}},
    {"qvke",
     {ArgKind::SelectionSet, ArgKind::Text, ArgKind::TextListOrNil, ArgKind::Real, ArgKind::Real,
      ArgKind::Real, ArgKind::Integer, ArgKind::Integer, ArgKind::Integer, ArgKind::Integer}},
    {"qvif", {ArgKind::Text, ArgKind::Real, ArgKind::Text, ArgKind::TextListOrNil}},
    {"qvdp", {ArgKind::Text}},
    {"qvpr", {ArgKind::Entity}},
    {"qvto", {ArgKind::Entity, ArgKind::Real, ArgKind::Real, ArgKind::Real}},
    {"qvtp", {ArgKind::Entity, ArgKind::Switch, ArgKind::Switch, ArgKind::Real}},
    {"qvvp", {ArgKind::Entity}},
    {"qvpi", {ArgKind::Entity, ArgKind::Integer}},
    {"qvfi", {ArgKind::Any, ArgKind::Switch, ArgKind::Switch}},
    {"qvfp", {ArgKind::Entity, ArgKind::Real}},
    {"qvwp", {ArgKind::Integer,       ArgKind::Integer, ArgKind::Switch, ArgKind::SelectionSet,
              ArgKind::SelectionSet,  ArgKind::Integer, ArgKind::Switch, ArgKind::Text,
              ArgKind::Real,          ArgKind::Real,    ArgKind::Text,   ArgKind::Real,
              ArgKind::Text,          ArgKind::Text,    ArgKind::Text,   ArgKind::Text,
              ArgKind::Text,          ArgKind::Text,    ArgKind::Text,   ArgKind::Text,
              ArgKind::Text,          ArgKind::Text,    ArgKind::Text,   ArgKind::Text,
              ArgKind::TextListOrNil, ArgKind::Real,    ArgKind::Real}},
    {"qvwm",
     {ArgKind::Text, ArgKind::SelectionSet, ArgKind::Integer, ArgKind::Text, ArgKind::Text,
      ArgKind::Text, ArgKind::Text, ArgKind::Text, ArgKind::Text, ArgKind::Text, ArgKind::Real,
      ArgKind::Text, ArgKind::TextListOrNil, ArgKind::Real}},
    {"qvwc",
     {ArgKind::Text, ArgKind::Integer, ArgKind::Text, ArgKind::Integer, ArgKind::Integer,
      ArgKind::Switch, ArgKind::Text}},
    {"qvlf", {ArgKind::SelectionSet}},
    {"qvpe",
     {ArgKind::Switch, ArgKind::Entity, ArgKind::Switch, ArgKind::TextOrNil, ArgKind::TextOrNil}},
    {"qvgp",
     {ArgKind::Entity, ArgKind::Switch, ArgKind::Integer, ArgKind::Real, ArgKind::Integer,
      ArgKind::Integer, ArgKind::Real, ArgKind::Real, ArgKind::Real, ArgKind::Switch,
      ArgKind::TextOrNil, ArgKind::Real}},
};

class WrongKindArguments : public SdkTestHost {};

// Goes through row, argument position and sample, replacing one argument at a time. For qvlm that
// makes 27 calls: 14 of the 15 samples are wrong for its text and 13 for its integer.
TEST_F(WrongKindArguments, EachArgumentOfAnotherKindGivesNilAndNoError) {
    host().openDocument();
    load(std::string(PLUGIN_DIR) + "/SRNal64.dll");
    // Has to come before the calls: this line is what entlast and ssget find. Without it the
    // arguments meant to be valid would be nil as well.
    eval("(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 1.0 0.0)))");
    for (const FunctionRow& row : functionRows) {
        for (std::size_t replaced = 0; replaced < row.arguments.size(); ++replaced) {
            if (row.arguments[replaced] == ArgKind::Any) {
                continue;
            }
            for (const Sample& sample : samples) {
                // A sample that suits this position would make the call valid, and its answer
                // would not have to be nil.
                if (std::find(sample.acceptedBy.begin(), sample.acceptedBy.end(),
                              row.arguments[replaced]) != sample.acceptedBy.end()) {
                    continue;
                }
                std::string call = std::string("(") + row.name;
                for (std::size_t i = 0; i < row.arguments.size(); ++i) {
                    call += " ";
                    // With position 1 of qvlm replaced by the sample 2.5, the finished call is
                    // (qvlm "text" 2.5).
                    call += i == replaced ? sample.text : validSample(row.arguments[i]);
                }
                call += ")";
                // Puts the whole call into a failure message, which is otherwise the same for all
                // combinations.
                SCOPED_TRACE(call);
                // One comparison covers both demands, because eval returns a LISP error as text
                // beginning with "error:", which differs from "nil".
                EXPECT_EQ(eval(call), "nil");
            }
        }
    }
}

} // namespace
