// Commands that only leave their record: PLOT (there is no printer; the
// answers of its call are its settings) and UNDO (one option, with the value
// that _Auto and _Control take).
#include "LispCadSession.h"
#include "LispCommandProcessor.h"

namespace cadhost::lisp {

namespace {

class PlotCommand final : public Command {
public:
    bool answer(const Value&) override { return false; }
    bool endOfCall() override { return true; }
};

class UndoCommand final : public Command {
public:
    bool answer(const Value& value) override {
        if (needsValue_) {
            return true;
        }
        needsValue_ = isOption(value, {"A", "AUTO", "C", "CONTROL"});
        return !needsValue_;
    }

private:
    bool needsValue_ = false;
};

} // namespace

std::unique_ptr<Command> makePlotCommand(CadSession&) {
    return std::make_unique<PlotCommand>();
}
std::unique_ptr<Command> makeUndoCommand(CadSession&) {
    return std::make_unique<UndoCommand>();
}

} // namespace cadhost::lisp
