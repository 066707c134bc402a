/*
 * Runs LISP text and files in a CadSession and reads the resulting drawing back as plain entities.
 * A session belongs to one drawing, so opening another replaces it whole; the options, support
 * paths, recorder scripts and output buffer live in the host, and startSession hands them to the
 * new session. Each run leaves its result in last_, from which describeFailure makes its text. The
 * entity queries read the current session's drawing at the time of the call.
 */
#include "LispTestHost.h"

#include "DxfFile.h"
#include "LispPrinter.h"
#include "LispReader.h"
#include "Wildcard.h"

namespace cadhost::lisp {

namespace {

// Values are read with the interpreter's own symbol table, so the answers are kept as text and
// read anew for each session. Only the first value of a text counts; a text without one gives a
// default Value, which keeps the later answers in their places.
std::vector<Value> readAnswers(Interpreter& in, const std::vector<std::string>& answers) {
    std::vector<Value> values;
    for (const std::string& answer : answers) {
        Reader reader(in.symbols(), answer);
        std::optional<Value> value = reader.next();
        values.push_back(value ? *value : Value());
    }
    return values;
}

} // namespace

LispTestHost::LispTestHost(SessionOptions options) : options_(std::move(options)) {
    startSession(cadhost::Drawing());
}

// Destroys the session before it, so a reference from session() must not be kept across
// openDrawing.
void LispTestHost::startSession(cadhost::Drawing drawing) {
    session_ = std::make_unique<CadSession>(std::move(drawing), options_);
    // The callback shares ownership of the buffer. Output from an earlier session stays in it
    // until clearOutput.
    session_->interpreter().setOutput([out = output_](std::string_view text) { *out += text; });
    for (const std::string& folder : supportPaths_) {
        session_->addSupportPath(folder);
    }
    for (const auto& [name, answers] : recorders_) {
        session_->addRecorder(name, readAnswers(session_->interpreter(), answers));
    }
}

bool LispTestHost::openDrawing(const std::string& dxfPath, std::string* error) {
    cadhost::DxfReadResult read = cadhost::loadDxfFile(dxfPath);
    // A failed read returns before startSession, so the old session and its drawing stay in use.
    if (!read.ok()) {
        if (error) {
            *error = read.error;
        }
        return false;
    }
    startSession(std::move(*read.drawing));
    return true;
}

std::string LispTestHost::saveDrawing(const std::string& dxfPath) const {
    return cadhost::saveDxfFile(session_->drawing(), dxfPath);
}

void LispTestHost::addSupportPath(const std::string& folder) {
    supportPaths_.push_back(folder);
    session_->addSupportPath(folder);
}

void LispTestHost::addRecorder(const std::string& name, const std::vector<std::string>& answers) {
    // Kept as text, so after openDrawing the recorder starts again with its first answer.
    recorders_.emplace_back(name, answers);
    session_->addRecorder(name, readAnswers(session_->interpreter(), answers));
}

RunResult LispTestHost::run(std::string_view lispText) {
    last_ = session_->run(lispText);
    return last_;
}

RunResult LispTestHost::runFile(const std::string& path) {
    last_ = session_->load(path);
    return last_;
}

std::string LispTestHost::eval(std::string_view lispText) {
    const RunResult r = run(lispText);
    return r.ok ? printValue(r.value, PrintStyle::Prin1) : "error: " + r.error;
}

std::string LispTestHost::describeFailure() const {
    if (last_.ok) {
        return {};
    }
    return last_.error + " in " + last_.failedForm + " (" + last_.source + " line " +
           std::to_string(last_.line) + ")";
}

std::vector<std::string> LispTestHost::recordedCalls(const std::string& name) const {
    std::vector<std::string> calls;
    for (const RecorderCall& call : session_->recorderCalls()) {
        // Upper-cased for the comparison, so "qqmc" finds the calls recorded as QQMC.
        if (call.function == upperAscii(name)) {
            calls.push_back(printValue(list(call.arguments), PrintStyle::Prin1));
        }
    }
    return calls;
}

const std::vector<std::string>& LispTestHost::alerts() const {
    return session_->interpreter().alerts();
}

LispTestHost::Entity LispTestHost::entity(cadhost::EntityName name) const {
    const cadhost::Drawing& drawing = session_->drawing();
    const cadhost::StoredObject* object = drawing.object(name);
    return {name, object ? std::string(object->type()) : std::string(),
            drawing.get(name, {"*"}).value_or(cadhost::GroupList{})};
}

std::vector<LispTestHost::Entity> LispTestHost::entities(std::string_view typePattern) const {
    std::vector<Entity> result;
    const cadhost::Drawing& drawing = session_->drawing();
    for (cadhost::EntityName name : drawing.drawingOrder()) {
        const cadhost::StoredObject* object = drawing.object(name);
        // An empty parent name marks a main entity, so sub-entities are left out here.
        if (object && !object->erased && object->parent == cadhost::EntityName() &&
            cadhost::wildcardMatch(object->type(), typePattern, true)) {
            result.push_back(entity(name));
        }
    }
    return result;
}

std::vector<LispTestHost::Entity> LispTestHost::subEntities(cadhost::EntityName name) const {
    std::vector<Entity> result;
    const cadhost::Drawing& drawing = session_->drawing();
    // Sub-entities follow their main entity directly, so the walk ends at the first one with
    // another parent.
    for (cadhost::EntityName sub = drawing.next(name); sub; sub = drawing.next(sub)) {
        const cadhost::StoredObject* object = drawing.object(sub);
        if (!object || object->parent != name) {
            break;
        }
        result.push_back(entity(sub));
    }
    return result;
}

std::vector<LispTestHost::Entity> LispTestHost::blockEntities(std::string_view blockName) const {
    std::vector<Entity> result;
    const cadhost::BlockDefinition* block = session_->drawing().block(blockName);
    if (block) {
        for (cadhost::EntityName name : block->entities) {
            // The block's list can still name erased entities.
            if (!session_->drawing().isErased(name)) {
                result.push_back(entity(name));
            }
        }
    }
    return result;
}

} // namespace cadhost::lisp
