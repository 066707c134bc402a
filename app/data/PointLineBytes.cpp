#include "PointLineBytes.h"

#include "FctConv.h"

#include <AnsiCodePage.h>
#include <PlainDecimal.h>
#include <Utf8.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

constexpr std::size_t MaxSharedCodes = 4096;

bool IsAscii(std::string_view bytes) {
    unsigned char seen = 0;
    for (const char byte : bytes)
        seen |= static_cast<unsigned char>(byte);
    return seen < 0x80;
}

// The character classes of the point-line parsers for ASCII.
struct AsciiClasses {
    std::array<bool, 128> token{};
    std::array<bool, 128> number{};
};

const AsciiClasses& Classes() {
    static const AsciiClasses classes = [] {
        AsciiClasses c;
        for (char16_t ch = 0; ch < 128; ++ch) {
            c.token[ch] = IsTokenChar(QChar(ch));
            c.number[ch] = IsNumberChar(QChar(ch));
        }
        return c;
    }();
    return classes;
}

// Bytes beyond ASCII are no token and no number characters here: blank lines
// that hold them are left to the text parser.
bool IsToken(char byte) {
    const auto b = static_cast<unsigned char>(byte);
    return b < 128 && Classes().token[b];
}

bool IsNumber(char byte) {
    const auto b = static_cast<unsigned char>(byte);
    return b < 128 && Classes().number[b];
}

std::size_t SkipTo(std::string_view s, std::size_t from, bool (*accept)(char)) {
    while (from < s.size() && !accept(s[from]))
        ++from;
    return from;
}

std::size_t RunEnd(std::string_view s, std::size_t from, bool (*accept)(char)) {
    while (from < s.size() && accept(s[from]))
        ++from;
    return from;
}

// Delimited lines read tabs as blanks.
char TabAsBlank(char byte) {
    return byte == '\t' ? ' ' : byte;
}

std::string_view TrimBlanksAndTabs(std::string_view s) {
    std::size_t first = 0;
    std::size_t last = s.size();
    while (first < last && TabAsBlank(s[first]) == ' ')
        ++first;
    while (last > first && TabAsBlank(s[last - 1]) == ' ')
        --last;
    return s.substr(first, last - first);
}

// Where the first byte read as sep lies at or after from; the size when none.
// Fields are short: a plain loop beats a call of memchr.
std::size_t FindSeparator(std::string_view s, std::size_t from, char sep) {
    if (sep != ' ') {
        while (from < s.size() && s[from] != sep)
            ++from;
        return from;
    }
    while (from < s.size() && TabAsBlank(s[from]) != ' ')
        ++from;
    return from;
}

// std::from_chars for a double, plain decimals read by readPlainDecimal.
std::from_chars_result ReadDouble(const char* first, const char* last, double& value) {
    if (const char* end = platform::readPlainDecimal(first, last, value))
        return {end, std::errc()};
    return std::from_chars(first, last, value);
}

// ParseRealText over bytes: blanks, an optional sign, digits with an
// optional fraction after "." and an optional exponent, nothing after them,
// and a finite value. That syntax is the decimal one of from_chars with a
// plus sign allowed, so from_chars checks it while it reads; a value beyond
// its range is read with strtod in the C locale, as ParseRealText reads it.
bool ParseReal(std::string_view text, double& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    while (first != last && *first == ' ')
        ++first;
    const char* number = first;
    if (first != last && *first == '+' && ++first != last && *first == '-')
        return false;
    double result = 0;
    const std::from_chars_result read = ReadDouble(first, last, result);
    if (read.ptr != last || read.ec == std::errc::invalid_argument)
        return false;
    if (read.ec == std::errc::result_out_of_range) {
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        result = strtod_l(std::string(number, last).c_str(), nullptr, cLocale);
    }
    // Also "inf" and "nan", which from_chars reads and the syntax refuses.
    if (!std::isfinite(result))
        return false;
    value = result;
    return true;
}

