// CAD functions of the LISP session over the drawing: entities and their
// sequences, tables, selection sets, system variables and the text model.
#include "LispTestHost.h"

#include "TextExtents.h"

#include <gtest/gtest.h>

using cadhost::findInteger;
using cadhost::findPoint;
using cadhost::findReal;
using cadhost::findString;
using cadhost::lisp::LispTestHost;

namespace {

// Each test gets a new session with its own drawing. Inside a test, variables and functions
// defined by one call remain for the next, so the order of the calls matters.
class LispCadFunctionsTest : public ::testing::Test {
protected:
    // Runs text that must succeed and gives the prin1 text of its value.
    std::string ok(const std::string& text) {
        const std::string result = host.eval(text);
        // The match can only be at position 0, so an error text elsewhere in the value is no
        // failure. A real failure is recorded and the test goes on.
        EXPECT_EQ(result.rfind("error:", 0), std::string::npos) << text << "\n"
                                                                << host.describeFailure();
        return result;
    }
    LispTestHost host;
};

TEST_F(LispCadFunctionsTest, EntmakeEntgetEntmodAndWalking) {
    ok("(setq e1 (entmake '((0 . \"LINE\") (8 . \"0\") (10 0.0 0.0 0.0) (11 10.0 5.5 0.0))))");
    EXPECT_EQ(ok("(cdr (assoc 0 (entget (entlast))))"), "\"LINE\"");
    EXPECT_EQ(ok("(cdr (assoc 11 (entget (entlast))))"), "(10.0 5.5 0.0)");
    // setq assigns from left to right, so the second value can already use the new l.
    ok("(setq l (entlast) h (cdr (assoc 5 (entget l))))");
    EXPECT_EQ(ok("(eq (handent h) l)"), "T");
    // Without an argument entnext gives the first entity of the drawing, which is the line.
    EXPECT_EQ(ok("(eq (entnext) l)"), "T");
    ok("(entmake '((0 . \"CIRCLE\") (10 1.0 1.0 0.0) (40 . 2.0) (62 . 1)))");
    EXPECT_EQ(ok("(cdr (assoc 0 (entget (entnext l))))"), "\"CIRCLE\"");

    ok("(setq g (entget l)) (entmod (subst '(8 . \"NEW\") (assoc 8 g) g))");
    ASSERT_EQ(host.entities("LINE").size(), 1u);
    // The layer NEW was not defined before; entmod accepts the list.
    EXPECT_EQ(*findString(host.entities("LINE")[0].groups, 8), "NEW") << "entmod adds the layer";

    EXPECT_EQ(ok("(entdel l)"), ok("l"));
    EXPECT_TRUE(host.entities("LINE").empty());
    // The name of an erased entity is still a valid argument, but there is no list to read from
    // it.
    EXPECT_EQ(ok("(entget l)"), "nil");

    // Two kinds of refusal differ here. A well-formed list with an unusable value, such as a
    // negative radius, gives nil and a note, and the program goes on. A group whose value has the
    // wrong form, such as a number for a point, is a LISP error.
    EXPECT_EQ(ok("(entmake '((0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . -1.0)))"), "nil");
    ASSERT_FALSE(host.notes().empty()) << "a refused list leaves a note";
    EXPECT_EQ(host.eval("(entmake '((0 . \"LINE\") (10 . 5)))"),
              "error: bad DXF group: bad group in entity list: (10 . 5)");
}

// The base lists are complete except for what each row is about, so a refusal can be traced to the
// one thing missing. The 100 markers are needed by MTEXT and LWPOLYLINE, both of them, but not by
// TEXT. For TEXT, a nonzero 72 or 73 calls for the alignment point in group 11; with both zero the
// point may be left out.
TEST_F(LispCadFunctionsTest, EntmakeRefusesWhatTheHostsRefuse) {
    const std::string mtext = "(0 . \"MTEXT\")(10 0.0 0.0 0.0)(40 . 1.0)(1 . \"A\")";
    const std::string lwpolyline = "(0 . \"LWPOLYLINE\")(90 . 2)(10 0.0 0.0)(10 1.0 0.0)";
    const std::string text = "(0 . \"TEXT\")(10 1.0 0.0 0.0)(40 . 1.0)(1 . \"A\")";
    const struct {
        const char* what;
        std::string list;
        bool made;
    } cases[] = {
        {"MTEXT without markers", mtext, false},
        {"MTEXT without its own marker", mtext + "(100 . \"AcDbEntity\")", false},
        {"MTEXT", mtext + "(100 . \"AcDbEntity\")(100 . \"AcDbMText\")", true},
        {"LWPOLYLINE without markers", lwpolyline, false},
        {"LWPOLYLINE without the entity marker", lwpolyline + "(100 . \"AcDbPolyline\")", false},
        {"LWPOLYLINE", lwpolyline + "(100 . \"AcDbEntity\")(100 . \"AcDbPolyline\")", true},
        {"centred TEXT without alignment point", text + "(72 . 1)", false},
        {"top TEXT without alignment point", text + "(73 . 3)", false},
        {"centred TEXT", text + "(72 . 1)(11 1.0 0.0 0.0)", true},
        {"left TEXT", text + "(72 . 0)(73 . 0)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Counted before each case because the notes pile up over the loop. A refusal has to add
        // exactly one note and an accepted list none.
        const std::size_t notes = host.notes().size();
        const std::string result = ok("(entmake '(" + c.list + "))");
        EXPECT_EQ(result != "nil", c.made);
        EXPECT_EQ(host.notes().size(), notes + (c.made ? 0 : 1));
    }
    // The four rows marked true, and nothing left over from the refused ones.
    EXPECT_EQ(host.entities().size(), 4u);
}

// Uses lists with many optional groups written out, among them widths and bulges after each
// vertex, to show that they are accepted as they are and that the main values come back unchanged.
TEST_F(LispCadFunctionsTest, EntityTextsOfTheProgramWriter) {
    ok("(entmake '((0 . \"LINE\")(10 0.0 0.0 0.0)(11 10.0 5.5 0.0)))"
       "(entmake '((0 . \"TEXT\")(8 . \"PRF_TAB\")(10 99.9 50.0 0.0)(40 . 2.5)(1 . \"KM "
       "0+100\")(50 . 0.0)(41 . 1.0)(7 . \"STANDARD\")(72 . 0)(11 99.9 50.0 0.0)(73 . 0)))"
       "(entmake '((0 . \"LWPOLYLINE\")(100 . \"AcDbEntity\")(100 . \"AcDbPolyline\")(90 . "
       "4)(70 . 1)(43 . 0.5)(38 . 0.0)(10 0.0 0.0 0.0)(40 . 0.0)(41 . 0.0)(42 . 0.0)(10 10.0 0.0 "
       "0.0)(40 . 0.0)(41 . 0.0)(42 . 0.0)(10 10.0 5.0 0.0)(40 . 0.0)(41 . 0.0)(42 . 0.0)(10 0.0 "
       "5.0 0.0)(40 . 0.0)(41 . 0.0)(42 . 0.0)))"
       "(princ)");
    // On failure this prints the last note, which tells why a list was refused. The check for an
    // empty list is needed because back() may not be called on one.
    ASSERT_EQ(host.entities().size(), 3u) << (host.notes().empty() ? "" : host.notes().back());
    const cadhost::GroupList text = host.entities("TEXT")[0].groups;
    EXPECT_EQ(*findString(text, 1), "KM 0+100");
    EXPECT_EQ(*findString(text, 8), "PRF_TAB");
    const cadhost::GroupList polyline = host.entities("LWPOLYLINE")[0].groups;
    EXPECT_EQ(*findInteger(polyline, 90), 4);
    EXPECT_EQ(*findInteger(polyline, 70), 1);
    EXPECT_DOUBLE_EQ(*findReal(polyline, 43), 0.5);
    // The vertices were given with three coordinates and read back with two, in the order given.
    // The last entity is the polyline, and its repeated group 10 is collected by a filter because
    // assoc would find just the first.
    EXPECT_EQ(ok("(mapcar 'cdr (vl-remove-if-not '(lambda (g) (= (car g) 10)) (entget "
                 "(entlast))))"),
              "((0.0 0.0) (10.0 0.0) (10.0 5.0) (0.0 5.0))");
}

TEST_F(LispCadFunctionsTest, SequencesAndAnonymousBlocks) {
    ok("(entmake '((0 . \"POLYLINE\") (66 . 1) (70 . 9)))"
       "(entmake '((0 . \"VERTEX\") (10 0.0 0.0 0.0) (70 . 32)))"
       "(entmake '((0 . \"VERTEX\") (10 5.0 0.0 1.0) (70 . 32)))"
       "(entmake '((0 . \"SEQEND\")))");
    ASSERT_EQ(host.entities("POLYLINE").size(), 1u);
    // Two vertices and the closing SEQEND.
    EXPECT_EQ(host.subEntities(host.entities("POLYLINE")[0].name).size(), 3u);

    // (entmake) drops a sequence still open.
    ok("(entmake '((0 . \"POLYLINE\") (66 . 1) (70 . 8)))"
       "(entmake '((0 . \"VERTEX\") (10 0.0 0.0 0.0) (70 . 32)))"
       "(entmake)");
    // Still the one from before: the dropped polyline never entered the drawing.
    EXPECT_EQ(host.entities("POLYLINE").size(), 1u);

    // The name *U asks for an anonymous block. The host completes it to a unique name, and the
    // program learns it only from the value of the ENDBLK call, so that value has to be kept for
    // the insert.
    ok("(regapp \"KESTRA\")"
       "(entmake '((0 . \"BLOCK\")(2 . \"*U\")(8 . \"0\")(10 0.0 0.0 0.0)(70 . 1)))"
       "(entmake '((0 . \"LINE\")(10 0.0 0.0 0.0)(11 1.0 1.0 0.0)))"
       "(setq BlkName (entmake '((0 . \"ENDBLK\"))))");
    const std::string name = ok("BlkName");
    // The result is printed text and starts with a quote, so three characters are compared to
    // cover the *U.
    EXPECT_EQ(name.substr(0, 3), "\"*U") << name;
    // The application is registered before the insert that carries its data. The data hangs on
    // group -3 as a list of applications, each with its own groups.
    ok("(if BlkName (entmake (list(cons 0 \"INSERT\")(cons 2 BlkName)(cons 8 \"PRF\")"
       "(cons 10 (list 100.0 50.0 0.0))"
       "(cons -3 (list (list \"KESTRA\" (cons 1070 7)))))))");
    ASSERT_EQ(host.entities("INSERT").size(), 1u);
    // Extended data is asked for by naming the application in the second argument of entget. cdr
    // takes off the -3 and leaves the list of applications.
    EXPECT_EQ(ok("(cdr (assoc -3 (entget (entlast) '(\"KESTRA\"))))"), "((\"KESTRA\" (1070 . 7)))");
    // Cuts off the quotes at both ends of the printed name, which the host call does not expect.
    EXPECT_EQ(host.blockEntities(name.substr(1, name.size() - 2)).size(), 1u);

    // Copying drawn entities into a new block, as their entget lists without the name.
    ok("(entmake '((0 . \"TEXT\") (8 . \"T\") (10 1.0 2.0 0.0) (40 . 1.0) (1 . \"copied\")))"
       "(setq src (entlast))"
       "(entmake '((0 . \"BLOCK\")(2 . \"*U\")(10 0.0 0.0 0.0)(70 . 1)))"
       "(entmake (cdr (entget src)))"
       "(setq copy (entmake '((0 . \"ENDBLK\"))))");
    const std::string copy = ok("copy");
    const auto content = host.blockEntities(copy.substr(1, copy.size() - 2));
    // Only the copy is in the block; the source text stays in the drawing.
    ASSERT_EQ(content.size(), 1u);
    EXPECT_EQ(*findString(content[0].groups, 1), "copied");
    EXPECT_EQ(*findString(content[0].groups, 8), "T");
}

TEST_F(LispCadFunctionsTest, TablesAndTheTextStyleSnippet) {
    // The snippet takes one of three ways. Without the style it first drops an open sequence with
    // a bare entmake and then creates the record. With the style present it compares the fonts in
    // upper case, and changes group 3 by entmod only when they differ.
    const std::string style =
        "(if (null (tblsearch \"STYLE\" \"ROMANS\"))(progn (entmake)(entmake(list(cons 0 "
        "\"STYLE\")(cons 100 \"AcDbSymbolTableRecord\")(cons 100 \"AcDbTextStyleTableRecord\")"
        "(cons 2 \"ROMANS\")(cons 70 0)(cons 40 0.0)(cons 41 1.0)(cons 50 0.0)(cons 71 0)"
        "(cons 42 0.2)(cons 3 \"FONT\"))))(progn (setq entsty (tblobjname \"STYLE\" \"ROMANS\"))"
        "(if entsty (progn (setq entsty (entget entsty))(if (and entsty (assoc 3 entsty) (/= "
        "(strcase (cdr (assoc 3 entsty))) (strcase \"FONT\")))(progn (setq entsty (subst (cons 3 "
        "\"FONT\") (assoc 3 entsty) entsty))(entmod entsty)))))))";
    // Puts a font name in place of every "FONT" in the snippet, the six characters including the
    // quotes. The search starts from the beginning each time, so the loop ends only because the
    // new text no longer contains the placeholder; the font must not itself be FONT.
    auto withFont = [&](const std::string& font) {
        std::string text = style;
        for (std::size_t at; (at = text.find("\"FONT\"")) != std::string::npos;) {
            text.replace(at, 6, "\"" + font + "\"");
        }
        return text;
    };
    // The first run creates the style, the second finds the same font in another case and leaves
    // it, and the third replaces it.
    ok(withFont("romans.shx"));
    EXPECT_EQ(ok("(cdr (assoc 3 (tblsearch \"STYLE\" \"romans\")))"), "\"romans.shx\"");
    ok(withFont("ROMANS.SHX"));
    EXPECT_EQ(ok("(cdr (assoc 3 (tblsearch \"STYLE\" \"ROMANS\")))"), "\"romans.shx\"")
        << "a font differing only in case is kept";
    ok(withFont("isocp.shx"));
    EXPECT_EQ(ok("(cdr (assoc 3 (tblsearch \"STYLE\" \"ROMANS\")))"), "\"isocp.shx\"");

    EXPECT_EQ(ok("(tblsearch \"LAYER\" \"NOPE\")"), "nil");
    // The second argument of tblnext starts the walk again at the first record.
    EXPECT_EQ(ok("(cdr (assoc 2 (tblnext \"LAYER\" t)))"), "\"0\"");
    EXPECT_EQ(ok("(type (tblobjname \"LAYER\" \"0\"))"), "ENAME");
    // Registering a name again gives nil instead of the name, and is no error.
    EXPECT_EQ(ok("(list (regapp \"APP1\") (regapp \"APP1\"))"), "(\"APP1\" nil)");
}

TEST_F(LispCadFunctionsTest, SelectionSets) {
    ok("(entmake '((0 . \"TEXT\") (8 . \"T1\") (10 1.0 1.0 0.0) (40 . 1.0) (1 . \"a\")))"
       "(entmake '((0 . \"LINE\") (8 . \"T1\") (10 0.0 0.0 0.0) (11 3.0 0.0 0.0)))"
       "(entmake '((0 . \"LINE\") (8 . \"L2\") (10 20.0 20.0 0.0) (11 30.0 20.0 0.0)))");
    EXPECT_EQ(ok("(sslength (ssget \"_X\"))"), "3");
    // The pattern l* matches layer L2 without regard to case, while the line on T1 is left out.
    EXPECT_EQ(ok("(sslength (ssget \"_X\" '((0 . \"LINE\") (8 . \"l*\"))))"), "1");
    EXPECT_EQ(ok("(ssget \"X\" '((0 . \"CIRCLE\")))"), "nil");
    // The window holds the text and the first line; the second line starts at (20, 20).
    EXPECT_EQ(ok("(sslength (ssget \"_W\" '(-1 -1) '(5 5)))"), "2");
    // The box spans x from 25 to 26 and cuts through the middle of the second line, with neither
    // end inside.
    EXPECT_EQ(ok("(sslength (ssget \"_C\" '(25 15) '(26 25)))"), "1");
    // The long side of the triangle rises from (-1, -1) to (4, 0.5) and meets y = 0 at about x =
    // 2.33, so the first line is inside from there to its end at 3. The text starts at y = 1,
    // above the triangle.
    EXPECT_EQ(ok("(sslength (ssget \"_CP\" '((-1 -1) (4 -1) (4 0.5))))"), "1");
    // Adding the same entity twice leaves one member. ssadd changes the set it is given, so s
    // needs no new assignment.
    EXPECT_EQ(ok("(setq s (ssadd)) (ssadd (entlast) s) (ssadd (entlast) s) (sslength s)"), "1");
    EXPECT_EQ(ok("(eq (ssname s 0) (entlast))"), "T");
    EXPECT_EQ(ok("(ssname s 1)"), "nil");
    // Entity names print in a form the test does not fix, so only the shape of the result is
    // checked. What counts is the ssdel inside, which empties the set for the next line.
    EXPECT_EQ(ok("(list (ssmemb (entlast) s) (ssdel (entlast) s) (sslength s))").substr(0, 1), "(");
    EXPECT_EQ(ok("(sslength s)"), "0");
    // Only the start of the message is compared, leaving the detail after it free to change.
    EXPECT_EQ(host.eval("(ssget \"_X\" '((-4 . \"<OR\")))").rfind("error: ssget: bad filter", 0),
              0u);
}

TEST_F(LispCadFunctionsTest, SystemVariablesAndTheProgramFrame) {
    EXPECT_EQ(ok("(getvar \"clayer\")"), "\"0\"");
    EXPECT_EQ(ok("(getvar \"NO_SUCH_VAR\")"), "nil");
    EXPECT_EQ(host.eval("(setvar \"CLAYER\" \"MISSING\")"),
              "error: variable setting rejected: \"CLAYER\" \"MISSING\"");
    EXPECT_EQ(host.eval("(setvar \"DWGNAME\" \"x\")").rfind("error: variable setting rejected", 0),
              0u);

    // The set-up and closing texts every program starts and ends with.
    ok("(setvar \"OSMODE\" 33) (setvar \"CMDECHO\" 1) (setvar \"PICKBOX\" 5)");
    // LSV starts as names without values; the first loop replaces each with a pair of name and
    // current value and sets the integer ones to 0, and the second appends more pairs without
    // changing them. OSMODE is already 0 by then, so its pair holds 0 and the real value is in
    // xOSMsave. DoneParam must therefore set OSMODE from xOSMsave after it has gone through the
    // list, or 33 would be lost. It skips pairs without a value.
    ok("(regapp \"KESTRA\")"
       "(defun DoneParam( / NV)(WHILE LSV(setq NV(CAR LSV))(IF(CDR NV)(SETVAR(CAR NV)(CDR NV)))"
       "(setq LSV(CDR LSV)))(command \"._UNDO\" \"_E\")(if xOSMsave (setvar \"OSMODE\" "
       "xOSMsave))(if xecho (setvar \"CMDECHO\" xecho)))"
       "(defun ErrHanX (EM)(COMMAND)(COMMAND)(DoneParam)(IF OldErr (setq *ERROR* OldErr))(PRINC))"
       "(setq xecho (getvar \"CMDECHO\"))(setvar \"CMDECHO\" 0)"
       "(setq xOSMsave (getvar \"OSMODE\"))(setvar \"OSMODE\" 0)"
       "(command \"._UNDO\" \"_BE\")"
       "(setq OldErr *ERROR*)(setq *ERROR* (IF XErr nil ErrHanX))(IF(TYPE "
       "*push-error-using-command*)(*push-error-using-command*))"
       "(setq LSV '((\"OSMODE\")(\"ATTDIA\")(\"ATTREQ\")(\"CECOLOR\")(\"CELTYPE\")(\"CLAYER\")"
       "(\"INSUNITS\")(\"INSUNITSDEFSOURCE\")(\"INSUNITSDEFTARGET\")(\"3DOSMODE\")(\"OSNAPZ\")"
       "(\"PICKBOX\")))"
       "(setq I 0)(REPEAT (LENGTH LSV)(setq NV(CAR (nth I LSV)) VV(GETVAR NV)LSV(SUBST(CONS NV "
       "VV)(NTH I LSV) LSV) I (+ I 1))(IF(AND VV (= (TYPE VV) 'INT))(SETVAR NV 0)))"
       "(setq LSVS '((\"PLINEWID\")(\"LUNITS\")(\"LUPREC\")(\"TEXTSTYLE\")(\"TEXTSIZE\")))"
       "(setq I 0)(REPEAT (LENGTH LSVS)(setq NV(CAR (nth I LSVS)) VV(GETVAR NV) LSV(APPEND "
       "LSV(LIST(CONS NV VV))) I (+ I 1)))"
       "(setq CurrTabSpace (getvar \"CTAB\"))");
    // ATTREQ was not set by the test and is 0 only through the loop, which shows that the frame
    // reaches variables at their defaults too.
    EXPECT_EQ(ok("(mapcar 'getvar '(\"OSMODE\" \"PICKBOX\" \"CMDECHO\" \"ATTREQ\"))"), "(0 0 0 0)");
    ok("(DoneParam)(setq *ERROR* OldErr)");
    EXPECT_EQ(ok("(mapcar 'getvar '(\"OSMODE\" \"PICKBOX\" \"CMDECHO\" \"ATTREQ\"))"),
              "(33 5 1 1)");
    // The frame has opened an undo group and DoneParam has closed it. The command name is kept
    // apart from the answers, which hold the printed arguments after it, quotes included.
    ASSERT_GE(host.commands().size(), 2u);
    EXPECT_EQ(host.commands().front().answers, std::vector<std::string>{"\"_BE\""});

    // An error while the frame is active runs ErrHanX, which restores the variables.
    ok("(setq LSV '((\"PICKBOX\" . 5))) (setvar \"PICKBOX\" 0) (setq *ERROR* ErrHanX)");
    // The error text is still the result of the call, although the handler has run.
    EXPECT_EQ(host.eval("(car 1)"), "error: bad argument type: consp 1");
    EXPECT_EQ(ok("(getvar \"PICKBOX\")"), "5");
}

TEST_F(LispCadFunctionsTest, TextboxFollowsTheTextModelAndUnicodeEscapesAreStoredAsCharacters) {
    const cadhost::TextBox box = cadhost::singleLineTextBox("KM 0+100", 2.5, 0.8);
    // The expected numbers go through the session's own reader and printer, so they have the same
    // form as the output of textbox. std::to_string gives six decimals, which sets the precision
    // of the comparison.
    const std::string expected = "((" + host.eval(std::to_string(box.lowerLeft.x)) + " " +
                                 host.eval(std::to_string(box.lowerLeft.y)) + " 0.0) (" +
                                 host.eval(std::to_string(box.upperRight.x)) + " " +
                                 host.eval(std::to_string(box.upperRight.y)) + " 0.0))";
    EXPECT_EQ(ok("(textbox '((1 . \"KM 0+100\") (40 . 2.5) (41 . 0.8)))"), expected);
    // Group 40 is left out of the list, and the same box must follow from the variable.
    EXPECT_EQ(ok("(setvar \"TEXTSIZE\" 2.5) (textbox '((1 . \"KM 0+100\") (41 . 0.8)))"), expected)
        << "the height defaults to TEXTSIZE";

    // C++ and then LISP each halve the backslashes, so four in the source become the one that
    // starts the escape.
    ok("(entmake '((0 . \"TEXT\") (10 0.0 0.0 0.0) (40 . 1.0) (1 . \"Cote \\\\U+00E9 ok\")))");
    // The escape is stored as the character itself, the two bytes C3 A9 in UTF-8, and not as the
    // seven characters typed.
    EXPECT_EQ(*findString(host.entities("TEXT")[0].groups, 1), "Cote \xC3\xA9 ok");
    // entget gives the text back as it was written.
    EXPECT_EQ(ok("(cdr (assoc 1 (entget (entlast))))"), "\"Cote \\\\U+00E9 ok\"");
    // Here the text is given as UTF-8 and comes back as escapes. The second character, U+1F600,
    // does not fit in four hex digits and is written as a surrogate pair: subtracting 10000 leaves
    // F600, whose upper ten bits are 3D and lower ten 200, giving D83D and DE00.
    ok("(entmake '((0 . \"TEXT\") (10 0.0 0.0 0.0) (40 . 1.0) (1 . "
       "\"\xC8\x99\xF0\x9F\x98\x80\")))");
    EXPECT_EQ(ok("(cdr (assoc 1 (entget (entlast))))"), "\"\\\\U+0219\\\\U+D83D\\\\U+DE00\"");
}

} // namespace
