/*
 * Turns numbers into the text a drawing shows. formatRtos chooses the form by mode: decimal text,
 * built on formatFixed and then trimmed, or feet and inches with a reduced fraction. A number or
 * mode it cannot express gives nullopt instead of a text.
 */
#include "LispNumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace cadhost::lisp {

std::string formatFixed(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 15);
    // Enough for the longest case: a sign, 309 digits, the point and 15 decimals.
    char buf[400];
    auto [ptr, ec] =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string text(buf, ec == std::errc() ? ptr : buf);
    // Small negative values can round to "-0.00"; the sign goes only if nothing but zeros follows,
    // so "-0.01" keeps it.
    if (text == "-0" ||
        (text.starts_with("-0.") && text.find_first_not_of('0', 3) == std::string::npos)) {
        text.erase(0, 1); // no negative zero
    }
    return text;
}

namespace {

std::string decimal(double value, int precision, int dimzin) {
    std::string text = formatFixed(value, precision);
    // Without a point the zeros belong to the number, and "100" would shrink to "1". This must
    // come before the leading zero is dropped: "0.00" ends as "0", whereas ".00" would be trimmed
    // to nothing.
    if ((dimzin & 8) != 0 && text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    if ((dimzin & 4) != 0) {
        if (text.starts_with("0.")) {
            text.erase(0, 1);
        } else if (text.starts_with("-0.")) {
            text.erase(1, 1);
        }
    }
    return text;
}

std::string architectural(double inches, int precision) {
    const std::int64_t denominator = std::int64_t(1) << std::clamp(precision, 0, 8);
    const bool negative = inches < 0;
    // Rounds once, in the smallest fraction, so carries work out by themselves. With precision 4,
    // 30.5 is 488 sixteenths: 2 feet of 192, 6 inches, and 8/16 reduced to 1/2, giving 2'-6 1/2".
    const double scaled = std::round(std::fabs(inches) * double(denominator));
    // Below this limit a double still holds whole numbers exactly. The negated test catches NaN
    // too, and the empty text becomes nullopt in formatRtos.
    if (!(scaled < 9e15)) {
        return {};
    }
    const auto units = std::int64_t(scaled);
    const std::int64_t perFoot = 12 * denominator;
    const std::int64_t feet = units / perFoot;
    const std::int64_t rest = units % perFoot;
    const std::int64_t wholeInches = rest / denominator;
    std::int64_t numerator = rest % denominator;
    std::int64_t denom = denominator;
    std::string text = (negative && units != 0 ? "-" : "") + std::to_string(feet) + "'-" +
                       std::to_string(wholeInches);
    if (numerator != 0) {
        const std::int64_t g = std::gcd(numerator, denom);
        numerator /= g;
        denom /= g;
        text += " " + std::to_string(numerator) + "/" + std::to_string(denom);
    }
    return text + "\"";
}

} // namespace

std::optional<std::string> formatRtos(double value, int mode, int precision, int dimzin) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    switch (mode) {
    case 2:
        return decimal(value, precision, dimzin);
    case 4: {
        std::string text = architectural(value, precision);
        return text.empty() ? std::nullopt : std::optional<std::string>(text);
    }
    default:
        return std::nullopt;
    }
}

} // namespace cadhost::lisp
