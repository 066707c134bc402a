/*
 * Sets up TCellFormat objects and checks how a cell's text is validated, marked when wrong, shown
 * and filtered while typed. Four tests are tables of FormatCase rows: a Setup function prepares a
 * new format, and ExpectFormat runs the row's text through IsValidFormat, IsValidFormatAndSetText
 * and FormatText, whose results must agree. Separate tests look at empty texts, at the two
 * SetCellFormat methods, at copying between formats and at FilterCellKey, which needs no format
 * object.
 */
#include "CellFormat.h"

#include <QObject>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using Setup = std::function<void(TCellFormat&)>;

// code is what IsValidFormat returns: 0 for an accepted text, 1 for one not accepted as the type,
// 2 for a value outside the range. setup changes a freshly made format, so whatever it leaves
// alone is tested with its default.
struct FormatCase {
    const char* name;
    Setup setup;
    const char* text;
    int code;
    const char* shown; // the display text, or the marker when code is not 0
};

void ExpectFormat(const FormatCase& c) {
    SCOPED_TRACE(c.name);
    TCellFormat format;
    c.setup(format);
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(format.IsValidFormat(text), c.code);
    // The call writes the marker into its argument on failure, so it gets a copy.
    QString marked = text;
    EXPECT_EQ(format.IsValidFormatAndSetText(marked), c.code == 0);
    if (c.code == 0) {
        // The check does not tidy an accepted text: " 42 " keeps its blanks here and loses them in
        // FormatText.
        EXPECT_EQ(marked, text);
        EXPECT_EQ(format.FormatText(text), QString::fromUtf8(c.shown));
    } else {
        EXPECT_EQ(marked, QString::fromUtf8(c.shown));
        EXPECT_EQ(format.FormatText(text), text);
    }
}

Setup Type(TCellType type) {
    return [type](TCellFormat& f) { f.CellType = type; };
}

// Captures by copy, because the returned function runs after this call has ended. more comes last
// so that it can change what SetCellFormatReal has set; an empty std::function would throw if
// called.
Setup Real(int decimals, double min, double max, std::function<void(TCellFormat&)> more = {}) {
    return [=](TCellFormat& f) {
        f.SetCellFormatReal(decimals, min, max);
        if (more)
            more(f);
    };
}

// For hexa cells MaxLengthStr acts as a least length: with 4, 0x1F is shown as 001f.
Setup Hexa(TStringCase stringCase, int minLength, int min, int max) {
    return [=](TCellFormat& f) {
        f.CellType = ctHexa;
        f.StringCase = stringCase;
        f.MaxLengthStr = minLength;
        f.MinInteger = min;
        f.MaxInteger = max;
    };
}

Setup Latitude(bool useNSEW) {
    return [useNSEW](TCellFormat& f) {
        // Null degree and minute signs select ° and ', but a null second sign would mean no sign
        // at all, so that one is given. The 3 is the number of decimals of the seconds.
        f.SetCellFormatAngle(false, true, useNSEW, 0, 3, QChar(), QChar(), u'"', -90, 90);
    };
}

Setup Text(std::function<void(TCellFormat&)> more) {
    return [more](TCellFormat& f) {
        f.CellType = ctString;
        more(f);
    };
}

TEST(CellFormat, EmptyTextIsValidAndShownEmptyForEveryType) {
    // The loop walks the enum's numeric values, so it covers the types numbered from ctString to
    // ctDate.
    for (int type = ctString; type <= ctDate; ++type) {
        SCOPED_TRACE(type);
        TCellFormat format;
        format.CellType = TCellType(type);
        format.MinInteger = 5; // an integer range that leaves out 0
        EXPECT_EQ(format.IsValidFormat(""), 0);
        EXPECT_EQ(format.FormatText(""), "");
    }
}

