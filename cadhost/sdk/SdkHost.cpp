/*
 * Holds the open drawings and the loaded plug-ins, and passes control between LISP and plug-in
 * code. Messages to plug-ins go through one method, which notes the module and the drawing
 * concerned; a function defined meanwhile is recorded under both. When LISP calls that function,
 * its arguments are put on a stack of calls, the plug-in is messaged, and the result goes back to
 * LISP. In the other direction, plug-in calls apply the current drawing's LISP functions. Commands
 * posted during a call run once the stack is empty.
 */
#include "SdkHost.h"

#include "LispArgs.h"
#include "LispSymbols.h"
#include "LispTypedInput.h"
#include "PluginModule.h"
#include "SdkText.h"
#include "SdkValues.h"

#include <algorithm>

namespace cadhost::sdk {

// session is set for each drawing; owned holds it too, but only for one opened here. An adopted
// session belongs to its caller and must stay alive until it is closed here.
struct Host::Document {
    std::unique_ptr<lisp::CadSession> owned;
    lisp::CadSession* session = nullptr;
    std::vector<DefinedFunction> functions;
};

Host& Host::instance() {
    static Host host;
    return host;
}

lisp::CadSession& Host::openDocument(cadhost::Drawing drawing) {
    auto document = std::make_unique<Document>();
    document->owned = std::make_unique<lisp::CadSession>(std::move(drawing));
    document->session = document->owned.get();
    lisp::CadSession& session = *document->session;
    addDocument(std::move(document));
    return session;
}

void Host::adoptDocument(lisp::CadSession& session) {
    auto document = std::make_unique<Document>();
    document->session = &session;
    addDocument(std::move(document));
}

void Host::addDocument(std::unique_ptr<Document> document) {
    // The reference is taken before the move, which leaves document empty. The entry must be
    // listed before the messages go out: a plug-in that defines functions on kLoadDwgMsg needs
    // find to succeed.
    lisp::CadSession& session = *document->session;
    documents_.push_back(std::move(document));
    registerHostFunctions(session);
    current_ = &session;
    if (windows_) {
        windows_->documentOpened(session);
        windows_->currentChanged(current_);
    }
    for (const auto& module : modules_) {
        send(*module, kLoadDwgMsg, &session);
    }
}

Host::Document* Host::find(lisp::CadSession& session) const {
    for (const auto& document : documents_) {
        if (document->session == &session) {
            return document.get();
        }
    }
    return nullptr;
}

void Host::closeDocument(lisp::CadSession& session) {
    Document* document = find(session);
    if (!document) {
        return;
    }
    for (const auto& module : modules_) {
        send(*module, kUnloadDwgMsg, &session);
    }
    for (const DefinedFunction& f : document->functions) {
        // The LISP functions hold a pointer to the Document erased below, so their symbols are set
        // to nil first. An adopted session lives on and could otherwise still call them.
        session.interpreter().intern(f.name)->value = lisp::Value();
    }
    std::erase_if(documents_, [document](const auto& d) { return d.get() == document; });
    if (current_ == &session) {
        // Input typed for the closed drawing goes with it.
        postedCommands_.clear();
        current_ = documents_.empty() ? nullptr : documents_.back()->session;
    }
    if (windows_) {
        windows_->documentClosed(session);
        windows_->currentChanged(current_);
    }
}

void Host::activateDocument(lisp::CadSession& session) {
    if (find(session)) {
        current_ = &session;
        if (windows_) {
            windows_->currentChanged(current_);
        }
    }
}

bool Host::openWindows(platform::SocketWindowSystem& system, std::string& error,
                       const HostIdentity& identity) {
    // Earlier windows go first; if making the new ones throws, windows_ stays empty and the host
    // runs on without them. Drawings already open are then announced as if just opened.
    closeWindows();
    try {
        windows_ = std::make_unique<HostWindowSet>(system, identity);
    } catch (const std::exception& e) {
        error = std::string("the host's windows cannot be shown: ") + e.what();
        return false;
    }
    for (const auto& document : documents_) {
        windows_->documentOpened(*document->session);
    }
    windows_->currentChanged(current_);
    return true;
}

void Host::closeWindows() {
    windows_.reset();
}

std::vector<lisp::CadSession*> Host::documents() const {
    std::vector<lisp::CadSession*> out;
    for (const auto& document : documents_) {
        out.push_back(document->session);
    }
    return out;
}

std::vector<DefinedFunction> Host::functions(lisp::CadSession& session) const {
    const Document* document = find(session);
    return document ? document->functions : std::vector<DefinedFunction>();
}

int Host::send(PluginModule& module, int message, lisp::CadSession* document) {
    // The old values are put back because messages nest: a plug-in function may run LISP that
    // calls another plug-in's function. Otherwise later definitions would be booked to the wrong
    // module or drawing. It also means that a drawing made current during the message does not
    // stay current afterwards.
    PluginModule* const messaged = messaged_;
    lisp::CadSession* const current = current_;
    messaged_ = &module;
    if (document) {
        current_ = document;
    }
    const int result =
        module.send(message, document ? static_cast<void*>(document) : module.appId());
    messaged_ = messaged;
    current_ = current;
    return result;
}

PluginModule* Host::load(const std::string& path, std::string& error) {
    for (const auto& module : modules_) {
        if (module->path() == path) {
            error = path + ": already loaded";
            return nullptr;
        }
    }
    std::unique_ptr<PluginModule> opened = PluginModule::open(path, error);
    if (!opened) {
        return nullptr;
    }
    PluginModule& module = *opened;
    modules_.push_back(std::move(opened));
    if (send(module, kInitAppMsg, nullptr) != kRetOK) {
        error = path + ": its initialisation failed";
        // Functions that the module defined before it failed point to it, so they must go before
        // it is destroyed.
        forgetFunctions(module);
        modules_.pop_back();
        return nullptr;
    }
    for (const auto& document : documents_) {
        send(module, kLoadDwgMsg, document->session);
    }
    report("load " + module.fileName() + " " + familyName(module.family()) + " " +
           module.version());
    return &module;
}

bool Host::unload(const std::string& pathOrName, std::string& error) {
    const auto it = std::find_if(modules_.begin(), modules_.end(), [&](const auto& module) {
        return module->path() == pathOrName ||
               lisp::upperAscii(module->fileName()) == lisp::upperAscii(pathOrName);
    });
    if (it == modules_.end()) {
        error = pathOrName + ": not loaded";
        return false;
    }
    PluginModule& module = **it;
    if (!module.unlocked) {
        error = pathOrName + ": cannot be unloaded";
        return false;
    }
    // Its code is on the stack while one of its functions runs.
    if (std::any_of(calls_.begin(), calls_.end(),
                    [&](const auto& call) { return call->module == &module; })) {
        error = pathOrName + ": one of its functions is running";
        return false;
    }
    // Undoes load in reverse: first each drawing, then the application. The functions are
    // forgotten only after these messages, but before the module they point to is destroyed.
    for (const auto& document : documents_) {
        send(module, kUnloadDwgMsg, document->session);
    }
    send(module, kUnloadAppMsg, nullptr);
    forgetFunctions(module);
    report("unload " + module.fileName());
    // Searched for again by address, since the module's handlers have run in between and modules_
    // may have changed, which would leave the first iterator stale.
    modules_.erase(std::find_if(modules_.begin(), modules_.end(),
                                [&](const auto& m) { return m.get() == &module; }));
    return true;
}

void Host::unloadAll() {
    while (!modules_.empty()) {
        PluginModule& module = *modules_.back();
        // unload refuses a module that is not unlocked, so the lock is lifted first. The last one
        // loaded goes first.
        module.unlocked = true;
        std::string error;
        unload(module.path(), error);
    }
}

void Host::forgetFunctions(PluginModule& module) {
    for (const auto& document : documents_) {
        std::erase_if(document->functions, [&](const DefinedFunction& f) {
            if (f.module != &module) {
                return false;
            }
            document->session->interpreter().intern(f.name)->value = lisp::Value();
            return true;
        });
    }
}

bool Host::defineFunction(const std::u16string& name, short code) {
    Document* document = current_ ? find(*current_) : nullptr;
    const std::string lispName = lisp::upperAscii(toLispText(name));
    if (!messaged_ || !document || lispName.empty()) {
        return false;
    }
    // A name has one entry per drawing: a later definition replaces the earlier one, even another
    // module's.
    std::erase_if(document->functions,
                  [&](const DefinedFunction& f) { return f.name == lispName; });
    document->functions.push_back({lispName, messaged_, code});
    document->session->interpreter().defineFunction(
        lispName, [this, document, lispName](lisp::Interpreter&, lisp::Args& args) {
            return invoke(*document, lispName, args);
        });
    return true;
}

bool Host::undefineFunction(const std::u16string& name, short code) {
    Document* document = current_ ? find(*current_) : nullptr;
    const std::string lispName = lisp::upperAscii(toLispText(name));
    if (!document) {
        return false;
    }
    const std::size_t removed = std::erase_if(document->functions, [&](const DefinedFunction& f) {
        // All three must match, so a module cannot remove a function that another one has since
        // defined under the same name.
        return f.name == lispName && f.code == code && f.module == messaged_;
    });
    if (removed == 0) {
        return false;
    }
    document->session->interpreter().intern(lispName)->value = lisp::Value();
    return true;
}

lisp::Value Host::invoke(Document& document, const std::string& name, lisp::Args& args) {
    const auto f = std::find_if(document.functions.begin(), document.functions.end(),
                                [&](const DefinedFunction& d) { return d.name == name; });
    // The entry is looked up at each call, so LISP code that kept the function after it was
    // undefined gets nil.
    if (f == document.functions.end()) {
        return lisp::Value();
    }
    PluginModule& module = *f->module;
    auto call = std::make_unique<Call>();
    call->module = &module;
    call->code = f->code;
    call->arguments = toResultList(args.values(), *this);
    call->interpreter = &args.interpreter();
    // The call must be on the stack before the message, as unload refuses a module it finds there.
    // The result is taken before the call is popped, and posted commands come last because they
    // wait for an empty stack.
    calls_.push_back(std::move(call));
    send(module, kInvkSubrMsg, document.session);
    lisp::Value result = std::move(calls_.back()->result);
    calls_.pop_back();
    runPostedCommands();
    return result;
}

void Host::postCommand(std::string text) {
    postedCommands_.push_back(std::move(text));
    runPostedCommands();
}

void Host::runPostedCommands() {
    // While a plug-in function runs, the texts stay queued. The flag keeps input that itself posts
    // a command from starting a second loop: its text is appended and taken by the loop already
    // running.
    if (!calls_.empty() || runningPosted_) {
        return;
    }
    runningPosted_ = true;
    while (!postedCommands_.empty() && current_) {
        // Taken off the queue before it runs, because the input may add to the queue or clear it.
        // current_ is read anew for each text, so it goes to the drawing current by then.
        const std::string text = std::move(postedCommands_.front());
        postedCommands_.pop_front();
        lisp::runTypedInput(*current_, text);
    }
    runningPosted_ = false;
}

std::int64_t Host::nameOfSet(const lisp::Value& set) {
    for (std::size_t i = 0; i < sets_.size(); ++i) {
        if (sets_[i].identical(set)) {
            // Names count from 1, which leaves 0 to mean no set: the set in sets_[2] is named 3.
            return std::int64_t(i + 1);
        }
    }
    sets_.push_back(set);
    return std::int64_t(sets_.size());
}

lisp::Value Host::setOfName(std::int64_t name) const {
    return name >= 1 && std::size_t(name) <= sets_.size() ? sets_[std::size_t(name - 1)]
                                                          : lisp::Value();
}

void Host::freeSet(std::int64_t name) {
    lisp::Value set = setOfName(name);
    if (set.kind() == lisp::Kind::PickSet) {
        // The set is emptied and its slot made nil, but the slot is not removed: that would shift
        // the names of later sets, which plug-ins may still hold.
        set.as<lisp::PickSet>()->set = cadhost::SelectionSet();
        sets_[std::size_t(name - 1)] = lisp::Value();
    }
}

std::optional<lisp::Value> Host::callLisp(std::string_view function,
                                          std::vector<lisp::Value> arguments) {
    if (!current_) {
        return std::nullopt;
    }
    lisp::Interpreter& in = current_->interpreter();
    try {
        return in.apply(in.global(function), std::move(arguments));
    } catch (const lisp::LispError&) {
        // Nothing means that the call failed, whereas a nil result is a value; callers such as
        // acedCommandS rely on the difference.
        return std::nullopt;
    }
}

void Host::registerHostFunctions(lisp::CadSession& session) {
    lisp::Interpreter& in = session.interpreter();
    // (arxload FILE [ONFAILURE]) and (arxunload NAME [ONFAILURE]): the
    // argument on success; on failure ONFAILURE when given, else an error.
    const auto loader = [this](bool loading) {
        return [this, loading](lisp::Interpreter& in, lisp::Args& args) {
            args.expect(1, 2);
            const std::string& name = args.string(0);
            std::string error;
            const bool done = loading ? load(name, error) != nullptr : unload(name, error);
            if (done) {
                return args[0];
            }
            if (args.has(1)) {
                return args[1];
            }
            in.raise((loading ? "ARXLOAD failed: " : "ARXUNLOAD failed: ") + error);
        };
    };
    in.defineFunction("arxload", loader(true));
    in.defineFunction("arxunload", loader(false));
}

} // namespace cadhost::sdk
