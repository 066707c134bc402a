// SELECT and PSELECT: objects gathered at "Select objects:" become the
// previous selection; PSELECT's also become the pickfirst (implied)
// selection, as the selected and gripped objects of the drawing.
#include "LispCadSession.h"
#include "LispCommandProcessor.h"

namespace cadhost::lisp {

namespace {

class SelectCommand final : public Command {
public:
    SelectCommand(CadSession& session, bool pickfirst)
        : session_(session), prompt_(session), pickfirst_(pickfirst) {}

    bool answer(const Value& value) override {
        if (!prompt_.answer(value)) {
            return false;
        }
        session_.previousSelection() = prompt_.selection();
        if (pickfirst_) {
            session_.impliedSelection() = session_.newPickSet(prompt_.selection());
        }
        return true;
    }

private:
    CadSession& session_;
    SelectionPrompt prompt_;
    bool pickfirst_;
};

} // namespace

std::unique_ptr<Command> makeSelectCommand(CadSession& session) {
    return std::make_unique<SelectCommand>(session, false);
}

std::unique_ptr<Command> makePickfirstSelectCommand(CadSession& session) {
    return std::make_unique<SelectCommand>(session, true);
}

} // namespace cadhost::lisp