TEST(CellFormat, NumberCells) {
    // Equal real bounds such as 0 and 0 mean no range. The range is checked on the unrounded
    // value: 9.9999999 passes below an excluded 10, but three decimals would make it 10.000, and
    // the display becomes 0.000. 0.125 is exact in binary, so it is a true half and goes to 0.13,
    // not to the even 0.12. The hexa value -$10 is -16, shown as the 16 digits of its 64-bit two's
    // complement.
    const FormatCase cases[] = {
        {"real without range", Type(ctReal), "-12.5", 0, "-12.500"},
        {"real not a number", Type(ctReal), "abc", 1, "#NUM"},
        {"real comma", Type(ctReal), "12,5", 1, "#NUM"},
        {"real star", Type(ctReal), "*", 0, "*"},
        {"real excluded max", Real(3, 0, 10, [](TCellFormat& f) { f.IncludeMax = false; }), "10", 2,
         "#RANGE"},
        {"real rounding out of range", Real(3, 0, 10, [](TCellFormat& f) { f.IncludeMax = false; }),
         "9.9999999", 0, "0.000"},
        {"real included max", Real(3, 0, 10), "10", 0, "10.000"},
        {"real excluded min", Real(3, 0, 10, [](TCellFormat& f) { f.IncludeMin = false; }), "0", 2,
         "#RANGE"},
        {"real 3 decimals", Real(3, 0, 0), "2", 0, "2.000"},
        {"real clear last zero", Real(3, 0, 0, [](TCellFormat& f) { f.ClearLastZero = true; }),
         " 2 ", 0, "2"},
        {"real clear last zero keeps decimals",
         Real(3, 0, 0, [](TCellFormat& f) { f.ClearLastZero = true; }), "12.5", 0, "12.5"},
        {"real short zero", Real(3, 0, 0, [](TCellFormat& f) { f.UseShortZero = true; }), "0", 0,
         "0.0"},
        {"real short zero tiny", Real(3, 0, 0, [](TCellFormat& f) { f.UseShortZero = true; }),
         "1e-20", 0, "0.0"},
        {"real halves away from zero", Real(2, 0, 0), "0.125", 0, "0.13"},
        {"integer negative", Type(ctInteger), "-1", 2, "#RANGE"},
        {"integer not a number", Type(ctInteger), "abc", 1, "#NUM"},
        {"integer star", Type(ctInteger), "*", 1, "#NUM"},
        {"integer trimmed", Type(ctInteger), " 42 ", 0, "42"},
        {"integer hex", Type(ctInteger), "$FF", 0, "255"},
        {"integer exponent", Type(ctInteger), "1E3", 1, "#NUM"},
        {"integer lower bound beyond 32-bit",
         [](TCellFormat& f) {
             f.CellType = ctInteger;
             // With the minimum excluded the lowest allowed value is 2147483648, one more than a
             // 32-bit int holds; a bound that wrapped to -2147483648 would let the text pass.
             // Equal integer bounds do not switch the check off as they do for reals.
             f.MinInteger = f.MaxInteger = std::numeric_limits<std::int32_t>::max();
             f.IncludeMin = false;
         },
         "2147483647", 2, "#RANGE"},
        {"integer upper bound below 32-bit",
         [](TCellFormat& f) {
             f.CellType = ctInteger;
             // The mirror case: with the maximum excluded the highest allowed value is
             // -2147483649, one below the 32-bit limit.
             f.MinInteger = f.MaxInteger = std::numeric_limits<std::int32_t>::min();
             f.IncludeMax = false;
         },
         "-2147483648", 2, "#RANGE"},
        {"hexa lower case padded", Hexa(scLowerCase, 4, 0, 2147483647), "0x1F", 0, "001f"},
        {"hexa negative default bounds", Hexa(scNormal, 0, 0, 2147483647), "-$10", 2, "#RANGE"},
        {"hexa negative in range", Hexa(scNormal, 0, -100, 100), "-$10", 0, "FFFFFFFFFFFFFFF0"},
        {"hexa beyond 32-bit", Hexa(scNormal, 0, 0, 2147483647), "FFFFFFFF", 1, "#NUM"},
        {"hexa trimmed digits", Hexa(scUpperCase, 0, 0, 255), "$ ff ", 0, "FF"},
        {"colour", Type(ctColor), " -5 ", 0, "-5"},
        {"colour beyond 32-bit", Type(ctColor), "2147483648", 2, "#COLOR"},
        {"colour not a number", Type(ctColor), "abc", 1, "#COLOR"},
    };
    for (const FormatCase& c : cases)
        ExpectFormat(c);
}

