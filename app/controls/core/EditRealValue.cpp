/*
 * Holds the rules of a number entry and converts between its number and its text. The setters
 * store the limits as given, and CalcLimits derives from them the effective range that GetIniReal,
 * LimitValue and the checks read, so it has to run after every change to a limit or its include
 * flag. GetIniReal is the common fallback, both for text that does not parse and for a value
 * beyond an excluded limit.
 */
#include "EditRealValue.h"

#include "FctStrNumbers.h"
#include "NumberFormat.h"
#include "UtilCompNumbers.h"
#include "UtilCompText.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double LimitShift = 1e-21;
constexpr double LargestReal = 1e308;

double BoundReal(double Value) {
    // NaN has to be caught first: every comparison with it is false, so clamp would hand it back
    // unchanged. Infinities end at ±1e308.
    if (std::isnan(Value))
        return 0;
    return std::clamp(Value, -LargestReal, LargestReal);
}

// Tells whether the field changed, which decides whether a setter raises OnChange. Plain equality
// works for the reals because BoundReal has already replaced NaN, which never equals itself.
template <typename T> bool Store(T& Field, T Value) {
    if (Field == Value)
        return false;
    Field = Value;
    return true;
}

// Fixed text with trailing zeros dropped down to one decimal, then a final
// separator and "0" dropped as well (12.0 gives 12, 12.50 gives 12.5).
QString IntegerLikeText(double Value, int Decimals) {
    QString text = FloatToTextFixed(Value, 0, Decimals);
    const QString pointZero = QString(NumberFormat::decimalSeparator()) + u'0';
    // The size test keeps a text of just the separator and "0" from becoming empty.
    if (text.size() > 2 && text.endsWith(pointZero))
        text.chop(2);
    return text;
}

// "0" put after a leading sign until the text is Length characters long.
QString PadWithZeros(const QString& Text, int Length) {
    if (Text.size() >= Length)
        return Text;
    const bool signed_ = !Text.isEmpty() && (Text[0] == u'-' || Text[0] == u'+');
    QString padded = Text;
    // With Length 4, "-5" becomes "-005" and "5" becomes "0005".
    padded.insert(signed_ ? 1 : 0, QString(Length - Text.size(), u'0'));
    return padded;
}

} // namespace

void TOptions::SetAcceptClear(bool Value) {
    if (Store(FAcceptClear, Value))
        Changed(false);
}

void TOptions::SetIniReal(double Value) {
    if (Store(FIniReal, BoundReal(Value)))
        Changed(false);
}

void TOptions::SetMinReal(double Value) {
    if (!Store(FMinReal, BoundReal(Value)))
        return;
    // Comes before Changed so that a listener already sees the range that belongs to the new
    // limit.
    CalcLimits();
    Changed(false);
}

void TOptions::SetMaxReal(double Value) {
    if (!Store(FMaxReal, BoundReal(Value)))
        return;
    CalcLimits();
    Changed(false);
}

void TOptions::SetIncludeMin(bool Value) {
    if (!Store(FIncludeMin, Value))
        return;
    // While both limits are 0, CalcLimits sets the flag back to true, so false lasts only once a
    // limit other than 0 is set.
    CalcLimits();
    Changed(false);
}

void TOptions::SetIncludeMax(bool Value) {
    if (!Store(FIncludeMax, Value))
        return;
    CalcLimits();
    Changed(false);
}

void TOptions::SetNoDec(int Value) {
    // Clamped before the cast, as 300 would otherwise wrap to 44 in eight bits instead of ending
    // at 17.
    const auto bounded = static_cast<std::uint8_t>(std::clamp(Value, 0, MaxNoDec));
    if (Store(FNoDec, bounded))
        Changed(true);
}

void TOptions::SetUseAllDec(bool Value) {
    if (Store(FUseAllDec, Value))
        Changed(false);
}

void TOptions::SetPossibleInt(bool Value) {
    if (Store(FPossibleInt, Value))
        Changed(false);
}

void TOptions::SetNoFormat(bool Value) {
    if (Store(FNoFormat, Value))
        Changed(false);
}

// OnChange is not copied either: each object keeps its own listener.
void TOptions::Assign(const TOptions& Source) {
    FAcceptClear = Source.FAcceptClear;
    FIniReal = Source.FIniReal;
    FMinReal = Source.FMinReal;
    FMaxReal = Source.FMaxReal;
    FIncludeMin = Source.FIncludeMin;
    FIncludeMax = Source.FIncludeMax;
    FNoDec = Source.FNoDec;
    FUseAllDec = Source.FUseAllDec;
    FPossibleInt = Source.FPossibleInt;
    FNoFormat = Source.FNoFormat;
    CalcLimits();
}

void TOptions::CalcLimits() {
    // Two limits of 0 mean no limits. The effective limits then keep their former values, so
    // readers must test FTestLimits first.
    if (std::fabs(FMinReal) < LimitShift && std::fabs(FMaxReal) < LimitShift) {
        FTestLimits = false;
        FIncludeMin = true;
        FIncludeMax = true;
        return;
    }
    FTestLimits = true;
    // Limits may be given in either order. The include flags go with the effective ends: with
    // MinReal 10 and MaxReal 2, IncludeMin governs the 2.
    FLimMinReal = std::min(FMinReal, FMaxReal);
    FLimMaxReal = std::max(FMinReal, FMaxReal);
    if (!FIncludeMin)
        FLimMinReal += LimitShift;
    if (!FIncludeMax)
        FLimMaxReal -= LimitShift;
    if (FLimMinReal > FLimMaxReal)
        std::swap(FLimMinReal, FLimMaxReal);
}

