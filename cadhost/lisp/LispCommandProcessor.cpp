/*
 * Runs the command line behind (command ...) and vl-cmdf: a name found in a table starts a command
 * object, and the arguments after it go to that object until it reports that it is done. The
 * running command, its name and the index of its record live on between calls, which is how one
 * command can span several of them. The helper functions turn Lisp values into options, points and
 * numbers for the command classes, and SelectionPrompt gathers objects for them. An answer that
 * throws drops the running command before the error travels on.
 */
#include "LispCommandProcessor.h"

#include "LispArgs.h"
#include "LispCadSession.h"
#include "LispPrinter.h"
#include "LispReader.h"

#include <functional>
#include <map>

namespace cadhost::lisp {

namespace {

using Factory = std::function<std::unique_ptr<Command>(CadSession&)>;

// Keys must be in the form commandName() returns: capitals, with no leading "." or "_". The "-"
// stays part of the name, so a command that has both forms needs two entries.
const std::map<std::string, Factory>& commandTable() {
    static const std::map<std::string, Factory> table = {
        {"INSERT", makeInsertCommand}, {"-INSERT", makeInsertCommand},
        {"ERASE", makeEraseCommand},   {"MOVE", makeMoveCommand},
        {"ROTATE", makeRotateCommand}, {"SCALE", makeScaleCommand},
        {"ZOOM", makeZoomCommand},     {"LAYER", makeLayerCommand},
        {"-LAYER", makeLayerCommand},  {"PLOT", makePlotCommand},
        {"-PLOT", makePlotCommand},    {"UNDO", makeUndoCommand},
        {"SELECT", makeSelectCommand}, {"PSELECT", makePickfirstSelectCommand},
    };
    return table;
}

} // namespace

// Strips "." and "_" in any order and number, so "_.-layer" gives "-LAYER". A name made only of
// these marks gives "", which matches no table entry.
std::string commandName(const std::string& typed) {
    std::size_t start = 0;
    while (start < typed.size() && (typed[start] == '.' || typed[start] == '_')) {
        ++start;
    }
    return upperAscii(typed.substr(start));
}

std::optional<std::string> optionWord(const Value& value) {
    if (!value.isString()) {
        return std::nullopt;
    }
    const std::string& s = value.asString();
    return upperAscii(s.starts_with('_') ? s.substr(1) : s);
}

// The words must be given in capitals, since only the answer is converted. An empty word is
// refused first, so neither "" nor a lone "_" can pass for an option.
bool isOption(const Value& value, std::initializer_list<const char*> words) {
    const std::optional<std::string> word = optionWord(value);
    if (!word || word->empty()) {
        return false;
    }
    for (const char* w : words) {
        if (*word == w) {
            return true;
        }
    }
    return false;
}

bool isEnter(const Value& value) {
    return value.isString() && value.asString().empty();
}

std::optional<cadhost::Point3> pointAnswer(const Value& value) {
    Point p;
    if (toPoint(value, p)) {
        return cadhost::Point3{p.x, p.y, p.z};
    }
    if (!value.isString()) {
        return std::nullopt;
    }
    // "x,y" or "x,y,z"
    std::vector<double> c;
    const std::string& text = value.asString();
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // With no comma left, min() gives start, and substr() cuts the huge length at the end of
        // the text. For "3,4" the first round takes 1 character from 0, "3", and the second takes
        // everything from 2, "4".
        const Value part = parseNumberToken(text.substr(start, comma - std::min(comma, start)));
        // The size test comes before the push, so a fourth number as in "1,2,3,4" refuses the
        // whole answer.
        if (!part.isNumber() || c.size() == 3) {
            return std::nullopt;
        }
        c.push_back(part.asNumber());
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    // A lone number such as "30" is no point. ROTATE relies on this when it tries a point first
    // and then a number.
    if (c.size() < 2) {
        return std::nullopt;
    }
    // A missing z becomes 0: "1,2" gives (1, 2, 0).
    c.resize(3, 0.0);
    return cadhost::Point3{c[0], c[1], c[2]};
}

std::optional<double> numberAnswer(const Value& value) {
    if (value.isNumber()) {
        return value.asNumber();
    }
    if (value.isString()) {
        const Value number = parseNumberToken(value.asString());
        if (number.isNumber()) {
            return number.asNumber();
        }
    }
    return std::nullopt;
}

bool isObjectSnap(const Value& value) {
    return isOption(value, {"NONE", "NON", "END", "ENDP", "MID", "INT", "CEN", "NEA", "PER", "QUA",
                            "INS", "NOD", "TAN", "APP", "EXT", "PAR"});
}

void rejectAnswer(CadSession& session, const std::string& command, const Value& value) {
    session.interpreter().raise(
        command + ": answer not accepted: " + printValue(value, PrintStyle::Prin1, 200));
}

// Only "" returns true. Any other accepted answer leaves the prompt open, and nil is passed over
// without an error.
bool SelectionPrompt::answer(const Value& value) {
    cadhost::Drawing& drawing = session_.drawing();
    if (isEnter(value)) {
        return true;
    }
    if (value.kind() == Kind::Ename) {
        const cadhost::EntityName name(std::uint32_t(value.asEname()));
        // A name held in a Lisp variable can outlive its entity, so erased ones are dropped
        // without an error here and in the set branches below.
        if (!drawing.isErased(name)) {
            set_.add(name);
        }
    } else if (value.kind() == Kind::PickSet) {
        for (cadhost::EntityName name : value.as<PickSet>()->set.names()) {
            if (!drawing.isErased(name)) {
                set_.add(name);
            }
        }
    } else if (isOption(value, {"L", "LAST"})) {
        if (cadhost::EntityName last = drawing.last()) {
            set_.add(last);
        }
    } else if (isOption(value, {"P", "PREVIOUS"})) {
        for (cadhost::EntityName name : session_.previousSelection().names()) {
            if (!drawing.isErased(name)) {
                set_.add(name);
            }
        }
    } else if (isOption(value, {"ALL"})) {
        // The set lives on through the loop: the names are a member of it.
        const cadhost::SelectionSet all = cadhost::selectAll(drawing);
        for (cadhost::EntityName name : all.names()) {
            set_.add(name);
        }
    } else if (!value.isNil()) {
        rejectAnswer(session_, "Select objects", value);
    }
    return false;
}

// Without a running command the value is read as a command name; otherwise it is an answer to the
// running one.
void CommandProcessor::feed(const Value& value) {
    if (!active_) {
        if (value.isNil() || isEnter(value)) {
            return;
        }
        if (!value.isString()) {
            session_.interpreter().raise("unknown command: " +
                                         printValue(value, PrintStyle::Prin1, 200));
        }
        const std::string name = commandName(value.asString());
        const auto it = commandTable().find(name);
        if (it == commandTable().end()) {
            session_.interpreter().raise("unknown command: \"" + value.asString() + "\"");
        }
        // The record is opened only once the name is known, so an unknown command leaves none
        // behind.
        record_ = session_.beginCommandRecord(name);
        pendingName_ = name;
        active_ = it->second(session_);
        return;
    }
    // Recorded before the command sees it, so an answer that is then rejected still appears in the
    // record.
    session_.commandRecord(record_).answers.push_back(printValue(value, PrintStyle::Prin1));
    bool done = false;
    try {
        done = active_->answer(value);
    } catch (...) {
        // Without this the failed command would stay active and take the next command name as an
        // answer.
        cancel();
        throw;
    }
    if (done) {
        complete();
    }
}

void CommandProcessor::endOfCall() {
    if (active_ && active_->endOfCall()) {
        complete();
    }
}

void CommandProcessor::complete() {
    session_.commandRecord(record_).completed = true;
    active_.reset();
    pendingName_.clear();
}

// Unlike complete(), this leaves the completed flag of the record alone, so the two endings can be
// told apart.
void CommandProcessor::cancel() {
    active_.reset();
    pendingName_.clear();
}

// The lambda keeps a reference to the session, which must therefore outlive the registered
// functions.
void registerCommandFunctions(CadSession& session) {
    auto command = [&session](Interpreter&, Args& a) {
        CommandProcessor& processor = session.commandProcessor();
        if (a.size() == 0) {
            processor.cancel();
            return Value();
        }
        // One call may finish a command and start another: after "ERASE", an entity name and "",
        // the next argument is read as a command name. An error skips the remaining arguments and
        // endOfCall().
        for (const Value& answer : a.values()) {
            processor.feed(answer);
        }
        processor.endOfCall();
        return Value();
    };
    session.interpreter().defineFunction("command", command);
    session.interpreter().defineFunction("vl-cmdf", command);
}

} // namespace cadhost::lisp
