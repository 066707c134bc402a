/*
 * Exercises TCoo's loading and saving of point lists in delimited, blank-separated, tab-separated,
 * XML and instrument layouts, along with TCooTextLines and TGeoCoo's refusal of files that are too
 * large or not regular. The usual path builds a list bound to a file name, fills it with records,
 * saves it, loads the file and compares records or raw bytes. Instrument layouts also depend on
 * the shared InstrList, which must be set up before such a list is used and is cleared after each
 * fixture test. Other tests pin the result codes, the progress reports, cancelling from a second
 * thread, and that a failed or cancelled operation leaves file or list as it was.
 */
#include "FisCoo.h"
#include "CooListTestSupport.h"
#include "FileReadError.h"
#include "FisCooTextLines.h"
#include "FisGeoCoo.h"
#include "FisInstr.h"
#include "UtilXml.h"
#include <TextFileTestSupport.h>

#include <AnsiCodePage.h>
#include <TempProgramFolder.h>

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using platform::TextEncoding;

// Builds the record expected for an information line. The flag and InfoLine are what
// ExpectSameRecords compares, so a test that cares about cod1 must check it separately.
TRecCoo Info(const QString& line) {
    TRecCoo rec;
    rec.codIsInfoLine = true;
    rec.InfoLine = line;
    rec.cod1 = InfoLineCode;
    rec.codOn = true;
    return rec;
}

// A list of the type with no exchange of the first two numbers.
std::unique_ptr<TCoo> List(const QString& fileName, int tipFile, QChar chCsv = u';',
                           int tipNEZ = 0) {
    // The two closing false arguments keep trailing zeros, so 10 is saved as "10.000". Expected
    // file texts in the tests that use this helper rely on that.
    return std::make_unique<TCoo>(fileName, chCsv, tipFile, tipNEZ, 3, 3, 3, 3, puMeter, false,
                                  false);
}

// Splits a saved file into lines. It fits only UTF-16 files that begin with a two-byte mark, have
// the machine's byte order and end every line with CR LF.
QStringList FileLines(const QString& fileName) {
    QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(FileBytes(fileName).constData() + 2),
                           (FileBytes(fileName).size() - 2) / 2);
    // A text ending in CR LF splits into one extra empty item: "a\r\nb\r\n" gives "a", "b" and "".
    // Dropping the last item leaves the real lines, so a file without a final line end would lose
    // its last line here.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
}

// Compares a list with the expected records in order. An information line is matched by its text
// alone, and a point must also be switched on. A fatal failure leaves only this helper, and the
// calling test goes on.
void ExpectSameRecords(const TCoo& got, const std::vector<TRecCoo>& want, const char* what) {
    // Must be fatal: the loop indexes want by the list's own size and would run past its end if
    // the list were longer.
    ASSERT_EQ(got.Size(), int(want.size())) << what;
    for (int i = 0; i < got.Size(); ++i) {
        const TRecCoo rec = got.GetE(i);
        const TRecCoo& w = want[std::size_t(i)];
        EXPECT_EQ(rec.codIsInfoLine, w.codIsInfoLine) << what << " " << i;
        if (w.codIsInfoLine) {
            EXPECT_EQ(rec.InfoLine, w.InfoLine) << what;
            continue;
        }
        // Names and codes must match exactly, while coordinates may differ by the few units in the
        // last place that EXPECT_DOUBLE_EQ allows.
        EXPECT_EQ(rec.dp, w.dp) << what;
        EXPECT_DOUBLE_EQ(rec.x, w.x) << what;
        EXPECT_DOUBLE_EQ(rec.y, w.y) << what;
        EXPECT_DOUBLE_EQ(rec.z, w.z) << what;
        EXPECT_EQ(rec.cod1, w.cod1) << what;
        EXPECT_TRUE(rec.codOn) << what;
    }
}

// GoogleTest builds a new fixture object for each test, so each one gets its own folder member.
// InstrList lives outside the fixture and would carry an instrument into the next test if TearDown
// did not clear it.
class FisCooTest : public ::testing::Test {
protected:
    void TearDown() override { InstrList().clear(); }

    // Replaces the whole instrument list with a single record. Lists made with file type 0 then
    // use this format, while a higher number such as 3 finds no instrument.
    static void UseInstrument(const QString& format, bool acceptAlpha) {
        InstrRec rec;
        rec.Nume = QStringLiteral("Test");
        rec.FormatData = format;
        rec.AcceptAlphaChar = acceptAlpha;
        InstrList() = {rec};
    }

    TempProgramFolder folder;
};

