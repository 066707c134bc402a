#include "LispEntityList.h"

#include "EntMakeValues.h"
#include "FisLay.h"
#include "FixedNotation.h"
#include "LispStringBackslashes.h"
#include "LspLines.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

// Decimal digits of an int, with its sign.
constexpr int intRoom = 12;

int DigitCount(int value) {
    char digits[intRoom];
    return int(std::to_chars(digits, digits + intRoom, value).ptr - digits);
}

bool IsPrintable(QStringView text) {
    bool printable = true;
    for (const QChar c : text) {
        printable &= c.unicode() >= 32 && c.unicode() < 128;
    }
    return printable;
}

// Latin-1 bytes widened to UTF-16.
char16_t* Put(char16_t* out, const char* text, qsizetype size) {
    for (qsizetype i = 0; i < size; ++i) {
        out[i] = static_cast<unsigned char>(text[i]);
    }
    return out + size;
}

// The bytes as they are: a value is mostly a few dozen bytes, which two
// copies of a fixed size that may overlap take without a call.
char* Put(char* out, const char* text, qsizetype size) {
    const auto copyTwo = [&](auto piece) {
        constexpr qsizetype n = sizeof piece;
        std::memcpy(&piece, text, n);
        std::memcpy(out, &piece, n);
        std::memcpy(&piece, text + size - n, n);
        std::memcpy(out + size - n, &piece, n);
    };
    struct Sixteen {
        std::uint64_t low;
        std::uint64_t high;
    };
    if (size > 32) {
        std::memcpy(out, text, std::size_t(size));
    } else if (size > 16) {
        copyTwo(Sixteen{});
    } else if (size > 8) {
        copyTwo(std::uint64_t{});
    } else if (size >= 4) {
        copyTwo(std::uint32_t{});
    } else if (size > 0) {
        out[0] = text[0];
        out[size / 2] = text[size / 2];
        out[size - 1] = text[size - 1];
    }
    return out + size;
}

// ASCII text of a size known when compiled, copied without a call.
template <typename Unit, std::size_t Size> Unit* Put(Unit* out, const char (&ascii)[Size]) {
    for (std::size_t i = 0; i + 1 < Size; ++i) {
        out[i] = static_cast<Unit>(ascii[i]);
    }
    return out + Size - 1;
}

// UTF-16 as it is, or narrowed when every unit is printable ASCII.
template <typename Unit> Unit* Put(Unit* out, QStringView text) {
    const char16_t* units = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        out[i] = static_cast<Unit>(units[i]);
    }
    return out + text.size();
}

// "0" to "99" as their digits, one digit written as "0" and the digit.
constexpr char twoDigits[] = "00010203040506070809101112131415161718192021222324"
                             "25262728293031323334353637383940414243444546474849"
                             "50515253545556575859606162636465666768697071727374"
                             "75767778798081828384858687888990919293949596979899";

// Group codes are mostly below 100: two units are written, the second
// overwritten by what follows when the code has one digit.
template <typename Unit> Unit* PutInt(Unit* out, int value) {
    if (value >= 0 && value < 100) {
        const char* digits = twoDigits + 2 * value;
        const int oneDigit = value < 10 ? 1 : 0;
        out[0] = static_cast<Unit>(digits[oneDigit]);
        out[1] = static_cast<Unit>(digits[1]);
        return out + 2 - oneDigit;
    }
    char digits[intRoom];
    const char* end = std::to_chars(digits, digits + intRoom, value).ptr;
    return Put(out, digits, end - digits);
}

// Lets `write` put at most `room` characters at the end of `text` and keeps
// those it wrote: one resize of the string instead of one append a piece.
template <typename Writer> void AppendWritten(QString& text, qsizetype room, Writer write) {
    const qsizetype start = text.size();
    text.resize(start + room);
    char16_t* const first = reinterpret_cast<char16_t*>(text.data());
    text.resize(write(first + start) - first);
}

} // namespace

// The values as a text that AppendLspString and AppendEscapedQuotes append to.
class LispEntityList::ValueText {
public:
    explicit ValueText(LispEntityList& list) : list_(list) {}
    void append(QChar c) { list_.appendValue(c.unicode()); }
    void append(const QChar* text, qsizetype size) { list_.appendValue(QStringView(text, size)); }

private:
    LispEntityList& list_;
};

