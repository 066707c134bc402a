// Lists: construction, access by position and key, search and the
// visual-LISP list helpers.
#include "LispArgs.h"
#include "LispCoreFunctions.h"
#include "LispEquality.h"
#include "LispInterpreter.h"
#include "LispPrinter.h"

#include <string>

namespace cadhost::lisp {

namespace {

// car/cdr chains up to four levels: the letters between c and r, applied
// from the right.
void defineCxr(Interpreter& in, const std::string& path) {
    // The path is captured by copy, since the function outlives this call. It is walked backwards:
    // "cadr" has the path "ad", so cdr is taken first and car second.
    in.defineFunction("c" + path + "r", [path](Interpreter&, Args& a) {
        a.expect(1, 1);
        Value v = a[0];
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            // Tested before each step, not just on the argument: (cadr '(1 . 2)) reaches 2 after
            // the cdr and fails there. The error names argument 0 however deep the walk has come.
            if (!v.isList()) {
                a.badType("consp", 0);
            }
            v = *it == 'a' ? v.car() : v.cdr();
        }
        return v;
    });
}

// Each call adds one letter and recurses until the path has four, so starting from "" at depth 1
// it defines 2 + 4 + 8 + 16 = 30 functions.
void defineCxrs(Interpreter& in, const std::string& prefix, int depth) {
    for (const char* letter : {"a", "d"}) {
        const std::string path = prefix + letter;
        defineCxr(in, path);
        if (depth < 4) {
            defineCxrs(in, path, depth + 1);
        }
    }
}

// Conses from the last item to the first, which keeps the order without having to alter a finished
// cell. The tail ends the list: nil by default, while a list there is continued and an atom makes
// the result dotted.
Value fromVector(const std::vector<Value>& items, Value tail = {}) {
    Value result = std::move(tail);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        result = cons(*it, std::move(result));
    }
    return result;
}

// A proper list's elements; a dotted list is a bad argument.
std::vector<Value> properItems(Args& a, std::size_t i) {
    // Follows the cells by pointer and stops at the first value that is not a cons. That must be
    // nil: (1 2 . 3) stops at 3 and is refused, while an empty list gives no items.
    const Value* cell = &a.list(i);
    std::vector<Value> items;
    while (cell->isCons()) {
        items.push_back(cell->car());
        cell = &cell->cdr();
    }
    if (!cell->isNil()) {
        a.badType("listp", i);
    }
    return items;
}

bool callPredicate(Interpreter& in, const Value& f, std::vector<Value> args) {
    return in.apply(f, std::move(args)).truthy();
}

// Stable merge sort that stays in bounds whatever the comparison answers.
void mergeSort(Interpreter& in, std::vector<Value>& v, const Value& less) {
    std::vector<Value> buffer(v.size());
    // Bottom-up: runs of 1, 2, 4 and so on are merged in pairs from v into buffer. With 5 items
    // and width 1, the last pair has mid = hi = 5, so the lone fifth item is simply copied across.
    for (std::size_t width = 1; width < v.size(); width *= 2) {
        for (std::size_t lo = 0; lo < v.size(); lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, v.size());
            const std::size_t hi = std::min(lo + 2 * width, v.size());
            std::size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) {
                // Take from the right only when it is strictly less: stable.
                if (callPredicate(in, less, {v[j], v[i]})) {
                    buffer[k++] = v[j++];
                } else {
                    buffer[k++] = v[i++];
                }
            }
            while (i < mid) {
                buffer[k++] = v[i++];
            }
            while (j < hi) {
                buffer[k++] = v[j++];
            }
        }
        // The pairs of runs cover the whole vector, so buffer is completely filled and becomes the
        // input of the next pass. After the last pass v holds the sorted items.
        v.swap(buffer);
    }
}

} // namespace