TEST(CellFormat, CadColourOnOffAndDateCells) {
    // A CAD colour number may be shown as a name, as 3 is as green, while 12 stays a number; names
    // must match in case and carry no blank. On/off cells accept yes without a marker, yet show it
    // as N. Dates are read as day, month, year, and the short year 26 becomes 2026.
    const FormatCase cases[] = {
        {"CAD colour index", Type(ctCadColor), "3", 0, "green"},
        {"CAD colour number", Type(ctCadColor), "12", 0, "12"},
        {"CAD colour name", Type(ctCadColor), "red", 0, "red"},
        {"CAD colour capital", Type(ctCadColor), "Red", 1, "#CADCOLOR"},
        {"CAD colour blank name", Type(ctCadColor), " red", 1, "#CADCOLOR"},
        {"CAD colour 0", Type(ctCadColor), "0", 1, "#CADCOLOR"},
        {"CAD colour 256", Type(ctCadColor), "256", 1, "#CADCOLOR"},
        {"on", Type(ctOnOff), "y", 0, "Y"},
        {"off", Type(ctOnOff), "yes", 0, "N"},
        {"date", Type(ctDate), "14.12.2026", 0, "14.12.2026"},
        {"date short", Type(ctDate), " 1.2.26 ", 0, "01.02.2026"},
        {"date no such day", Type(ctDate), "31.02.2026", 1, "#DATE"},
        {"date other order", Type(ctDate), "2026-12-14", 1, "#DATE"},
    };
    for (const FormatCase& c : cases)
        ExpectFormat(c);
}

TEST(CellFormat, AngleCells) {
    // Latitude limits the angle to -90 to 90, so 100 is refused, while an angle format without
    // settings takes -400.
    const FormatCase cases[] = {
        {"south", Latitude(true), "-45.5", 0, "45°30'00.000\"S"},
        {"minus", Latitude(false), "-45.5", 0, "-45°30'00.000\""},
        {"north from text", Latitude(true), " N 45°30' ", 0, "45°30'00.000\"N"},
        {"out of range", Latitude(true), "100", 2, "#RANGE"},
        {"not an angle", Latitude(true), "abc", 1, "#NUM"},
        {"no range by default", Type(ctAngle), "-400", 0, "-400°00'00.000\""},
        {"no second sign",
         [](TCellFormat& f) {
             // A false second argument gives E and W instead of N and S, and the null second sign
             // leaves nothing between 00.0 and the W.
             f.SetCellFormatAngle(false, false, true, 0, 1, QChar(), QChar(), QChar(), 0, 0);
         },
         "-7.25", 0, "7°15'00.0W"},
    };
    for (const FormatCase& c : cases)
        ExpectFormat(c);
}

TEST(CellFormat, StringCells) {
    // These rows change the text instead of refusing it. End blanks go before the length is cut: "
    // abc" with length 2 gives ab, not a blank and an a. A layer name is cut to 31 characters.
    const FormatCase cases[] = {
        {"trimmed upper layer", Text([](TCellFormat& f) {
             // Upper case touches ASCII letters alone, so ä stays while b and c change; in a layer
             // name the colon becomes a hyphen and the star a middle dot.
             f.StringCase = scUpperCase;
             f.StringType = stLayer;
         }),
         " äb:c* ", 0, "äB-C·"},
        {"layer cut", Text([](TCellFormat& f) { f.StringType = stLayer; }),
         "0123456789012345678901234567890123456789", 0, "0123456789012345678901234567890"},
        {"point code lower", Text([](TCellFormat& f) {
             // The end blanks must go before the inner one is replaced, or the result would start
             // and end with a hyphen.
             f.StringCase = scLowerCase;
             f.StringType = stCodPct;
         }),
         " A b;C ", 0, "a-b-c"},
        {"blanks kept", Text([](TCellFormat& f) { f.DelSpIniFin = false; }), " ab ", 0, " ab "},
        {"cut to length", Text([](TCellFormat& f) { f.MaxLengthStr = 2; }), " abc", 0, "ab"},
    };
    for (const FormatCase& c : cases)
        ExpectFormat(c);
}

