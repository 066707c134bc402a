// The host process as plug-ins see it: the open drawings, each with its LISP
// session and the functions plug-ins defined in it, the current drawing, the
// loaded plug-ins and the LISP call being served.
//
// One instance per process (Host::instance()), in the SDK library, so that
// the host program, its tests and every plug-in share it. All of it runs on
// the host's main thread.
#pragma once

#include "CadSdk.h"
#include "HostWindowSet.h"
#include "LispCadSession.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cadhost::sdk {

class PluginModule;

// A LISP function a plug-in defined in one drawing.
struct DefinedFunction {
    std::string name; // as LISP knows it (capitals)
    PluginModule* module = nullptr;
    short code = 0;
};

class Host {
public:
    static Host& instance();

    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Drawings. openDocument makes one the host owns; adoptDocument takes a
    // session the caller keeps alive until closeDocument. Either becomes the
    // current drawing and each loaded plug-in gets its drawing load.
    lisp::CadSession& openDocument(cadhost::Drawing drawing = cadhost::Drawing());
    void adoptDocument(lisp::CadSession& session);
    // Each plug-in gets the drawing unload; the drawing's functions go.
    void closeDocument(lisp::CadSession& session);
    void activateDocument(lisp::CadSession& session);
    lisp::CadSession* currentDocument() const { return current_; }
    std::vector<lisp::CadSession*> documents() const;

    // Plug-ins: loads one (nothing and the reason in error when refused) or
    // unloads it by its file's path or name.
    PluginModule* load(const std::string& path, std::string& error);
    bool unload(const std::string& pathOrName, std::string& error);
    void unloadAll();
    const std::vector<std::unique_ptr<PluginModule>>& modules() const { return modules_; }

    // Functions plug-ins defined in a drawing, in the order defined.
    std::vector<DefinedFunction> functions(lisp::CadSession& session) const;

    // Used by the SDK's calls.
    bool defineFunction(const std::u16string& name, short code);
    bool undefineFunction(const std::u16string& name, short code);
    // Sends a message to a plug-in with the given drawing current.
    int send(PluginModule& module, int message, lisp::CadSession* document);
    PluginModule* messagedModule() const { return messaged_; }

    // The LISP call being served (the innermost when calls nest).
    struct Call {
        PluginModule* module = nullptr;
        short code = 0;
        ResultList arguments;
        lisp::Value result;
        lisp::Interpreter* interpreter = nullptr;
    };
    Call* currentCall() { return calls_.empty() ? nullptr : calls_.back().get(); }

    // Selection sets handed to plug-ins by name; a freed name gives nil.
    std::int64_t nameOfSet(const lisp::Value& set);
    lisp::Value setOfName(std::int64_t name) const;
    void freeSet(std::int64_t name);

    // Runs a LISP function of the current drawing; nothing without a drawing
    // or after a LISP error.
    std::optional<lisp::Value> callLisp(std::string_view function,
                                        std::vector<lisp::Value> arguments);

    // Typed input for the current drawing, run when no LISP call is served.
    void postCommand(std::string text);

    // What acedGetInput gives: the name of the last anonymous block made.
    std::u16string lastInput;

    // The status-bar progress meter as plug-ins set it.
    struct ProgressMeter {
        bool visible = false;
        std::string label;
        std::vector<int> positions;
    };
    ProgressMeter progressMeter;

    // Where the host reports plug-in loads and unloads and the progress
    // meter's steps, one line each; nothing when unset.
    std::function<void(const std::string&)> log;
    void report(const std::string& line) const {
        if (log) {
            log(line);
        }
    }

    // The scripted user: the breakAfter-th acedUsrBrk answers 1 (0: never);
    // message boxes take the answers in order, then cancel.
    int breakAfter = 0;
    int breakChecks = 0;
    std::deque<int> messageBoxAnswers;

    // The desktop: whether it has the call for a window's dots per inch
    // (which answers 96); its work area is the desktop's own setting.
    bool dpiAvailable = true;

    // The host's windows: the main window, a frame with its view window per
    // drawing. openWindows publishes them on the system (false with the
    // reason when they cannot be); none until then.
    bool openWindows(platform::SocketWindowSystem& system, std::string& error,
                     const HostIdentity& identity = {});
    void closeWindows();
    HostWindowSet* windows() const { return windows_.get(); }

private:
    Host() = default;
    struct Document;
    Document* find(lisp::CadSession& session) const;
    void addDocument(std::unique_ptr<Document> document);
    void registerHostFunctions(lisp::CadSession& session);
    lisp::Value invoke(Document& document, const std::string& name, lisp::Args& args);
    void forgetFunctions(PluginModule& module);
    void runPostedCommands();

    std::vector<std::unique_ptr<Document>> documents_;
    lisp::CadSession* current_ = nullptr;
    std::vector<std::unique_ptr<PluginModule>> modules_;
    PluginModule* messaged_ = nullptr;
    std::vector<std::unique_ptr<Call>> calls_;
    std::deque<std::string> postedCommands_;
    // Posted input posted while posted input runs waits for it to end.
    bool runningPosted_ = false;
    std::vector<lisp::Value> sets_;
    std::unique_ptr<HostWindowSet> windows_;
};

} // namespace cadhost::sdk