// Writes with one list and reads with a second one, so nothing kept in memory by the writer can
// hide a loss in the file.
TEST_F(FisCooTest, EveryLayoutWritesAndReadsItsPointsBack) {
    // 45 characters is longer than the 40 columns to which the tab layout pads names, so this name
    // must come back uncut.
    const QString longName = QString(45, u'L');
    // The second point has a blank inside its name, a negative number and an empty code. The third
    // has a blank inside its code, which some layouts have to replace.
    const std::vector<TRecCoo> points = {
        CodedPoint(QStringLiteral("P1"), 512345.678, 234567.125, 101.5, QStringLiteral("AX")),
        CodedPoint(QStringLiteral("P 2"), -0.5, 7, 0, QString()),
        CodedPoint(longName, 1, 2, 3, QStringLiteral("K1 K2")),
    };
    struct Case {
        const char* what;
        int tipFile;
        QChar chCsv;
        TextEncoding encoding;
    };
    const Case cases[] = {
        {"delimited ;", CooTipCsv, u';', TextEncoding::Utf16LE},
        {"delimited ,", CooTipCsv, u',', TextEncoding::Utf8},
        {"blank-separated", CooTipBlank, u' ', TextEncoding::Utf8NoMark},
        {"tab-separated", CooTipTab, u' ', TextEncoding::Utf16BE},
        {"xml", CooTipXml, u' ', TextEncoding::Utf8},
    };
    for (const Case& c : cases) {
        const QString name = folder.filePath(QString::fromLatin1(c.what));
        auto out = List(name, c.tipFile, c.chCsv);
        Fill(*out, points);
        ASSERT_TRUE(out->SaveToTipFile(c.encoding)) << c.what;
        auto in = List(name, c.tipFile, c.chCsv);
        ASSERT_EQ(in->LoadFromFile(), CooLoaded) << c.what;
        // Blank- and tab-separated lines cannot hold a blank in the code.
        std::vector<TRecCoo> want = points;
        // Only the third point has a blank in its code. Since want is copied afresh from points
        // for each case, the change does not reach the XML case that follows.
        if (c.tipFile == CooTipBlank || c.tipFile == CooTipTab)
            want[2].cod1 = QStringLiteral("K1_K2");
        ExpectSameRecords(*in, want, c.what);
        if (c.tipFile != CooTipXml) {
            EXPECT_EQ(in->DefaultEncoding(), c.encoding) << c.what;
        }
    }
}