TEST(CellFormat, SetCellFormatRealAndAngle) {
    TCellFormat format;
    format.SetCellFormatReal(5, -1, 1);
    EXPECT_EQ(format.CellType, ctReal);
    EXPECT_EQ(format.NrZecReal, 5);
    EXPECT_EQ(format.MinReal, -1);
    EXPECT_EQ(format.MaxReal, 1);

    // The first argument asks for decimal degrees, which makes this a real format with 8 decimals;
    // the g is not taken over, so the degree sign stays °.
    format.SetCellFormatAngle(true, true, true, 8, 2, u'g', u'm', u's', -180, 180);
    EXPECT_EQ(format.CellType, ctReal); // decimal degrees
    EXPECT_EQ(format.NrZecReal, 8);
    EXPECT_EQ(format.MinReal, -180);
    EXPECT_EQ(format.AngCharGrd, u'°');
    EXPECT_TRUE(format.AngUsePlusMinus);

    // The same object is set again, so the decimal setup must be replaced: the 2 now counts as the
    // number of decimals, not the 8.
    format.SetCellFormatAngle(false, false, true, 8, 2, QChar(), QChar(), QChar(), -180, 180);
    EXPECT_EQ(format.CellType, ctAngle);
    EXPECT_EQ(format.NrZecReal, 2);
    EXPECT_FALSE(format.AngUsePlusMinus);
    EXPECT_EQ(format.AngSignPlus, u'E');
    EXPECT_EQ(format.AngSignMinus, u'W');
    EXPECT_EQ(format.AngCharGrd, u'°');
    EXPECT_EQ(format.AngCharMin, u'\'');
    // A null second sign stays null, unlike the degree and minute signs, which fall back to ° and
    // '.
    EXPECT_TRUE(format.AngCharSec.isNull());

    format.SetCellFormatAngle(false, true, false, 0, 1, u'g', u'm', u's', 0, 0);
    EXPECT_EQ(format.AngSignPlus, u'+');
    EXPECT_EQ(format.AngSignMinus, u'-');
    EXPECT_EQ(format.AngCharGrd, u'g');
    EXPECT_EQ(format.AngCharSec, u's');
}

TEST(CellFormat, AssignCopiesPropertiesAndOwnerButKeepsTheDateSettings) {
    QObject owner;
    TCellFormat source(&owner);
    source.SetCellFormatAngle(false, true, true, 0, 4, u'g', u'm', QChar(), -90, 90);
    source.StringCase = scLowerCase;
    source.MaxLengthStr = 7;
    source.IniInteger = 3;
    source.DrawBoxColor = true;

    // These date settings differ from the default, so that overwriting them in Assign would show.
    TCellFormat target(nullptr, TDateFormatSettings{u'/', QStringLiteral("mm/dd/yyyy")});
    target.Assign(source);
    EXPECT_EQ(target.Owner(), &owner);
    EXPECT_EQ(target.CellType, ctAngle);
    EXPECT_EQ(target.NrZecReal, 4);
    EXPECT_EQ(target.AngCharGrd, u'g');
    EXPECT_EQ(target.AngSignMinus, u'S');
    EXPECT_EQ(target.StringCase, scLowerCase);
    EXPECT_EQ(target.MaxLengthStr, 7);
    EXPECT_EQ(target.IniInteger, 3);
    EXPECT_TRUE(target.DrawBoxColor);
    // One text shows several copied settings at work: the signs g and m, no second sign, four
    // decimals and S for the minus.
    EXPECT_EQ(target.FormatText("-45.5"), "45g30m00.0000S");
    EXPECT_EQ(target.FSForDate.ShortDateFormat, "mm/dd/yyyy");

    TCellFormat copy;
    target.CellType = ctDate;
    // AssignTo leaves the receiver's date settings alone too: both are date formats now, yet
    // 12/14/2026 is valid for target and refused by copy, which expects dd.mm.yyyy.
    target.AssignTo(copy);
    EXPECT_EQ(copy.FSForDate.ShortDateFormat, "dd.mm.yyyy");
    EXPECT_EQ(target.FormatText("12/14/2026"), "12/14/2026");
    EXPECT_EQ(copy.IsValidFormat("12/14/2026"), 1);
}

