// A LISP session over a drawing: the evaluator with the CAD functions of the
// host (entities, tables, selection sets, system variables, text boxes,
// commands, the ActiveX and LDATA functions) working on one drawing.
//
// What has no screen here is recorded instead: commands with their answers
// (a plot goes nowhere), zooms (which also set VIEWCTR and VIEWSIZE),
// temporary vectors of grdraw, alerts. Functions that a program calls but
// nothing defines can be registered as recorders with scripted answers.
#pragma once

#include "Drawing.h"
#include "Geometry.h"
#include "LispInterpreter.h"
#include "Selection.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cadhost::lisp {

class CommandProcessor;

// A plot device and its paper sizes (canonical name, name shown).
struct PlotDevice {
    std::string name;
    std::vector<std::pair<std::string, std::string>> media;
};

struct SessionOptions {
    InterpreterLimits limits;
    // Whether vl-load-com makes the ActiveX functions available.
    bool activeX = true;
    // Whether INSERT asks for a Z scale after the Y scale, as some hosts do.
    bool insertAsksZScale = false;
    std::vector<PlotDevice> plotDevices = defaultPlotDevices();
    std::vector<std::string> plotStyleTables = {"monochrome.ctb", "Grayscale.ctb"};

    static std::vector<PlotDevice> defaultPlotDevices();
};

// One command as the program ran it: its name without prefixes ("INSERT",
// "-PLOT"), every answer as prin1 writes it, and whether it completed.
struct CommandRecord {
    std::string name;
    std::vector<std::string> answers;
    bool completed = false;
};

struct TemporaryVector {
    cadhost::Point3 from;
    cadhost::Point3 to;
    int colour = 0;
    bool highlighted = false;
};

struct RecorderCall {
    std::string function;
    std::vector<Value> arguments;
};

// The selection set object of a PICKSET value; ssadd and ssdel change it in place.
struct PickSet final : HeapObject {
    cadhost::SelectionSet set;
    std::string describe() const override;
};

class CadSession {
public:
    explicit CadSession(cadhost::Drawing drawing = cadhost::Drawing(), SessionOptions options = {});
    ~CadSession();
    CadSession(const CadSession&) = delete;
    CadSession& operator=(const CadSession&) = delete;

    Interpreter& interpreter() { return in_; }
    cadhost::Drawing& drawing() { return drawing_; }
    const SessionOptions& options() const { return options_; }

    // Folders that findfile, load and block insertion search, after the
    // current folder and the drawing's folder.
    void addSupportPath(const std::string& folder);

    // Runs LISP text or a file. A command still waiting for answers at the end
    // stays pending, as on a command line.
    RunResult run(std::string_view text, std::string_view source = "text");
    RunResult load(const std::string& path);

    // A function that records its calls and returns the answers in order
    // (nil once they are used up).
    void addRecorder(const std::string& name, std::vector<Value> answers);
    const std::vector<RecorderCall>& recorderCalls() const { return recorderCalls_; }

    const std::vector<CommandRecord>& commands() const { return commands_; }
    // Name of the command waiting for answers, empty when none.
    std::string pendingCommand() const;
    // Cancels it, as (command) does.
    void cancelCommand();

    const std::vector<TemporaryVector>& temporaryVectors() const { return vectors_; }
    // Why entmake and entmod refused lists (they return nil without an error).
    const std::vector<std::string>& notes() const { return notes_; }

    // System variables of the drawing; the fallback (or "") when missing.
    std::int32_t integerVariable(std::string_view name, std::int32_t fallback = 0) const;
    double realVariable(std::string_view name, double fallback = 0) const;
    std::string textVariable(std::string_view name) const;

    // Views before each zoom, for ZOOM Previous.
    struct View {
        cadhost::Point3 centre;
        double height = 0;
    };
    std::vector<View>& viewHistory() { return viewHistory_; }
    cadhost::Point3 currentViewCentre() const;
    // Width over height of the screen (SCREENSIZE).
    double screenAspect() const;

    // Used by the function groups and commands.
    std::size_t beginCommandRecord(const std::string& name);
    CommandRecord& commandRecord(std::size_t index) { return commands_[index]; }
    void note(const std::string& text);
    std::vector<TemporaryVector>& vectors() { return vectors_; }
    Value newPickSet(cadhost::SelectionSet set);
    cadhost::SelectionSet& previousSelection() { return previous_; }
    Value& impliedSelection() { return implied_; }
    std::map<std::pair<std::string, std::string>, Value>& ldata() { return ldata_; }
    CommandProcessor& commandProcessor() { return *commandProcessor_; }

private:
    void updateSearchPaths();

    SessionOptions options_;
    cadhost::Drawing drawing_;
    Interpreter in_;
    std::vector<std::string> supportPaths_;
    std::unique_ptr<CommandProcessor> commandProcessor_;
    std::vector<CommandRecord> commands_;
    std::vector<TemporaryVector> vectors_;
    std::vector<RecorderCall> recorderCalls_;
    std::vector<std::string> notes_;
    std::vector<View> viewHistory_;
    cadhost::SelectionSet previous_;
    Value implied_;
    std::map<std::pair<std::string, std::string>, Value> ldata_;
};

void registerEntityFunctions(CadSession& session);
void registerTableFunctions(CadSession& session);
void registerSelectionFunctions(CadSession& session);
void registerCommandFunctions(CadSession& session);
void registerActiveXFunctions(CadSession& session);

} // namespace cadhost::lisp
