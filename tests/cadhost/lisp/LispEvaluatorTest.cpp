// The evaluator without a drawing: reading, evaluation, built-in functions,
// errors and the limits that keep a run bounded.
#include "LispInterpreter.h"
#include "LispPrinter.h"

#include <gtest/gtest.h>

#include <string>

using namespace cadhost::lisp;

namespace {

// Runs LISP text and gives the result as prin1 writes it, or the error.
class Lisp {
public:
    // The callback holds this, so a Lisp must stay where it was built; a copied or moved one would
    // still append to the old object's output.
    explicit Lisp(InterpreterLimits limits = {}) : in(limits) {
        in.setOutput([this](std::string_view text) { output += text; });
    }

    // The interpreter is kept between calls, so variables and functions from one run are visible
    // in the next. A failure comes back with an error: prefix, in the same string as a result
    // would, which lets a table mix both kinds.
    std::string run(const std::string& text) {
        RunResult r = in.evalText(text);
        if (!r.ok) {
            return "error: " + r.error;
        }
        return printValue(r.value, PrintStyle::Prin1);
    }

    Interpreter in;
    std::string output;
};

// Holds LISP source and the exact printed result. The pointers are not owned, so their text must
// outlive the check.
struct Case {
    const char* text;
    const char* expected;
};

void expectAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // A new interpreter for each case keeps a setq or defun in one row from affecting another,
        // so rows can be added or reordered freely.
        Lisp lisp;
        EXPECT_EQ(lisp.run(c.text), c.expected) << c.text;
    }
}

TEST(LispReader, ReadsNumbersStringsSymbolsAndLists) {
    // An integer beyond 32 bits, such as 3000000000, is read as a REAL, and symbols are folded to
    // upper case, so Ab, aB and AB are one variable. In the \U+00E9 row the string keeps its seven
    // characters: backslash, U, plus and four digits. Reading does not turn it into one letter.
    expectAll({
        {"42", "42"},
        {"-7", "-7"},
        {"(type 42)", "INT"},
        {"(type 1E16)", "REAL"},
        {"1E16", "1.0e+16"},
        {"2.5", "2.5"},
        {".5", "0.5"},
        {"-3.", "-3.0"},
        {"(type 3000000000)", "REAL"},
        {"(type '1+)", "SYM"},
        {R"("a\\b\"c")", R"("a\\b\"c")"},
        {R"((strlen "\n\r\t\e"))", "4"},
        {R"((ascii "\e"))", "27"},
        {R"("\101\102")", R"("AB")"},
        {R"("\q")", R"("q")"},
        {R"((strlen "\\U+00E9"))", "7"},
        {"'(1 . 2)", "(1 . 2)"},
        {"'(a (b . c) \"d\")", "(A (B . C) \"d\")"},
        {"''x", "(QUOTE X)"},
        {"(setq Ab 1) (+ aB AB) ; comment (ignored", "2"},
        {"(list 1\n 2\n ;| block\n comment |; 3)", "(1 2 3)"},
        {"(list t nil)", "(T nil)"},
        {"pi", "3.14159"},
        {"(type undefined-symbol)", "nil"},
    });
}

TEST(LispReader, MalformedInputIsAnError) {
    // The string of 5000 open parentheses is a temporary that lives until the expectAll call ends,
    // so its c_str() pointer stays valid there. The reader must stop at a nesting limit with an
    // error of its own instead of using up the native stack.
    expectAll({
        {"(+ 1 2", "error: malformed list on input"},
        {"(+ 1 2))", "error: extra right paren on input"},
        {"\"open", "error: malformed string on input"},
        {"'(1 . )", "error: malformed list on input"},
        {"'(1 . 2 3)", "error: malformed list on input"},
        {std::string(5000, '(').c_str(), "error: malformed list on input: nesting too deep"},
    });
}

