// LAYER (command-line form): options until "", each with its answers:
// _N names, _M name, _S name, _C colour [or _T "r,g,b"] names, _ON, _OFF,
// _F, _T, _LO, _U names, _LT linetype names, _LW lineweight names,
// _P _P|_N names. Names are separated by commas and may be wildcards.
#include "LispCadSession.h"
#include "LispCommandProcessor.h"
#include "LispPrinter.h"

#include "Wildcard.h"

#include <cmath>
#include <functional>

namespace cadhost::lisp {

namespace {

using cadhost::LayerInfo;
using Change = std::function<void(LayerInfo&)>;

// The names of a comma-separated answer, each with its \U+XXXX escapes
// resolved (an escaped comma belongs to its name).
std::vector<std::string> splitNames(const std::string& text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // For the last name comma is npos, and substr clips the oversized count to the end of the
        // text. Empty pieces are dropped, so "A,,B" gives A and B, and "" gives no names at all.
        std::string name = text.substr(start, comma - std::min(comma, start));
        if (!name.empty()) {
            names.push_back(displayText(name));
        }
        if (comma == std::string::npos) {
            return names;
        }
        start = comma + 1;
    }
}

// The number is the word's place in the list plus one, so "green" gives 3. 0 means no such word,
// which the range check in colour() then refuses.
int colourNumber(const std::string& word) {
    static const char* names[] = {"RED", "YELLOW", "GREEN", "CYAN", "BLUE", "MAGENTA", "WHITE"};
    for (int i = 0; i < 7; ++i) {
        if (upperAscii(word) == names[i]) {
            return i + 1;
        }
    }
    return 0;
}

// A state machine fed one answer at a time. An option word stores its effect in change_ and the
// two flags, and applyToNames carries it out once the names arrive. "_C", "red", "WALL*" runs
// through Option, Value and Names and back to Option, while "_ON" goes straight to Names.
class LayerCommand final : public Command {
public:
    explicit LayerCommand(CadSession& session) : session_(session) {}

    // Returns true once the command is finished. Only an Enter at the Option step does that; at
    // the other steps an Enter is handled as the answer to that step.
    bool answer(const Value& value) override {
        switch (step_) {
        case Step::Option:
            return option(value);
        case Step::Names:
            applyToNames(value);
            step_ = Step::Option;
            return false;
        case Step::Value:
            takeValue(value);
            return false;
        }
        return true;
    }

private:
    enum class Step { Option, Value, Names };

    bool option(const Value& value) {
        if (isEnter(value)) {
            return true;
        }
        pending_ = Pending::None;
        if (isOption(value, {"N", "NEW"})) {
            // New changes nothing on the layer, but applyToNames calls change_ without testing it,
            // and an empty std::function would throw.
            change_ = [](LayerInfo&) {};
            createMissing_ = true;
            step_ = Step::Names;
        } else if (isOption(value, {"M", "MAKE", "S", "SET"})) {
            makeCurrent_ = true;
            // Only Make may create a layer. Set takes the same path, but raises an error when no
            // layer matches.
            createMissing_ = isOption(value, {"M", "MAKE"});
            change_ = [](LayerInfo&) {};
            step_ = Step::Names;
        } else if (isOption(value, {"C", "COLOR", "COLOUR"})) {
            pending_ = Pending::Colour;
            step_ = Step::Value;
        } else if (isOption(value, {"LT", "LTYPE"})) {
            pending_ = Pending::Linetype;
            step_ = Step::Value;
        } else if (isOption(value, {"LW", "LWEIGHT"})) {
            pending_ = Pending::Lineweight;
            step_ = Step::Value;
        } else if (isOption(value, {"P", "PLOT"})) {
            pending_ = Pending::Plot;
            step_ = Step::Value;
        } else {
            setFlag(value);
        }
        return false;
    }