bool IsReservedName(std::string_view name) {
    return name == "PLACES_NAME" || name == "ENT_POLYGON" || name == "ENT_PATHLIN" ||
           name == "ENT_GRP_PTS";
}

// Separators that no number holds and that are no blank.
bool EndsNumbers(char sep) {
    return sep == ';' || sep == ',' || sep == '|';
}

bool IsBlankOrTab(char byte) {
    return byte == ' ' || byte == '\t';
}

// A number field from `start` on as ParseReal reads it, when it is one: the
// number with blanks and tabs around it, up to sep or the end. Its value and
// the start of the next field are set then.
bool ReadNumberField(std::string_view text, std::size_t start, char sep, double& value,
                     std::size_t& next) {
    while (start < text.size() && IsBlankOrTab(text[start]))
        ++start;
    if (start >= text.size() || text[start] == '+')
        return false;
    double read = 0;
    const std::from_chars_result result =
        ReadDouble(text.data() + start, text.data() + text.size(), read);
    if (result.ec != std::errc() || !std::isfinite(read))
        return false;
    std::size_t end = std::size_t(result.ptr - text.data());
    while (end < text.size() && IsBlankOrTab(text[end]))
        ++end;
    if (end < text.size() && text[end] != sep)
        return false;
    value = read;
    next = end + 1;
    return true;
}

// The separator the line uses: the preferred one, else ";", else ",".
char LineSeparator(std::string_view s, char preferred) {
    for (const char candidate : {preferred, ';', ','})
        if (candidate != 0 && FindSeparator(s, 0, candidate) < s.size())
            return candidate;
    return 0;
}

// A delimited line split as it is read: its first field, the name, trimmed,
// then the fields after it in turn, each up to the next byte read as the
// separator and trimmed; a field the line does not reach is absent.
class DelimitedLine {
public:
    // s: trimmed of blanks and tabs and not empty. False when the line holds
    // no separator.
    bool Split(std::string_view s, char preferred) {
        return s.front() == '"' ? SplitQuoted(s, preferred) : SplitPlain(s, preferred);
    }

    std::string_view Name() const { return FName; }
    bool NameIsAscii() const { return FNameAscii; }
    // Perhaps a trimmed tab only: it costs no more than a look for tabs.
    bool NameMayHoldTab() const { return FNameTab; }

    bool Next(std::string_view& field) {
        if (FStart > FText.size())
            return false;
        const std::size_t end = FindSeparator(FText, FStart, FSep);
        field = TrimBlanksAndTabs(FText.substr(FStart, end - FStart));
        FStart = end + 1;
        return true;
    }

    // The field's number as ParseReal reads it; false when the field is
    // absent or holds none.
    bool NextNumber(double& value) {
        if (FStart > FText.size())
            return false;
        if (EndsNumbers(FSep) && ReadNumberField(FText, FStart, FSep, value, FStart))
            return true;
        std::string_view field;
        Next(field);
        return ParseReal(field, value);
    }

private:
    // A line that begins with a quote: its name runs to the closing quote,
    // and the text after it up to the first separator is dropped; without a
    // closing quote the name runs to the first separator.
    bool SplitQuoted(std::string_view s, char preferred) {
        FSep = LineSeparator(s, preferred);
        s.remove_prefix(1);
        if (FSep == 0 || s.empty())
            return false;
        const std::size_t close = s.find('"');
        const std::size_t nameEnd =
            close != std::string_view::npos ? close : FindSeparator(s, 0, FSep);
        SetScannedName(s.substr(0, nameEnd));
        const std::string_view after =
            s.substr(close != std::string_view::npos ? close + 1 : nameEnd);
        const std::size_t firstSep = FindSeparator(after, 0, FSep);
        if (firstSep < after.size())
            FText = after.substr(firstSep + 1);
        else
            FStart = FText.size() + 1; // no field after the name
        return true;
    }