TEST(LispEvaluator, ArithmeticAndComparison) {
    // Integers are 32 bits wide and wrap: 2147483647 * 2 is 4294967294, which is -2 once reduced
    // by 2^32. One real operand makes the result real, so 7 / 2 is 3 but 7 / 2.0 is 3.5. fix cuts
    // towards zero. Angles run from 0 to 2 pi, so straight down is 4.71239 and not -1.5708. eq
    // compares identity, and two equal string literals are different objects.
    expectAll({
        {"(+ 1 2 3)", "6"},
        {"(+ 1 2.0)", "3.0"},
        {"(- 10)", "-10"},
        {"(/ 7 2)", "3"},
        {"(/ 7 2.0)", "3.5"},
        {"(* 2147483647 2)", "-2"},
        {"(rem 7 3)", "1"},
        {"(rem 7.5 2)", "1.5"},
        {"(abs -3)", "3"},
        {"(fix -2.7)", "-2"},
        {"(float 3)", "3.0"},
        {"(max 1 3.0 2)", "3.0"},
        {"(min 4 2 3)", "2"},
        {"(sqrt 16)", "4.0"},
        {"(atan 1 1)", "0.785398"},
        {"(1+ 1)", "2"},
        {"(1- 1.5)", "0.5"},
        {"(expt 2 10)", "1024"},
        {"(list (= 1 1.0) (/= 1 2) (< 1 2 3) (> 3 2 2) (<= 2 2) (>= 1 2))", "(T T T nil T nil)"},
        {"(list (= \"a\" \"a\") (< \"a\" \"b\"))", "(T T)"},
        {"(list (equal '(1 (2.0)) '(1 (2.0))) (equal 1.0 1.05 0.1) (eq \"a\" \"a\") (eq 'a 'a))",
         "(T T nil T)"},
        {"(list (minusp -1) (zerop 0.0) (numberp \"1\"))", "(T T nil)"},
        {"(polar '(1.0 1.0 5.0) 0.0 2.0)", "(3.0 1.0 5.0)"},
        {"(angle '(0 0) '(0 -1))", "4.71239"},
        {"(distance '(0 0) '(3 4))", "5.0"},
        {"(trans '(1.0 2.0 0.0) 0 1)", "(1.0 2.0 0.0)"},
    });
}

TEST(LispEvaluator, Lists) {
    // Reading past the end gives nil and no error, both for nth and for car of nil. mapcar stops
    // at the shortest list, so three and two elements give two sums. vl-position counts from 0,
    // and vl-remove drops each match, not just the first.
    expectAll({
        {"(cons 1 '(2))", "(1 2)"},
        {"(cons 1 2)", "(1 . 2)"},
        {"(car '(1 2 3))", "1"},
        {"(cdr '(1 2 3))", "(2 3)"},
        {"(cadr '(1 2 3))", "2"},
        {"(caddr '(1 2 3))", "3"},
        {"(cddr '(1 2 3))", "(3)"},
        {"(car nil)", "nil"},
        {"(nth 1 '(a b c))", "B"},
        {"(nth 5 '(a b c))", "nil"},
        {"(length '(1 2 3))", "3"},
        {"(append '(1) '(2 3) nil '(4))", "(1 2 3 4)"},
        {"(reverse '(1 2 3))", "(3 2 1)"},
        {"(member \"b\" '(\"a\" \"b\" \"c\"))", "(\"b\" \"c\")"},
        {"(assoc 8 '((0 . \"LINE\") (8 . \"0\")))", "(8 . \"0\")"},
        {"(subst '(8 . \"A\") '(8 . \"0\") '((0 . \"LINE\") (8 . \"0\")))",
         "((0 . \"LINE\") (8 . \"A\"))"},
        {"(last '(1 2 3))", "3"},
        {"(vl-position 3 '(1 2 3))", "2"},
        {"(vl-remove 2 '(1 2 3 2))", "(1 3)"},
        {"(vl-sort '(3 1 2) '<)", "(1 2 3)"},
        {"(vl-remove-if 'minusp '(1 -2 3))", "(1 3)"},
        {"(mapcar '+ '(1 2 3) '(10 20))", "(11 22)"},
        {"(mapcar '(lambda (x) (* x x)) '(1 2 3))", "(1 4 9)"},
        {"(mapcar (function (lambda (x) (1+ x))) '(1 2))", "(2 3)"},
        {"(apply 'max '(1 5 2))", "5"},
    });
}

