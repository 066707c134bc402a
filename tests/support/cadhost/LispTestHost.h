// In-process host for tests: opens a drawing (new, or read from DXF), runs
// LISP text or files on it, registers recorder functions with scripted
// answers, and reads the entities back.
//
//     cadhost::lisp::LispTestHost host;           // a new, empty drawing
//     host.openDrawing(dir + "/in.dxf");          // or one read from DXF
//     host.addSupportPath(dir);                   // LISP files and block files
//     host.addRecorder("qqmc", {"6", "7"});       // answers as LISP text, in order
//     ASSERT_TRUE(host.run(program).ok) << host.describeFailure();
//     for (const auto& text : host.entities("TEXT"))
//         EXPECT_EQ(*cadhost::findString(text.groups, 1), "KM 0+100");
//     EXPECT_EQ(host.eval("(getvar \"CLAYER\")"), "\"PRF\"");
//     EXPECT_EQ(host.recordedCalls("qqmc").size(), 1u);
//
// Texts the program writes as \U+XXXX escapes are stored in the drawing as
// the characters they name (UTF-8), as the host shows them. Output of princ
// and the like is collected (output()); alerts, commands (with the answers
// they got, a plot included), zooms (VIEWCTR, VIEWSIZE) and the reasons why
// entmake or entmod refused a list (notes()) can be inspected after a run.
#pragma once

#include "LispCadSession.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cadhost::lisp {

class LispTestHost {
public:
    explicit LispTestHost(SessionOptions options = {});

    // Replaces the drawing by one read from a DXF file. Support paths and
    // recorders stay; everything else starts anew. False with the reason in
    // error when the file cannot be read.
    bool openDrawing(const std::string& dxfPath, std::string* error = nullptr);
    // Writes the drawing as DXF; an error text, empty on success.
    std::string saveDrawing(const std::string& dxfPath) const;

    void addSupportPath(const std::string& folder);
    // A function the program calls but nothing defines: each call is recorded
    // and gets the next answer (LISP text read as a value), nil after the last.
    void addRecorder(const std::string& name, const std::vector<std::string>& answers);

    RunResult run(std::string_view lispText);
    RunResult runFile(const std::string& path);
    // prin1 text of the value of the last form, or "error: " and the message.
    std::string eval(std::string_view lispText);
    // The last failure as one line: message, form, file and line.
    std::string describeFailure() const;

    // The argument lists of the recorder's calls, as prin1 writes them.
    std::vector<std::string> recordedCalls(const std::string& name) const;
    const std::string& output() const { return *output_; }
    void clearOutput() { output_->clear(); }
    const std::vector<std::string>& alerts() const;
    const std::vector<CommandRecord>& commands() const { return session_->commands(); }
    const std::vector<std::string>& notes() const { return session_->notes(); }

    struct Entity {
        cadhost::EntityName name;
        std::string type;
        cadhost::GroupList groups; // as entget gives them, with all extended data
    };
    // Main entities of the drawing that are not erased, in drawing order,
    // whose type matches the wildcard pattern (any case).
    std::vector<Entity> entities(std::string_view typePattern = "*") const;
    // The sub-entities of a main entity (ATTRIB or VERTEX ... SEQEND).
    std::vector<Entity> subEntities(cadhost::EntityName name) const;
    // The entities of a block definition.
    std::vector<Entity> blockEntities(std::string_view blockName) const;

    cadhost::Drawing& drawing() { return session_->drawing(); }
    CadSession& session() { return *session_; }

private:
    void startSession(cadhost::Drawing drawing);
    Entity entity(cadhost::EntityName name) const;

    SessionOptions options_;
    std::unique_ptr<CadSession> session_;
    std::shared_ptr<std::string> output_ = std::make_shared<std::string>();
    std::vector<std::string> supportPaths_;
    std::vector<std::pair<std::string, std::vector<std::string>>> recorders_;
    RunResult last_;
};

} // namespace cadhost::lisp
