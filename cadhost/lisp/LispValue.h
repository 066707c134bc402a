// Values of the host's LISP: numbers, strings, symbols, lists, entity names,
// selection sets, files, functions and the ActiveX stand-ins.
//
// A Value is a small handle: integers, reals and symbols are held inline,
// everything else in a reference-counted heap object. Lists are made of
// immutable cons cells, so no value can ever refer to itself. Symbols are
// owned by the interpreter's symbol table: a Value holding a symbol must not
// outlive the interpreter that made it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cadhost::lisp {

class Symbol;

enum class Kind : std::uint8_t {
    Nil,
    Int,
    Real,
    Str,
    Sym,
    Cons,
    Ename,
    PickSet,
    File,
    Subr,
    Usubr,
    VlaObject,
    Variant,
    SafeArray,
    CatchAllError,
};

struct HeapObject {
    HeapObject() = default;
    HeapObject(const HeapObject&) = delete;
    HeapObject& operator=(const HeapObject&) = delete;
    virtual ~HeapObject() = default;
    // How princ and prin1 write the object (functions, sets, files and the like).
    virtual std::string describe() const { return {}; }
};

struct Cons;

class Value {
public:
    Value() : int_(0) {}

    static Value integer(std::int32_t v);
    static Value real(double v);
    static Value string(std::string text);
    static Value symbol(Symbol* sym);
    static Value ename(std::uint64_t id);
    static Value object(Kind kind, std::shared_ptr<HeapObject> obj);

    Kind kind() const { return kind_; }
    bool isNil() const { return kind_ == Kind::Nil; }
    bool isCons() const { return kind_ == Kind::Cons; }
    bool isList() const { return kind_ == Kind::Nil || kind_ == Kind::Cons; }
    bool isNumber() const { return kind_ == Kind::Int || kind_ == Kind::Real; }
    bool isString() const { return kind_ == Kind::Str; }
    bool isSymbol() const { return kind_ == Kind::Sym; }
    bool truthy() const { return kind_ != Kind::Nil; }

    std::int32_t asInt() const { return int_; }
    double asReal() const { return real_; }
    // Integer or real as a real; only for numbers.
    double asNumber() const { return kind_ == Kind::Int ? double(int_) : real_; }
    Symbol* asSymbol() const { return sym_; }
    std::uint64_t asEname() const { return ename_; }
    const std::string& asString() const;
    const Cons& asCons() const;
    const Value& car() const;
    const Value& cdr() const;

    template <class T> T* as() const { return static_cast<T*>(obj_.get()); }
    const std::shared_ptr<HeapObject>& heap() const { return obj_; }

    // Identity in the sense of eq: same inline value or same heap object.
    bool identical(const Value& other) const;

private:
    Kind kind_ = Kind::Nil;
    union {
        std::int32_t int_;
        double real_;
        Symbol* sym_;
        std::uint64_t ename_;
    };
    std::shared_ptr<HeapObject> obj_;
};

struct StringObject final : HeapObject {
    explicit StringObject(std::string t) : text(std::move(t)) {}
    std::string text;
};

// A cons cell. Destroying a long or deeply nested list does not recurse.
struct Cons final : HeapObject {
    Cons(Value a, Value d) : car(std::move(a)), cdr(std::move(d)) {}
    ~Cons() override;
    Value car;
    Value cdr;
};

Value cons(Value car, Value cdr);
Value list(std::vector<Value> items);
// Elements of a proper list (the tail of a dotted list is left out).
std::vector<Value> listItems(const Value& list);

// Charges the allocation budget of the running evaluation (see LispBudget.h)
// for text of the given length.
Value makeString(std::string text);

} // namespace cadhost::lisp