TEST(LispEvaluator, Strings) {
    // substr counts from 1 while vl-string-search counts from 0, so CAD in MY CAD V24 is at 3. A
    // start past the end gives an empty string. In rtos, mode 4 writes feet and inches: 17.5 is 12
    // + 5 1/2, with the fraction reduced. In wcmatch # stands for a digit, a leading ~ negates and
    // a comma separates alternatives.
    expectAll({
        {"(strcat \"ab\" \"\" \"c\")", "\"abc\""},
        {"(strlen \"abc\" \"de\")", "5"},
        {"(substr \"Hello\" 2 3)", "\"ell\""},
        {"(substr \"Hello\" 4)", "\"lo\""},
        {"(substr \"Hello\" 9)", "\"\""},
        {"(strcase \"MiXed\")", "\"MIXED\""},
        {"(strcase \"MiXed\" t)", "\"mixed\""},
        {"(atoi \"12abc\")", "12"},
        {"(atoi \"x\")", "0"},
        {"(atof \"3.25m\")", "3.25"},
        {"(itoa -15)", "\"-15\""},
        {"(rtos 0.8 2 4)", "\"0.8000\""},
        {"(rtos 2.345 2 2)", "\"2.35\""},
        {"(rtos 1.0 2 0)", "\"1\""},
        {"(rtos 17.5 4 2)", "\"1'-5 1/2\\\"\""},
        {"(rtos 24.0 4 4)", "\"2'-0\\\"\""},
        {"(vl-string-search \"CAD\" \"MY CAD V24\")", "3"},
        {"(vl-string-search \"x\" \"abc\")", "nil"},
        {"(vl-string-subst \"B\" \"b\" \"abcb\")", "\"aBcb\""},
        {"(vl-princ-to-string '(1 \"a\" 2.5))", "\"(1 a 2.5)\""},
        {"(vl-string-trim \" \" \"  ab \")", "\"ab\""},
        {"(list (wcmatch \"LAYER1\" \"LAY*#\") (wcmatch \"ab\" \"~a*\") (wcmatch \"x\" \"a,x\"))",
         "(T nil T)"},
        {"(read \"(a . 1)\")", "(A . 1)"},
    });
}

TEST(LispEvaluator, ControlForms) {
    // A cond clause without a body returns the value of its test, here 5. and and or return T, not
    // the deciding value, and 0 counts as true. foreach gives its variable back the old value
    // afterwards. A quoted list of arguments and body can be called like a function, without
    // lambda.
    expectAll({
        {"(if nil 1 2)", "2"},
        {"(if nil 1)", "nil"},
        {"(cond ((= 1 2) 'a) ((= 1 1) 'b) (t 'c))", "B"},
        {"(cond (nil 1) (5))", "5"},
        {"(progn 1 2 3)", "3"},
        {"(setq i 0 s 0) (while (< i 4) (setq s (+ s i) i (1+ i))) s", "6"},
        {"(setq n 0) (repeat 5 (setq n (+ n 2))) n", "10"},
        {"(setq s 0) (foreach x '(1 2 3) (setq s (+ s x))) s", "6"},
        {"(setq x 'outer) (foreach x '(1 2) x) x", "OUTER"},
        {"(list (and 1 2) (and 1 nil) (or nil 3) (or nil nil))", "(T nil T nil)"},
        {"(list (not nil) (null 0))", "(T nil)"},
        {"(setq f '((x) (* x 3))) (f 2)", "6"},
        {"((lambda (a b) (- a b)) 5 2)", "3"},
        {"(eval '(+ 1 2))", "3"},
        {"(set 'v 4) v", "4"},
        {"(list (type +) (type \"\") (type '(1)) (type 1.0) (type car) (type if))",
         "(SUBR STR LIST REAL SUBR SUBR)"},
        {"(defun f () 1) (type f)", "USUBR"},
        {"(list (boundp 'nothing) (progn (setq something 1) (boundp 'something)))", "(nil T)"},
    });
}

