/*
 * Creates and compares LISP values, meters allocation and takes lists apart without deep
 * recursion. cons, list and makeString charge the thread's active budget before they make a heap
 * object, while Value::string and Value::object charge nothing. BudgetScope puts back the budget
 * it found, so scopes on a thread must end in reverse order.
 */
#include "LispValue.h"

#include "LispBudget.h"
#include "LispError.h"

#include <utility>

namespace cadhost::lisp {

namespace {

thread_local AllocationBudget* activeBudget = nullptr;

// Cells whose destruction is pending. A cell being destroyed hands its
// children over instead of destroying them itself, and the outermost
// destructor drains the list: the stack depth stays constant.
thread_local std::vector<Value>* graveyard = nullptr;

const std::string emptyText;
const Value nilValue;

} // namespace

void chargeAllocation(std::uint64_t units) {
    // Without an active budget, allocation isn't limited.
    if (activeBudget == nullptr) {
        return;
    }
    if (activeBudget->unitsLeft < units) {
        // Emptying the budget makes every later charge fail too, even a small one that would have
        // fitted.
        activeBudget->unitsLeft = 0;
        throw LispError("insufficient memory");
    }
    activeBudget->unitsLeft -= units;
}

BudgetScope::BudgetScope(AllocationBudget* budget) : previous_(activeBudget) {
    activeBudget = budget;
}

BudgetScope::~BudgetScope() {
    activeBudget = previous_;
}

Cons::~Cons() {
    const bool outermost = graveyard == nullptr;
    std::vector<Value> local;
    if (outermost) {
        graveyard = &local;
    }
    // Only cons children are handed over; others are released by the ordinary member destructors.
    if (car.kind() == Kind::Cons) {
        graveyard->push_back(std::move(car));
    }
    if (cdr.kind() == Kind::Cons) {
        graveyard->push_back(std::move(cdr));
    }
    if (!outermost) {
        return;
    }
    while (!local.empty()) {
        // If next is the last handle to its cell, the nested ~Cons finds the graveyard set and
        // only appends its children, so even a million cells nest no deeper than this.
        Value next = std::move(local.back());
        local.pop_back();
        // next's destructor may run ~Cons, which appends to local.
    }
    graveyard = nullptr;
}

Value Value::integer(std::int32_t v) {
    Value r;
    r.kind_ = Kind::Int;
    r.int_ = v;
    return r;
}

Value Value::real(double v) {
    Value r;
    r.kind_ = Kind::Real;
    r.real_ = v;
    return r;
}

Value Value::string(std::string text) {
    Value r;
    r.kind_ = Kind::Str;
    r.obj_ = std::make_shared<StringObject>(std::move(text));
    return r;
}

Value Value::symbol(Symbol* sym) {
    Value r;
    r.kind_ = Kind::Sym;
    r.sym_ = sym;
    return r;
}

Value Value::ename(std::uint64_t id) {
    Value r;
    r.kind_ = Kind::Ename;
    r.ename_ = id;
    return r;
}

Value Value::object(Kind kind, std::shared_ptr<HeapObject> obj) {
    Value r;
    r.kind_ = kind;
    r.obj_ = std::move(obj);
    return r;
}

const std::string& Value::asString() const {
    return kind_ == Kind::Str ? static_cast<StringObject*>(obj_.get())->text : emptyText;
}

// Unchecked: the value must be a cons. car() and cdr() test the kind and give nil for anything
// else.
const Cons& Value::asCons() const {
    return *static_cast<Cons*>(obj_.get());
}

const Value& Value::car() const {
    return kind_ == Kind::Cons ? asCons().car : nilValue;
}

const Value& Value::cdr() const {
    return kind_ == Kind::Cons ? asCons().cdr : nilValue;
}

bool Value::identical(const Value& other) const {
    if (kind_ != other.kind_) {
        return false;
    }
    switch (kind_) {
    case Kind::Nil:
        return true;
    case Kind::Int:
        return int_ == other.int_;
    case Kind::Real:
        // Compared as numbers, so 0.0 matches -0.0 and a NaN doesn't match itself.
        return real_ == other.real_;
    case Kind::Sym:
        return sym_ == other.sym_;
    case Kind::Ename:
        return ename_ == other.ename_;
    default:
        // Heap values compare by object, so two strings with equal text made separately differ.
        return obj_ == other.obj_;
    }
}

Value cons(Value car, Value cdr) {
    chargeAllocation(1);
    return Value::object(Kind::Cons, std::make_shared<Cons>(std::move(car), std::move(cdr)));
}

Value list(std::vector<Value> items) {
    Value result;
    // Building from the tail lets each cell be created complete and never changed; an empty vector
    // gives nil.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        result = cons(std::move(*it), std::move(result));
    }
    return result;
}

std::vector<Value> listItems(const Value& list) {
    std::vector<Value> items;
    for (const Value* cell = &list; cell->isCons(); cell = &cell->cdr()) {
        items.push_back(cell->car());
    }
    return items;
}

Value makeString(std::string text) {
    // One unit plus one for each full 16 bytes: 40 bytes cost 3.
    chargeAllocation(1 + text.size() / 16);
    return Value::string(std::move(text));
}

} // namespace cadhost::lisp
