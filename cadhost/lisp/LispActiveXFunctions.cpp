// vl-load-com and the vlax- and vla- functions over the ActiveX model of
// LispActiveX.h, with LDATA (vlax-ldata-put, -get, -delete, -list) kept per
// entity or dictionary for the session.
#include "LispActiveX.h"
#include "LispArgs.h"
#include "LispCadSession.h"
#include "LispPrinter.h"

#include "Wildcard.h"

#include <map>

namespace cadhost::lisp {

namespace {

using Type = VlaObject::Type;

// Plot settings of one layout as a program has set them. The media belongs to the device, so
// changing the device replaces it as well.
struct LayoutSettings {
    std::string device = "None";
    std::string media;
    std::string styleSheet;
};

// Carries out the calls of a LISP program on the object model. The generic vlax- functions and the
// vla- functions made on demand all end in get, put or invoke, with the member name in capitals. A
// VlaObject holds only its type and a name or entity, so layer and entity properties are read from
// the drawing at each access and two objects for one layer agree. Layout settings are the
// exception: they live in layouts_ and are not written to the drawing.
class ActiveX {
public:
    explicit ActiveX(CadSession& session) : session_(session), in_(session.interpreter()) {}

    void load();

private:
    // Functions that return a value end with this call, so raise must leave by an exception and
    // not come back.
    [[noreturn]] void fail(const std::string& message) {
        in_.raise("ActiveX Server returned the error: " + message);
    }

    Value object(Type type, std::string name = {}, cadhost::EntityName entity = {}) {
        return Value::object(Kind::VlaObject,
                             std::make_shared<VlaObject>(type, std::move(name), entity));
    }

    // The reference points into the object held by the argument list, so it is good only while the
    // arguments live.
    VlaObject& objectArgument(Args& a, std::size_t i) {
        if (!a.has(i) || a[i].kind() != Kind::VlaObject) {
            a.badType("VLA-OBJECT", i);
        }
        return *a[i].as<VlaObject>();
    }

    // A property or method name given as symbol or string, in capitals.
    std::string memberArgument(Args& a, std::size_t i) {
        // A symbol's name is used as it stands and only a string is folded; get, put and invoke
        // compare with capitals.
        if (a.has(i) && a[i].isSymbol()) {
            return a[i].asSymbol()->name();
        }
        return upperAscii(a.string(i));
    }

    // Truth values of properties are these two symbols and not T and nil, so a program has to
    // compare them: :VLAX-FALSE is itself not nil.
    Value boolean(bool b) { return Value::symbol(in_.intern(b ? ":VLAX-TRUE" : ":VLAX-FALSE")); }

    bool booleanArgument(const Value& v) {
        if (v.isSymbol() && v.asSymbol()->name() == ":VLAX-FALSE") {
            return false;
        }
        // An integer 0 means false here, although LISP itself takes only nil as false; -1 and 1
        // both mean true.
        if (v.kind() == Kind::Int) {
            return v.asInt() != 0;
        }
        return v.truthy();
    }

    Value stringArray(const std::vector<std::string>& texts) {
        std::vector<Value> items;
        for (const std::string& t : texts) {
            items.push_back(makeString(t));
        }
        auto array = std::make_shared<SafeArrayObject>(variantString, std::move(items));
        // The variant's type joins the array flag with the element type: 0x2000 | 8 is 8200, the
        // number vlax-variant-type returns for it.
        return Value::object(Kind::Variant, std::make_shared<VariantObject>(
                                                variantArray | variantString,
                                                Value::object(Kind::SafeArray, std::move(array))));
    }

    // A variant's value as plain LISP: arrays as lists.
    static Value plain(const Value& v) {
        // Works inwards: a variant around a safe array of strings becomes a plain list of strings.
        // Other values, objects included, come back unchanged.
        if (v.kind() == Kind::Variant) {
            return plain(v.as<VariantObject>()->value);
        }
        if (v.kind() == Kind::SafeArray) {
            std::vector<Value> items;
            for (const Value& item : v.as<SafeArrayObject>()->items) {
                items.push_back(plain(item));
            }
            return list(std::move(items));
        }
        return v;
    }

