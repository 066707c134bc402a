// The command line of the host as (command ...) feeds it: each argument
// answers the prompt the running command shows next; an argument when no
// command runs names the next command. A command may stay pending across
// several (command ...) calls until its last prompt is answered; (command)
// cancels it. A bare "" outside a command does nothing here (the hosts
// would repeat the last command).
#pragma once

#include "Geometry.h"
#include "LispValue.h"
#include "Selection.h"

#include <memory>
#include <optional>
#include <string>

namespace cadhost::lisp {

class CadSession;

// One running command: takes answers until it has what it needs.
class Command {
public:
    virtual ~Command() = default;
    // Takes one answer; true when the command has completed.
    virtual bool answer(const Value& value) = 0;
    // Called when a (command ...) call ends with the command still running;
    // true when the command completes with that (a plot takes every answer
    // of its call).
    virtual bool endOfCall() { return false; }
};

class CommandProcessor {
public:
    explicit CommandProcessor(CadSession& session) : session_(session) {}

    // Feeds one argument of (command ...); raises a LISP error for an unknown
    // command or an answer the prompt cannot take (the command is cancelled).
    void feed(const Value& value);
    void endOfCall();
    void cancel();
    const std::string& pending() const { return pendingName_; }

private:
    void complete();

    CadSession& session_;
    std::unique_ptr<Command> active_;
    std::string pendingName_;
    std::size_t record_ = 0;
};

// Command names as typed: "._INSERT", "_.INSERT", "INSERT" and "insert" all
// give "INSERT"; a leading "-" (command-line form) is kept.
std::string commandName(const std::string& typed);

// An option word without its "_" prefix, in capitals ("_OBject" gives
// "OBJECT"); nothing when the value is no string.
std::optional<std::string> optionWord(const Value& value);
// Whether the answer is that option (abbreviation as typed, in capitals).
bool isOption(const Value& value, std::initializer_list<const char*> words);
bool isEnter(const Value& value); // ""

// A point answer: a list of 2 or 3 numbers, or "x,y[,z]".
std::optional<cadhost::Point3> pointAnswer(const Value& value);
// A number answer: a number, or a string holding one.
std::optional<double> numberAnswer(const Value& value);
// An object snap override ("_NONE", "_END"...), which a point prompt skips.
bool isObjectSnap(const Value& value);

// Gathers objects at a "Select objects:" prompt: entity names, selection
// sets, "_L" (last), "_P" (previous), "_ALL"; "" ends the selection.
class SelectionPrompt {
public:
    explicit SelectionPrompt(CadSession& session) : session_(session) {}
    // True once "" ended the selection.
    bool answer(const Value& value);
    const cadhost::SelectionSet& selection() const { return set_; }

private:
    CadSession& session_;
    cadhost::SelectionSet set_;
};

[[noreturn]] void rejectAnswer(CadSession& session, const std::string& command, const Value& value);

std::unique_ptr<Command> makeInsertCommand(CadSession& session);
std::unique_ptr<Command> makeEraseCommand(CadSession& session);
std::unique_ptr<Command> makeMoveCommand(CadSession& session);
std::unique_ptr<Command> makeRotateCommand(CadSession& session);
std::unique_ptr<Command> makeScaleCommand(CadSession& session);
std::unique_ptr<Command> makeZoomCommand(CadSession& session);
std::unique_ptr<Command> makeLayerCommand(CadSession& session);
std::unique_ptr<Command> makePlotCommand(CadSession& session);
std::unique_ptr<Command> makeUndoCommand(CadSession& session);
std::unique_ptr<Command> makeSelectCommand(CadSession& session);
std::unique_ptr<Command> makePickfirstSelectCommand(CadSession& session);

} // namespace cadhost::lisp