TEST(LispEvaluator, DefunBindsArgumentsAndLocalsDynamically) {
    Lisp lisp;
    // show has no variables of its own and sees those of its caller: first a as 1 and the local b
    // as nil, then b as 2 after the setq. The arguments of list are evaluated from left to right,
    // which fixes that order. The setq changes only the local b, so both globals survive.
    EXPECT_EQ(lisp.run("(setq a 'global b 'global)"
                       "(defun show () (list a b))"
                       "(defun f (a / b) (list (show) (setq b 2) (show)))"
                       "(list (f 1) a b)"),
              "(((1 nil) 2 (1 2)) GLOBAL GLOBAL)");
    // Too few and too many arguments are both errors at the call, and neither may leave a
    // half-made binding behind; the check of a and b afterwards relies on that.
    EXPECT_EQ(lisp.run("(defun g (x) x) (g)"), "error: too few arguments");
    EXPECT_EQ(lisp.run("(g 1 2)"), "error: too many arguments");
    EXPECT_EQ(lisp.run("(list a b)"), "(GLOBAL GLOBAL)") << "bindings restored after errors";
    // A name used twice is rejected when the function is defined, before any call. The message
    // gives the names in upper case because the reader has folded them.
    EXPECT_EQ(lisp.run("(defun dup (pt1 pt2 / pt1) pt1)"),
              "error: bad argument list in DUP: PT1 is both an argument and a local variable");
    EXPECT_EQ(lisp.run("(defun twice (x x) x)"),
              "error: bad argument list in TWICE: X is an argument twice");
    EXPECT_EQ(lisp.run("(defun ok (x / y) (list x y)) (ok 1)"), "(1 nil)");
}

TEST(LispEvaluator, ErrorsNameTheProblem) {
    // The texts are compared to the letter, including the colon that follows numberp and fixnump
    // but not stringp or consp. LISP programs often compare the message in their *error* function,
    // so a changed wording can change what they do. exit travels the same way as an error, with a
    // message of its own.
    expectAll({
        {"(undefined-fn 1)", "error: no function definition: UNDEFINED-FN"},
        {"(+ 1 \"a\")", "error: bad argument type: numberp: \"a\""},
        {"(strcat \"a\" 1)", "error: bad argument type: stringp 1"},
        {"(car 5)", "error: bad argument type: consp 5"},
        {"(nth 1.5 '(1))", "error: bad argument type: fixnump: 1.5"},
        {"(/ 1 0)", "error: divide by zero"},
        {"(/ 1.0 0.0)", "error: divide by zero"},
        {"(sqrt -1)", "error: function undefined for argument: -1"},
        {"(setq 1 2)", "error: bad argument type: symbolp 1"},
        {"(if)", "error: too few arguments"},
        {"(substr \"abc\" 0)", "error: bad argument value: positive 0"},
        {"(length '(1 . 2))", "error: bad argument type: listp (1 . 2)"},
        {"(polar '(1) 0 1)", "error: bad argument type: 2D/3D point: (1)"},
        {"(exit)", "error: quit / exit abort"},
        {"(\"x\" 1)", "error: bad function: \"x\""},
    });
}

TEST(LispEvaluator, ErrorFunctionRunsBeforeTheLocalsAreRestored) {
    Lisp lisp;
    // The handler stores its findings in the global seen, which outlives the unwinding. It must
    // run while f is still bound, so that v reads LOCAL; only afterwards does v become GLOBAL
    // again.
    RunResult r = lisp.in.evalText("(setq v 'global)"
                                   "(defun *error* (msg) (setq seen (list msg v)))"
                                   "(defun f (/ v) (setq v 'local) (car 1))"
                                   "(f)"
                                   "(setq after 1)",
                                   "prog.lsp");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "bad argument type: consp 1");
    // The failed form is the innermost one, (CAR 1), not the call (F) around it. The source is the
    // name passed as the second argument to evalText.
    EXPECT_EQ(r.failedForm, "(CAR 1)");
    EXPECT_EQ(r.source, "prog.lsp");
    EXPECT_EQ(lisp.run("seen"), "(\"bad argument type: consp 1\" LOCAL)");
    EXPECT_EQ(lisp.run("(list v after)"), "(GLOBAL nil)") << "the program stopped at the error";

    // Without an *error* function the interpreter writes the message to the output itself, with a
    // leading semicolon and a line end.
    Lisp plain;
    plain.run("(car 1)");
    EXPECT_EQ(plain.output, "; error: bad argument type: consp 1\n");
}

TEST(LispEvaluator, ErrorInsideErrorFunctionIsReportedOnly) {
    Lisp lisp;
    // The handler fails in turn. Its error is only printed and does not start the handler again,
    // which would never end, and the result still carries the first error, the one from exit.
    RunResult r = lisp.in.evalText("(defun *error* (msg) (undefined)) (exit)");
    EXPECT_EQ(r.error, "quit / exit abort");
    EXPECT_EQ(lisp.output, "; error: no function definition: UNDEFINED\n");
}