double TOptions::GetIniReal() const {
    if (!FTestLimits)
        return FIniReal;
    if (std::fabs(FLimMaxReal - FLimMinReal) < LimitShift)
        return FLimMinReal / 2 + FLimMaxReal / 2; // no overflow near the largest reals
    if (FIniReal < FLimMinReal)
        return FLimMinReal;
    if (FIniReal > FLimMaxReal)
        return FLimMaxReal;
    return FIniReal;
}

bool TOptions::CheckLimRealValue(double Value) const {
    return !FTestLimits || (FLimMinReal <= Value && Value <= FLimMaxReal);
}

bool TOptions::CheckLimStrValue(const QString& Value) const {
    double number = 0;
    if (!ParseRealText(TrimBlanks(Value), number))
        return false;
    return !FTestLimits || (FLimMinReal <= number && number <= FLimMaxReal);
}

double TOptions::LimitValue(double Value) const {
    if (CheckLimRealValue(Value))
        return Value;
    if (Value < FLimMinReal && FIncludeMin)
        return FLimMinReal;
    if (Value > FLimMaxReal && FIncludeMax)
        return FLimMaxReal;
    // Reached when the crossed limit is excluded, and also for NaN, which fails every comparison
    // above.
    return GetIniReal();
}

void TOptions::Changed(bool CheckDesignMode) {
    if (OnChange)
        OnChange(CheckDesignMode);
}

QString DisplayValue(double Value, const TOptions& Options, const TDisplayState& State) {
    if (!State.HasNumber)
        return {};
    double value = std::isnan(Value) ? Options.GetIniReal() : BoundReal(Value);
    if (Options.NoFormat())
        return FloatToTextZero(Options.LimitValue(value));
    // Zeroing comes before limiting, so the result still obeys the limits: with included limits 1
    // and 5, a tiny value is shown as 1, not 0.
    if (std::fabs(value) < State.ValAproxZero)
        value = 0;
    value = Options.LimitValue(value);
    QString text;
    if (Options.PossibleInt())
        text = IntegerLikeText(value, Options.NoDec());
    else
        text = FloatToTextFixed(value, Options.UseAllDec() ? 1 : 0, Options.NoDec());
    if (State.UseZeroToSpace && State.MaxLength > 0)
        text = PadWithZeros(text, State.MaxLength);
    return text;
}

double CalcZeroThreshold(const TOptions& Options) {
    if (Options.NoFormat())
        return LimitShift;
    // Three decimals give 0.0001, a tenth of the last decimal shown. DisplayValue does not call
    // this but reads ValAproxZero from its state, so the caller has to carry the result over.
    return std::pow(10.0, -(Options.NoDec() + 1));
}

double ReadEditValue(const QString& Text, const TOptions& Options) {
    if (Options.AcceptClear() && Text.isEmpty())
        return 0;
    double value = 0;
    // The number is returned as typed, even outside the limits; holding it to them is left to the
    // caller.
    if (ParseRealText(Text, value))
        return value;
    return Options.GetIniReal();
}

double ScaleOptions(TOptions& Options, double Value, double FactToUM, int NoDec,
                    TEnteredValues& Entered, int RoundDecimals) {
    // All three are converted before the first setter runs, because GetIniReal depends on the
    // limits. With limits 1 and 5, initial value 2 and factor 1000, setting MinReal first would
    // make the range 5 to 1000 and the initial value 5 instead of 2.
    const double iniReal = Entered.Ini.Convert(Options.GetIniReal(), FactToUM);
    const double minReal = Entered.Min.Convert(Options.MinReal(), FactToUM);
    const double maxReal = Entered.Max.Convert(Options.MaxReal(), FactToUM);
    // Each setter that changes something raises OnChange at once, so a listener can meet the new
    // minimum beside the old maximum.
    Options.SetNoDec(NoDec);
    Options.SetMinReal(minReal);
    Options.SetMaxReal(maxReal);
    Options.SetIniReal(iniReal);
    return BoundReal(Entered.Value.Convert(Value, FactToUM, RoundDecimals));
}

QString PastedEditText(const QString& Text, int SelStart, int SelLength, const QString& Clip,
                       int MaxLength) {
    // A selection outside the text is cut to it, so replace gets a valid range.
    const qsizetype start = std::clamp<qsizetype>(SelStart, 0, Text.size());
    const qsizetype length = std::clamp<qsizetype>(SelLength, 0, Text.size() - start);
    // With 8 characters, 3 of them selected, and MaxLength 10, there is room for 5. The lower
    // bound of 0 matters when the text is already too long: left() takes a negative count as the
    // whole string.
    const qsizetype room = std::max<qsizetype>(0, MaxLength - (Text.size() - length));
    QString pasted = Text;
    pasted.replace(start, length, Clip.left(room));
    return FilterRealText(pasted);
}