    // The name is scanned once: in most lines up to the preferred
    // separator, while its bytes are checked for ASCII and tabs.
    bool SplitPlain(std::string_view s, char preferred) {
        if (preferred != 0) {
            // A blank separator takes tabs too.
            const char alsoSeparator = preferred == ' ' ? '\t' : preferred;
            unsigned char seen = 0;
            bool tab = false;
            std::size_t end = 0;
            for (; end < s.size(); ++end) {
                const char byte = s[end];
                if (byte == preferred || byte == alsoSeparator)
                    break;
                seen |= static_cast<unsigned char>(byte);
                tab |= byte == '\t';
            }
            if (end < s.size()) {
                // s begins with no blank or tab: only the name's end is trimmed.
                std::size_t nameEnd = end;
                while (nameEnd > 0 && IsBlankOrTab(s[nameEnd - 1]))
                    --nameEnd;
                FName = s.substr(0, nameEnd);
                FNameAscii = seen < 0x80;
                FNameTab = tab;
                FSep = preferred;
                FText = s.substr(end + 1);
                return true;
            }
        }
        FSep = LineSeparator(s, 0);
        if (FSep == 0)
            return false;
        const std::size_t end = FindSeparator(s, 0, FSep);
        SetScannedName(s.substr(0, end));
        FText = s.substr(end + 1);
        return true;
    }

    void SetScannedName(std::string_view bytes) {
        FName = TrimBlanksAndTabs(bytes);
        FNameAscii = IsAscii(FName);
        FNameTab = FName.find('\t') != std::string_view::npos;
    }

    std::string_view FName;
    bool FNameAscii = true;
    bool FNameTab = false;
    std::string_view FText; // after the name's separator
    char FSep = 0;
    std::size_t FStart = 0; // of the next field in FText
};

// Codes are short: a plain loop beats a call of memcmp.
bool SameBytes(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// An empty text that is not null.
QString EmptyText() {
    return QStringView(u"", 0).toString();
}

QString Replaced(QString text, char16_t from, char16_t to) {
    if (text.contains(QChar(from)))
        text.replace(QChar(from), QChar(to));
    return text;
}

} // namespace

TPointLineBytes::TPointLineBytes(platform::TextEncoding encoding, bool delimited, QChar separator,
                                 bool infoLines)
    : FEncoding(encoding), FDelimited(delimited),
      FSeparator(separator.unicode() < 128 ? char(separator.unicode()) : 0), FInfoLines(infoLines) {
}

QString TPointLineBytes::Text(std::string_view bytes) const {
    if (IsAscii(bytes))
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    const std::u16string text = FEncoding == platform::TextEncoding::Ansi
                                    ? platform::ansiCodePage().decode(bytes)
                                    : platform::utf8ToUtf16(bytes);
    // Copied unit for unit: QString::fromUtf16 would take a leading U+FEFF for
    // a byte-order mark and drop it.
    return QStringView(text).toString();
}

TPointLineBytes::Outcome TPointLineBytes::Parse(std::string_view line, TPointLineValues& values) {
    // Delimited fields end at ASCII separators: only other lines are asked.
    if ((!FDelimited || FSeparator == 0) && !IsAscii(line))
        return Outcome::NeedsText;
    values.a = 0;
    values.b = 0;
    values.h = 0;
    return FDelimited ? ParseDelimited(line, values) : ParseBlank(line, values);
}

bool TPointLineBytes::TakeName(std::string_view field, bool ascii, bool tab,
                               TPointLineValues& values) const {
    if (field.empty() || (FInfoLines && IsReservedName(field)))
        return false;
    values.name = ascii ? QString::fromLatin1(field.data(), qsizetype(field.size())) : Text(field);
    if (tab)
        values.name = Replaced(std::move(values.name), u'\t', u' ');
    return true;
}