    // Gives a copy of the layer's record, so a change takes effect only when it is passed to
    // setLayer. A layer that is gone since its object was made fails here.
    cadhost::LayerInfo layer(const std::string& name) {
        std::optional<cadhost::LayerInfo> info = session_.drawing().layer(name);
        if (!info) {
            fail("Key not found");
        }
        return *info;
    }

    void setLayer(const cadhost::LayerInfo& info) {
        // The drawing answers with an error text, empty on success; its text becomes the message
        // of the LISP error.
        const std::string error = session_.drawing().setLayer(info);
        if (!error.empty()) {
            fail(error);
        }
    }

    std::vector<std::string> layerNames() {
        std::vector<std::string> names;
        cadhost::Drawing& drawing = session_.drawing();
        for (cadhost::EntityName record : drawing.tableRecords(cadhost::TableKind::Layer)) {
            const std::optional<cadhost::GroupList> list = drawing.get(record);
            // Group 2 holds the record's name; a record that cannot be read or has no name is left
            // out, and so is not counted either.
            if (const std::string* name = list ? cadhost::findString(*list, 2) : nullptr) {
                names.push_back(*name);
            }
        }
        return names;
    }

    std::vector<std::string> layoutNames() {
        // There are two layouts, the model first, so index 0 is "Model" and index 1 the paper
        // layout.
        return {"Model", session_.drawing().paperLayoutName()};
    }

    // The first access, even a read, creates the entry with its defaults. The key is in capitals,
    // so "model" and "Model" share their settings. References stay valid when other layouts are
    // added, as std::map does not move its elements.
    LayoutSettings& layout(const std::string& name) { return layouts_[upperAscii(name)]; }

    // Null when no configured device has the name, which is also the case for the default "None"
    // unless the options list it; callers treat null as a device without media.
    const PlotDevice* device(const std::string& name) const {
        for (const PlotDevice& d : session_.options().plotDevices) {
            if (upperAscii(d.name) == upperAscii(name)) {
                return &d;
            }
        }
        return nullptr;
    }

    Value get(const VlaObject& o, const std::string& property);
    void put(const VlaObject& o, const std::string& property, const Value& value);
    Value invoke(const VlaObject& o, const std::string& method, std::vector<Value> args);
    Value item(const VlaObject& collection, const Value& key);
    std::vector<Value> members(const VlaObject& collection);
    std::string ldataOwner(Args& a);
    void defineGenericFunctions();
    void defineLdataFunctions();
    bool resolve(Symbol* sym);