    // Options that go straight to the names. As the last link of the chain it also meets the
    // unknown words, and it relies on rejectAnswer not returning: otherwise the names would be
    // read with a stale or empty change_.
    void setFlag(const Value& value) {
        if (isOption(value, {"ON"})) {
            change_ = [](LayerInfo& l) { l.on = true; };
        } else if (isOption(value, {"OFF"})) {
            change_ = [](LayerInfo& l) { l.on = false; };
        } else if (isOption(value, {"F", "FREEZE"})) {
            // The current layer cannot be frozen; the hosts leave it thawed.
            change_ = [this](LayerInfo& l) { l.frozen = l.frozen || !isCurrent(l.name); };
        } else if (isOption(value, {"T", "THAW"})) {
            change_ = [](LayerInfo& l) { l.frozen = false; };
        } else if (isOption(value, {"LO", "LOCK"})) {
            change_ = [](LayerInfo& l) { l.locked = true; };
        } else if (isOption(value, {"U", "UNLOCK"})) {
            change_ = [](LayerInfo& l) { l.locked = false; };
        } else {
            rejectAnswer(session_, "LAYER", value);
        }
        step_ = Step::Names;
    }

    // The answer after _C, _LT, _LW or _P, before the names.
    void takeValue(const Value& value) {
        switch (pending_) {
        case Pending::Colour:
            if (isOption(value, {"T", "TRUECOLOR"})) {
                pending_ = Pending::TrueColour;
                // Leaves step_ at Value, so the next answer comes back here as the true colour.
                // Breaking out instead would move on to Names and take "r,g,b" for layer names.
                return;
            }
            colour(value);
            break;
        case Pending::TrueColour:
            trueColour(value);
            break;
        case Pending::Linetype: {
            const std::string linetype = value.isString() ? displayText(value.asString()) : "";
            if (!value.isString() || !session_.drawing().tableObject("LTYPE", linetype)) {
                rejectAnswer(session_, "LAYER", value);
            }
            // Captured by copy, because change_ runs on a later answer, when this local string is
            // gone.
            change_ = [linetype](LayerInfo& l) { l.linetype = linetype; };
            break;
        }
        case Pending::Lineweight: {
            std::optional<double> mm = numberAnswer(value);
            if (!mm || *mm < 0) {
                rejectAnswer(session_, "LAYER", value);
            }
            // Lineweights are kept as hundredths: 0.25 becomes 25. Rounding matters because 0.29 *
            // 100 comes out just below 29 in binary, and a plain cast would store 28.
            const int weight = int(std::lround(*mm * 100));
            change_ = [weight](LayerInfo& l) { l.lineweight = weight; };
            break;
        }
        case Pending::Plot: {
            const bool plot = isOption(value, {"P", "PLOT"});
            if (!plot && !isOption(value, {"N", "NO"})) {
                rejectAnswer(session_, "LAYER", value);
            }
            change_ = [plot](LayerInfo& l) { l.plottable = plot; };
            break;
        }
        case Pending::None:
            break;
        }
        step_ = Step::Names;
    }

    void colour(const Value& value) {
        int number = 0;
        if (std::optional<double> n = numberAnswer(value)) {
            number = int(*n);
        } else if (value.isString()) {
            number = colourNumber(value.asString());
        }
        // An answer that is neither a number nor a colour word arrives here as 0, so one range
        // test refuses it together with the numbers outside 1 to 255. Fractions are already cut
        // off: 3.7 counts as 3.
        if (number < 1 || number > 255) {
            rejectAnswer(session_, "LAYER", value);
        }
        change_ = [number](LayerInfo& l) {
            l.colour = number;
            // An indexed colour replaces a true colour. The reverse does not hold: trueColour()
            // leaves l.colour as it was.
            l.trueColour.reset();
        };
    }

