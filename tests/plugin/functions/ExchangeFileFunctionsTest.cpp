// qvwp, qvwm and qvwc from LISP on road.dxf (tests/plugin/data/exchange): the
// product's records are written by LISP as the command layer writes them,
// and the files written are compared byte for byte with the reviewed ones
// there (SORVAN_UPDATE_GOLDEN=1 writes them anew).
#include "DxfFile.h"
#include "FunctionTestHost.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

// Inputs and reviewed outputs share this folder, and a golden update writes back into it, while
// the files under test go to the fixture's own temporary folder.
const std::filesystem::path dataFolder = std::filesystem::path(PLUGIN_TEST_DATA) / "exchange";

// The header line alone, as the exchange file holds it.
const std::string headerOnly("\xFF\xFES\0O\0R\0V\0A\0N\0_\0V\0009\0\r\0\n\0", 24);

// Each test starts from the road drawing without product records. Tests that need them call
// writeRoadRecords first, then run an export and compare the bytes it wrote.
class ExchangeFileFunctionsTest : public FunctionTestHost {
protected:
    // The base SetUp is not called, because it would open an empty drawing. Its other two steps,
    // the support path and the plug-in load, are therefore repeated here and must follow any
    // change made there. The application name is registered before road-record can attach extended
    // data under it.
    void SetUp() override {
        cadhost::DxfReadResult road = cadhost::loadDxfFile((dataFolder / "road.dxf").string());
        ASSERT_TRUE(road.ok()) << road.error;
        host().openDocument(std::move(*road.drawing)).addSupportPath(folder.path().string());
        load(std::string(PLUGIN_DIR) + "/SRNal64.dll");
        eval("(regapp \"SORVAN\")");
        eval("(defun road-entity (layer) (ssname (ssget \"X\" (list (cons 8 layer))) 0))");
        eval("(defun road-handle (layer) (cdr (assoc 5 (entget (road-entity layer)))))");
        // The product's object record: kind 10, the kind of profile line (1
        // longitudinal), the links, the number, the chainage, five integers and
        // the reference level.
        eval("(defun road-record (e kind link1 link2 number chainage ints zref) "
             "(entmod (append (entget e) (list (list -3 (append "
             "(list \"SORVAN\" '(1070 . 10) '(1070 . 0) (cons 1070 kind) (cons 1005 link1) "
             "(cons 1005 link2) '(1005 . \"0\") (cons 1000 number) (cons 1040 chainage)) "
             "(mapcar '(lambda (i) (cons 1070 i)) ints) (list (cons 1000 zref))))))))");
    }

    // The records must be in the drawing before an export runs, and L1 must exist when S1 is
    // written, since its handle becomes the first link of S1. In the integers of S1 the 2 is a
    // zero-based vertex index, which gives the third vertex. A failed ASSERT leaves only this
    // helper, so the calling test still goes on.
    void writeRoadRecords() {
        ASSERT_NE(eval("(road-record (road-entity \"PROF_L1\") 1 \"0\" \"0\" \"L1\" 0.0 "
                       "'(0 0 0 0 0) \"\")"),
                  "nil");
        ASSERT_NE(eval("(road-record (road-entity \"PROF_L2\") 1 \"0\" \"0\" \"L2\" 120.0 "
                       "'(1 0 0 0 0) \" 95.5\")"),
                  "nil");
        // Connected to L1, its axis point the third vertex, drawn backwards.
        ASSERT_NE(eval("(road-record (road-entity \"SECT_S1\") 0 (road-handle \"PROF_L1\") "
                       "\"0\" \"S1\" 40.0 '(0 0 1 2 1) \"\")"),
                  "nil");
    }

    // The script takes its output path from *out*, so that variable is set before the load. The
    // load's own value only tells whether the script ran; the outcome of the export is read from
    // *result* afterwards.
    std::string runScript(const std::filesystem::path& out) {
        eval("(setq *out* " + quoted(out) + ")");
        const std::string loaded = eval("(load " + quoted(dataFolder / "qvwp.lsp") + ")");
        EXPECT_EQ(loaded.rfind("error", 0), std::string::npos) << loaded;
        return eval("*result*");
    }

    // With the update variable starting with 1, the written file replaces the reviewed one and the
    // function returns without comparing. Such a run therefore proves nothing about the content;
    // the changed golden has to be read before it is kept.
    static void expectGolden(const std::filesystem::path& written, const std::string& golden) {
        const std::filesystem::path reviewed = dataFolder / golden;
        if (const char* update = std::getenv("SORVAN_UPDATE_GOLDEN"); update && *update == '1') {
            std::filesystem::copy_file(written, reviewed,
                                       std::filesystem::copy_options::overwrite_existing);
            return;
        }
        EXPECT_EQ(readBytes(written), readBytes(reviewed)) << golden;
    }
};

TEST_F(ExchangeFileFunctionsTest, ProfilesAndSectionMatchTheReviewedFile) {
    writeRoadRecords();
    const std::filesystem::path out = folder / "Entities.lsp";
    EXPECT_EQ(runScript(out), "T");
    expectGolden(out, "Entities.lsp");
}

