// ERASE, MOVE, ROTATE and SCALE: objects selected first (ended by ""), then
// the base point and the displacement, angle or factor.
#include "LispCadSession.h"
#include "LispCommandProcessor.h"
#include "LispEntityTransform.h"

#include <cmath>
#include <numbers>

namespace cadhost::lisp {

namespace {

using cadhost::Point3;

// Radians in one degree: 90 * degree is pi / 2. Typed angles are multiplied by it, because atan2
// and the stored angles use radians.
constexpr double degree = std::numbers::pi / 180.0;

// Looks up the entity's layer name (group 8) and then that layer. If the entity, its layer name or
// the layer cannot be found, the answer is false and the object counts as editable.
bool onLockedLayer(cadhost::Drawing& drawing, cadhost::EntityName name) {
    const std::optional<cadhost::GroupList> list = drawing.get(name);
    const std::string* layer = list ? cadhost::findString(*list, 8) : nullptr;
    const std::optional<cadhost::LayerInfo> info =
        layer ? drawing.layer(*layer) : std::optional<cadhost::LayerInfo>();
    return info && info->locked;
}

// Objects on locked layers are left out, as the hosts do.
std::vector<cadhost::EntityName> editable(CadSession& session,
                                          const cadhost::SelectionSet& selection) {
    std::vector<cadhost::EntityName> names;
    for (cadhost::EntityName name : selection.names()) {
        if (!onLockedLayer(session.drawing(), name)) {
            names.push_back(name);
        }
    }
    // Stores the whole selection, objects on locked layers included, so a later "P" answer offers
    // them again. This happens before the caller changes anything, so the selection is kept even
    // if the edit then fails.
    session.previousSelection() = selection;
    return names;
}

// Needs nothing but a selection: the "" that ends it also triggers the erasing and completes the
// command.
class EraseCommand final : public Command {
public:
    explicit EraseCommand(CadSession& session) : session_(session), prompt_(session) {}
    bool answer(const Value& value) override {
        if (!prompt_.answer(value)) {
            return false;
        }
        for (cadhost::EntityName name : editable(session_, prompt_.selection())) {
            // The command can stay pending between calls, so a picked object may have been erased
            // in the meantime, for example by entdel.
            if (!session_.drawing().isErased(name)) {
                session_.drawing().erase(name);
            }
        }
        return true;
    }

private:
    CadSession& session_;
    SelectionPrompt prompt_;
};

// The common part of MOVE, ROTATE and SCALE: selection, base point, then
// answers of the command's own until it can build its transform.
class TransformCommand : public Command {
public:
    TransformCommand(CadSession& session, const char* name)
        : session_(session), name_(name), prompt_(session) {}

    // Moves through three stages, kept in selected_ and based_. The "" that ends the selection is
    // used up there, so a later "" reaches next() as an answer of its own, which MOVE needs.
    bool answer(const Value& value) override {
        if (!selected_) {
            selected_ = prompt_.answer(value);
            return false;
        }
        // Tested ahead of both the base point and next(), so a snap word may come before any
        // answer after the selection: "_NONE" "0,0" "_NONE" "5,0" counts as two points.
        if (isObjectSnap(value)) {
            return false;
        }
        if (!based_) {
            base_ = point(value);
            based_ = true;
            return false;
        }
        // An empty result means that the subclass needs another answer; the objects are touched
        // only once a transform exists.
        std::optional<Similarity> t = next(value);
        if (!t) {
            return false;
        }
        for (cadhost::EntityName name : editable(session_, prompt_.selection())) {
            const std::string error = transformEntity(session_.drawing(), name, *t);
            // The first object that cannot be transformed ends the command with an error that
            // starts with the command name.
            if (!error.empty()) {
                session_.interpreter().raise(std::string(name_) + ": " + error);
            }
        }
        return true;
    }

protected:
    // The transform once the answers after the base point are complete.
    virtual std::optional<Similarity> next(const Value& value) = 0;

    // rejectAnswer() does not return, so the dereference below is reached only with a point;
    // number() works the same way.
    Point3 point(const Value& value) {
        std::optional<Point3> p = pointAnswer(value);
        if (!p) {
            rejectAnswer(session_, name_, value);
        }
        return *p;
    }
    double number(const Value& value) {
        std::optional<double> n = numberAnswer(value);
        if (!n) {
            rejectAnswer(session_, name_, value);
        }
        return *n;
    }