TPointLineBytes::Outcome TPointLineBytes::ParseDelimited(std::string_view line,
                                                         TPointLineValues& values) {
    const std::string_view s = TrimBlanksAndTabs(line);
    DelimitedLine fields;
    if (s.empty() || !fields.Split(s, FSeparator) ||
        !TakeName(fields.Name(), fields.NameIsAscii(), fields.NameMayHoldTab(), values) ||
        !fields.NextNumber(values.a) || !fields.NextNumber(values.b)) {
        // A line kept as information takes the missing code, which an empty
        // code met later then shares.
        if (FInfoLines)
            SharedCode({}, false);
        return Outcome::NoPoint;
    }
    if (!fields.NextNumber(values.h))
        values.h = 0;
    std::string_view code;
    const bool codePresent = fields.Next(code);
    values.code = SharedCode(code, codePresent);
    return Outcome::Point;
}

TPointLineBytes::Outcome TPointLineBytes::ParseBlank(std::string_view s, TPointLineValues& values) {
    // The name: quoted, or the first run of token characters, which must not
    // reach the end.
    std::string_view name;
    std::size_t pos = 0;
    if (s.front() == '"') {
        const std::size_t close = s.find('"', 1);
        if (close == std::string_view::npos)
            return Outcome::NoPoint;
        name = s.substr(1, close - 1);
        pos = close;
    } else {
        const std::size_t start = SkipTo(s, 0, IsToken);
        if (start >= s.size())
            return Outcome::NoPoint;
        pos = RunEnd(s, start, IsToken);
        if (pos >= s.size())
            return Outcome::NoPoint;
        name = s.substr(start, pos - start);
    }
    if (FInfoLines && IsReservedName(name))
        return Outcome::NoPoint;
    // Two runs of number characters, the first not at the end.
    for (double* value : {&values.a, &values.b}) {
        const std::size_t start = SkipTo(s, pos, IsNumber);
        pos = RunEnd(s, start, IsNumber);
        if (start >= s.size() || (value == &values.a && pos >= s.size()) ||
            !ParseReal(s.substr(start, pos - start), *value))
            return Outcome::NoPoint;
    }
    // The optional height, written with a decimal point, and the code.
    std::size_t codeStart = SkipTo(s, pos, IsToken);
    if (codeStart < s.size()) {
        const std::size_t end = RunEnd(s, codeStart, IsToken);
        const std::string_view run = s.substr(codeStart, end - codeStart);
        double value = 0;
        if (run.find('.') != std::string_view::npos && ParseReal(run, value)) {
            values.h = value;
            codeStart = SkipTo(s, end, IsToken);
        }
    }
    values.name = Text(name);
    values.code = codeStart < s.size() ? SharedCode(s.substr(codeStart), true) : EmptyText();
    return Outcome::Point;
}

const QString& TPointLineBytes::SharedCode(std::string_view bytes, bool present) {
    if (bytes.empty()) {
        // Every empty code is the first one met: absent or present but empty.
        if (!FEmptyCode)
            FEmptyCode = present ? EmptyText() : QString();
        return *FEmptyCode;
    }
    for (const RecentCode& recent : FRecentCodes)
        if (recent.text && SameBytes(recent.bytes, bytes))
            return *recent.text;
    // The texts of the map stay where they are while it grows.
    const QString* text = nullptr;
    if (const auto found = FCodes.find(bytes); found != FCodes.end()) {
        bytes = found->first;
        text = &found->second;
    } else {
        QString code =
            FDelimited ? Replaced(Text(bytes), u'\t', u' ') : Replaced(Text(bytes), u' ', u'_');
        if (FCodes.size() < MaxSharedCodes) {
            text = &FCodes.emplace(bytes, std::move(code)).first->second;
        } else {
            // Kept for the next line only: no other entry points to it.
            for (RecentCode& recent : FRecentCodes)
                if (recent.text == &FUnsharedCode)
                    recent = {};
            FUnsharedCode = std::move(code);
            text = &FUnsharedCode;
        }
    }
    std::move_backward(FRecentCodes.begin(), FRecentCodes.end() - 1, FRecentCodes.end());
    FRecentCodes.front() = {bytes, text};
    return *text;
}