    void trueColour(const Value& value) {
        std::vector<std::string> parts =
            value.isString() ? splitNames(value.asString()) : std::vector<std::string>();
        std::int32_t rgb = 0;
        if (parts.size() != 3) {
            rejectAnswer(session_, "LAYER", value);
        }
        for (const std::string& part : parts) {
            std::optional<double> c = numberAnswer(makeString(part));
            if (!c || *c < 0 || *c > 255) {
                rejectAnswer(session_, "LAYER", value);
            }
            // Packs the parts with the first one highest: 255,128,0 gives (255 * 256 + 128) * 256
            // + 0 = 16744448.
            rgb = rgb * 256 + std::int32_t(*c);
        }
        change_ = [rgb](LayerInfo& l) { l.trueColour = rgb; };
    }

    bool isCurrent(const std::string& name) const {
        return upperAscii(name) == upperAscii(session_.textVariable("CLAYER"));
    }

    void applyToNames(const Value& value) {
        if (!value.isString()) {
            rejectAnswer(session_, "LAYER", value);
        }
        cadhost::Drawing& drawing = session_.drawing();
        std::vector<std::string> names = splitNames(value.asString());
        // An empty answer means the current layer, except after New, Make and Set, where the list
        // stays empty and nothing is done.
        if (value.asString().empty() && !createMissing_ && !makeCurrent_) {
            names.push_back(session_.textVariable("CLAYER"));
        }
        for (const std::string& pattern : names) {
            // Matches are gathered first and changed afterwards, so setLayer is not called while
            // the table's records are being walked.
            std::vector<std::string> matches;
            for (cadhost::EntityName record : drawing.tableRecords(cadhost::TableKind::Layer)) {
                const std::optional<cadhost::GroupList> list = drawing.get(record);
                const std::string* name = list ? cadhost::findString(*list, 2) : nullptr;
                if (name && cadhost::wildcardMatch(*name, pattern, true)) {
                    matches.push_back(*name);
                }
            }
            // A pattern that matches existing layers creates nothing. A created name joins the
            // matches, so the loop below treats it like the others and Make can set it current.
            if (matches.empty() && createMissing_) {
                LayerInfo info;
                info.name = pattern;
                report(drawing.setLayer(info), pattern);
                matches.push_back(pattern);
            }
            // Only Set can get here with no match, since Make has just added one. The remaining
            // options pass over an unmatched name silently.
            if (matches.empty() && makeCurrent_) {
                session_.interpreter().raise("LAYER: layer " + pattern + " not found");
            }
            for (const std::string& name : matches) {
                // Read, change, write back: the fields that change_ does not touch keep their
                // values. The dereference relies on the layer existing, as its name was just found
                // or created.
                LayerInfo info = *drawing.layer(name);
                change_(info);
                report(drawing.setLayer(info), name);
                // With several matches each is made current in turn, so the last one remains.
                if (makeCurrent_) {
                    report(drawing.setVar("CLAYER", name) == cadhost::SetVarStatus::Ok
                               ? std::string()
                               : "cannot be made current",
                           name);
                }
            }
        }
        // Cleared here because the other options never reset these flags. Left set, a later "_ON"
        // would create missing layers and switch the current one.
        createMissing_ = false;
        makeCurrent_ = false;
    }

    // An empty error text means success; anything else ends the command with a LISP error naming
    // the layer.
    void report(const std::string& error, const std::string& name) {
        if (!error.empty()) {
            session_.interpreter().raise("LAYER: " + name + ": " + error);
        }
    }

    enum class Pending { None, Colour, TrueColour, Linetype, Lineweight, Plot };

    CadSession& session_;
    Step step_ = Step::Option;
    Pending pending_ = Pending::None;
    // Set by the option or by its value, then run on each matching layer by applyToNames.
    Change change_;
    bool createMissing_ = false;
    bool makeCurrent_ = false;
};

} // namespace

// The command keeps a reference to the session, so the session must outlive it.
std::unique_ptr<Command> makeLayerCommand(CadSession& session) {
    return std::make_unique<LayerCommand>(session);
}

} // namespace cadhost::lisp