TEST(CellFormat, TypingFilter) {
    // text is what the cell already holds. A blank typed into an angle becomes the mark that is
    // due next: ° after 12, ' after 12°, " after 12°30', and nothing once the seconds are closed.
    // Control characters depend on the type: 13 passes in on/off cells but is dropped in angle and
    // real cells. The letter case setting works for strings, while the CAD colour row keeps its
    // small z despite scUpperCase.
    const struct {
        const char* name;
        TCellType type;
        TStringCase stringCase;
        char16_t key;
        const char* text;
        char16_t typed; // 0: refused
    } cases[] = {
        {"angle blank after degrees", ctAngle, scNormal, u' ', "12°", u'\''},
        {"angle blank after minutes", ctAngle, scNormal, u' ', "12°30'", u'"'},
        {"angle blank after seconds", ctAngle, scNormal, u' ', "12°30'15\"", 0},
        {"angle blank in empty cell", ctAngle, scNormal, u' ', "", 0},
        {"angle blank after number", ctAngle, scNormal, u' ', "12", u'°'},
        {"angle n", ctAngle, scNormal, u'n', "12", u'N'},
        {"angle w", ctAngle, scNormal, u'w', "", u'W'},
        {"angle d", ctAngle, scNormal, u'd', "12", u'd'},
        {"angle x", ctAngle, scNormal, u'x', "12", 0},
        {"angle enter", ctAngle, scNormal, 13, "12", 0},
        {"angle backspace", ctAngle, scNormal, 8, "12", 8},
        {"on/off N", ctOnOff, scNormal, u'N', "", u'N'},
        {"on/off y", ctOnOff, scNormal, u'y', "", u'y'},
        {"on/off copy", ctOnOff, scNormal, 3, "", 3},
        {"on/off backspace", ctOnOff, scNormal, 8, "", 8},
        {"on/off line feed", ctOnOff, scNormal, 10, "", 10},
        {"on/off enter", ctOnOff, scNormal, 13, "", 13},
        {"on/off paste", ctOnOff, scNormal, 22, "", 22},
        {"on/off cut", ctOnOff, scNormal, 24, "", 24},
        {"on/off other control", ctOnOff, scNormal, 1, "", 0},
        {"on/off letter", ctOnOff, scNormal, u'a', "", 0},
        {"string upper", ctString, scUpperCase, u'a', "", u'A'},
        {"string upper ASCII only", ctString, scUpperCase, u'ä', "", u'ä'},
        {"string lower", ctString, scLowerCase, u'A', "", u'a'},
        {"string normal", ctString, scNormal, u'a', "", u'a'},
        {"real exponent", ctReal, scNormal, u'e', "1", u'e'},
        {"real comma", ctReal, scNormal, u',', "1", 0},
        {"real enter", ctReal, scNormal, 13, "1", 0},
        {"integer point", ctInteger, scNormal, u'.', "1", 0},
        {"hexa x", ctHexa, scNormal, u'x', "0", u'x'},
        {"hexa g", ctHexa, scNormal, u'g', "0", 0},
        {"CAD colour any", ctCadColor, scUpperCase, u'z', "", u'z'},
        {"colour any", ctColor, scNormal, u'z', "", u'z'},
        {"date any", ctDate, scNormal, u'z', "", u'z'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FilterCellKey(c.key, QString::fromUtf8(c.text), u'°', u'\'', u'"', c.type,
                                c.stringCase),
                  QChar(c.typed));
    }
}

} // namespace