void LispEntityList::clear() {
    groups_.clear();
    values_.clear();
    wideValues_.resize(0);
    repeatedSize_ = 0;
    lastPoint_ = -1;
    wide_ = false;
    printable_ = true;
    evaluated_ = false;
}

void LispEntityList::appendValue(QStringView text) {
    if (!wide_) {
        const qsizetype start = values_.size();
        values_.resize(start + text.size());
        const LspLines::Kind kind = LspLines::narrowCopy(values_.data() + start, text);
        if (kind != LspLines::Kind::Utf16) {
            printable_ = printable_ && kind == LspLines::Kind::Printable;
            return;
        }
        values_.resize(start);
        wideValues_.resize(start);
        Put(reinterpret_cast<char16_t*>(wideValues_.data()), values_.constData(), start);
        wide_ = true;
    }
    wideValues_.append(text);
    printable_ = false;
}

void LispEntityList::appendAsciiValue(const char* text, qsizetype size) {
    if (wide_) {
        wideValues_.append(QLatin1StringView(text, size));
    } else {
        values_.append(text, size);
    }
}

void LispEntityList::appendReal(double value, int decimals) {
    if (!wide_) {
        const qsizetype start = values_.size();
        values_.resize(start + FixedBytesRoom);
        const int length = FixedBytes(values_.data() + start, value, decimals);
        values_.resize(start + std::max(length, 0));
        if (length >= 0) {
            return;
        }
    }
    appendRealText(value, decimals);
}

// Its text of more than a hundred bytes stays out of the frame of the
// frequent way.
[[gnu::noinline]] void LispEntityList::appendRealText(double value, int decimals) {
    appendValue(FixedText(value, 0, decimals).view());
}

void LispEntityList::add(int code, QStringView atom) {
    startGroup(code, false);
    appendValue(atom);
    endGroup();
}

void LispEntityList::addInt(int code, int value) {
    startGroup(code, false);
    char digits[intRoom];
    const char* end = std::to_chars(digits, digits + intRoom, value).ptr;
    appendAsciiValue(digits, end - digits);
    endGroup();
}

void LispEntityList::addReal(int code, double value, int decimals) {
    startGroup(code, false);
    appendReal(value, decimals);
    endGroup();
}

void LispEntityList::addString(int code, QStringView value) {
    startGroup(code, false);
    if (HasQuoteOrBackslash(value)) {
        ValueText text(*this);
        AppendLspString(text, value);
    } else {
        appendAsciiValue('"');
        appendValue(value);
        appendAsciiValue('"');
    }
    endGroup();
}

void LispEntityList::addEscapedString(int code, QStringView text) {
    startGroup(code, false);
    appendAsciiValue('"');
    ValueText value(*this);
    AppendEscapedQuotes(value, text);
    appendAsciiValue('"');
    endGroup();
}

void LispEntityList::addPoint(int code, double x, double y, double z, int decimals) {
    startGroup(code, true);
    appendReal(x, decimals);
    appendAsciiValue(' ');
    appendReal(y, decimals);
    appendAsciiValue(' ');
    appendReal(z, decimals);
    endGroup();
}

void LispEntityList::addPoint(int code, double x, double y, QStringView z, int decimals) {
    startGroup(code, true);
    appendReal(x, decimals);
    appendAsciiValue(' ');
    appendReal(y, decimals);
    appendAsciiValue(' ');
    appendValue(z);
    endGroup();
}

void LispEntityList::addLastPointAgain(int code) {
    Group again = groups_[lastPoint_];
    again.code = code;
    repeatedSize_ += again.to - again.from;
    lastPoint_ = groups_.size();
    groups_.append(again);
}

void LispEntityList::addLayer(const QString& layer) {
    if (IsLspExpression(layer)) {
        add(8, layer);
        evaluated_ = true;
        return;
    }
    // Entity after entity goes on the same layer: its name is made valid
    // once.
    thread_local QString lastLayer;
    thread_local QString lastName;
    if (layer != lastLayer) {
        lastName = NormalizeLayerName(layer);
        lastLayer = layer;
    }
    const QString& name = lastName;
    if (!name.isEmpty()) {
        startGroup(8, false);
        appendAsciiValue('"');
        appendValue(name);
        appendAsciiValue('"');
        endGroup();
    }
}

