#pragma once

#include <QString>
#include <QStringView>

// The text of FloatToTextFixed (FctStrNumbers.h), made without a heap
// allocation for the values a drawing holds: |value| from 1E-15 to below 1E16
// and 0, up to 30 decimals, a width below 64 and a decimal separator that is
// neither a digit nor "-". Such a value is written straight from its binary
// form; any other goes the general way, through its decimal digits.
class FixedText {
public:
    FixedText(double value, int width, int decimals);

    QStringView view() const {
        return size_ >= 0 ? QStringView(buffer_, size_) : QStringView(general_);
    }
    QString toString() const { return size_ >= 0 ? view().toString() : general_; }

private:
    static constexpr int room = 64;
    char16_t buffer_[room];
    qsizetype size_ = -1; // -1: the text is general_
    QString general_;
};

// The room FixedBytes needs at `out`: the longest text it writes.
constexpr int FixedBytesRoom = 48;
// The text of FixedText(value, 0, decimals) as bytes at `out`, which has
// room for FixedBytesRoom bytes (all of which may be written); its length.
// -1, and no text, when that text is not written straight from the binary
// form or the decimal separator is not printable ASCII: the caller then
// takes FixedText, which also counts a value that is not finite.
int FixedBytes(char* out, double value, int decimals);

// The general way of FixedText: the value expanded to its 18 significant
// digits first (FctStrNumbers.h), any value.
QString FloatToTextFixedByDigits(double value, int width, int decimals);

// How many values that are not finite (infinities, NaN) were made texts on
// this thread by FixedText and FloatToTextGen, which write the numbers of
// the drawing programs: a program counts them while it is written and holds
// none.
int NonFiniteNumberTexts();
// Adds values counted on another thread that wrote part of this thread's
// program.
void AddNonFiniteNumberTexts(int count);
// Counts the value when it is not finite.
void CountNonFiniteNumber(double value);
