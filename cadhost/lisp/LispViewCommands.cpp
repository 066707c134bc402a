// ZOOM: changes the view (VIEWCTR, VIEWSIZE) by window, centre and height,
// scale factor ("0.5X"), extents, previous view or the objects selected.
#include "LispCadSession.h"
#include "LispCommandProcessor.h"
#include "LispPrinter.h"

#include "EntityOutline.h"

#include <algorithm>
#include <cmath>

namespace cadhost::lisp {

namespace {

using cadhost::Point2;
using cadhost::Point3;

// An axis-aligned box that starts inverted, so the first point added sets all four sides. add()
// widens both axes together, which is why empty() need only look at x.
struct Bounds {
    double minX = 1e308, minY = 1e308, maxX = -1e308, maxY = -1e308;
    bool empty() const { return minX > maxX; }
    void add(const Point2& p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
};

void addOutline(Bounds& b, const cadhost::PlanOutline& outline) {
    for (const Point2& p : outline.points) {
        b.add(p);
    }
    for (const auto& [p, q] : outline.segments) {
        b.add(p);
        b.add(q);
    }
    for (const cadhost::PlanArc& arc : outline.arcs) {
        // An arc counts as its full circle, so the box can be larger than the arc itself: a
        // quarter arc of radius 5 about (0, 0) gives -5 to 5 on both axes.
        b.add({arc.centre.x - arc.radius, arc.centre.y - arc.radius});
        b.add({arc.centre.x + arc.radius, arc.centre.y + arc.radius});
    }
}

// Takes the command's answers one at a time. step_ says what the next answer means, and first_
// carries a window's first corner or the centre over to the following answer.
class ZoomCommand final : public Command {
public:
    explicit ZoomCommand(CadSession& session) : session_(session), prompt_(session) {}

    // Returns false while another answer is needed and true once the command has ended.
    bool answer(const Value& value) override {
        switch (step_) {
        case Step::Option:
            return option(value);
        case Step::WindowFirst:
            first_ = point(value);
            step_ = Step::WindowSecond;
            return false;
        case Step::WindowSecond:
            return window(first_, point(value));
        case Step::Centre:
            first_ = point(value);
            step_ = Step::Height;
            return false;
        case Step::Height:
            return centre(first_, value);
        case Step::Scale:
            return scale(value);
        case Step::Objects:
            if (!prompt_.answer(value)) {
                return false;
            }
            return objects(prompt_.selection().names());
        }
        return true;
    }

private:
    enum class Step { Option, WindowFirst, WindowSecond, Centre, Height, Scale, Objects };

    bool option(const Value& value) {
        // A point is tried before the keywords: it already is a window's first corner, so only the
        // second is still to come.
        if (std::optional<Point3> p = pointAnswer(value)) {
            first_ = *p;
            step_ = Step::WindowSecond;
            return false;
        }
        if (isOption(value, {"W", "WINDOW"})) {
            step_ = Step::WindowFirst;
        } else if (isOption(value, {"C", "CENTER", "CENTRE"})) {
            step_ = Step::Centre;
        } else if (isOption(value, {"S", "SCALE"})) {
            step_ = Step::Scale;
        } else if (isOption(value, {"O", "OB", "OBJECT"})) {
            step_ = Step::Objects;
        } else if (isOption(value, {"E", "EXTENTS", "A", "ALL"})) {
            return objects(session_.drawing().drawingOrder());
        } else if (isOption(value, {"P", "PREVIOUS"})) {
            if (!session_.viewHistory().empty()) {
                // The view is copied before pop_back destroys the stored one. It goes to the
                // drawing directly, because this class's setView would push the current view and
                // make repeated P answers swing between two views.
                const CadSession::View view = session_.viewHistory().back();
                session_.viewHistory().pop_back();
                session_.drawing().setView(view.centre, view.height);
            }
            return true;
        } else {
            // Whatever is neither point nor keyword is read as a scale, so "2X" works without S.
            return scale(value);
        }
        return false;
    }

