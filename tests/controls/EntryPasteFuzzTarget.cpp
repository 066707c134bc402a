/*
 * Turns a byte string into entry options and a clipboard text, pastes the text into an entry and
 * checks that the value read from it survives being shown and parsed again. The first 27 bytes
 * hold flags, decimals, length and three reals; the rest is the text. A broken rule stops the
 * process through Check.
 */
#include "EntryPasteFuzzTarget.h"

#include "EditRealValue.h"
#include "FctStrNumbers.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The trap also works in builds with NDEBUG, where an assert would vanish.
void Check(bool rule) {
    if (!rule)
        __builtin_trap();
}

QString PastedText(bool utf16, const std::uint8_t* data, std::size_t size) {
    if (!utf16)
        return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // An odd last byte is dropped: five bytes give two characters. Unpaired surrogates get through
    // here, while UTF-8 decoding would replace them.
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(data[2 * i] | (data[2 * i + 1] << 8)));
    return text;
}

double RealAt(const std::uint8_t* data) {
    double value = 0;
    // The reals start at odd offsets, so they are copied and not dereferenced. NaN and infinity
    // can come out too.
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
    // The raw byte can ask for 255 decimals and the start value can be NaN, so the setters must
    // have limited both.
    Check(options.NoDec() <= TOptions::MaxNoDec);
    Check(std::isfinite(options.GetIniReal()));

    const QString clip = PastedText(flags & 1, data + header, size - header);
    const QString pasted = PastedEditText("12.5", 0, 4, clip, state.MaxLength);
    Check(pasted.size() <= std::max(state.MaxLength, 0));
    if (options.AcceptClear() && pasted.isEmpty())
        return 0; // the entry stays empty
    const double value = ReadEditValue(pasted, options);
    Check(std::isfinite(value));
    const QString shown = DisplayValue(value, options, state);
    double back = 0;
    Check(ParseRealText(shown, back));
    // The text shown stands for the limited value within half a unit of its
    // last decimal (16 significant digits for the largest values).
    const double limited = options.LimitValue(std::fabs(value) < state.ValAproxZero ? 0.0 : value);
    Check(options.CheckLimRealValue(limited));
    // Both sides are binary reals: a few units in the last place more.
    const double unit = 0.5 * std::pow(10.0, -options.NoDec());
    const double magnitude = std::fabs(limited);
    const double lastPlace = std::nextafter(magnitude, INFINITY) - magnitude;
    // For 12.34 with two decimals the first term rules, about 0.005; at 1e15 the second one rules
    // and allows about 1.
    Check(std::fabs(back - limited) <=
          std::max(unit * 1.000001 + 4 * lastPlace, magnitude * 1e-15));
    return 0;
}
