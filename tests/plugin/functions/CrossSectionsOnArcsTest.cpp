// qvgp with inserted stations on the axis of the example road
// (examples/road.dxf: a straight, an arc, a straight over a terrain of
// 3DFACEs): every station lies on the axis at its chainage, its direction is
// the axis's there, and the axis drawn anew with the stations keeps the
// shape of the old one.
#include "DxfFile.h"
#include "FunctionTestHost.h"

#include <BulgeArcs.h>
#include <PlaneTypes.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

using sorvan::plugin::Arc;
using sorvan::plugin::Point2D;

// A polyline vertex: plan point and the bulge of the segment after it.
struct AxisVertex {
    double x = 0.0;
    double y = 0.0;
    double bulge = 0.0;
};

// Where a point meets the axis: its distance from it, the length along the
// axis to its foot and the directions of travel arriving there and leaving.
struct AxisFoot {
    double distance = std::numeric_limits<double>::infinity();
    double along = 0.0;
    double arriving = 0.0;
    double leaving = 0.0;
};

// Numbers of a LISP list written with 8 decimals, for the test to read.
const char* const kArcAxisHelpers = R"(
(defun ca-numbers (l) (apply 'strcat (mapcar '(lambda (v) (strcat (rtos v 2 8) " ")) l)))
(defun ca-shape (e / r)
  (foreach g (entget e)
    (cond ((= (car g) 10) (setq r (cons 0.0 (cons (caddr g) (cons (cadr g) r)))))
          ((= (car g) 42) (setq r (cons (cdr g) (cdr r))))))
  (ca-numbers (reverse r)))
(defun ca-records (r)
  (ca-numbers (apply 'append (mapcar '(lambda (x) (list (nth 1 x) (nth 2 x) (nth 3 x) (nth 5 x)))
                                     (cddr r)))))
)";

std::vector<double> numbersOf(const std::string& printed) {
    std::istringstream in(printed.size() > 1 ? printed.substr(1, printed.size() - 2) : "");
    std::vector<double> numbers;
    for (double v = 0; in >> v;)
        numbers.push_back(v);
    return numbers;
}

// The vertices of a polyline from the numbers ca-shape printed.
std::vector<AxisVertex> shapeOf(const std::string& printed) {
    const std::vector<double> n = numbersOf(printed);
    std::vector<AxisVertex> shape;
    for (std::size_t i = 0; i + 2 < n.size(); i += 3)
        shape.push_back({n[i], n[i + 1], n[i + 2]});
    return shape;
}

double normalisedAngle(double angle) {
    return std::remainder(angle, 2.0 * std::numbers::pi);
}

// The segment from a to b as a point at t in [0, 1], its length and the
// direction of travel at t.
struct AxisPiece {
    AxisPiece(const AxisVertex& a, const AxisVertex& b) : a_(a), b_(b) {
        isArc_ = sorvan::plugin::ArcFromBulge({a.x, a.y}, {b.x, b.y}, a.bulge, arc_);
        length_ = isArc_ ? std::abs(arc_.radius * arc_.sweep) : std::hypot(b.x - a.x, b.y - a.y);
    }
    Point2D at(double t) const {
        if (!isArc_)
            return {a_.x + (b_.x - a_.x) * t, a_.y + (b_.y - a_.y) * t};
        const double angle = arc_.start + arc_.sweep * t;
        return {arc_.centre.x + arc_.radius * std::cos(angle),
                arc_.centre.y + arc_.radius * std::sin(angle)};
    }
    double direction(double t) const {
        if (!isArc_)
            return std::atan2(b_.y - a_.y, b_.x - a_.x);
        return arc_.start + arc_.sweep * t + std::copysign(std::numbers::pi / 2, arc_.sweep);
    }
    // The parameter of the foot of p, clamped to the piece.
    double foot(const Point2D& p) const {
        if (!isArc_) {
            const double dx = b_.x - a_.x, dy = b_.y - a_.y;
            return std::clamp(((p.x - a_.x) * dx + (p.y - a_.y) * dy) / (dx * dx + dy * dy), 0.0,
                              1.0);
        }
        const double turn =
            normalisedAngle(std::atan2(p.y - arc_.centre.y, p.x - arc_.centre.x) - arc_.start);
        double t = turn / arc_.sweep;
        if (t < 0)
            t += 2.0 * std::numbers::pi / std::abs(arc_.sweep);
        return std::clamp(t, 0.0, 1.0);
    }
    double length() const { return length_; }

private:
    AxisVertex a_, b_;
    Arc arc_;
    bool isArc_ = false;
    double length_ = 0.0;
};