    CadSession& session_;
    // Only the pointer is kept, so the text must outlive the command; the subclasses pass string
    // literals.
    const char* name_;
    Point3 base_;

private:
    SelectionPrompt prompt_;
    bool selected_ = false;
    bool based_ = false;
};

class MoveCommand final : public TransformCommand {
public:
    explicit MoveCommand(CadSession& session) : TransformCommand(session, "MOVE") {}

protected:
    // Needs a single answer after the base point. With base (3, 4, 0), the point (10, 4, 0) gives
    // the offset (7, 0, 0), while "" gives (3, 4, 0).
    std::optional<Similarity> next(const Value& value) override {
        Similarity t;
        t.base = base_;
        if (isEnter(value)) {
            t.offset = base_; // the base point read as a displacement
        } else {
            const Point3 to = point(value);
            t.offset = {to.x - base_.x, to.y - base_.y, to.z - base_.z};
        }
        return t;
    }
};

// Takes an angle directly, or after "R" a reference angle and then a new one. The reference itself
// may be a number or two points, hence the extra step.
class RotateCommand final : public TransformCommand {
public:
    explicit RotateCommand(CadSession& session) : TransformCommand(session, "ROTATE") {}

protected:
    std::optional<Similarity> next(const Value& value) override {
        switch (step_) {
        case Step::Angle:
            if (isOption(value, {"R", "REFERENCE"})) {
                step_ = Step::Reference;
                return std::nullopt;
            }
            return rotation(angleFromBase(value));
        case Step::Reference:
            // The point is tried first. A number, even as text like "30", has too few coordinates
            // for one and goes on to number().
            if (std::optional<Point3> p = pointAnswer(value)) {
                referencePoint_ = *p;
                step_ = Step::ReferenceSecond;
                return std::nullopt;
            }
            reference_ = number(value) * degree;
            step_ = Step::NewAngle;
            return std::nullopt;
        case Step::ReferenceSecond: {
            const Point3 p = point(value);
            reference_ = std::atan2(p.y - referencePoint_.y, p.x - referencePoint_.x);
            step_ = Step::NewAngle;
            return std::nullopt;
        }
        case Step::NewAngle:
            // Turns by the difference: a reference of 30 degrees and a new angle of 90 rotate the
            // objects by 60, held in radians.
            return rotation(angleFromBase(value) - reference_);
        }
        return std::nullopt;
    }

private:
    enum class Step { Angle, Reference, ReferenceSecond, NewAngle };

    // A number in degrees, or a point whose direction from the base point
    // gives the angle.
    double angleFromBase(const Value& value) {
        // Uses base_, so it may run only after the base point was answered; TransformCommand sees
        // to that by calling next() last.
        if (std::optional<Point3> p = pointAnswer(value)) {
            return std::atan2(p->y - base_.y, p->x - base_.x);
        }
        return number(value) * degree;
    }

    Similarity rotation(double angle) const {
        Similarity t;
        t.base = base_;
        t.angle = angle;
        return t;
    }

    Step step_ = Step::Angle;
    Point3 referencePoint_;
    double reference_ = 0;
};

class ScaleCommand final : public TransformCommand {
public:
    explicit ScaleCommand(CadSession& session) : TransformCommand(session, "SCALE") {}

protected:
    std::optional<Similarity> next(const Value& value) override {
        // "R" is taken as an option once only; after that each answer must be a number.
        if (!referenced_ && isOption(value, {"R", "REFERENCE"})) {
            referenced_ = true;
            return std::nullopt;
        }
        if (referenced_ && !reference_) {
            reference_ = number(value);
            return std::nullopt;
        }
        double factor = number(value);
        if (reference_) {
            // A reference length of 2 and a new length of 5 give the factor 2.5. A zero reference
            // gives 0 instead of a division, and the test below then refuses it.
            factor = *reference_ == 0 ? 0 : factor / *reference_;
        }
        // Written as a negation so that NaN is refused along with zero and negative factors.
        if (!(factor > 0)) {
            rejectAnswer(session_, name_, value);
        }
        Similarity t;
        t.base = base_;
        t.scale = factor;
        return t;
    }

private:
    bool referenced_ = false;
    std::optional<double> reference_;
};

} // namespace

// The command classes are private to this file; the command table reaches them through these four
// makers.
std::unique_ptr<Command> makeEraseCommand(CadSession& session) {
    return std::make_unique<EraseCommand>(session);
}
std::unique_ptr<Command> makeMoveCommand(CadSession& session) {
    return std::make_unique<MoveCommand>(session);
}
std::unique_ptr<Command> makeRotateCommand(CadSession& session) {
    return std::make_unique<RotateCommand>(session);
}
std::unique_ptr<Command> makeScaleCommand(CadSession& session) {
    return std::make_unique<ScaleCommand>(session);
}

} // namespace cadhost::lisp