void registerListFunctions(Interpreter& in) {
    defineCxrs(in, "", 1);
    in.defineFunction("cons", [](Interpreter&, Args& a) {
        a.expect(2, 2);
        return cons(a[0], a[1]);
    });
    in.defineFunction("list", [](Interpreter&, Args& a) { return fromVector(a.values()); });
    in.defineFunction("vl-list*", [](Interpreter&, Args& a) {
        a.expect(1, -1);
        // The end() - 1 needs at least one argument, which expect has made certain. The last
        // argument becomes the tail: (vl-list* 1 2 '(3)) gives (1 2 3).
        std::vector<Value> items(a.values().begin(), a.values().end() - 1);
        return fromVector(items, a[a.size() - 1]);
    });
    in.defineFunction("nth", [](Interpreter&, Args& a) {
        a.expect(2, 2);
        std::int32_t n = a.integer(0);
        const Value* cell = &a.list(1);
        // Steps n cells along, or fewer if the list ends first: (nth 1 '(10 20 30)) steps once and
        // gives 20. A negative n skips the loop and gives nil.
        while (n > 0 && cell->isCons()) {
            cell = &cell->cdr();
            --n;
        }
        return n < 0 ? Value() : cell->car();
    });
    in.defineFunction("length", [](Interpreter&, Args& a) {
        a.expect(1, 1);
        return Value::integer(std::int32_t(properItems(a, 0).size()));
    });
    in.defineFunction("append", [](Interpreter&, Args& a) {
        // The elements are collected into a new list. Each argument must be a proper list, the
        // last one included, and no arguments at all give nil.
        std::vector<Value> items;
        for (std::size_t i = 0; i < a.size(); ++i) {
            std::vector<Value> part = properItems(a, i);
            items.insert(items.end(), part.begin(), part.end());
        }
        return fromVector(items);
    });
    in.defineFunction("reverse", [](Interpreter&, Args& a) {
        a.expect(1, 1);
        Value result;
        // Putting each item in front of the result reverses the order: (1), then (2 1), then (3 2
        // 1).
        for (const Value& item : properItems(a, 0)) {
            result = cons(item, std::move(result));
        }
        return result;
    });
    in.defineFunction("last", [](Interpreter&, Args& a) {
        a.expect(1, 1);
        const Value* cell = &a.list(0);
        // Stops at the last cons, so a dotted tail is ignored: (1 2 . 3) gives 2.
        while (cell->isCons() && cell->cdr().isCons()) {
            cell = &cell->cdr();
        }
        return cell->car();
    });
    in.defineFunction("member", [](Interpreter& in, Args& a) {
        a.expect(2, 2);
        // The answer is the rest of the list from the match on: (member 2 '(1 2 3)) gives (2 3).
        // Unlike the functions built on properItems, this walk accepts a dotted list and just
        // stops at its tail.
        for (const Value* cell = &a.list(1); cell->isCons(); cell = &cell->cdr()) {
            if (lispEqual(in, a[0], cell->car())) {
                return *cell;
            }
        }
        return Value();
    });
    in.defineFunction("assoc", [](Interpreter& in, Args& a) {
        a.expect(2, 2);
        for (const Value* cell = &a.list(1); cell->isCons(); cell = &cell->cdr()) {
            // Elements that are not conses are skipped, not refused. When a key occurs twice, the
            // first pair wins.
            if (cell->car().isCons() && lispEqual(in, a[0], cell->car().car())) {
                return cell->car();
            }
        }
        return Value();
    });
    in.defineFunction("subst", [](Interpreter& in, Args& a) {
        a.expect(3, 3);
        std::vector<Value> items = listItems(a.list(2));
        // Replaces at the top level only; a nested list is compared as a whole. (subst 9 1 '(1 (1)
        // 2)) gives (9 (1) 2).
        for (Value& item : items) {
            if (lispEqual(in, item, a[1])) {
                item = a[0];
            }
        }
        return fromVector(items);
    });
    in.defineFunction("equal", [](Interpreter& in, Args& a) {
        a.expect(2, 3);
        // The optional third argument is the tolerance handed to lispEqual; without it the
        // tolerance is 0.
        return in.boolean(lispEqual(in, a[0], a[1], a.has(2) ? a.number(2) : 0.0));
    });
    in.defineFunction("listp", [](Interpreter& in, Args& a) {
        a.expect(1, 1);
        return in.boolean(a[0].isList());
    });
    in.defineFunction("vl-consp", [](Interpreter& in, Args& a) {
        a.expect(1, 1);
        return in.boolean(a[0].isCons());
    });
    in.defineFunction("atom", [](Interpreter& in, Args& a) {
        a.expect(1, 1);
        // The exact opposite of vl-consp, so nil counts as an atom although it is also a list.
        return in.boolean(!a[0].isCons());
    });
    in.defineFunction("vl-position", [](Interpreter& in, Args& a) {
        a.expect(2, 2);
        std::int32_t index = 0;
        // The index moves with the cell and counts from 0. No match gives nil, not a negative
        // number.
        for (const Value* cell = &a.list(1); cell->isCons(); cell = &cell->cdr(), ++index) {
            if (lispEqual(in, a[0], cell->car())) {
                return Value::integer(index);
            }
        }
        return Value();
    });
    in.defineFunction("vl-remove", [](Interpreter& in, Args& a) {
        a.expect(2, 2);
        std::vector<Value> kept;
        for (const Value& item : properItems(a, 1)) {
            if (!lispEqual(in, a[0], item)) {
                kept.push_back(item);
            }
        }
        return fromVector(kept);
    });
    // One body for both functions: an element stays when the predicate's truth equals keepMatches.
    // (vl-remove-if 'minusp '(1 -2 3)) keeps those answering nil, giving (1 3). The flag is
    // captured by copy because the inner function outlives this call.
    auto filter = [](bool keepMatches) {
        return [keepMatches](Interpreter& in, Args& a) {
            a.expect(2, 2);
            std::vector<Value> kept;
            for (const Value& item : properItems(a, 1)) {
                if (callPredicate(in, a[0], {item}) == keepMatches) {
                    kept.push_back(item);
                }
            }
            return fromVector(kept);
        };
    };
    in.defineFunction("vl-remove-if", filter(false));
    in.defineFunction("vl-remove-if-not", filter(true));
    in.defineFunction("vl-member-if", [](Interpreter& in, Args& a) {
        a.expect(2, 2);
        for (const Value* cell = &a.list(1); cell->isCons(); cell = &cell->cdr()) {
            if (callPredicate(in, a[0], {cell->car()})) {
                return *cell;
            }
        }
        return Value();
    });
    in.defineFunction("vl-sort", [](Interpreter& in, Args& a) {
        a.expect(2, 2);
        // Sorting works on a copy of the elements, so the caller's list keeps its order. Elements
        // that compare equal are all kept, in their original order.
        std::vector<Value> items = properItems(a, 0);
        mergeSort(in, items, a[1]);
        return fromVector(items);
    });
}

} // namespace cadhost::lisp