    Point3 point(const Value& value) {
        std::optional<Point3> p = pointAnswer(value);
        if (!p) {
            // rejectAnswer must not return here, since an empty p is dereferenced below.
            rejectAnswer(session_, "ZOOM", value);
        }
        return *p;
    }

    // Height that shows w by h on the screen's proportions.
    double fittingHeight(double w, double h) const {
        const double aspect = session_.screenAspect();
        // The larger of the two heights shows the whole box. With an aspect of 2, a box 100 wide
        // and 30 high needs max(30, 50) = 50.
        return std::max(h, w / aspect);
    }

    bool window(const Point3& a, const Point3& b) {
        setView({(a.x + b.x) / 2, (a.y + b.y) / 2, 0},
                fittingHeight(std::fabs(b.x - a.x), std::fabs(b.y - a.y)));
        return true;
    }

    bool centre(const Point3& c, const Value& value) {
        const double current = session_.realVariable("VIEWSIZE", 100.0);
        double height = current;
        // Enter keeps the current height, so the view only moves.
        if (!isEnter(value)) {
            height = magnified(value, current);
        }
        setView({c.x, c.y, 0}, height);
        return true;
    }

    bool scale(const Value& value) {
        const Point3 c = session_.currentViewCentre();
        setView(c, magnified(value, session_.realVariable("VIEWSIZE", 100.0)));
        return true;
    }

    // "2X" or "2" (relative factor) or a height.
    double magnified(const Value& value, double current) {
        if (value.isString()) {
            std::string text = upperAscii(value.asString());
            if (!text.empty() && text.back() == 'X') {
                text.pop_back();
                if (text.ends_with("P")) {
                    text.pop_back();
                }
                std::optional<double> factor = numberAnswer(makeString(text));
                // Written as !(x > 0) so that NaN is refused as well as zero and negative factors.
                if (!factor || !(*factor > 0)) {
                    rejectAnswer(session_, "ZOOM", value);
                }
                // A larger factor shows less: at height 100, "2X" gives 50 and "0.5X" gives 200.
                return current / *factor;
            }
        }
        std::optional<double> height = numberAnswer(value);
        if (!height || !(*height > 0)) {
            rejectAnswer(session_, "ZOOM", value);
        }
        // A bare number is a height only after a centre; otherwise it is a factor. At height 100,
        // 25 gives height 25 after C but 100 / 25 = 4 after S.
        return step_ == Step::Height ? *height : current / *height;
    }

    bool objects(const std::vector<cadhost::EntityName>& names) {
        Bounds b;
        for (cadhost::EntityName name : names) {
            const cadhost::StoredObject* object = session_.drawing().object(name);
            // Erased objects, and those that belong to a parent, do not affect the view.
            if (object && !object->erased && !object->parent) {
                addOutline(b, cadhost::entityOutline(session_.drawing(), name));
            }
        }
        // With nothing to show, the view and its history stay as they are.
        if (!b.empty()) {
            const double height = fittingHeight(b.maxX - b.minX, b.maxY - b.minY);
            // A lone point gives a box of no size, so height 1 stands in for zero.
            setView({(b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2, 0}, height > 0 ? height : 1.0);
        }
        return true;
    }

    void setView(const Point3& centre, double height) {
        // The view being left is saved before the drawing changes, for P to return to.
        session_.viewHistory().push_back(
            {session_.currentViewCentre(), session_.realVariable("VIEWSIZE", 100.0)});
        session_.drawing().setView(centre, height);
    }

    CadSession& session_;
    SelectionPrompt prompt_;
    Step step_ = Step::Option;
    Point3 first_;
};

} // namespace

std::unique_ptr<Command> makeZoomCommand(CadSession& session) {
    return std::make_unique<ZoomCommand>(session);
}

} // namespace cadhost::lisp
