// An arc whose bulge stands on the second of two coincident vertices: every
// function that loads a polyline keeps the arc, so a shape with the repeat
// gives what the same shape without it gives. The shape is drawn over the
// ground of tests/plugin/data/terrain/ground.dxf (the plane z = 100 + 0.1 x +
// 0.05 y over 0..40 x 0..40), so that qvpe can drape it.
#include "DxfFile.h"
#include "FunctionTestHost.h"

#include <string>
#include <vector>

namespace {

// (5, 5) - (15, 5), a half circle to the right through (20, 10) up to
// (15, 15), then (5, 15): 20 + 5 pi long. The bulge 1 of the arc stands on
// (15, 5), written twice in the repeated forms.
const char* const kRepeatShapeHelpers = R"(
(defun rv-lw (repeat)
  (entmake (append '((0 . "LWPOLYLINE") (100 . "AcDbEntity") (100 . "AcDbPolyline") (70 . 0)
                     (10 5.0 5.0) (10 15.0 5.0))
                   (if repeat '((10 15.0 5.0)))
                   '((42 . 1.0) (10 15.0 15.0) (10 5.0 15.0))))
  (entlast))
(defun rv-vertex (x y b)
  (entmake (list '(0 . "VERTEX") (list 10 x y 0.0) (cons 42 b))))
(defun rv-polyline (repeat)
  (entmake '((0 . "POLYLINE") (66 . 1) (10 0.0 0.0 0.0) (70 . 0)))
  (rv-vertex 5.0 5.0 0.0)
  (if repeat (rv-vertex 15.0 5.0 0.0))
  (rv-vertex 15.0 5.0 1.0)
  (rv-vertex 15.0 15.0 0.0)
  (rv-vertex 5.0 15.0 0.0)
  (entmake '((0 . "SEQEND")))
  (entlast))
(defun rv-shape (e / l r)
  (setq l (entget e))
  (if (= (cdr (assoc 0 l)) "LWPOLYLINE")
    (foreach g l
      (cond ((= (car g) 10) (setq r (cons (list (cadr g) (caddr g) 0.0) r)))
            ((= (car g) 42) (setq r (cons (list (car (car r)) (cadr (car r)) (cdr g)) (cdr r))))))
    (while (= (cdr (assoc 0 (setq l (entget (setq e (entnext e)))))) "VERTEX")
      (setq r (cons (list (cadr (assoc 10 l)) (caddr (assoc 10 l)) (cdr (assoc 42 l))) r))))
  (reverse r))
)";

class RepeatedVertexArc : public FunctionTestHost {
protected:
    void SetUp() override {
        FunctionTestHost::SetUp();
        host().closeDocument(*host().currentDocument());
        cadhost::DxfReadResult read =
            cadhost::loadDxfFile(std::string(TERRAIN_DATA_DIR) + "/ground.dxf");
        ASSERT_TRUE(read.ok()) << read.error;
        host().openDocument(std::move(*read.drawing));
        ASSERT_EQ(eval("(qvlf (ssget \"X\"))"), "T");
        eval(kRepeatShapeHelpers);
    }
};

TEST_F(RepeatedVertexArc, FunctionsSeeTheArcWithOrWithoutTheRepeat) {
    struct Call {
        const char* name;
        // LISP text over the shape e, giving what the function made of it.
        const char* expression;
    };
    const std::vector<Call> calls = {
        {"qvtp: lengths and ends", "(qvtp e T nil 1.0)"},
        {"qvis: drawn reversed", "(rv-shape (qvis e))"},
        {"qvsl: split on the arc", "(mapcar 'rv-shape (qvsl e 20.0 10.0 0.0 1.0))"},
        {"qvpe: draped", "(rv-shape (qvpe nil e nil nil nil))"},
    };
    for (const char* kind : {"rv-lw", "rv-polyline"}) {
        for (const Call& call : calls) {
            SCOPED_TRACE(std::string(kind) + ", " + call.name);
            const std::string plain =
                eval("(setq e (" + std::string(kind) + " nil)) " + call.expression);
            const std::string repeated =
                eval("(setq e (" + std::string(kind) + " T)) " + call.expression);
            EXPECT_NE(plain, "nil");
            EXPECT_EQ(plain.rfind("error", 0), std::string::npos) << plain;
            EXPECT_EQ(repeated, plain);
        }
        SCOPED_TRACE(kind);
        EXPECT_EQ(eval("(equal (caddr (qvtp (" + std::string(kind) +
                       " T) nil nil 1.0)) "
                       "(+ 20.0 (* 5.0 pi)) 1e-9)"),
                  "T")
            << "the length along the arc";
    }
}

} // namespace