AxisFoot footOn(const std::vector<AxisVertex>& axis, const Point2D& p) {
    AxisFoot best;
    double start = 0.0;
    for (std::size_t i = 0; i + 1 < axis.size(); ++i) {
        const AxisPiece piece(axis[i], axis[i + 1]);
        const double t = piece.foot(p);
        const Point2D q = piece.at(t);
        const double d = std::hypot(p.x - q.x, p.y - q.y);
        if (d < best.distance - 1e-9) {
            best = {d, start + t * piece.length(), piece.direction(t), piece.direction(t)};
            // At an inner vertex the travel arrives along one piece and
            // leaves along the next.
            if (t * piece.length() < 1e-7 && i > 0)
                best.arriving = AxisPiece(axis[i - 1], axis[i]).direction(1.0);
            if ((1.0 - t) * piece.length() < 1e-7 && i + 2 < axis.size())
                best.leaving = AxisPiece(axis[i + 1], axis[i + 2]).direction(0.0);
        }
        start += piece.length();
    }
    return best;
}

class CrossSectionsOnArcs : public FunctionTestHost {
protected:
    void SetUp() override {
        FunctionTestHost::SetUp();
        host().closeDocument(*host().currentDocument());
        cadhost::DxfReadResult read = cadhost::loadDxfFile(EXAMPLE_ROAD_DXF);
        ASSERT_TRUE(read.ok()) << read.error;
        host().openDocument(std::move(*read.drawing));
        ASSERT_EQ(eval("(qvlf (ssget \"X\"))"), "T");
        eval(kArcAxisHelpers);
    }
};

TEST_F(CrossSectionsOnArcs, StationsLieOnTheAxisAndTheNewAxisKeepsItsShape) {
    struct Case {
        const char* name;
        const char* arguments;
    };
    const std::vector<Case> cases = {
        {"mode 2: every 50 m", "2 50.0 0 0"},
        {"mode 3: seven equal parts", "3 0.0 7 0"},
        {"mode 4: each segment in four", "4 0.0 0 4"},
    };
    eval("(setq axisList (vl-remove-if '(lambda (g) (member (car g) '(-1 5 330))) "
         "(entget (ssname (ssget \"X\" '((8 . \"AXIS\"))) 0))))");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eval("(setq axis (ssname (ssget \"X\" '((8 . \"AXIS\"))) 0))");
        const std::vector<AxisVertex> old = shapeOf(eval("(ca-shape axis)"));
        ASSERT_EQ(old.size(), 4u) << "a straight, an arc, a straight";
        ASSERT_NE(old[1].bulge, 0.0);
        ASSERT_NE(eval(std::string("(setq r (qvgp axis nil ") + c.arguments +
                       " 10.0 10.0 0.0 nil nil 1.0))"),
                  "nil");
        ASSERT_EQ(eval("(entget axis)"), "nil") << "the axis is replaced";

        const std::vector<double> records = numbersOf(eval("(ca-records r)"));
        ASSERT_GE(records.size(), 4u * 5);
        for (std::size_t i = 0; i + 3 < records.size(); i += 4) {
            SCOPED_TRACE("station " + std::to_string(i / 4));
            const AxisFoot foot = footOn(old, {records[i + 1], records[i + 2]});
            EXPECT_LT(foot.distance, 1e-6) << "on the old axis";
            EXPECT_NEAR(records[i], foot.along, 1e-6) << "the chainage";
            // The right-hand normal of the axis; at a vertex the bisector of
            // the normals arriving and leaving.
            const double a = foot.arriving - std::numbers::pi / 2;
            const double b = foot.leaving - std::numbers::pi / 2;
            const double expected =
                std::atan2(std::sin(a) + std::sin(b), std::cos(a) + std::cos(b));
            EXPECT_NEAR(normalisedAngle(records[i + 3] - expected), 0.0, 1e-6) << "the direction";
        }

        const std::vector<AxisVertex> renewed = shapeOf(eval("(ca-shape (cadr r))"));
        ASSERT_GT(renewed.size(), old.size());
        double length = 0.0;
        for (std::size_t i = 0; i + 1 < renewed.size(); ++i) {
            const AxisPiece piece(renewed[i], renewed[i + 1]);
            length += piece.length();
            for (int k = 0; k <= 8; ++k) {
                const Point2D p = piece.at(k / 8.0);
                EXPECT_LT(footOn(old, p).distance, 1e-6)
                    << "piece " << i << " at " << p.x << ' ' << p.y;
            }
        }
        double oldLength = 0.0;
        for (std::size_t i = 0; i + 1 < old.size(); ++i)
            oldLength += AxisPiece(old[i], old[i + 1]).length();
        EXPECT_NEAR(length, oldLength, 1e-6);
        // The next case starts from the example's axis again.
        eval("(entdel (cadr r))");
        ASSERT_NE(eval("(entmake axisList)"), "nil");
    }
}

} // namespace
