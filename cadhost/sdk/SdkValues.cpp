/*
 * Turns LISP values into flat chains of result buffers and back. ListBuilder appends one buffer
 * for a simple value and calls itself for nested lists, which it encloses in brackets. ListReader
 * walks such a chain with a single position shared by all nesting levels, so an outer list goes on
 * where the inner one stopped. Selection sets travel as numbers the Host gives out, and convert
 * back only while the Host knows them. A failure at any depth makes the whole list fail.
 */
#include "SdkValues.h"

#include "LispArgs.h"
#include "ResultListTail.h"
#include "SdkHost.h"
#include "SdkText.h"

namespace cadhost::sdk {

namespace {

using lisp::Kind;
using lisp::Value;

class ListBuilder {
public:
    explicit ListBuilder(Host& host) : host_(host) {}

    // The reference lets the caller fill in the value of the buffer just appended.
    ResultBuffer& add(short type) { return list_.add(type); }

    void value(const Value& v) {
        lisp::Point point;
        switch (v.kind()) {
        case Kind::Nil:
            add(RTNIL);
            return;
        case Kind::Int:
            if (v.asInt() >= -32768 && v.asInt() <= 32767) {
                add(RTSHORT).value.shortInt = std::int16_t(v.asInt());
            } else {
                add(RTLONG).value.longInt = v.asInt();
            }
            return;
        case Kind::Real:
            add(RTREAL).value.real = v.asReal();
            return;
        case Kind::Str:
            // The buffer owns this new text; releasing the chain frees it.
            add(RTSTR).value.text = newSdkText(toSdkText(v.asString()));
            return;
        case Kind::Sym:
            add(v.asSymbol()->name() == "T" ? RTT : RTUNKNOWN);
            return;
        case Kind::Ename:
            // The first half holds the whole name, and itemValue reads only that half back.
            add(RTENAME).value.name[0] = std::int64_t(v.asEname());
            return;
        case Kind::PickSet:
            add(RTPICKS).value.name[0] = host_.nameOfSet(v);
            return;
        case Kind::Cons:
            // Tried before the general list, so a list of two numbers such as (1 2) goes out as
            // one RTPOINT and reads back with reals, as (1.0 2.0).
            if (lisp::toPoint(v, point)) {
                ResultBuffer& item = add(point.is3d ? RT3DPOINT : RTPOINT);
                item.value.point[0] = point.x;
                item.value.point[1] = point.y;
                item.value.point[2] = point.z;
                return;
            }
            list(v);
            return;
        default:
            add(RTUNKNOWN);
            return;
        }
    }

    ResultList take() { return list_.take(); }

private:
    // Works with value() in turn: the loop follows the cdr, so recursion grows with the nesting of
    // a list and not with its length.
    void list(const Value& v) {
        add(RTLB);
        Value rest = v;
        while (rest.isCons()) {
            value(rest.car());
            rest = rest.cdr();
        }
        // A proper list ends in nil and needs no tail. For (1 . "a") the chain is RTLB, RTSHORT,
        // RTDOTE, RTSTR, RTLE.
        if (!rest.isNil()) {
            add(RTDOTE);
            value(rest);
        }
        add(RTLE);
    }

    Host& host_;
    ResultListTail list_;
};

// Reads items up to the end of the list or a closing bracket.
class ListReader {
public:
    ListReader(const ResultBuffer* at, lisp::Interpreter& in, Host& host)
        : at_(at), in_(in), host_(host) {}

