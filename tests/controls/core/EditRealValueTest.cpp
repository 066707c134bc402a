/*
 * Sends typed texts through the routines behind a number entry and checks what comes out, without
 * a widget. A TOptions holds the limits, the initial value and the format, ReadEditValue turns a
 * text into a number by them, and DisplayValue turns the number into the text shown, with a
 * TDisplayState for padding and the zero threshold. ScaleOptions converts a value and its options
 * to another unit, and the TEnteredValues passed along keeps what was entered between the calls.
 * The last tests cover change notices and extreme numbers.
 */
#include "EditRealValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

struct Shown {
    QString text;
    bool accepted; // the text passes the exit check (no beep)
};

// What the entry shows for a typed text on leaving it, and whether the text
// passed the check.
Shown leave(const TOptions& options, const QString& typed, const TDisplayState& state = {}) {
    // The text goes two ways: it is read and formatted for display, and the raw text is checked on
    // its own. A refused text therefore still gives something to show, as "100" under a limit of
    // 50 shows 50.0 and is not accepted.
    return {DisplayValue(ReadEditValue(typed, options), options, state),
            options.CheckLimStrValue(typed)};
}

TEST(EditReal, ValueCoreEdgeCases) {
    struct Case {
        const char* name;
        std::function<void(TOptions&, TDisplayState&)> setup;
        QString typed;
        QString shown;
        bool accepted;
    };
    // The inner lambda captures by value because it runs after limits has returned. The limits go
    // in as given, so limits(10, 2, 5) sets a minimum of 10 and a maximum of 2, and the cases
    // expect the range 2 to 10.
    const auto limits = [](double min, double max, double ini) {
        return [=](TOptions& o, TDisplayState&) {
            o.SetMinReal(min);
            o.SetMaxReal(max);
            o.SetIniReal(ini);
        };
    };
    const Case cases[] = {
        {"above the upper limit",
         [](TOptions& o, TDisplayState&) {
             o.SetMinReal(0.5);
             o.SetMaxReal(50);
             o.SetIniReal(1.5);
             // With UseAllDec off the limit shows as 50.0, not with all four decimals as 50.0000.
             o.SetNoDec(4);
             o.SetUseAllDec(false);
         },
         "100", "50.0", false},
        {"excluded upper limit itself",
         [](TOptions& o, TDisplayState&) {
             o.SetMaxReal(400);
             o.SetIncludeMax(false);
             o.SetIniReal(7);
         },
         "400", "400.000", true},
        {"beyond an excluded upper limit",
         [](TOptions& o, TDisplayState&) {
             o.SetMaxReal(400);
             // An excluded limit is no value to fall back on: 500 gives the initial value 7, where
             // an included limit would give 400.
             o.SetIncludeMax(false);
             o.SetIniReal(7);
         },
         "500", "7.000", false},
        {"swapped limits, below", limits(10, 2, 5), "1", "2.000", false},
        {"swapped limits, inside", limits(10, 2, 5), "9.5", "9.500", true},
        {"not a number", limits(10, 2, 5), "12a", "5.000", false},
        {"initial value outside the limits", limits(10, 2, 50), "x", "10.000", false},
        {"no limits", limits(0, 0, 0), "-1e6", "-1000000.000", true},
        {"below the zero threshold", limits(0, 0, 0), "0.00004", "0.000", true},
        {"whole number as integer",
         [](TOptions& o, TDisplayState&) {
             o.SetPossibleInt(true);
             o.SetNoDec(2);
         },
         "3", "3", true},
        {"fraction with possible integer",
         [](TOptions& o, TDisplayState&) {
             o.SetPossibleInt(true);
             o.SetNoDec(2);
         },
         "3.50", "3.5", true},
        {"zero padding",
         [](TOptions& o, TDisplayState& s) {
             o.SetNoDec(2);
             s.UseZeroToSpace = true;
             // The zeros fill the text up to MaxLength: "5.00" has four characters, so four zeros
             // go in front. In the next case the sign counts too and stays first, which leaves
             // room for three.
             s.MaxLength = 8;
         },
         "5", "00005.00", true},
        {"zero padding after the sign",
         [](TOptions& o, TDisplayState& s) {
             o.SetNoDec(2);
             s.UseZeroToSpace = true;
             s.MaxLength = 8;
         },
         "-5", "-0005.00", true},
        {"general format", [](TOptions& o, TDisplayState&) { o.SetNoFormat(true); }, "0", "0.0",
         true},
        {"no number shown", [](TOptions&, TDisplayState& s) { s.HasNumber = false; }, "5", "",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TOptions options;
        TDisplayState state;
        c.setup(options, state);
        // The threshold is calculated from the options, so it has to follow the setup of the case.
        state.ValAproxZero = CalcZeroThreshold(options);
        const Shown shown = leave(options, c.typed, state);
        EXPECT_EQ(shown.text, c.shown);
        EXPECT_EQ(shown.accepted, c.accepted);
        // What is shown reads back as the value shown.
        if (!shown.text.isEmpty()) {
            EXPECT_EQ(DisplayValue(ReadEditValue(shown.text, options), options, state), shown.text);
        }
    }
}

// LimMinReal and LimMaxReal give the limits in ascending order, whichever setter received the
// larger one.
TEST(EditReal, LimitsFollowTheOptions) {
    TOptions options;
    options.SetMinReal(10);
    options.SetMaxReal(2);
    EXPECT_TRUE(options.TestLimits());
    EXPECT_EQ(options.LimMinReal(), 2);
    EXPECT_EQ(options.LimMaxReal(), 10);

    // Both limits 0: no limits, and the include flags turn back on.
    TOptions open;
    open.SetIncludeMin(false);
    EXPECT_TRUE(open.IncludeMin());
    EXPECT_FALSE(open.TestLimits());
    EXPECT_TRUE(open.CheckLimRealValue(-1e300));

    // Equal limits: the initial value is their mean.
    TOptions fixed;
    fixed.SetMinReal(4);
    fixed.SetMaxReal(4);
    fixed.SetIniReal(100);
    EXPECT_EQ(fixed.GetIniReal(), 4);
}

TEST(EditReal, AcceptClearReadsAnEmptyTextAsZero) {
    TOptions options;
    options.SetAcceptClear(true);
    options.SetIniReal(3);
    EXPECT_EQ(ReadEditValue("", options), 0);
    // Only the empty text counts as cleared; a text that is no number still gives the initial
    // value.
    EXPECT_EQ(ReadEditValue("junk", options), 3);
    EXPECT_EQ(DisplayValue(0, options, {}), "0.000");
}

TEST(EditReal, ScaleValueConvertsValueAndLimits) {
    TOptions options;
    options.SetMinReal(0.5);
    options.SetMaxReal(50);
    options.SetIniReal(1.5);
    TEnteredValues entered;
    // The options are converted in place and only the value is returned. With 0 decimals asked
    // for, 1500 is then shown without any, where the default format would give 1500.000.
    const double value = ScaleOptions(options, 1.5, 1000, 0, entered);
    EXPECT_EQ(value, 1500);
    EXPECT_EQ(options.LimMinReal(), 500);
    EXPECT_EQ(options.LimMaxReal(), 50000);
    EXPECT_EQ(options.IniReal(), 1500);
    EXPECT_EQ(DisplayValue(value, options, {}), "1500");
}

// Back in the unit they were entered in, the value and the limits are the
// ones entered; a value converted onwards is rounded as asked, and one typed
// in between is the new entered value.
TEST(EditReal, ScaleValueBackToItsUnitGivesTheEnteredValues) {
    TOptions options;
    options.SetMinReal(0);
    options.SetIncludeMin(false);
    options.SetMaxReal(0.5);
    options.SetIniReal(0.03);
    TEnteredValues entered;
    constexpr double toFeet = 1000 / 304.8;
    // 0.03 times 3.28084 is 0.0984252, which the last argument rounds to four decimals, 0.0984.
    double value = ScaleOptions(options, 0.03, toFeet, 15, entered, 4);
    EXPECT_DOUBLE_EQ(value, 0.0984) << "not 0.098425196850394";
    // The same TEnteredValues has to go through the whole chain of calls, since it is what links
    // the converted numbers to the entered ones.
    value = ScaleOptions(options, value, 1 / toFeet, 15, entered, 4);
    EXPECT_EQ(value, 0.03);
    EXPECT_EQ(options.MaxReal(), 0.5);
    EXPECT_EQ(options.IniReal(), 0.03);
    // 5 mm to inch and back, many times over.
    TOptions page;
    page.SetMaxReal(100);
    TEnteredValues margin;
    value = 5;
    for (int i = 0; i < 5; ++i) {
        value = ScaleOptions(page, value, 1 / 25.4, 4, margin);
        value = ScaleOptions(page, value, 25.4, 2, margin);
        EXPECT_EQ(value, 5);
    }
    // Typed in inch: that is the entered value from then on.
    value = ScaleOptions(page, value, 1 / 25.4, 4, margin);
    // 0.1234 is not the 0.1969 that the call before returned, so it counts as typed. In mm it
    // becomes 3.13, and calculating back from that would give 0.1232; the 0.1234 expected below
    // can only come from the entered value.
    value = ScaleOptions(page, 0.1234, 25.4, 2, margin);
    EXPECT_EQ(ScaleOptions(page, value, 1 / 25.4, 4, margin), 0.1234);
}

TEST(EditReal, SettersRaiseChangeOnlyForNewValues) {
    TOptions options;
    int changes = 0;
    int designChecks = 0;
    options.OnChange = [&](bool checkDesignMode) {
        ++changes;
        designChecks += checkDesignMode ? 1 : 0;
    };
    // 3 decimals and a minimum of 0 are what new options already hold, so neither call may raise
    // OnChange.
    options.SetNoDec(3);
    options.SetMinReal(0);
    EXPECT_EQ(changes, 0);
    options.SetNoDec(2);
    options.SetMaxReal(9);
    EXPECT_EQ(changes, 2);
    // Just one of the two changes passes checkDesignMode as true.
    EXPECT_EQ(designChecks, 1);
    // Assign copies without raising.
    TOptions copy;
    copy.Assign(options);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(copy.LimMaxReal(), 9);
}

TEST(EditReal, AbsurdOptionsAreBounded) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double Inf = std::numeric_limits<double>::infinity();
    TOptions options;
    options.SetNoDec(100);
    EXPECT_EQ(options.NoDec(), TOptions::MaxNoDec);
    options.SetIniReal(NaN);
    EXPECT_EQ(options.IniReal(), 0);
    // An infinite limit is brought to the finite -1e308, so that calculations with the limits have
    // a number to work on.
    options.SetMinReal(-Inf);
    options.SetMaxReal(1e308);
    EXPECT_EQ(options.LimMinReal(), -1e308);
    // Equal limits at the largest reals: their mean does not overflow.
    TOptions largest;
    // Adding the two before halving would give -2e308, which is beyond the range of a double and
    // becomes minus infinity.
    largest.SetMinReal(-1e308);
    largest.SetMaxReal(-1e308);
    EXPECT_EQ(largest.GetIniReal(), -1e308);
    TDisplayState state;
    state.ValAproxZero = CalcZeroThreshold(options);
    // Whatever the number, the text shown must read back as a finite value inside the limits, NaN
    // and the infinities included.
    for (const double value : {NaN, Inf, -Inf, 1e308, -1e300, 1e-300}) {
        SCOPED_TRACE(value);
        const QString text = DisplayValue(value, options, state);
        const double read = ReadEditValue(text, options);
        EXPECT_TRUE(std::isfinite(read)) << text.toStdString();
        EXPECT_TRUE(options.CheckLimRealValue(read)) << text.toStdString();
    }
}

} // namespace