TEST_F(ExchangeFileFunctionsTest, EmptyProfileSetWritesTheHeaderOnly) {
    const std::filesystem::path out = folder / "Entities.lsp";
    // Both selection sets are empty, yet the call answers T: having nothing to export still counts
    // as a completed file.
    EXPECT_EQ(eval("(qvwp 0 0 nil (ssadd) (ssadd) 2 T " + quoted(out) +
                   " 0.0 0.0 \"PT\" 0.05 \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" "
                   "\"\" nil 1.0 1.0)"),
              "T");
    // 24 bytes are expected: the two-byte mark, nine characters and CR LF at two bytes each. The
    // constant passes its length explicitly because the text holds zero bytes, which would
    // otherwise end it early.
    EXPECT_EQ(readBytes(out), headerOnly);
}

TEST_F(ExchangeFileFunctionsTest, BreakLeavesTheMarkOnlyAndUnwritableFileGivesNil) {
    // A break is asked for on every hundredth entity.
    eval("(repeat 150 (entmake '((0 . \"LINE\") (8 . \"EXTRA\") (10 0.0 0.0 0.0) "
         "(11 1.0 0.0 0.0))))");
    const std::filesystem::path out = folder / "Entities.lsp";
    // With 150 entities the question comes up once, at the hundredth, and the first answer is
    // already a break. A set of fewer than a hundred would never reach it.
    host().breakAfter = 1;
    EXPECT_EQ(eval("(qvwp 0 0 nil (ssget \"X\" '((8 . \"EXTRA\"))) (ssadd) 2 T " + quoted(out) +
                   " 0.0 0.0 \"PT\" 0.05 \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" "
                   "\"\" nil 1.0 1.0)"),
              "nil");
    EXPECT_EQ(host().breakChecks, 1);
    // Not even the header line remains after a break, so a reader can tell this file from the
    // export of an empty set, which has one.
    EXPECT_EQ(readBytes(out), std::string("\xFF\xFE"));

    writeRoadRecords();
    // The folder is absent on purpose: the export answers nil and does not create the folder to
    // make the path work.
    EXPECT_EQ(runScript(folder / "missing" / "Entities.lsp"), "nil");
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

TEST_F(ExchangeFileFunctionsTest, EntitiesWithoutAUsableRecordAreLeftOut) {
    writeRoadRecords();
    // A short record, a full record on a circle, a one-vertex polyline, and
    // a cross section whose links name nothing (written, in its own
    // direction).
    eval("(entmake '((0 . \"LINE\") (8 . \"BAD\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0) "
         "(-3 (\"SORVAN\" (1070 . 10) (1070 . 0) (1070 . 1) (1005 . \"0\")))))");
    // The circle gets the same complete record as a profile, so its entity type is the only reason
    // left for leaving it out.
    eval("(entmake '((0 . \"CIRCLE\") (8 . \"BAD\") (10 0.0 0.0 0.0) (40 . 1.0)))");
    eval("(road-record (entlast) 1 \"0\" \"0\" \"C\" 0.0 '(0 0 0 0 0) \"\")");
    // Two vertices at the same point stand for the one-vertex polyline; the record added next is
    // complete, so the geometry alone decides.
    eval("(entmake '((0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (8 . \"BAD\") "
         "(100 . \"AcDbPolyline\") (90 . 2) (70 . 0) (10 5.0 5.0) (10 5.0 5.0)))");
    eval("(road-record (entlast) 1 \"0\" \"0\" \"P\" 0.0 '(0 0 0 0 0) \"\")");
    eval("(entmake '((0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (8 . \"BAD\") "
         "(100 . \"AcDbPolyline\") (90 . 2) (70 . 0) (10 0.0 90.0) (10 10.0 90.0)))");
    // Kind 0 makes this a cross section. Its last integer asks for the reversed direction, but
    // with links that lead to no entity the section is written as drawn.
    eval("(road-record (entlast) 0 \"FFFFF\" \"7A\" \"S9\" 5.0 '(0 0 1 0 1) \"\")");
    const std::filesystem::path out = folder / "Entities.lsp";
    // The answer is T although entities were dropped: unusable input is passed over and does not
    // fail the export. The golden file shows what remained.
    EXPECT_EQ(eval("(qvwp 0 0 nil (ssget \"X\" '((8 . \"BAD\"))) (ssadd) 2 T " + quoted(out) +
                   " 0.0 0.0 \"PT\" 0.05 \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" "
                   "\"\" nil 1.0 1.0)"),
              "T");
    expectGolden(out, "Entities-bad-input.lsp");
}

// The lines of a UTF-16 LE file with a byte-order mark, cut at CR LF only.
std::vector<std::u16string> crLfLines(const std::string& bytes) {
    // Decoding begins at byte 2, behind the mark, and takes the low byte first: 0D 00 becomes
    // U+000D. The casts to unsigned keep a byte above 7F from being sign-extended and filling the
    // high half of the character.
    std::u16string text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        text.push_back(char16_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8));
    }
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    // Only the pair CR LF ends a line. A lone CR or LF stays inside its line, which is what lets
    // the caller find one that slipped through.
    for (std::size_t end = text.find(u"\r\n"); end != std::u16string::npos;
         end = text.find(u"\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    // Text behind the last CR LF would leave start short of the end and would not appear in the
    // result, so it is reported here.
    EXPECT_EQ(start, text.size()) << "the file ends with CR LF";
    return lines;
}

TEST_F(ExchangeFileFunctionsTest, TextsWithLineBreaksStayOneLineEach) {
    writeRoadRecords();
    // The number and the reference level of L2 and a job value carry line
    // breaks that would make a record of their own; so do the texts of the
    // survey point that names a station of L1.
    ASSERT_NE(eval("(road-record (road-entity \"PROF_L2\") 1 \"0\" \"0\" "
                   "\"L2\\r\\nEND\\r\\nPROFILE\\r\\nFORGED\" 120.0 '(1 0 0 0 0) \"\\n95.5\\r\")"),
              "nil");
    eval("(setq pt (ssname (ssget \"X\" '((0 . \"INSERT\") (2 . \"PT\"))) 0) att (entnext pt))");
    // The attributes follow their insert in the drawing and the walk stops at the first entity of
    // another type. Each value gets a tail with an LF and a CR, so A1 would become A1, LF, END,
    // CR, X.
    eval("(while (= (cdr (assoc 0 (entget att))) \"ATTRIB\") "
         "(entmod (subst (cons 1 (strcat (cdr (assoc 1 (entget att))) \"\\nEND\\rX\")) "
         "(assoc 1 (entget att)) (entget att))) (setq att (entnext att)))");
    const std::filesystem::path out = folder / "Entities.lsp";
    eval("(setq *out* " + quoted(out) + ")");
    EXPECT_EQ(eval("(qvwp 0 0 nil (ssadd (road-entity \"PROF_L1\") (ssadd (road-entity "
                   "\"PROF_L2\") (ssadd))) (ssadd) 2 T *out* 0.0 0.0 \"PT\" 0.05 \"SLOPE\\nEND\" "
                   "\"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" nil 1.0 1.0)"),
              "T");

    const std::vector<std::u16string> lines = crLfLines(readBytes(out));
    for (const std::u16string& line : lines) {
        EXPECT_EQ(line.find_first_of(u"\r\n"), std::u16string::npos);
    }
    // Two profiles are exported, so two opening and two closing lines are right. A break passed
    // through from the number of L2 would add a third of each.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), u"PROFILE"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), u"END"), 2);
    EXPECT_NE(std::find(lines.begin(), lines.end(), u"SLOPE END"), lines.end());
    // Every CR and every LF turns into one blank of its own, so each CR LF in the number leaves
    // two blanks, while the single LF in the job value leaves one.
    EXPECT_NE(std::find(lines.begin(), lines.end(), u"L2  END  PROFILE  FORGED"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), u" 95.5 "), lines.end());
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::u16string& line) {
                                // The tail is six characters long; asking for more than six makes
                                // sure that the attribute's own text still stands before it.
                                return line.size() > 6 && line.ends_with(u" END X");
                            }),
              2)
        << "the point's name and code";
}

