// The product's marks from LISP: the start and end marks of an alignment with
// the tagged line (qvdm) and a station mark (qvdb), inserts tagged with the
// handle text given.
#include "DrawingFunctionsTestHost.h"

namespace {

// Draws marks through qvdm and qvdb and looks up the inserts by the handles these return. SetUp
// defines the LISP function mark-insert, which boils an insert down to its type, layer, direction
// and handle text, so that a whole mark is compared as one list. A mark that is not drawn, by
// choice or because the host refuses it, gives an empty string in place of its handle.
class DrawingFunctionsMarks : public DrawingFunctionsTestHost {
protected:
    void SetUp() override {
        DrawingFunctionsTestHost::SetUp();
        // The insert of a handle, its direction (0 to 2 pi) and the handle text
        // it carries.
        eval("(defun mark-insert (handle / e) (setq e (entget (handent handle) '(\"SORVAN\"))) "
             "(list (cdr (assoc 0 e)) (cdr (assoc 8 e)) "
             "(rem (+ (cdr (assoc 50 e)) (* 4 pi)) (* 2 pi)) "
             "(cdr (last (cadr (assoc -3 e))))))");
    }

    // qvdm from (0 0 5) to (0 10 7) with the three switches, rotations 1.0 and
    // 2.0 and the handle text.
    static std::string startEnd(const std::string& inSpace, const std::string& drawLine,
                                const std::string& drawMarks, const std::string& handle) {
        // The result stays in the LISP variable r as three handles, for the start mark, the end
        // mark and the line's insert, until the next call replaces it.
        return eval("(setq r (qvdm " + inSpace + " \"" + handle + "\" " + drawLine + " " +
                    drawMarks +
                    " \"CONTINUOUS\" \"Standard\" 1.0 1.0 \"A\" \"B\" 1000.0 2 6 \"km\" \"\" "
                    "2.0 0.0 10.0 0.0 0.0 5.0 0.0 10.0 7.0 1.0 2.0 \"MARKS\" 3 nil nil "
                    "\"Standard\"))");
    }
};

// The line runs from (0 0) to (0 10), a direction of pi / 2 = 1.5708, which replaces the rotations
// 1.0 and 2.0. In space the line's insert lies at the mean level, (5 + 7) / 2 = 6.
TEST_F(DrawingFunctionsMarks, MarksTurnToTheLineTheyEnd) {
    startEnd("nil", "T", "T", "A1");
    EXPECT_EQ(eval("(mapcar 'mark-insert r)"),
              "((\"INSERT\" \"MARKS\" 1.5708 \"A1\") (\"INSERT\" \"MARKS\" 1.5708 \"A1\") "
              "(\"INSERT\" \"MARKS\" 0.0 \"A1\"))")
        << "both marks along (0 0)-(0 10), whatever their rotations";
    EXPECT_EQ(eval("(cdr (assoc 10 (entget (handent (caddr r)))))"), "(0.0 5.0 0.0)")
        << "the line's midpoint in plan";

    startEnd("T", "T", "T", "A1");
    EXPECT_EQ(eval("(cdr (assoc 10 (entget (handent (caddr r)))))"), "(0.0 5.0 6.0)") << "in space";
}

TEST_F(DrawingFunctionsMarks, WhatIsNotDrawnHasNoHandle) {
    startEnd("nil", "T", "nil", "A1");
    // The handle's length is not known beforehand, so it is compared with itself; the next check
    // is the one that shows it is not empty.
    EXPECT_EQ(eval("(mapcar 'strlen r)"), eval("(list 0 0 (strlen (caddr r)))"));
    EXPECT_NE(eval("(caddr r)"), "\"\"");
    startEnd("nil", "nil", "T", "A1");
    // 1.0 - 3 pi / 2 = -3.7124, which mark-insert turns into 2.5708 by adding full turns; 2.0
    // gives 3.5708 the same way.
    EXPECT_EQ(eval("(mapcar 'mark-insert (list (car r) (cadr r)))"),
              "((\"INSERT\" \"MARKS\" 2.5708 \"A1\") (\"INSERT\" \"MARKS\" 3.5708 \"A1\"))")
        << "without the line the marks keep their rotations, less three quarter turns";
    EXPECT_EQ(eval("(caddr r)"), "\"\"");
}

TEST_F(DrawingFunctionsMarks, StationMarkWithALongHandleText) {
    // Longer than fifteen digits.
    const std::string handle = "123456789ABCDEF0";
    // The first argument sets whether the mark is in space: with T it keeps the level 5.0, with
    // nil below it lies at 0.
    eval("(setq h (qvdb T \"" + handle +
         "\" T \"Standard\" 1.0 1.0 T \"CONTINUOUS\" 1000.0 2 6 \"km\" \"\" 12345.5 \"S1\" "
         "3.0 4.0 5.0 0.5 2.0 2.0 \"STATIONS\"))");
    EXPECT_EQ(eval("(mark-insert h)"), "(\"INSERT\" \"STATIONS\" 0.5 \"" + handle + "\")")
        << "the handle text whole";
    EXPECT_EQ(eval("(cdr (assoc 10 (entget (handent h))))"), "(3.0 4.0 5.0)");
    eval("(setq h (qvdb nil \"A\" T \"Standard\" 1.0 1.0 T \"CONTINUOUS\" 1000.0 2 6 \"km\" "
         "\"\" 12345.5 \"S1\" 3.0 4.0 5.0 0.5 2.0 2.0 nil))");
    EXPECT_EQ(eval("(cdr (assoc 10 (entget (handent h))))"), "(3.0 4.0 0.0)") << "in plan";
}

TEST_F(DrawingFunctionsMarks, ARefusedMarkHasNoHandle) {
    // The host's entmake is saved before the name is defined anew, or the replacement would call
    // itself. It refuses inserts and passes on everything else, so the failure comes at the mark
    // itself.
    eval("(setq host-entmake entmake)");
    eval("(defun entmake (l) (if (= (cdr (assoc 0 l)) \"INSERT\") nil (host-entmake l)))");
    EXPECT_EQ(startEnd("nil", "T", "T", "A1"), "(\"\" \"\" \"\")");
    EXPECT_EQ(eval("(qvdb nil \"A\" T \"Standard\" 1.0 1.0 T \"CONTINUOUS\" 1000.0 2 6 \"km\" "
                   "\"\" 12345.5 \"S1\" 3.0 4.0 5.0 0.5 2.0 2.0 nil)"),
              "\"\"");
}

} // namespace