TEST(LispEvaluator, CatchAllApplyReturnsErrorObjects) {
    // A caught error becomes a value that the program can test, and *error* is not called for it,
    // so called stays nil. exit inside the applied function is caught as well.
    expectAll({
        {"(vl-catch-all-apply '+ '(1 2))", "3"},
        {"(setq r (vl-catch-all-apply '/ '(1 0))) (list (vl-catch-all-error-p r) "
         "(vl-catch-all-error-message r))",
         "(T \"divide by zero\")"},
        {"(setq called nil) (defun *error* (m) (setq called t))"
         "(vl-catch-all-apply 'car '(1)) called",
         "nil"},
        {"(vl-catch-all-error-p (vl-catch-all-apply '(lambda () (exit)) nil))", "T"},
    });
}

TEST(LispEvaluator, OutputFunctions) {
    Lisp lisp;
    lisp.run(
        "(princ \"a\\\\U+00E9b\") (prin1 \"q\") (print 1) (terpri) (princ 2.0) (alert \"hi\")");
    // The literal is split after \xA9 because a hex escape takes in as many hex digits as follow,
    // and the b would be read as one. On output \U+00E9 becomes the two UTF-8 bytes of the letter.
    // print puts a line end before the value and a space after it; prin1 keeps the quotes and
    // princ drops them.
    EXPECT_EQ(lisp.output, "a\xC3\xA9"
                           "b\"q\"\n1 \n2.0[alert] hi\n");
    EXPECT_EQ(lisp.in.alerts(), std::vector<std::string>{"hi"});
    EXPECT_EQ(lisp.run("(princ)"), "") << "the null symbol prints as nothing";
}

TEST(LispEvaluator, LimitsKeepRunsBounded) {
    Lisp lisp;
    // Endless recursion has to end as a LISP error, not as a crash of the process, so the depth
    // limit must be reached before the native stack runs out.
    EXPECT_EQ(lisp.run("(defun down (n) (down (1+ n))) (down 0)"), "error: LISP stack overflow");
    // Each round wraps the old list as the first element of a new one, so the nesting is 50000
    // deep while the length stays 1.
    EXPECT_EQ(lisp.run("(setq l nil) (repeat 50000 (setq l (cons l nil))) (length l)"), "1")
        << "a deeply nested list is made and freed without recursion";

    // The limits are small so that the cases end quickly. Each case has its own interpreter, so
    // steps or memory used by one do not count against the next.
    InterpreterLimits limits;
    limits.maxSteps = 10000;
    limits.allocationUnits = 20000;
    Lisp bounded(limits);
    EXPECT_EQ(bounded.run("(while t)"), "error: evaluation step limit reached");
    Lisp budget(limits);
    // The list doubles in each of the 40 rounds and would reach 2^40 elements. So few rounds take
    // few steps, so it is the allocation budget that stops them and not the step limit.
    EXPECT_EQ(budget.run("(setq l '(1)) (repeat 40 (setq l (append l l)))"),
              "error: insufficient memory");
    Lisp catching(limits);
    // If the limit could be caught like an ordinary error, the outer loop would simply start again
    // and the run would never end.
    EXPECT_EQ(catching.run("(while t (vl-catch-all-apply 'while '(t)))"),
              "error: evaluation step limit reached")
        << "vl-catch-all-apply does not swallow the limit";
}

TEST(LispEvaluator, StringLiteralsObeyTheStringLengthLimit) {
    InterpreterLimits limits;
    // The limit is inclusive: 8 characters pass and 9 fail. It holds for a literal as it is read
    // and for a string built by strcat, where 5 + 4 makes 9.
    limits.maxStringLength = 8;
    const Case cases[] = {
        {"(strlen \"12345678\")", "8"},
        {"(strlen \"123456789\")", "error: string too long"},
        {"(strcat \"12345\" \"6789\")", "error: string too long"},
    };
    // expectAll builds its interpreters with the default limits, so the loop is written out here
    // with the short one. The trace names the failing row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Lisp lisp(limits);
        EXPECT_EQ(lisp.run(c.text), c.expected);
    }
}

} // namespace