TEST_F(ExchangeFileFunctionsTest, SurveyExportInBothLayouts) {
    writeRoadRecords();
    struct Case {
        const char* golden;
        int layout;
    };
    for (const Case& c : {Case{"qvwm-26ro.txt", 0}, Case{"qvwm-pairs.txt", 2}}) {
        SCOPED_TRACE(c.golden);
        const std::filesystem::path out = folder / c.golden;
        // The call answers nil in both layouts, so success shows only in the file compared below.
        EXPECT_EQ(eval("(qvwm " + quoted(out) + " (ssadd (road-entity \"SECT_S1\") (ssadd)) " +
                       std::to_string(c.layout) +
                       " \"AX\" \"CL\" \"BANK\" \"BL\" \"BANK\" \"BR\" \"PT\" 0.05 \"\" nil 1.0)"),
                  "nil");
        expectGolden(out, c.golden);
    }
}

TEST_F(ExchangeFileFunctionsTest, PointFileWithBlankSeparatorAndWithoutPoints) {
    const std::filesystem::path out = folder / "points.txt";
    // The result is the number of points written, as a real. The empty last argument makes a blank
    // the separator.
    EXPECT_EQ(eval("(qvwc " + quoted(out) + " 0 \"PT\" 2 0 T \"\")"), "9.0");
    const std::string text = readBytes(out);
    // The first line is cut just behind its LF, so CR LF is compared too. Without any LF, npos + 1
    // wraps to 0 and the empty text fails the comparison.
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "A1 0.00 0.00 100.00 AX\r\n");

    const std::filesystem::path none = folder / "none.txt";
    // No insert matches this block name, so the count is 0.0 and no file is left behind, unlike
    // the profile export, which writes its header even for empty sets.
    EXPECT_EQ(eval("(qvwc " + quoted(none) + " 0 \"NOPOINTS\" 2 0 T \";\")"), "0.0");
    EXPECT_FALSE(std::filesystem::exists(none));
}

} // namespace