    CadSession& session_;
    Interpreter& in_;
    std::map<std::string, LayoutSettings> layouts_;
    bool loaded_ = false;
};

// Each type tests its own properties, and a name it does not know leaves the switch for the common
// failure at the end. vlax-property-available-p relies on that failure to answer nil.
Value ActiveX::get(const VlaObject& o, const std::string& p) {
    switch (o.type) {
    case Type::Application:
        if (p == "ACTIVEDOCUMENT") {
            return object(Type::Document);
        }
        if (p == "VERSION") {
            return makeString(session_.textVariable("ACADVER"));
        }
        break;
    case Type::Document:
        if (p == "LAYERS") {
            return object(Type::Layers);
        }
        if (p == "LAYOUTS") {
            return object(Type::Layouts);
        }
        if (p == "ACTIVELAYOUT") {
            const std::string ctab = session_.textVariable("CTAB");
            // An empty CTAB counts as the model layout.
            return object(Type::Layout, ctab.empty() ? "Model" : ctab);
        }
        if (p == "ACTIVELAYER") {
            return object(Type::Layer, session_.textVariable("CLAYER"));
        }
        if (p == "NAME") {
            return makeString(session_.textVariable("DWGNAME"));
        }
        if (p == "PATH") {
            return makeString(session_.textVariable("DWGPREFIX"));
        }
        break;
    case Type::Layers:
    case Type::Layouts:
        if (p == "COUNT") {
            // Counted from the same list that Item and vlax-for use, so the indexes 0 to COUNT - 1
            // are the ones Item accepts.
            return Value::integer(std::int32_t(members(o).size()));
        }
        break;
    case Type::Layer: {
        // The layer is looked up before the property name, so a missing layer gives "Key not
        // found" whichever property is asked for.
        const cadhost::LayerInfo info = layer(o.name);
        if (p == "NAME") {
            return makeString(info.name);
        }
        if (p == "COLOR") {
            return Value::integer(info.colour);
        }
        if (p == "LINEWEIGHT") {
            return Value::integer(info.lineweight);
        }
        if (p == "LINETYPE") {
            return makeString(info.linetype);
        }
        if (p == "PLOTTABLE") {
            return boolean(info.plottable);
        }
        if (p == "LAYERON") {
            return boolean(info.on);
        }
        if (p == "LOCK") {
            return boolean(info.locked);
        }
        if (p == "FREEZE") {
            return boolean(info.frozen);
        }
        break;
    }
    case Type::Layout: {
        const LayoutSettings& s = layout(o.name);
        if (p == "NAME") {
            return makeString(o.name);
        }
        if (p == "CONFIGNAME") {
            return makeString(s.device);
        }
        if (p == "CANONICALMEDIANAME") {
            return makeString(s.media);
        }
        if (p == "STYLESHEET") {
            return makeString(s.styleSheet);
        }
        break;
    }
    case Type::Entity: {
        const std::optional<cadhost::GroupList> list = session_.drawing().get(o.entity);
        // An entity object can outlive its entity; this is where that comes to light.
        if (!list) {
            fail("Object was erased");
        }
        if (p == "HANDLE") {
            return makeString(*cadhost::findString(*list, 5));
        }
        if (p == "LAYER") {
            const std::string* layerName = cadhost::findString(*list, 8);
            // An entity without a group 8 lies on layer "0".
            return makeString(layerName ? *layerName : "0");
        }
        break;
    }
    }
    fail("unknown name: " + p);
}

// Sets one property or fails. A value of the wrong kind usually falls past its branch, so it is
// reported in the same way as an unknown name.
void ActiveX::put(const VlaObject& o, const std::string& p, const Value& v) {
    if (o.type == Type::Layer) {
        // The change is made on a copy and written back once after the chain; each refused value
        // fails before that, which leaves the layer as it was.
        cadhost::LayerInfo info = layer(o.name);
        if (p == "COLOR" && v.kind() == Kind::Int && v.asInt() >= 1 && v.asInt() <= 255) {
            info.colour = v.asInt();
            // The true colour has to go when an index colour is set, or the record would carry
            // both.
            info.trueColour.reset();
        } else if (p == "LINEWEIGHT" && v.kind() == Kind::Int) {
            info.lineweight = v.asInt();
        } else if (p == "LINETYPE" && v.isString()) {
            info.linetype = v.asString();
        } else if (p == "PLOTTABLE") {
            info.plottable = booleanArgument(v);
        } else if (p == "LAYERON") {
            info.on = booleanArgument(v);
        } else if (p == "LOCK") {
            info.locked = booleanArgument(v);
        } else if (p == "FREEZE") {
            const bool current =
                upperAscii(info.name) == upperAscii(session_.textVariable("CLAYER"));
            // The current layer may be thawed but not frozen; its name is compared in any case.
            if (current && booleanArgument(v)) {
                fail("Invalid layer");
            }
            info.frozen = booleanArgument(v);
        } else {
            fail("cannot set " + p + " to " + printValue(v, PrintStyle::Prin1, 100));
        }
        setLayer(info);
        return;
    }
    if (o.type == Type::Layout && v.isString()) {
        LayoutSettings& s = layout(o.name);
        if (p == "CONFIGNAME") {
            const PlotDevice* d = device(v.asString());
            if (!d) {
                fail("Invalid input");
            }
            // Takes the configured spelling of the name, since the lookup accepts any case.
            s.device = d->name;
            // The old media may not exist on the new device, so the device's first one is chosen,
            // or none when it has no media. A program must therefore set CONFIGNAME before
            // CANONICALMEDIANAME.
            s.media = d->media.empty() ? std::string() : d->media.front().first;
            return;
        }
        if (p == "CANONICALMEDIANAME") {
            const PlotDevice* d = device(s.device);
            // An unknown device gives an empty list, so any media name is then refused. Unlike
            // device names, media names must match exactly.
            for (const auto& [canonical, shown] : d ? d->media : decltype(d->media){}) {
                if (canonical == v.asString()) {
                    s.media = canonical;
                    return;
                }
            }
            fail("Invalid input");
        }
        if (p == "STYLESHEET") {
            const auto& tables = session_.options().plotStyleTables;
            // An empty name is accepted without being listed and clears the style table; other
            // names must match a listed one exactly.
            if (!v.asString().empty() &&
                std::find(tables.begin(), tables.end(), v.asString()) == tables.end()) {
                fail("Invalid input");
            }
            s.styleSheet = v.asString();
            return;
        }
    }
    if (o.type == Type::Document && p == "ACTIVELAYER" && v.kind() == Kind::VlaObject) {
        // The current layer is the variable CLAYER, so the drawing's own check of that variable
        // decides whether the name is accepted.
        if (session_.drawing().setVar("CLAYER", v.as<VlaObject>()->name) !=
            cadhost::SetVarStatus::Ok) {
            fail("Invalid layer");
        }
        return;
    }
    if (o.type == Type::Entity && p == "LAYER" && v.isString()) {
        std::optional<cadhost::GroupList> list = session_.drawing().get(o.entity);
        if (list) {
            list->push_back({8, displayText(v.asString())});
            // An empty answer means the change was accepted; a refused change and an entity that
            // can no longer be read both end in the failure below.
            if (session_.drawing().modify(*list).empty()) {
                return;
            }
        }
        fail("Invalid layer");
    }
    fail("unknown name: " + p);
}

// Makes new objects at each call. Any type but Layers is taken as the layouts, so callers check
// for a collection first.
std::vector<Value> ActiveX::members(const VlaObject& collection) {
    std::vector<Value> items;
    const bool layers = collection.type == Type::Layers;
    for (const std::string& name : layers ? layerNames() : layoutNames()) {
        items.push_back(object(layers ? Type::Layer : Type::Layout, name));
    }
    return items;
}

// Takes an index from 0 or a name in any case. On the layouts, 0 and "model" both give the model
// layout; a negative index, one past the end or a key of another kind fails.
Value ActiveX::item(const VlaObject& collection, const Value& key) {
    std::vector<Value> items = members(collection);
    if (key.kind() == Kind::Int) {
        if (key.asInt() >= 0 && std::size_t(key.asInt()) < items.size()) {
            return items[std::size_t(key.asInt())];
        }
    } else if (key.isString()) {
        for (const Value& v : items) {
            if (upperAscii(v.as<VlaObject>()->name) == upperAscii(displayText(key.asString()))) {
                return v;
            }
        }
    }
    fail("Key not found");
}

Value ActiveX::invoke(const VlaObject& o, const std::string& m, std::vector<Value> args) {
    // Arguments are checked when a method asks for them, so a missing one raises an error and
    // methods that need none ignore extras. The references point into args and end with this call.
    auto argument = [&](std::size_t i) -> const Value& {
        if (i >= args.size()) {
            in_.raise("too few arguments");
        }
        return args[i];
    };
    if ((o.type == Type::Layers || o.type == Type::Layouts) && m == "ITEM") {
        return item(o, argument(0));
    }
    if (o.type == Type::Layers && m == "ADD" && argument(0).isString()) {
        const std::string name = displayText(argument(0).asString());
        // Adding a name that exists gives an object for that layer and leaves its colour and other
        // settings alone.
        if (!session_.drawing().layer(name)) {
            cadhost::LayerInfo info;
            info.name = name;
            setLayer(info);
        }
        return object(Type::Layer, name);
    }
    if (o.type == Type::Layout) {
        const LayoutSettings& s = layout(o.name);
        // Nothing to refresh: the device, media and style table lists are read from the session's
        // options at each call.
        if (m == "REFRESHPLOTDEVICEINFO") {
            return {};
        }
        if (m == "GETPLOTDEVICENAMES") {
            std::vector<std::string> names;
            for (const PlotDevice& d : session_.options().plotDevices) {
                names.push_back(d.name);
            }
            return stringArray(names);
        }
        if (m == "GETPLOTSTYLETABLENAMES") {
            return stringArray(session_.options().plotStyleTables);
        }
        const PlotDevice* d = device(s.device);
        if (m == "GETCANONICALMEDIANAMES") {
            std::vector<std::string> names;
            // A layout whose device is not configured gives an empty array and no error.
            for (const auto& [canonical, shown] : d ? d->media : decltype(d->media){}) {
                names.push_back(canonical);
            }
            return stringArray(names);
        }
        // Translates a media's canonical name, which the settings store, to the name shown to the
        // user.
        if (m == "GETLOCALEMEDIANAME" && argument(0).isString()) {
            for (const auto& [canonical, shown] : d ? d->media : decltype(d->media){}) {
                if (canonical == argument(0).asString()) {
                    return makeString(shown);
                }
            }
            fail("Invalid input");
        }
    }
    fail("unknown name: " + m);
}

// Gives the first half of an LDATA key. The prefixes keep the dictionary "42" apart from the
// entity with handle 42. An entity is keyed by its handle, so its data is found whether the
// program passes the entity name or the ActiveX object.
std::string ActiveX::ldataOwner(Args& a) {
    const Value& owner = a[0];
    cadhost::EntityName entity;
    if (owner.kind() == Kind::Ename) {
        entity = cadhost::EntityName(std::uint32_t(owner.asEname()));
    } else if (owner.kind() == Kind::VlaObject && owner.as<VlaObject>()->type == Type::Entity) {
        entity = owner.as<VlaObject>()->entity;
    } else if (owner.isString()) {
        return "dictionary " + upperAscii(owner.asString());
    } else {
        a.badType("lentityp", 0);
    }
    const cadhost::StoredObject* stored = session_.drawing().object(entity);
    if (!stored) {
        a.badType("lentityp", 0);
    }
    return "entity " + std::to_string(stored->handle);
}

void ActiveX::defineLdataFunctions() {
    // The functions keep a reference to the session's map, so the map must stay in place as long
    // as they can be called.
    auto& ldata = session_.ldata();
    in_.defineFunction("vlax-ldata-put", [this, &ldata](Interpreter&, Args& a) {
        a.expect(3, 4);
        // The key is the owner with the name in capitals; the other LDATA functions must build it
        // the same way to find the value.
        ldata[{ldataOwner(a), upperAscii(a.string(1))}] = a[2];
        return a[2];
    });
    in_.defineFunction("vlax-ldata-get", [this, &ldata](Interpreter&, Args& a) {
        a.expect(2, 4);
        const auto it = ldata.find({ldataOwner(a), upperAscii(a.string(1))});
        // A missing entry gives the caller's default when there is one, otherwise nil. An entry
        // whose value is nil is returned as nil and does not bring in the default.
        return it != ldata.end() ? it->second : (a.has(2) ? a[2] : Value());
    });
    in_.defineFunction("vlax-ldata-delete", [this, &ldata](Interpreter& in, Args& a) {
        a.expect(2, 3);
        return in.boolean(ldata.erase({ldataOwner(a), upperAscii(a.string(1))}) > 0);
    });
    in_.defineFunction("vlax-ldata-list", [this, &ldata](Interpreter&, Args& a) {
        a.expect(1, 2);
        const std::string owner = ldataOwner(a);
        std::vector<Value> pairs;
        for (const auto& [key, value] : ldata) {
            if (key.first == owner) {
                // Names come back in capitals, as put stored them, each as a dotted pair with its
                // value.
                pairs.push_back(cons(makeString(key.second), value));
            }
        }
        return list(std::move(pairs));
    });
}

void ActiveX::defineGenericFunctions() {
    in_.defineFunction("vlax-get-acad-object", [this](Interpreter&, Args& a) {
        a.expect(0, 0);
        return object(Type::Application);
    });
    in_.defineFunction("vlax-ename->vla-object", [this](Interpreter&, Args& a) {
        a.expect(1, 1);
        if (a[0].kind() != Kind::Ename) {
            a.badType("lentityp", 0);
        }
        // The entity is not looked up here; an erased one fails only when its properties are used.
        return object(Type::Entity, {}, cadhost::EntityName(std::uint32_t(a[0].asEname())));
    });
    in_.defineFunction("vlax-vla-object->ename", [this](Interpreter&, Args& a) {
        a.expect(1, 1);
        const VlaObject& o = objectArgument(a, 0);
        // Application, layer and layout objects have no entity name and give nil.
        return o.type == Type::Entity ? Value::ename(o.entity.id()) : Value();
    });
    auto getter = [this](bool asList) {
        // The inner function copies asList, because the outer call has ended by the time LISP runs
        // it. vlax-get unpacks variants and arrays to lists, vlax-get-property returns them as
        // they are.
        return [this, asList](Interpreter&, Args& a) {
            a.expect(2, 2);
            const Value v = get(objectArgument(a, 0), memberArgument(a, 1));
            return asList ? plain(v) : v;
        };
    };
    in_.defineFunction("vlax-get-property", getter(false));
    in_.defineFunction("vlax-get", getter(true));
    auto putter = [this](Interpreter&, Args& a) {
        a.expect(3, 3);
        put(objectArgument(a, 0), memberArgument(a, 1), a[2]);
        return Value();
    };
    in_.defineFunction("vlax-put-property", putter);
    in_.defineFunction("vlax-put", putter);
    auto invoker = [this](bool asList) {
        return [this, asList](Interpreter&, Args& a) {
            // The count must be checked before the arguments behind the object and the method name
            // are copied, or begin() + 2 could lie past the end.
            a.expect(2, -1);
            std::vector<Value> rest(a.values().begin() + 2, a.values().end());
            const Value v = invoke(objectArgument(a, 0), memberArgument(a, 1), std::move(rest));
            return asList ? plain(v) : v;
        };
    };
    in_.defineFunction("vlax-invoke-method", invoker(false));
    in_.defineFunction("vlax-invoke", invoker(true));
    in_.defineFunction("vlax-variant-value", [](Interpreter&, Args& a) {
        a.expect(1, 1);
        if (a[0].kind() != Kind::Variant) {
            a.badType("variantp", 0);
        }
        return a[0].as<VariantObject>()->value;
    });
    in_.defineFunction("vlax-variant-type", [](Interpreter&, Args& a) {
        a.expect(1, 1);
        // A value that is no variant gives nil, whereas vlax-variant-value raises an error for it.
        return a[0].kind() == Kind::Variant ? Value::integer(a[0].as<VariantObject>()->type)
                                            : Value();
    });
    in_.defineFunction("vlax-safearray->list", [](Interpreter&, Args& a) {
        a.expect(1, 1);
        if (a[0].kind() != Kind::SafeArray) {
            a.badType("safearrayp", 0);
        }
        return plain(a[0]);
    });
    in_.defineFunction("vlax-release-object", [](Interpreter&, Args& a) {
        a.expect(1, 1);
        return Value();
    });
    in_.defineFunction("vlax-property-available-p", [this](Interpreter& in, Args& a) {
        a.expect(2, 3);
        // Finds out by reading the property, so every LISP error on the way gives nil: an unknown
        // name, but also an erased entity, a missing layer or a first argument that is no object.
        try {
            get(objectArgument(a, 0), memberArgument(a, 1));
            return in.t();
        } catch (const LispError&) {
            return Value();
        }
    });
    // A special form, because the variable's name and the body must arrive unevaluated; only the
    // collection is evaluated, once, before the loop.
    in_.defineSpecialForm("vlax-for", [this](Interpreter& in, const Value& forms) {
        if (!forms.isCons() || !forms.car().isSymbol() || !forms.cdr().isCons()) {
            in.raise("too few arguments");
        }
        const Value collection = in.eval(forms.cdr().car());
        if (collection.kind() != Kind::VlaObject ||
            (collection.as<VlaObject>()->type != Type::Layers &&
             collection.as<VlaObject>()->type != Type::Layouts)) {
            in.raise("bad argument type: collection " +
                     printValue(collection, PrintStyle::Prin1, 100));
        }
        // The variable is bound once for the whole loop and then assigned directly for each
        // member, so the body sees the member and the scope keeps the outer value.
        Interpreter::BindingScope scope;
        Symbol* var = forms.car().asSymbol();
        scope.bind(var, Value());
        Value result;
        // The members are gathered before the first pass, so layers the body adds are not visited.
        // The result is the body's last value, or nil for an empty collection.
        for (const Value& item : members(*collection.as<VlaObject>())) {
            var->value = item;
            result = in.evalBody(forms.cdr().cdr());
        }
        return result;
    });
}

// vla-get-NAME, vla-put-NAME and vla-NAME, made when first called.
bool ActiveX::resolve(Symbol* sym) {
    const std::string& name = sym->name();
    // "VLAX-" does not begin with "VLA-", so an undefined vlax- function stays undefined.
    if (!name.starts_with("VLA-") || name.size() <= 4) {
        return false;
    }
    // The two prefixes must be tested before the general case: VLA-GET-COLOR reads the property
    // COLOR, while VLA-GETPLOTDEVICENAMES has no second hyphen and calls the method
    // GETPLOTDEVICENAMES.
    if (name.starts_with("VLA-GET-")) {
        const std::string property = name.substr(8);
        in_.defineFunction(name, [this, property](Interpreter&, Args& a) {
            a.expect(1, 1);
            return get(objectArgument(a, 0), property);
        });
    } else if (name.starts_with("VLA-PUT-")) {
        const std::string property = name.substr(8);
        in_.defineFunction(name, [this, property](Interpreter&, Args& a) {
            a.expect(2, 2);
            put(objectArgument(a, 0), property, a[1]);
            return Value();
        });
    } else {
        const std::string method = name.substr(4);
        in_.defineFunction(name, [this, method](Interpreter&, Args& a) {
            a.expect(1, -1);
            std::vector<Value> rest(a.values().begin() + 1, a.values().end());
            return invoke(objectArgument(a, 0), method, std::move(rest));
        });
    }
    return true;
}

void ActiveX::load() {
    // A second call changes nothing, so definitions a program made over these functions survive
    // it. In a session without ActiveX none of them is defined.
    if (loaded_ || !session_.options().activeX) {
        return;
    }
    loaded_ = true;
    for (const char* constant : {":VLAX-TRUE", ":VLAX-FALSE"}) {
        Symbol* s = in_.intern(constant);
        // The constants evaluate to themselves, so a program can pass them unquoted and compare
        // them with what a property returns.
        s->value = Value::symbol(s);
    }
    defineGenericFunctions();
    defineLdataFunctions();
    in_.setFunctionResolver([this](Symbol* sym) { return resolve(sym); });
}

} // namespace

std::string VlaObject::describe() const {
    // The order must follow VlaObject::Type, whose number is the index; a new type needs its name
    // at the same place.
    static const char* names[] = {"Application", "Document", "Layers", "Layer",
                                  "Layouts",     "Layout",   "Entity"};
    return "#<VLA-OBJECT " + std::string(names[int(type)]) + (name.empty() ? "" : " " + name) + ">";
}

std::string VariantObject::describe() const {
    return "#<variant " + std::to_string(type) + " ...>";
}

void registerActiveXFunctions(CadSession& session) {
    // The function vl-load-com shares ownership of the model, while the functions defined by load
    // hold a plain pointer to it. The model must therefore live as long as any of them can be
    // called.
    auto activeX = std::make_shared<ActiveX>(session);
    session.interpreter().defineFunction("vl-load-com", [activeX](Interpreter&, Args& a) {
        a.expect(0, 0);
        activeX->load();
        return Value();
    });
}

} // namespace cadhost::lisp
