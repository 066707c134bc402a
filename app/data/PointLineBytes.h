#pragma once

#include <TextFile.h>

#include <QChar>
#include <QString>

#include <array>

#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_map>

// The values of one point line.
struct TPointLineValues {
    QString name;
    double a = 0;
    double b = 0;
    double h = 0;
    QString code; // as the list keeps it: trimmed, shared with equal codes
};

// Point lines of delimited, blank- and tab-separated files read straight from
// the bytes of a file in UTF-8 or the code page, with the results of the
// point-line parsers of FctConv.h over the decoded line (ParseDelimPointLine
// and ParseBlankPointLine, the code trimmed; with infoLines names reserved for
// groups make no point, as their checkReserved does): numbers through
// std::from_chars (plain decimals by readPlainDecimal), a delimited line's
// fields found in one pass, and only the name and code decoded to text. Delimited
// fields end at ASCII bytes only, and decoding (even of a sequence that is no
// UTF-8) never takes an ASCII byte into a character, so the fields decode as
// the parts of the decoded line. A blank-separated line that holds a byte
// beyond ASCII, and a delimited one when the separator lies beyond ASCII, are
// left to those parsers (NeedsText): there characters beyond ASCII decide
// where fields end. Codes are shared by their bytes, which must outlive the
// reader.
class TPointLineBytes {
public:
    enum class Outcome { Point, NoPoint, NeedsText };

    TPointLineBytes(platform::TextEncoding encoding, bool delimited, QChar separator,
                    bool infoLines);

    // The encoding of the text beyond ASCII from here on.
    void SetEncoding(platform::TextEncoding encoding) { FEncoding = encoding; }

    // line: trimmed of blanks and not empty. The values are set for a Point.
    Outcome Parse(std::string_view line, TPointLineValues& values);
    // Bytes of the file as text.
    QString Text(std::string_view bytes) const;

private:
    Outcome ParseDelimited(std::string_view line, TPointLineValues& values);
    Outcome ParseBlank(std::string_view line, TPointLineValues& values);
    // The name of a delimited line from its first field, trimmed; ascii and
    // tab tell whether the field's bytes are all ASCII and hold a tab.
    bool TakeName(std::string_view field, bool ascii, bool tab, TPointLineValues& values) const;
    // The shared text of a code: its bytes transformed as its layout reads it;
    // valid until the next call.
    const QString& SharedCode(std::string_view bytes, bool present);

    platform::TextEncoding FEncoding;
    bool FDelimited;
    char FSeparator; // 0 when the separator lies beyond ASCII
    bool FInfoLines;
    std::unordered_map<std::string_view, QString> FCodes;
    std::optional<QString> FEmptyCode;
    // The codes met last, newest first, and their texts: a file mostly holds
    // few codes, which these find without hashing.
    struct RecentCode {
        std::string_view bytes;
        const QString* text = nullptr;
    };
    static constexpr std::size_t RecentCodeCount = 8;
    std::array<RecentCode, RecentCodeCount> FRecentCodes{};
    QString FUnsharedCode; // the text of a code met when FCodes is full
};
