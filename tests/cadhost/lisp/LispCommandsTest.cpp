// The commands a LISP program runs through (command ...): their answers, the
// effect on the drawing, pending commands across calls and cancelling.
#include "LispTestHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using cadhost::findInteger;
using cadhost::findPoint;
using cadhost::findReal;
using cadhost::findString;
using cadhost::lisp::LispTestHost;

namespace {

// Holds a scratch folder for one scope. The destructor deletes it with everything in it, also when
// a failed ASSERT leaves the test early, so no path into it may be used after that scope ends.
class TempFolder {
public:
    TempFolder() {
        // The process id keeps test processes running at the same time apart, and the counter
        // keeps two folders of one process apart, as in FindfileGivesTheFullPath, which needs a
        // current and a support folder at once.
        path_ = std::filesystem::temp_directory_path() /
                ("lisp-commands-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    std::string path() const { return path_.string(); }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

// GoogleTest builds a new fixture for each TEST_F, so a test starts with its own host and sees no
// layers, blocks or pending commands of another test. Within one test the drawing and the LISP
// variables last from call to call.
class LispCommands : public ::testing::Test {
protected:
    // Evaluates text that is expected to succeed and gives back its printed result. A failure is
    // recorded with EXPECT, so the test goes on and the caller still receives the error text.
    std::string ok(const std::string& text) {
        const std::string result = host.eval(text);
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test. A LISP string that begins with error: is not mistaken for a failure,
        // because its printed form starts with a quote.
        EXPECT_EQ(result.rfind("error:", 0), std::string::npos) << text << "\n"
                                                                << host.describeFailure();
        return result;
    }
    // A block TITLE with base point (0,0): a line and the attributes A1 and A2.
    void defineTitleBlock() {
        // The order matters: BLOCK opens the definition, the entities after it become its content,
        // and ENDBLK closes it. In an ATTDEF, group 2 is the tag, 3 the prompt and 1 the default,
        // so d1 and d2 are the values an insert gets when nobody answers for them.
        ok("(entmake '((0 . \"BLOCK\") (2 . \"TITLE\") (10 0.0 0.0 0.0) (70 . 2)))"
           "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 10.0 0.0 0.0)))"
           "(entmake '((0 . \"ATTDEF\") (8 . \"0\") (10 1.0 2.0 0.0) (40 . 1.0) (1 . \"d1\")"
           " (3 . \"First\") (2 . \"A1\") (70 . 0)))"
           "(entmake '((0 . \"ATTDEF\") (8 . \"0\") (10 1.0 4.0 0.0) (40 . 1.0) (1 . \"d2\")"
           " (3 . \"Second\") (2 . \"A2\") (70 . 0)))"
           "(entmake '((0 . \"ENDBLK\")))");
    }
    // Gives the attribute texts of the newest INSERT in the order of its subentities. At least one
    // INSERT must exist, since back() on an empty list is undefined; callers therefore run the
    // insert first.
    std::vector<std::string> attributeValues() {
        std::vector<std::string> values;
        const auto inserts = host.entities("INSERT");
        for (const auto& sub : host.subEntities(inserts.back().name)) {
            if (sub.type == "ATTRIB") {
                values.push_back(*findString(sub.groups, 1));
            }
        }
        return values;
    }
    LispTestHost host;
};

TEST_F(LispCommands, InsertTakesItsAnswersOverSeveralCalls) {
    defineTitleBlock();
    // With ATTREQ at 0 the command asks for no attribute values. The call supplies name, point, X
    // scale and Y scale, and stops one answer short of the rotation.
    ok("(setvar \"ATTREQ\" 0)"
       "(command \"._INSERT\" \"TITLE\" (list 100.0 50.0) 2.0 2.0)");
    EXPECT_EQ(host.session().pendingCommand(), "INSERT") << "the rotation is still asked for";
    EXPECT_TRUE(host.entities("INSERT").empty());
    // The empty string is Enter, which accepts the default rotation and completes the command
    // begun in the earlier call. Only now does the INSERT appear in the drawing.
    ok("(command \"\")");
    ASSERT_EQ(host.entities("INSERT").size(), 1u);
    EXPECT_EQ(host.session().pendingCommand(), "");
    EXPECT_EQ(attributeValues(), (std::vector<std::string>{"d1", "d2"}));
    const auto attributes = host.subEntities(host.entities("INSERT")[0].name);
    // A1 is defined at (1,2) in the block. Scaled by 2 it lies at (2,4), and the insertion point
    // (100,50) moves it to (102,54). Its text height grows from 1 to 2 in the same way.
    EXPECT_EQ(*findPoint(attributes[0].groups, 10), (cadhost::Point3{102.0, 54.0, 0.0}))
        << "attribute placed by the insert's point and scale";
    EXPECT_DOUBLE_EQ(*findReal(attributes[0].groups, 40), 2.0);

    // With ATTREQ at 1 the attribute prompts follow the rotation. The two empty answers after the
    // point accept the default scales, v1 answers A1, and the last empty answer keeps the default
    // d2 of A2.
    ok("(setvar \"ATTREQ\" 1)"
       "(command \"._INSERT\" \"TITLE\" \"10,20\" \"\" \"\" 90.0 \"v1\" \"\")");
    EXPECT_EQ(attributeValues(), (std::vector<std::string>{"v1", "d2"}));
    const cadhost::GroupList insert = host.entities("INSERT").back().groups;
    // The command takes the angle in degrees, while group 50 holds radians as entget would show
    // them: 90 becomes pi/2.
    EXPECT_NEAR(*findReal(insert, 50), 1.5707963267949, 1e-12);
    EXPECT_EQ(*findPoint(insert, 10), (cadhost::Point3{10.0, 20.0, 0.0}));

    // The insert is left waiting for its scale, then cancelled by the call without arguments. The
    // count stays at 2, and the cancelled run remains in the command record, marked as not
    // completed.
    ok("(command \"._INSERT\" \"TITLE\" '(0 0))(command)");
    EXPECT_EQ(host.session().pendingCommand(), "") << "(command) cancels";
    EXPECT_EQ(host.entities("INSERT").size(), 2u);
    EXPECT_FALSE(host.commands().back().completed);
}

TEST(LispCommandsInsertZScale, AskedAfterTheYScaleWhereTheHostDoes) {
    cadhost::lisp::SessionOptions options;
    // The option adds one prompt between Y scale and rotation. Without it the fourth number would
    // be taken as the rotation, as in the fixture's tests, and the answers below would be shifted
    // by one.
    options.insertAsksZScale = true;
    LispTestHost host(options);
    ASSERT_EQ(host.eval("(entmake '((0 . \"BLOCK\") (2 . \"B\") (10 0.0 0.0 0.0) (70 . 0)))"
                        "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))"
                        "(entmake '((0 . \"ENDBLK\")))"
                        "(command \"._INSERT\" \"B\" '(0 0) 2.0 2.0 3.0 \"\")"
                        "(command \"._INSERT\" \"B\" '(5 0) 2.0 2.0 \"\" 45.0)"),
              "nil")
        << host.describeFailure();
    // The first insert answers the Z scale with 3 and the rotation with Enter, giving 3 and 0. The
    // second answers Z with Enter, so it takes 2 from the X scale, and 45 degrees becomes pi/4.
    const auto inserts = host.entities("INSERT");
    ASSERT_EQ(inserts.size(), 2u);
    EXPECT_DOUBLE_EQ(*findReal(inserts[0].groups, 43), 3.0);
    EXPECT_DOUBLE_EQ(*findReal(inserts[0].groups, 50), 0.0);
    EXPECT_DOUBLE_EQ(*findReal(inserts[1].groups, 43), 2.0) << "Enter takes the X scale";
    EXPECT_NEAR(*findReal(inserts[1].groups, 50), 0.785398163397448, 1e-12);
    EXPECT_EQ(host.session().pendingCommand(), "");
}

TEST_F(LispCommands, InsertReadsBlockFilesFromDxfBesideTheDwgName) {
    TempFolder folder;
    {
        // A separate host draws the block file, so the layer and the circle can reach the
        // fixture's drawing only through the file. Its INSBASE is saved too and later serves as
        // the block's base point.
        LispTestHost maker;
        ASSERT_EQ(maker.eval("(entmake '((0 . \"LAYER\") (2 . \"BLK_LAYER\") (70 . 0) (62 . 3)))"
                             "(entmake '((0 . \"CIRCLE\") (8 . \"BLK_LAYER\") (10 5.0 5.0 0.0)"
                             " (40 . 1.0)))"
                             "(setvar \"INSBASE\" '(5.0 5.0 0.0))"),
                  "(5.0 5.0 0.0)");
        ASSERT_EQ(maker.saveDrawing(folder.path() + "/MARK.dxf"), "");
    }
    host.addSupportPath(folder.path());
    ok("(setvar \"ATTREQ\" 0)");
    // The program asks findfile for MARK.dwg although the folder holds only MARK.dxf, so the
    // insert works only if that name leads to the DXF file. When the block is already defined, the
    // name is used as it is and no file is looked up.
    const std::string program =
        "(setq BlkName \"MARK\")"
        "(if (null (tblsearch \"BLOCK\" BlkName))(setq BlkName (findfile (strcat \"\" BlkName "
        "\".dwg\"))))(if BlkName(progn (command \"._INSERT\" BlkName (list 1.0 2.0 0.0) 1.0 1.0 "
        "\"\")))";
    ok(program);
    ASSERT_EQ(host.entities("INSERT").size(), 1u);
    // The block is named after the file without folder or extension. This is what lets tblsearch
    // find it when the program runs a second time.
    EXPECT_EQ(*findString(host.entities("INSERT")[0].groups, 2), "MARK");
    const auto content = host.blockEntities("MARK");
    ASSERT_EQ(content.size(), 1u);
    EXPECT_EQ(content[0].type, "CIRCLE");
    EXPECT_EQ(ok("(cdr (assoc 10 (tblsearch \"BLOCK\" \"MARK\")))"), "(5.0 5.0 0.0)");
    EXPECT_EQ(ok("(cdr (assoc 62 (tblsearch \"LAYER\" \"BLK_LAYER\")))"), "3");
    ok(program);
    EXPECT_EQ(host.entities("INSERT").size(), 2u) << "the second insert uses the definition";

    // A failed INSERT must not stay pending, or the next command name would be swallowed as an
    // answer to it.
    EXPECT_EQ(host.eval("(command \"._INSERT\" \"NOSUCH\" '(0 0) 1 1 0)"),
              "error: INSERT: block NOSUCH not found");
    EXPECT_EQ(host.session().pendingCommand(), "");
}

// findfile names what it finds by its full path, whether the file lies in
// the current folder, below it or in a folder of the support path.
TEST_F(LispCommands, FindfileGivesTheFullPath) {
    TempFolder current;
    TempFolder support;
    std::filesystem::create_directories(current.path() + "/sub");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before findfile looks for them.
    for (const std::string& file : {current.path() + "/here.txt", current.path() + "/sub/below.txt",
                                    support.path() + "/support.txt"})
        std::ofstream(file) << "x";
    host.addSupportPath(support.path());
    // The current folder belongs to the whole process. It is changed only around the lookups and
    // put back before the results are checked and before TempFolder deletes the folder.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(current.path());
    const std::string here = host.eval("(findfile \"here.txt\")");
    const std::string below = host.eval("(findfile \"sub/below.txt\")");
    const std::string dotted = host.eval("(findfile \"./sub/../here.txt\")");
    const std::string onPath = host.eval("(findfile \"support.txt\")");
    const std::string missing = host.eval("(findfile \"none.txt\")");
    std::filesystem::current_path(before);
    EXPECT_EQ(here, "\"" + current.path() + "/here.txt\"");
    EXPECT_EQ(below, "\"" + current.path() + "/sub/below.txt\"");
    // The dot and the sub/.. step are resolved, so two spellings of one file give the same string.
    EXPECT_EQ(dotted, here);
    EXPECT_EQ(onPath, "\"" + support.path() + "/support.txt\"");
    EXPECT_EQ(missing, "nil");
}

TEST_F(LispCommands, EditCommandsMoveRotateScaleAndErase) {
    // The first empty string ends the object selection; the points come after it. _NONE switches
    // off object snap for the one point that follows. The line moves from (1,0)-(2,0) to
    // (11,0)-(12,0).
    ok("(entmake '((0 . \"LINE\") (10 1.0 0.0 0.0) (11 2.0 0.0 0.0)))"
       "(entmake '((0 . \"TEXT\") (10 1.0 0.0 0.0) (40 . 1.0) (1 . \"t\") (50 . 0.0)))"
       "(setq ss (ssget \"_X\"))"
       "(command \"._MOVE\" ss \"\" \"_NONE\" '(0.0 0.0) \"_NONE\" '(10.0 0.0))");
    EXPECT_EQ(ok("(cdr (assoc 10 (entget (ssname ss 0))))"), "(11.0 0.0 0.0)");
    // Rotation by reference, as the library rotates the last entity.
    ok("(command \"._ROTATE\" (entlast) \"\" '(11.0 0.0) \"_R\" '(11.0 0.0) '(12.0 0.0)"
       " (polar '(11.0 0.0) (/ pi 2) 1.0))");
    // The reference direction from (11,0) to (12,0) is 0 degrees, and the new angle is given by
    // the point (11,1), seen from the base point at 90 degrees. The text turns by the difference.
    // The line was not selected and keeps its start point.
    const cadhost::GroupList text = host.entities("TEXT")[0].groups;
    EXPECT_NEAR(*findReal(text, 50), 1.5707963267949, 1e-12);
    EXPECT_EQ(ok("(cdr (assoc 10 (entget (ssname ss 0))))"), "(11.0 0.0 0.0)");
    // Scaling by 2 about (11,0) leaves the line's start in place and doubles the distance of its
    // end from 1 to 2, hence 13. The selection set made before the move still names the same
    // entities.
    ok("(command \"._SCALE\" ss \"\" '(11.0 0.0) 2.0)");
    EXPECT_EQ(ok("(cdr (assoc 11 (entget (ssname ss 0))))"), "(13.0 0.0 0.0)");
    EXPECT_DOUBLE_EQ(*findReal(host.entities("TEXT")[0].groups, 40), 2.0);

    // The layer is created and locked before the line is put on it. The selection then holds the
    // line, the text and the locked line, and ERASE removes only the first two.
    ok("(command \"._LAYER\" \"_N\" \"LOCKED\" \"_LO\" \"LOCKED\" \"\")"
       "(entmake '((0 . \"LINE\") (8 . \"LOCKED\") (10 0.0 0.0 0.0) (11 1.0 1.0 0.0)))"
       "(command \"._ERASE\" (ssget \"_X\") \"\")");
    ASSERT_EQ(host.entities().size(), 1u) << "objects on locked layers are not erased";
    EXPECT_EQ(*findString(host.entities()[0].groups, 8), "LOCKED");
}

TEST_F(LispCommands, ZoomSetsTheView) {
    ok("(command \"._ZOOM\" \"_W\" (list 0.0 0.0) (list 160.0 45.0))");
    EXPECT_EQ(ok("(getvar \"VIEWCTR\")"), "(80.0 22.5 0.0)");
    // VIEWSIZE is the height of the view. The window is 160 wide and 45 high, but a view 160 wide
    // on this screen is 160 * 9 / 16 = 90 high, so the width decides.
    EXPECT_EQ(ok("(getvar \"VIEWSIZE\")"), "90.0") << "the window fits the screen's proportions";
    ok("(command \"._ZOOM\" \"_C\" (list 5.0 6.0) 10)");
    EXPECT_EQ(ok("(list (getvar \"VIEWCTR\") (getvar \"VIEWSIZE\"))"), "((5.0 6.0 0.0) 10.0)");
    // A factor with X is relative to the current view: the height 10 divided by 0.5 gives 20. _P
    // then returns to the view before that step.
    ok("(command \"._ZOOM\" \"0.5X\")");
    EXPECT_EQ(ok("(getvar \"VIEWSIZE\")"), "20.0");
    ok("(command \"._ZOOM\" \"_P\")");
    EXPECT_EQ(ok("(getvar \"VIEWSIZE\")"), "10.0");
    ok("(entmake '((0 . \"CIRCLE\") (10 100.0 100.0 0.0) (40 . 5.0)))"
       "(command \"._ZOOM\" \"_OBject\" (entlast) \"\")");
    // The circle's extents measure 10 by 10, so the height decides and no margin is added. The
    // height was 10 already, which leaves the centre to show that the view moved.
    EXPECT_EQ(ok("(getvar \"VIEWCTR\")"), "(100.0 100.0 0.0)");
    EXPECT_EQ(ok("(getvar \"VIEWSIZE\")"), "10.0");
}

TEST_F(LispCommands, SelectMakesThePreviousAndPselectThePickfirstSelection) {
    ok("(setq a (entmakex '((0 . \"CIRCLE\") (10 1.0 1.0 0.0) (40 . 1.0))))"
       "(setq b (entmakex '((0 . \"CIRCLE\") (10 9.0 9.0 0.0) (40 . 1.0))))");
    // SELECT replaces the previous selection that ssget "_P" returns, while ssgetfirst stays
    // empty. PSELECT sets both.
    ok("(command \"._SELECT\" a \"\")");
    EXPECT_EQ(ok("(sslength (ssget \"_P\"))"), "1");
    EXPECT_EQ(ok("(equal (ssname (ssget \"_P\") 0) a)"), "T");
    EXPECT_EQ(ok("(cadr (ssgetfirst))"), "nil") << "SELECT grips nothing";
    ok("(command \"._PSELECT\" b \"\")");
    EXPECT_EQ(ok("(equal (ssname (cadr (ssgetfirst)) 0) b)"), "T");
    EXPECT_EQ(ok("(equal (ssname (ssget \"_P\") 0) b)"), "T");
    // "ALL" and "P" at the prompt: every object, then the previous ones again.
    ok("(command \"._SELECT\" \"ALL\" \"\")");
    EXPECT_EQ(ok("(sslength (ssget \"_P\"))"), "2");
    // The previous selection is both the answer and the thing being replaced, so it has to be read
    // before it is overwritten; otherwise the count would drop to 0.
    ok("(command \"._SELECT\" \"P\" \"\")");
    EXPECT_EQ(ok("(sslength (ssget \"_P\"))"), "2");
}

TEST_F(LispCommands, LayerCommandCreatesAndSets) {
    // One call runs several options in a row until the empty answer ends the command. The comma
    // makes two layers from one name answer, and _M creates C and also makes it current.
    ok("(command \"._LAYER\" \"_N\" \"A,B\" \"_C\" 3 \"A\" \"_OFF\" \"B\" \"_M\" \"C\" \"\")");
    EXPECT_EQ(ok("(getvar \"CLAYER\")"), "\"C\"");
    EXPECT_EQ(ok("(cdr (assoc 62 (tblsearch \"LAYER\" \"A\")))"), "3");
    EXPECT_EQ(ok("(cdr (assoc 62 (tblsearch \"LAYER\" \"B\")))"), "-7") << "off: negative colour";
    ok("(command \"._LAYER\" \"_C\" \"_T\" \"255,0,0\" \"A\" \"\")");
    // The answer 255,0,0 is packed with red in the highest of the three bytes.
    EXPECT_EQ(*host.drawing().layer("A")->trueColour, 0xFF0000);
    EXPECT_EQ(host.eval("(command \"._LAYER\" \"_S\" \"NONE\" \"\")"),
              "error: LAYER: layer NONE not found");
    // 300 lies outside the colour index range of 1 to 255. That this new LAYER command is accepted
    // at all also shows that the failed one before it is no longer pending.
    EXPECT_EQ(host.eval("(command \"._LAYER\" \"_C\" 300 \"A\" \"\")"),
              "error: LAYER: answer not accepted: 300");
}

TEST_F(LispCommands, PlotAndUndoAreRecordedAndUnknownCommandsFail) {
    ok("(command \"._UNDO\" \"_BE\")"
       "(command \"._-PLOT\" \"_Y\" \"\" \"DWG To PDF.pc3\" \"A4\" \"_M\" \"_L\" \"_N\" \"_W\""
       " '(0.0 0.0) '(297.0 210.0) \"1=1.0\" \"_C\" \"_Y\" \"monochrome.ctb\" \"_Y\" \"\""
       " \"out.pdf\" \"_Y\" \"_Y\")"
       "(command \"._UNDO\" \"_E\")");
    // Two UNDO calls enclose the plot, so it is record 1. Names are stored without the leading ._
    // characters but keep the hyphen that belongs to -PLOT.
    ASSERT_EQ(host.commands().size(), 3u);
    const auto& plot = host.commands()[1];
    EXPECT_EQ(plot.name, "-PLOT");
    EXPECT_TRUE(plot.completed);
    // Empty answers count as well: eight come before the first window corner, which makes that
    // corner index 8. Answers are kept as text, a point in its printed list form.
    EXPECT_EQ(plot.answers.size(), 19u);
    EXPECT_EQ(plot.answers[8], "(0.0 0.0)");
    EXPECT_EQ(host.session().pendingCommand(), "");
    EXPECT_EQ(host.eval("(command \"._FLY\")"), "error: unknown command: \"._FLY\"");
}

} // namespace
