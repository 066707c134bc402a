#include "EntryPasteFuzzTarget.h"

#include "EditRealValue.h"
#include "FctStrNumbers.h"
#include "FuzzInput.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

double RealAt(const std::uint8_t* data) {
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    return value;
}

} // namespace

int FuzzEntryPaste(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t header = 3 + 3 * sizeof(double);
    if (size < header)
        return 0;
    const std::uint8_t flags = data[0];
    TOptions options;
    options.SetNoDec(data[1]);
    options.SetMinReal(RealAt(data + 3));
    options.SetMaxReal(RealAt(data + 11));
    options.SetIniReal(RealAt(data + 19));
    options.SetIncludeMin(!(flags & 2));
    options.SetIncludeMax(!(flags & 4));
    options.SetUseAllDec(!(flags & 8));
    options.SetPossibleInt(flags & 16);
    options.SetAcceptClear(flags & 64);
    TDisplayState state;
    state.UseZeroToSpace = flags & 32;
    state.MaxLength = data[2];
    state.ValAproxZero = CalcZeroThreshold(options);
    FuzzCheck(options.NoDec() <= TOptions::MaxNoDec);
    FuzzCheck(std::isfinite(options.GetIniReal()));

    const QString clip = FuzzText(flags & 1, data + header, size - header);
    const QString pasted = PastedEditText("12.5", 0, 4, clip, state.MaxLength);
    FuzzCheck(pasted.size() <= std::max(state.MaxLength, 0));
    if (options.AcceptClear() && pasted.isEmpty())
        return 0; // the entry stays empty
    const double value = ReadEditValue(pasted, options);
    FuzzCheck(std::isfinite(value));
    const QString shown = DisplayValue(value, options, state);
    double back = 0;
    FuzzCheck(ParseRealText(shown, back));
    // The text shown stands for the limited value within half a unit of its
    // last decimal (16 significant digits for the largest values).
    // Values beyond ±1e308 are shown at that bound.
    const double bounded = std::clamp(value, -1e308, 1e308);
    const double limited =
        options.LimitValue(std::fabs(bounded) < state.ValAproxZero ? 0.0 : bounded);
    FuzzCheck(options.CheckLimRealValue(limited));
    // Both sides are binary reals: a few units in the last place more.
    const double unit = 0.5 * std::pow(10.0, -options.NoDec());
    const double magnitude = std::fabs(limited);
    const double lastPlace = std::nextafter(magnitude, INFINITY) - magnitude;
    FuzzCheck(std::fabs(back - limited) <=
              std::max(unit * 1.000001 + 4 * lastPlace, magnitude * 1e-15));
    return 0;
}