qsizetype LispEntityList::groupsSize(bool consed) const {
    // "(" code " . " value ")" or "(" code " " x y z ")"; "(cons " code " "
    // value ")" or "(cons " code " (list " x y z "))".
    qsizetype size = 0;
    for (const Group& group : groups_) {
        size += DigitCount(group.code) + (group.to - group.from);
        if (consed) {
            size += group.point ? 15 : 8;
        } else {
            size += group.point ? 3 : 5;
        }
    }
    return size;
}

qsizetype LispEntityList::groupsRoom() const {
    // The longest group frame: "(cons " code " (list " ... "))".
    return valuesSize() + repeatedSize_ + groups_.size() * (intRoom + 15);
}

qsizetype LispEntityList::expressionRoom() const {
    return groupsRoom() + (evaluated_ ? 7 : 3);
}

template <typename Unit> Unit* LispEntityList::writeGroups(Unit* out, bool consed) const {
    for (const Group& group : groups_) {
        if (consed) {
            out = PutInt(Put(out, "(cons "), group.code);
            out = group.point ? Put(out, " (list ") : Put(out, " ");
        } else {
            out = PutInt(Put(out, "("), group.code);
            out = group.point ? Put(out, " ") : Put(out, " . ");
        }
        if constexpr (std::is_same_v<Unit, char16_t>) {
            if (wide_) {
                out = Put(out, QStringView(wideValues_).sliced(group.from, group.to - group.from));
            } else {
                out = Put(out, values_.constData() + group.from, group.to - group.from);
            }
        } else {
            out = Put(out, values_.constData() + group.from, group.to - group.from);
        }
        if (consed) {
            out = group.point ? Put(out, "))") : Put(out, ")");
        } else {
            out = Put(out, ")");
        }
    }
    return out;
}

template <typename Unit> Unit* LispEntityList::writeExpression(Unit* out) const {
    if (evaluated_) {
        out = Put(out, "(list ");
        out = writeGroups(out, true);
    } else {
        out = Put(out, "'(");
        out = writeGroups(out, false);
    }
    *out++ = ')';
    return out;
}

template <typename Unit>
Unit* LispEntityList::writeEntmakeOrAssign(Unit* out, QStringView varName) const {
    if (varName.isEmpty()) {
        out = Put(out, "(entmake ");
    } else {
        out = Put(out, "(setq ");
        out = Put(out, varName);
        *out++ = ' ';
    }
    out = writeExpression(out);
    *out++ = ')';
    return out;
}

void LispEntityList::appendQuotedGroups(QString& text) const {
    AppendWritten(text, groupsRoom(), [this](char16_t* out) { return writeGroups(out, false); });
}

void LispEntityList::appendConsGroups(QString& text) const {
    AppendWritten(text, groupsRoom(), [this](char16_t* out) { return writeGroups(out, true); });
}

QString LispEntityList::quotedGroups() const {
    QString text;
    appendQuotedGroups(text);
    return text;
}

QString LispEntityList::consGroups() const {
    QString text;
    appendConsGroups(text);
    return text;
}

QString LispEntityList::expression() const {
    QString text;
    AppendWritten(text, expressionRoom(), [this](char16_t* out) { return writeExpression(out); });
    return text;
}

QString LispEntityList::entmake(QStringView tail) const {
    QString text;
    appendEntmake(text, tail);
    return text;
}

void LispEntityList::appendEntmake(QString& text, QStringView tail) const {
    appendEntmakeOrAssign(text, {}, tail);
}

QString LispEntityList::entmakeOrAssign(const QString& varName, QStringView tail) const {
    QString text;
    appendEntmakeOrAssign(text, varName, tail);
    return text;
}

void LispEntityList::appendEntmakeOrAssign(QString& text, QStringView varName,
                                           QStringView tail) const {
    AppendWritten(text, 9 + varName.size() + expressionRoom() + 1 + tail.size(),
                  [&](char16_t* out) { return Put(writeEntmakeOrAssign(out, varName), tail); });
}

void LispEntityList::appendEntmakeOrAssign(LspLines& lines, QStringView varName,
                                           QStringView tail) const {
    if (!printable_ || !IsPrintable(varName) || !IsPrintable(tail)) {
        QString line;
        appendEntmakeOrAssign(line, varName, tail);
        lines.append(line);
        return;
    }
    lines.appendPrintable(9 + varName.size() + expressionRoom() + 1 + tail.size(),
                          [&](char* out) { return Put(writeEntmakeOrAssign(out, varName), tail); });
}