    // Items until RTLE (inside brackets) or the end; false when ill-formed.
    bool items(bool bracketed, std::vector<Value>& out, Value& tail) {
        while (at_) {
            const ResultBuffer& item = *at_;
            // Moved on before the item is converted, so that after an RTLB the nested reading
            // starts at the first buffer inside the brackets.
            at_ = at_->next;
            if (item.type == RTLE) {
                return bracketed;
            }
            if (item.type == RTDOTE) {
                // A dot needs an item before it, exactly one value after it and then the closing
                // bracket. The order matters: at_ is tested before one() and again before its type
                // is read, as either step may reach the end.
                if (!bracketed || out.empty() || !at_ || !one(tail) || !at_ || at_->type != RTLE) {
                    return false;
                }
                // Steps over the closing bracket, so the outer list continues behind it.
                at_ = at_->next;
                return true;
            }
            Value v;
            if (!oneFrom(item, v)) {
                return false;
            }
            out.push_back(std::move(v));
        }
        // Running out of buffers is the proper end outside brackets, but a missing RTLE inside
        // them.
        return !bracketed;
    }

private:
    // Needs at_ to be set; the caller tests it.
    bool one(Value& out) {
        const ResultBuffer& item = *at_;
        at_ = at_->next;
        return oneFrom(item, out);
    }

    bool oneFrom(const ResultBuffer& item, Value& out) {
        if (item.type != RTLB) {
            std::optional<Value> v = itemValue(item, in_, host_);
            if (!v) {
                return false;
            }
            out = std::move(*v);
            return true;
        }
        std::vector<Value> inner;
        Value tail;
        if (!items(true, inner, tail)) {
            return false;
        }
        // Built from the back: the tail, nil for a proper list, is the start and each item goes in
        // front. Items 1 and 2 give (2), then (1 2).
        out = tail;
        for (auto it = inner.rbegin(); it != inner.rend(); ++it) {
            out = lisp::cons(std::move(*it), std::move(out));
        }
        return true;
    }

    const ResultBuffer* at_;
    lisp::Interpreter& in_;
    Host& host_;
};

} // namespace

ResultList toResultList(const std::vector<Value>& values, Host& host) {
    ListBuilder builder(host);
    for (const Value& v : values) {
        builder.value(v);
    }
    return builder.take();
}

std::optional<Value> itemValue(const ResultBuffer& item, lisp::Interpreter& in, Host& host) {
    switch (item.type) {
    case RTNIL:
        return Value();
    case RTT:
        return in.t();
    case RTSHORT:
        return Value::integer(item.value.shortInt);
    case RTLONG:
        return Value::integer(item.value.longInt);
    case RTREAL:
        return Value::real(item.value.real);
    case RTSTR:
        return lisp::makeString(toLispText(item.value.text ? item.value.text : u""));
    case RTENAME:
        return Value::ename(std::uint64_t(item.value.name[0]));
    case RTPICKS: {
        Value set = host.setOfName(item.value.name[0]);
        // A freed or unknown set makes the conversion fail, so a list holding one is refused as a
        // whole and does not get nil in its place.
        return set.isNil() ? std::nullopt : std::optional<Value>(set);
    }
    case RTPOINT:
    case RT3DPOINT: {
        const double* p = item.value.point;
        std::vector<Value> coordinates = {Value::real(p[0]), Value::real(p[1])};
        // The third coordinate of an RTPOINT is left out, so the LISP point has two numbers.
        if (item.type == RT3DPOINT) {
            coordinates.push_back(Value::real(p[2]));
        }
        return lisp::list(std::move(coordinates));
    }
    // Also refuses a bracket where a value is due, such as an RTLE straight after RTDOTE.
    default:
        return std::nullopt;
    }
}

std::optional<Value> listValue(const ResultBuffer* list, lisp::Interpreter& in, Host& host) {
    ListReader reader(list, in, host);
    std::vector<Value> items;
    Value tail;
    if (!reader.items(false, items, tail)) {
        return std::nullopt;
    }
    // One item alone is not enough: RTLB 1 2 RTLE gives (1 2), but a lone RTSHORT 5 gives (5). The
    // type of the first buffer tells them apart.
    const bool single = items.size() == 1 && list && list->type == RTLB;
    return single ? items.front() : lisp::list(std::move(items));
}

} // namespace cadhost::sdk