// Every kind of line break in a name or a code is written as a blank, in
// every layout: the point reads back as one point, its name whole.
TEST_F(FisCooTest, LineBreaksInNamesAndCodesBecomeBlanksInEveryLayout) {
    // Besides CR, LF, vertical tab and form feed, Unicode counts U+0085, U+2028 and U+2029 as line
    // breaks. One of them left in a name or code could split a point over two lines.
    const QChar breaks[] = {u'\r', u'\n', u'\v', u'\f', QChar(0x85), QChar(0x2028), QChar(0x2029)};
    std::vector<TRecCoo> points;
    std::vector<TRecCoo> want;
    // Each break gives one point, for example "N\r1" with code "C\rD", expected back as "N 1" and
    // "C D". The expected names are therefore all equal, and the list must keep such duplicates.
    for (const QChar ch : breaks) {
        const QString name = QStringLiteral("N") + ch + QStringLiteral("1");
        points.push_back(CodedPoint(name, 1, 2, 3, QStringLiteral("C") + ch + QStringLiteral("D")));
        want.push_back(CodedPoint(QStringLiteral("N 1"), 1, 2, 3, QStringLiteral("C D")));
    }
    const struct {
        const char* what;
        int tipFile;
        TextEncoding encoding;
        const char* codeRead;
    } cases[] = {
        {"delimited", CooTipCsv, TextEncoding::Utf8, "C D"},
        {"blank-separated", CooTipBlank, TextEncoding::Utf16LE, "C_D"},
        {"tab-separated", CooTipTab, TextEncoding::Utf8NoMark, "C_D"},
        {"xml", CooTipXml, TextEncoding::Utf8, "C D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = folder.filePath(QString::fromLatin1(c.what));
        auto out = List(name, c.tipFile);
        Fill(*out, points);
        ASSERT_TRUE(out->SaveToTipFile(c.encoding));
        auto in = List(name, c.tipFile);
        ASSERT_EQ(in->LoadFromFile(), CooLoaded);
        // The expected code depends on the layout: "C D" where a code may hold a blank, "C_D"
        // where blanks separate the fields. Every record is rewritten for each case, so nothing
        // remains from the one before.
        for (TRecCoo& rec : want)
            rec.cod1 = QString::fromLatin1(c.codeRead);
        ExpectSameRecords(*in, want, c.what);
    }
}

TEST_F(FisCooTest, AFileWithoutByteOrderMarkIsUtf8WhenValidElseTheCodePageAndKeepsItsEncoding) {
    struct Case {
        const char* what;
        const platform::AnsiCodePage& codePage;
        QByteArray bytes;
        QString name, code;
        TextEncoding encoding;
    };
    // The Windows-1250 bytes are cut into several literals because a hex escape takes in every hex
    // digit after it: "\xF3d" would be one escape, not 0xF3 and the letter d. They are not valid
    // UTF-8, as 0xA3 cannot begin a character. In "Jos\xE9;" the byte 0xE9 announces two more
    // bytes but a semicolon follows, so the code page is used there too.
    const Case cases[] = {
        {"UTF-8", platform::windows1252(), "\xC8\x98tefan;1.000;2.000;3.000;Bordur\xC4\x83\r\n",
         QStringLiteral(u"Ștefan"), QStringLiteral(u"Bordură"), TextEncoding::Utf8NoMark},
        {"Windows-1250", platform::windows1250(),
         "\xA3\xF3"
         "d\x9F;1.000;2.000;3.000;\xAA"
         "anc\r\n",
         QStringLiteral(u"Łódź"), QStringLiteral(u"Şanc"), TextEncoding::Ansi},
        {"Windows-1252", platform::windows1252(), "Jos\xE9;1.000;2.000;3.000;\x80\r\n",
         QStringLiteral(u"José"), QStringLiteral(u"€"), TextEncoding::Ansi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before the load, because the page decides how bytes that are not UTF-8 are
        // decoded.
        platform::setAnsiCodePage(c.codePage);
        const QString name = folder.writeFile(QStringLiteral("nomark.txt"), c.bytes);
        auto list = List(name, CooTipCsv);
        ASSERT_EQ(list->LoadFromFile(), CooLoaded);
        ExpectSameRecords(*list, {CodedPoint(c.name, 1, 2, 3, c.code)}, c.what);
        EXPECT_EQ(list->DefaultEncoding(), c.encoding);
        // With no encoding given, the save uses the one found by the load. The input already has
        // three decimals and CR LF, so the file must come back byte for byte.
        ASSERT_TRUE(list->SaveToTipFile());
        EXPECT_EQ(FileBytes(name), c.bytes);
    }
    // Leaves Windows-1252 set whichever case ran last, since the page is set outside the list and
    // outlives it.
    platform::setAnsiCodePage(platform::windows1252());
}

// Pins the exact text of each layout. A name holding a semicolon is quoted even when another
// separator is in use, an empty code still leaves its separator at the end, and an information
// line passes through untouched.
TEST_F(FisCooTest, TextLinesFollowTheLayoutOfTheirType) {
    const std::vector<TRecCoo> points = {
        CodedPoint(QStringLiteral("P1"), 10, 20.5, 3, QStringLiteral("A")),
        CodedPoint(QStringLiteral("P;2"), 1, 2, 3, QString()),
        Info(QStringLiteral("# heading kept as it stood")),
        CodedPoint(QString(45, u'N'), 1, 2, 3, QStringLiteral("B")),
    };
    struct Case {
        int tipFile;
        QChar chCsv;
        bool writeCota;
        QStringList lines;
    };
    const QString n45 = QString(45, u'N');
    // In the tab layout names are padded to 40 characters with the quotes counted: "P1" takes 38
    // blanks, the quoted "P;2" has 5 characters and takes 35, and the 45-character name takes
    // none. Where writeCota is false the third number and its separator are both left out.
    const Case cases[] = {
        {CooTipCsv,
         u'|',
         true,
         {"P1|10.000|20.500|3.000|A", "\"P;2\"|1.000|2.000|3.000|", "# heading kept as it stood",
          n45 + "|1.000|2.000|3.000|B"}},
        {CooTipBlank,
         u' ',
         false,
         {"P1 10.000 20.500 A", "\"P;2\" 1.000 2.000 ", "# heading kept as it stood",
          n45 + " 1.000 2.000 B"}},
        {CooTipTab,
         u' ',
         true,
         {"P1" + QString(38, u' ') + "\t10.000\t20.500\t3.000\tA",
          "\"P;2\"" + QString(35, u' ') + "\t1.000\t2.000\t3.000\t", "# heading kept as it stood",
          n45 + "\t1.000\t2.000\t3.000\tB"}},
    };
    for (const Case& c : cases) {
        const QString name = folder.filePath(QStringLiteral("lines.txt"));
        auto list = List(name, c.tipFile, c.chCsv);
        // Has to be set before saving, as it decides whether the third number is written.
        list->setWriteCota(c.writeCota);
        Fill(*list, points);
        ASSERT_TRUE(list->SaveToTipFile());
        EXPECT_EQ(FileLines(name), c.lines) << c.tipFile;
    }
}

TEST_F(FisCooTest, SavedBytesAreTheLinesInTheFilesEncodingWhateverTheCharacters) {
    // Names padded by characters, not bytes; a separator and decimals beyond
    // ASCII; numbers trimmed and kept.
    std::vector<TRecCoo> points = {
        CodedPoint(QStringLiteral(u"Ștefan"), 512345.6785, -0.0004, 101.5,
                   QStringLiteral(u"Bordură")),
        CodedPoint(QStringLiteral(u"€ 1"), 1E17, 2.5E-9, 0, QStringLiteral(u"\U0001F600")),
        Info(QStringLiteral(u"# Łódź")),
    };
    struct Case {
        int tipFile;
        QChar chCsv;
        bool clearZeros;
    };
    const Case cases[] = {
        {CooTipTab, u' ', false},
        {CooTipCsv, u'§', true},
        {CooTipBlank, u' ', true},
    };
    const TextEncoding encodings[] = {TextEncoding::Ansi, TextEncoding::Utf8,
                                      TextEncoding::Utf8NoMark, TextEncoding::Utf16LE,
                                      TextEncoding::Utf16BE};
    for (const Case& c : cases) {
        for (const TextEncoding encoding : encodings) {
            SCOPED_TRACE(testing::Message() << c.tipFile << " " << int(encoding));
            const QString name = folder.filePath(QStringLiteral("encoded.txt"));
            auto list = std::make_unique<TCoo>(name, c.chCsv, c.tipFile, 0, 4, 1, 2, 0, puMeter,
                                               c.clearZeros, c.clearZeros);
            Fill(*list, points);
            // Must be the separator that SaveToTipFile uses for the type, otherwise the expected
            // lines differ from the saved ones. The tab layout ignores chCsv.
            const QChar sep = c.tipFile == CooTipTab   ? QChar(u'\t')
                              : c.tipFile == CooTipCsv ? c.chCsv
                                                       : QChar(u' ');
            // The expected lines come from the list's own GetLinCooTip, so this loop checks
            // encoding, marks and line ends, not the layout. The layout of one line is checked
            // against a written-out text after the loop.
            QStringList lines;
            for (int i = 0; i < list->Size(); ++i)
                lines << (list->GetE(i).codIsInfoLine
                              ? list->GetE(i).InfoLine
                              : list->GetLinCooTip(i, sep, c.tipFile == CooTipTab));
            ASSERT_TRUE(list->SaveToTipFile(encoding));
            EXPECT_EQ(FileBytes(name), TextFileBytes(lines, encoding));
        }
    }
    // No file name is needed because the line is only formatted, never saved. "Ștefan" has 6
    // characters and takes 34 blanks to reach 40; counted in UTF-8 bytes it would be 7 long and
    // get 33. The value -0.0004 shows as "0.000", without a minus sign.
    auto tab = List(QString(), CooTipTab);
    Fill(*tab, points);
    const QString want = QStringLiteral(u"Ștefan") + QString(34, u' ') +
                         QStringLiteral(u"\t512345.678\t0.000\t101.500\tBordură");
    EXPECT_EQ(tab->GetLinCooTip(0, u'\t', true).toStdString(), want.toStdString());
}

TEST_F(FisCooTest, ReadingTakesEachLayoutsVariants) {
    const QString name = folder.filePath(QStringLiteral("in.txt"));
    // One file serves every case, and each type takes from it the lines it can read and passes
    // over the rest. The blank and tab types accept both blanks and tabs as separators, so both
    // find P1 and Q 3.
    folder.writeFile(QStringLiteral("in.txt"),
                     TextFileBytes({"  P1 100.5 200.25 45.0 CODE X  ", "", "P2,1,2",
                                    "\"Q 3\"\t5\t6\t7.5\tK", "not a point"},
                                   TextEncoding::Utf8));
    struct Case {
        int tipFile;
        int tipNEZ;
        std::vector<TRecCoo> want;
    };
    // With tipNEZ 1 the first two numbers change places: "P2,1,2" gives x 2 and y 1, and its
    // absent third number becomes 0. Quotes keep the blank in "Q 3", while the unquoted rest "CODE
    // X" is joined into "CODE_X".
    const Case cases[] = {
        {CooTipBlank,
         0,
         {CodedPoint("P1", 100.5, 200.25, 45, "CODE_X"), CodedPoint("Q 3", 5, 6, 7.5, "K")}},
        {CooTipTab,
         1,
         {CodedPoint("P1", 200.25, 100.5, 45, "CODE_X"), CodedPoint("Q 3", 6, 5, 7.5, "K")}},
        // ";" absent: "," separates, and a tab never does.
        {CooTipCsv, 1, {CodedPoint("P2", 2, 1, 0, "")}},
    };
    for (const Case& c : cases) {
        auto list = List(name, c.tipFile, u';', c.tipNEZ);
        ASSERT_EQ(list->LoadFromFile(), CooLoaded);
        ExpectSameRecords(*list, c.want, "variants");
    }
}

// Delimited codes read tabs as blanks, whether the code was seen before or
// not; a line beyond ASCII decodes as UTF-8 among ASCII ones.
TEST_F(FisCooTest, DelimitedCodesReadTabsAsBlanks) {
    const QString name = folder.filePath(QStringLiteral("codes.csv"));
    // The code "A\tB" appears first in P1 and again in P3, with the plain "A B" between them, so
    // new and repeated codes are both covered. P5 ends right after its last separator and must
    // load with an empty code.
    folder.writeFile(QStringLiteral("codes.csv"),
                     TextFileBytes({"P1;1;2;3;A\tB", "P2;4;5;6;A B", "P3;7;8;9;A\tB",
                                    QStringLiteral("P\u00e94;1;1;1;\u0219a"), "P5;2;2;2;"},
                                   TextEncoding::Utf8NoMark));
    auto list = List(name, CooTipCsv, u';');
    ASSERT_EQ(list->LoadFromFile(), CooLoaded);
    ExpectSameRecords(*list,
                      {CodedPoint("P1", 1, 2, 3, "A B"), CodedPoint("P2", 4, 5, 6, "A B"),
                       CodedPoint("P3", 7, 8, 9, "A B"),
                       CodedPoint(QStringLiteral("P\u00e94"), 1, 1, 1, QStringLiteral("\u0219a")),
                       CodedPoint("P5", 2, 2, 2, "")},
                      "codes");
}

TEST_F(FisCooTest, ResultCodesOfLoading) {
    // Wraps one valid point in a root element with the given attributes, so the attributes alone
    // decide the result.
    const auto xml = [](const QString& rootAttributes) {
        return QByteArray("<?xml version=\"1.0\"?><points ") + rootAttributes.toUtf8() +
               "><pnt>P1,1,2,3,A</pnt></points>";
    };
    const QString geo = PointsContainTexts[0];
    struct Case {
        const char* what;
        int tipFile;
        QByteArray bytes; // empty name: the file is not written
        int result;
    };
    // The XML cases show that version and points_contain must both be acceptable. A geographic
    // kind has a result code of its own, while a wrong root, an unknown version, an absent kind or
    // broken markup all count as nothing loaded.
    const Case cases[] = {
        {"missing", CooTipBlank, {}, CooFileMissing},
        {"empty", CooTipBlank, QByteArray(), CooNothingLoaded},
        {"no point line", CooTipCsv, "one\r\ntwo\r\n", CooNothingLoaded},
        {"xml ok", CooTipXml,
         xml("version=\"1.0\" points_contain=\"" + PointsContainTexts[5] + "\""), CooLoaded},
        {"xml version 2", CooTipXml,
         xml("version=\"2.0\" points_contain=\"" + PointsContainTexts[5] + "\""), CooNothingLoaded},
        {"xml without kind", CooTipXml, xml("version=\"1.0\""), CooNothingLoaded},
        {"xml geographic", CooTipXml, xml("version=\"1.0\" points_contain=\"" + geo + "\""),
         CooXmlKindIncompatible},
        {"xml other root", CooTipXml, "<?xml version=\"1.0\"?><pts version=\"1.0\"/>",
         CooNothingLoaded},
        {"xml malformed", CooTipXml, "<points version=\"1.0\"><pnt>", CooNothingLoaded},
    };
    for (const Case& c : cases) {
        const QString file = QString::fromLatin1(c.what);
        // An empty file and an absent one give different codes, so the missing case must not
        // create its file, although its bytes are empty as well.
        if (c.result != CooFileMissing)
            folder.writeFile(file, c.bytes);
        auto list = List(folder.filePath(file), c.tipFile);
        EXPECT_EQ(list->LoadFromFile(), c.result) << c.what;
    }
    // An empty file loads nothing into a list that held points too.
    for (const int tipFile : {CooTipBlank, CooTipCsv}) {
        // The file named "empty" was written with no bytes by the loop above, so this part must
        // run after it.
        auto filled = List(folder.filePath(QStringLiteral("empty")), tipFile);
        Fill(*filled, {CodedPoint(QStringLiteral("P1"), 1, 2, 3, QStringLiteral("A"))});
        EXPECT_EQ(filled->LoadFromFile(), CooNothingLoaded) << tipFile;
    }
    // A name made only of blanks counts as no name and is answered with a code. A file that exists
    // but cannot be read throws instead, so callers must handle both ways of failing.
    EXPECT_EQ(List(QStringLiteral("   "), CooTipBlank)->LoadFromFile(), CooNoFileName);
    EXPECT_THROW(List(UnreadableFile, CooTipBlank)->LoadFromFile(), FileReadError);
}

TEST_F(FisCooTest, MalformedXmlGivesTheLineOfTheFault) {
    // The second <pnt> opens on the fourth line of the text, but the markup becomes wrong only at
    // </points> on the fifth, where another end tag was due. That is the line ErrorLine must give.
    const QString name = folder.writeFile(
        QStringLiteral("broken.xml"), "<?xml version=\"1.0\"?>\n<points "
                                      "version=\"1.0\">\n<pnt>P1,1,2,3</pnt>\n<pnt>\n</points>\n");
    auto list = List(name, CooTipXml);
    EXPECT_EQ(list->Load(), TCooLoadResult::NothingLoaded);
    EXPECT_EQ(list->ErrorLine(), 5);

    const QString good = folder.writeFile(QStringLiteral("good.csv"), "P1;1;2;3;A\r\n");
    auto other = List(good, CooTipCsv);
    EXPECT_EQ(other->Load(), TCooLoadResult::Loaded);
    // Zero stands for no fault, so a real fault is counted from 1.
    EXPECT_EQ(other->ErrorLine(), 0);
}

TEST_F(FisCooTest, InformationLinesKeepTheirPlace) {
    // Three ways to be an information line: one led by a semicolon, one whose code is INFO_LINE
    // and one beginning with ENT_POLYGON. The last two have the shape of points, since a point may
    // lack its third number and code, so these marks must win over the point reading.
    const QString name = folder.writeFile(QStringLiteral("info.csv"),
                                          TextFileBytes({" ; survey of 2026 ", "P1;1;2;3;A",
                                                         "P2;4;5;6;INFO_LINE", "ENT_POLYGON;1;2"}));
    auto list = List(name, CooTipCsv);
    // Must be set before loading, because information lines are recorded while the file is read.
    list->setRecordInfoLine(true);
    ASSERT_EQ(list->LoadFromFile(), CooLoaded);
    ExpectSameRecords(*list,
                      {Info("; survey of 2026"), CodedPoint("P1", 1, 2, 3, "A"),
                       Info("P2;4;5;6;INFO_LINE"), Info("ENT_POLYGON;1;2")},
                      "info");
    // Checked by itself because ExpectSameRecords skips cod1 for information lines.
    EXPECT_EQ(list->GetE(0).cod1, InfoLineCode);

    // The point is formatted anew with three decimals, but information lines go back as read.
    // "P2;4;5;6;INFO_LINE" must therefore not turn into "P2;4.000;5.000;6.000;INFO_LINE".
    ASSERT_TRUE(list->SaveToTipFile());
    EXPECT_EQ(FileLines(name), QStringList({"; survey of 2026", "P1;1.000;2.000;3.000;A",
                                            "P2;4;5;6;INFO_LINE", "ENT_POLYGON;1;2"}));
}

TEST_F(FisCooTest, InstrumentFilesReadTheLastLineAndWriteNamesAsNumbers) {
    // Fields sit in fixed columns without a decimal point; the small letters mark the decimals.
    // Under NNNNnn "100050" reads as 1000.50, and under ZZZzz "00350" reads as 3.50. The code
    // stays text, so "000012" keeps its zeros.
    UseInstrument(QStringLiteral("PPPP NNNNnn EEEEee ZZZzz CCCCCC/"), false);
    // The last line has no line end and must still give its point.
    const QString name =
        folder.writeFile(QStringLiteral("job.gsi"),
                         "0001 100050 200025 00350 000012\n0002 000100 000200 00000 K7    ");
    auto list = List(name, 0);
    ASSERT_EQ(list->LoadFromFile(), CooLoaded);
    ExpectSameRecords(
        *list, {CodedPoint("1", 1000.5, 2000.25, 3.5, "000012"), CodedPoint("2", 1, 2, 0, "K7")},
        "gsi");

    // Fill replaces the two loaded points, so the saved file holds just these. The name 7 is
    // padded to "0007", the code "5" is filled up with blanks on the right, and an empty code is
    // written as "0".
    Fill(*list, {CodedPoint("7", 1, 2, 3, "5"), CodedPoint("AB", 4, 5, 6, "")});
    ASSERT_TRUE(list->SaveToTipFile());
    // A name that is no whole number gives way to the point's ordinal.
    EXPECT_EQ(FileBytes(name), "0007 000100 000200 00300 5     \n"
                               "0002 000400 000500 00600 0     \n");
}

TEST_F(FisCooTest, InstrumentSaveThatCannotFitAValueFailsAndKeepsTheFile) {
    // NNnn leaves two digits before the decimals, so 1 fits but 123.5 does not. The misfit is in
    // the second point, which shows that a first line that could be written does not reach the
    // file either.
    UseInstrument(QStringLiteral("PPPP NNnn/"), true);
    const QString name = folder.writeFile(QStringLiteral("old.txt"), "old");
    auto list = List(name, 0);
    ProgressLog log;
    list->setOnProgress(log.Event());
    Fill(*list, {CodedPoint("1", 1, 2, 3, ""), CodedPoint("2", 123.5, 2, 3, "")});
    EXPECT_FALSE(list->SaveToTipFile());
    // A save that fails on a value still reports its end, unlike a cancelled one, so an observer
    // can close its progress display.
    EXPECT_TRUE(log.Ended());
    EXPECT_EQ(FileBytes(name), "old");

    // Type 3 has no instrument, as UseInstrument registered only one. Saving and loading both fail
    // by their return values and leave the file alone.
    auto unknown = List(name, 3);
    Fill(*unknown, {CodedPoint("1", 1, 2, 3, "")});
    EXPECT_FALSE(unknown->SaveToTipFile());
    EXPECT_EQ(unknown->LoadFromFile(), CooNothingLoaded);
    EXPECT_EQ(FileBytes(name), "old");
}

TEST_F(FisCooTest, EmptyListWritesNothingAndHeightsKeepADecimal) {
    const QString name = folder.writeFile(QStringLiteral("keep.txt"), "keep");
    auto list = List(name, CooTipCsv);
    // Saving an empty list counts as success, yet the existing file is neither emptied nor
    // replaced.
    EXPECT_TRUE(list->SaveToTipFile());
    EXPECT_EQ(FileBytes(name), "keep");

    // Asked for zero decimals, the first two numbers lose theirs but the height keeps one: 3.25
    // becomes "3.3". The separator and the padding come from the arguments of GetLinCooTip, so
    // even a tab list can give a semicolon line.
    TCoo tab(name, QChar(), CooTipTab, 0, 0, 0, 0, 0, puMeter, true, true);
    Fill(tab, {CodedPoint("P", 1, 2, 3.25, "")});
    EXPECT_EQ(tab.GetLinCooTip(0, u';', false), "P;1;2;3.3;");
    // A null separator gives way to the semicolon, so a delimited list is never left without one.
    TCoo csv(name, QChar(), CooTipCsv, 0, 0, 0, 0, 0, puMeter, true, true);
    EXPECT_EQ(csv.ChCsv(), u';');
}

TEST_F(FisCooTest, ProgressRunsFromStartToEnd) {
    const QString name = folder.filePath(QStringLiteral("many.txt"));
    auto list = List(name, CooTipBlank);
    std::vector<TRecCoo> points;
    for (int i = 0; i < 1000; ++i)
        points.push_back(CodedPoint(QString::number(i + 1), i, i, i, QString()));
    Fill(*list, points);
    ASSERT_TRUE(list->SaveToTipFile());
    ProgressLog log;
    // Attached only after the save, so the log holds the reports of the load alone.
    list->setOnProgress(log.Event());
    ASSERT_EQ(list->LoadFromFile(), CooLoaded);
    ASSERT_GE(log.reports.size(), 3u);
    // The bound is one start report, at most 101 running reports for 0 to 100 percent, and one end
    // report: 103 for any number of points.
    EXPECT_LE(log.reports.size(), 103u);
    EXPECT_EQ(log.reports.front(), std::make_pair(psStarting, 0));
    EXPECT_EQ(log.reports.back(), std::make_pair(psEnding, 100));
    // Running reports must rise strictly. Comparing starts at the third report because the first
    // running one may repeat the 0 of the start, and stops before the last because the end may
    // repeat 100.
    for (std::size_t i = 2; i + 1 < log.reports.size(); ++i)
        EXPECT_GT(log.reports[i].second, log.reports[i - 1].second);
}

// Another program truncates the file once the reading has begun: the list
// holds the points as they were read, and the process lives on.
TEST_F(FisCooTest, AFileTruncatedDuringTheLoadNeverEndsTheProcess) {
    const QString name = folder.filePath(QStringLiteral("shrinks.txt"));
    auto list = List(name, CooTipCsv);
    std::vector<TRecCoo> points;
    for (int i = 0; i < 5000; ++i)
        points.push_back(CodedPoint(QString::number(i + 1), i, 2 * i, 3, QStringLiteral("K")));
    Fill(*list, points);
    ASSERT_TRUE(list->SaveToTipFile());
    // The file shrinks to nothing at the start report, yet all 5000 points must arrive, so the
    // load needs its own copy of the bytes by then. Reading through a memory mapping would fail
    // here, as touching pages beyond the new end raises SIGBUS.
    list->setOnProgress([&](const void*, TProgressStage stage, std::uint8_t) {
        if (stage == psStarting) {
            ASSERT_TRUE(QFile::resize(name, 0));
        }
    });
    ASSERT_EQ(list->LoadFromFile(), CooLoaded);
    ExpectSameRecords(*list, points, "read before the truncation");
}

// The observer asks another thread to cancel at the first report of the
// reading or writing, then waits for it.
TEST_F(FisCooTest, CancellingFromAnotherThreadKeepsListAndFile) {
    const QString name = folder.filePath(QStringLiteral("cancel.txt"));
    const std::vector<TRecCoo> points = {CodedPoint("A", 1, 2, 3, ""),
                                         CodedPoint("B", 4, 5, 6, "")};
    const int types[] = {CooTipCsv, CooTipXml};
    for (const int tipFile : types) {
        auto list = List(name, tipFile);
        Fill(*list, points);
        ASSERT_TRUE(list->SaveToTipFile());
        const QByteArray saved = FileBytes(name);
        // The list now differs from the file, so a cancelled load that replaced even part of it
        // would show.
        Fill(*list, {CodedPoint("C", 7, 8, 9, "")});
        ProgressLog log;
        // Joining the thread before returning ensures that the flag is set when the load or save
        // goes on, so the outcome does not depend on timing.
        list->setOnProgress([&](const void* sender, TProgressStage stage, std::uint8_t percent) {
            log.Event()(sender, stage, percent);
            if (stage == psRunning)
                std::thread([&] { list->setTerminated(true); }).join();
        });
        EXPECT_EQ(list->LoadFromFile(), CooNothingLoaded) << tipFile;
        ExpectSameRecords(*list, {CodedPoint("C", 7, 8, 9, "")}, "cancelled load");
        // A cancelled run sends no end report. The same log serves the save below, so the later
        // check covers both runs.
        EXPECT_FALSE(log.Ended());

        // Cleared so that the save does not begin already cancelled; the observer sets it again at
        // the first running report.
        list->setTerminated(false);
        Fill(*list, {CodedPoint("D", 1, 1, 1, ""), CodedPoint("E", 2, 2, 2, "")});
        EXPECT_FALSE(list->SaveToTipFile()) << tipFile;
        EXPECT_EQ(FileBytes(name), saved) << tipFile;
        EXPECT_FALSE(log.Ended());
    }
}

} // namespace

namespace {

// The block reader gives the lines the whole-text splitting gives, also for
// texts of several blocks, with characters of more than one byte at the block
// edges.
TEST(FisCooTextLinesTest, LinesMatchTheWholeTextSplitting) {
    // About 1.1 million bytes in UTF-8. Line lengths vary through i % 220, which moves the
    // characters of two and three bytes to ever different offsets, so some can fall across a block
    // edge.
    QStringList big;
    for (int i = 0; i < 9000; ++i)
        big.append(QStringLiteral("P%1;\u0103\u00DF\u20AC;%2").arg(i).arg(QString(i % 220, u'x')));
    const QByteArray endings = "a\rb\r\n\r\nc\n\nd";
    struct Case {
        std::string what;
        QByteArray bytes;
    };
    // The odd byte case needs its explicit length of 7, since a plain literal would end at the
    // first zero byte. In "\xC8\x98\n\xE9\n" the first line is valid UTF-8 but the second is not,
    // so the whole text, first line included, must be read in the code page.
    std::vector<Case> cases = {{"empty", {}},
                               {"line ends", endings},
                               {"line feeds only", "a\nb\n\nc"},
                               {"odd byte", QByteArray("\xFF\xFEx\0y\0z", 7)},
                               {"code page", "\rJos\xE9\r\x80;1\r\nend\r"},
                               {"valid UTF-8 first, then code page", "\xC8\x98\n\xE9\n"},
                               {"bad sequence before a line end", "\xEF\xBB\xBF"
                                                                  "a\xC3\nb\xE2\x82\r\n"}};
    // Line ends and bytes beyond ASCII at each place of the eight-byte words
    // the line ends are looked for in.
    for (int length = 0; length <= 17; ++length)
        for (const char* end : {"\n", "\r", "\r\n"})
            cases.push_back(
                {"line of " + std::to_string(length) + " bytes",
                 QByteArray(length, 'x') + end + QByteArray(length % 9, 'y') + end + "z"});
    // A lone 0xE9 followed by ASCII is never valid UTF-8, so one such byte at any place must
    // switch the whole text to the code page. The two-byte pair takes the place of one character
    // and also moves the line end on by one byte.
    for (int at = 0; at <= 17; ++at) {
        const QByteArray ascii = "0123456789abcdefgh\r\nijklmnopqrstuvwxyz\n";
        QByteArray codePage = ascii;
        codePage[at] = '\xE9';
        cases.push_back({"code page byte at " + std::to_string(at), codePage});
        cases.push_back(
            {"UTF-8 pair at " + std::to_string(at), QByteArray(ascii).replace(at, 1, "\xC3\xA9")});
    }
    cases.push_back({"big UTF-8", TextFileBytes(big, TextEncoding::Utf8)});
    cases.push_back({"big UTF-8 without mark", TextFileBytes(big, TextEncoding::Utf8NoMark)});
    // CR LF takes four bytes in UTF-16, so this removes exactly the last line end.
    cases.push_back(
        {"big UTF-16 without last line end", TextFileBytes(big, TextEncoding::Utf16BE).chopped(4)});
    for (const Case& c : cases) {
        const platform::TextLines want =
            platform::decodeTextLines(std::string_view(c.bytes.constData(), c.bytes.size()));
        // Asked of a fresh reader before any line is taken, so the answer cannot depend on how far
        // reading has come.
        EXPECT_EQ(TCooTextLines(c.bytes).Encoding(), want.encoding) << c.what;
        // Decided as the lines are read, the same.
        TCooTextLines reader(c.bytes);
        QStringView line;
        std::size_t n = 0;
        while (reader.Next(line)) {
            // Fatal, because a reader that gives too many lines would index past the end of
            // want.lines.
            ASSERT_LT(n, want.lines.size()) << c.what;
            ASSERT_EQ(line.toString(), QString::fromStdU16String(want.lines[n])) << c.what << n;
            ++n;
        }
        // Catches a reader that stops early, which the checks inside the loop cannot notice.
        EXPECT_EQ(n, want.lines.size()) << c.what;
        EXPECT_EQ(reader.Encoding(), want.encoding) << c.what;
    }
}

} // namespace

// A sparse file of 8 GiB: refused by its size before any of it is read, so
// no memory is taken for it.
TEST_F(FisCooTest, APointFileLargerThanTheLimitIsRefusedUnread) {
    const QString name = folder.filePath(QStringLiteral("huge.csv"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A valid first point, so that an empty list afterwards can only come from the refusal and not
    // from a lack of points.
    file.write("P1;1;2;3;A\r\n");
    // The shift needs the 64-bit type: 8 << 30 is 2 to the power of 33 and does not fit an int.
    ASSERT_TRUE(file.resize(qint64(8) << 30));
    file.close();
    for (const int tipFile : {CooTipCsv, CooTipXml}) {
        auto list = List(name, tipFile);
        const FileReadResult result = list->ReadFile();
        EXPECT_EQ(result.code, int(TCooLoadResult::TooLarge)) << tipFile;
        // The message names the limit, so this text must change together with it.
        EXPECT_TRUE(result.message.contains(QStringLiteral("256 MiB"))) << tipFile;
        EXPECT_EQ(list->Size(), 0);
    }
    // TGeoCoo must keep to the same limit and stay empty as well.
    TGeoCoo geo(name, true, u';', true, false, true);
    EXPECT_EQ(geo.ReadFile().code, int(TCooLoadResult::TooLarge));
    EXPECT_EQ(geo.Size(), 0);
}

// The size that counts is the one read: a file of the system's that tells no
// size but gives more than the limit is read no further than that. A FIFO
// is refused at once, never waited for.
TEST_F(FisCooTest, PointFilesAreReadAsRegularFilesNoFurtherThanTheLimit) {
    const QString endless = folder.filePath(QStringLiteral("endless.csv"));
    // The link gives the kernel's file an ordinary name in the test folder. Files under /proc
    // report size 0, so a check of the size alone would let it through.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/pagemap"), endless));
    const QString fifo = folder.filePath(QStringLiteral("fifo.csv"));
    // Nothing ever opens the FIFO for writing, so an ordinary blocking open for reading would hang
    // the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Gives type 0 a format, so the instrument layout goes through the same checks as the
    // delimited and XML ones.
    UseInstrument(QStringLiteral("NNNN"), true);
    for (const auto& [fileName, result] : {std::pair{endless, TCooLoadResult::TooLarge},
                                           std::pair{fifo, TCooLoadResult::FileMissing}}) {
        SCOPED_TRACE(fileName.toStdString());
        for (const int tipFile : {CooTipCsv, CooTipXml, 0}) {
            auto list = List(fileName, tipFile);
            EXPECT_EQ(list->ReadFile().code, int(result)) << tipFile;
        }
        TGeoCoo geo(fileName, true, u';', true, false, true);
        EXPECT_EQ(geo.ReadFile().code, int(result));
    }
}
