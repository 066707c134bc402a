#pragma once

#include "UnitSystems.h"

#include <QString>

#include <cstdint>
#include <functional>

// The value rules of a number entry: limits, the initial value that stands in
// for a text that is no number, and how a value is shown. Every setter does
// nothing when the value is unchanged and otherwise raises OnChange. Reals
// that are not finite or beyond ±1e308 are bounded to 0 and ±1e308.
// The decimals of a value kept at full precision; its edit shows only the
// decimals the value has.
inline constexpr int FullPrecisionDecimals = 15;

class TOptions {
public:
    // Raised by every setter that changes a value; CheckDesignMode is true
    // only for NoDec.
    std::function<void(bool CheckDesignMode)> OnChange;

    static constexpr int MaxNoDec = 17;

    bool AcceptClear() const { return FAcceptClear; }
    double IniReal() const { return FIniReal; }
    double MinReal() const { return FMinReal; }
    double MaxReal() const { return FMaxReal; }
    bool IncludeMin() const { return FIncludeMin; }
    bool IncludeMax() const { return FIncludeMax; }
    int NoDec() const { return FNoDec; }
    bool UseAllDec() const { return FUseAllDec; }
    bool PossibleInt() const { return FPossibleInt; }
    bool NoFormat() const { return FNoFormat; }
    double LimMinReal() const { return FLimMinReal; }
    double LimMaxReal() const { return FLimMaxReal; }
    bool TestLimits() const { return FTestLimits; }

    void SetAcceptClear(bool Value);
    void SetIniReal(double Value);
    void SetMinReal(double Value);
    void SetMaxReal(double Value);
    void SetIncludeMin(bool Value);
    void SetIncludeMax(bool Value);
    // Clamped to MaxNoDec.
    void SetNoDec(int Value);
    void SetUseAllDec(bool Value);
    void SetPossibleInt(bool Value);
    void SetNoFormat(bool Value);

    // Copies the published values of Source without raising OnChange, then
    // computes the limits.
    void Assign(const TOptions& Source);

    // The effective limits from MinReal, MaxReal, IncludeMin and IncludeMax.
    void CalcLimits();
    // The initial value brought within the effective limits.
    double GetIniReal() const;
    bool CheckLimRealValue(double Value) const;
    // The blank-trimmed text: with limits a number within them, without any
    // number.
    bool CheckLimStrValue(const QString& Value) const;
    // A value within the limits; an excluded limit that was crossed gives the
    // initial value.
    double LimitValue(double Value) const;

    void Changed(bool CheckDesignMode);

private:
    bool FAcceptClear = false;
    double FIniReal = 0;
    double FMinReal = 0;
    double FMaxReal = 0;
    bool FIncludeMin = true;
    bool FIncludeMax = true;
    std::uint8_t FNoDec = 3;
    bool FUseAllDec = true;
    bool FPossibleInt = false;
    bool FNoFormat = false;
    double FLimMinReal = 0;
    double FLimMaxReal = 0;
    bool FTestLimits = false;
};

// How the entry shows its value beside the rules.
struct TDisplayState {
    bool HasNumber = true;
    bool UseZeroToSpace = false;
    int MaxLength = 24;
    // Values smaller in magnitude are shown as 0.
    double ValAproxZero = 1e-18;
};

// The text the entry shows for Value (the entry's own text is not consulted:
// the callers handle an empty text that AcceptClear keeps). With
// UseZeroToSpace the "0" padding goes after a leading sign.
QString DisplayValue(double Value, const TOptions& Options, const TDisplayState& State);
// The threshold below which a value is shown as 0: 1e-21 without format, else
// 10^-(NoDec+1).
double CalcZeroThreshold(const TOptions& Options);
// The value and the limits of an entry as they were entered, so that a
// conversion back to their unit gives them again (TEnteredLength).
struct TEnteredValues {
    TEnteredLength Value, Min, Max, Ini;
};
// Converts to another unit: Value, the limits and the effective initial value
// are multiplied by FactToUM and become the new options (NoDec, then MinReal,
// MaxReal and IniReal); returns the converted value, rounded to
// RoundDecimals (none below 0). Back in the unit they were entered in, they
// are the values entered.
double ScaleOptions(TOptions& Options, double Value, double FactToUM, int NoDec,
                    TEnteredValues& Entered, int RoundDecimals = -1);
// The entry's text after pasting Clip over the selection: as much of Clip as
// MaxLength leaves room for goes in, then only the number characters of the
// whole text stay (FilterRealText).
QString PastedEditText(const QString& Text, int SelStart, int SelLength, const QString& Clip,
                       int MaxLength);
// The value of the entry's text: 0 for an empty text when AcceptClear, the
// text's number, or the effective initial value when it is none.
double ReadEditValue(const QString& Text, const TOptions& Options);
