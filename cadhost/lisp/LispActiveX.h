// The ActiveX objects a LISP program reaches after (vl-load-com), modelled
// as far as programs rely on them: the application, the active document, its
// layers (name, colour, lineweight, plottable, on, locked, frozen, linetype)
// and layouts with their plot settings (plot device, paper size, plot style
// table), entities by name; variants and safe arrays as the methods return
// them. vla-get-NAME, vla-put-NAME and vla-NAME functions are made on first
// call for any name; an unknown property or method is an error at run time.
#pragma once

#include "EntityName.h"
#include "LispValue.h"

#include <string>
#include <vector>

namespace cadhost::lisp {

struct VlaObject final : HeapObject {
    enum class Type { Application, Document, Layers, Layer, Layouts, Layout, Entity };
    VlaObject(Type t, std::string n = {}, cadhost::EntityName e = {})
        : type(t), name(std::move(n)), entity(e) {}
    Type type;
    std::string name; // of the layer or layout
    cadhost::EntityName entity;
    std::string describe() const override;
};

// Variant type codes as the methods use them.
constexpr int variantString = 8;
constexpr int variantArray = 0x2000;

struct VariantObject final : HeapObject {
    VariantObject(int t, Value v) : type(t), value(std::move(v)) {}
    int type;
    Value value;
    std::string describe() const override;
};

struct SafeArrayObject final : HeapObject {
    SafeArrayObject(int t, std::vector<Value> v) : type(t), items(std::move(v)) {}
    int type;
    std::vector<Value> items;
    std::string describe() const override { return "#<safearray...>"; }
};

} // namespace cadhost::lisp
