/*
 * Converts between host result-buffer lists and vectors of text lines. One direction chains a
 * string node per line between list brackets; the other walks the chain and formats each element
 * as a line. The readers for points and nested lists take the current node by reference and move
 * it only once a whole form has matched, so a failed match leaves the walk where it was. Their
 * type tests accept a null node, which lets them look ahead past the end of a chain.
 */
#include "LispLines.h"

#include "EntityAccess.h"
#include "EntityBuilders.h"

#include <WideAlign.h>
#include <WideNumber.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sorvan::plugin {

namespace {

bool isInteger(const ResultBuffer* node) {
    return node && IsIntegerType(node->type) != 0;
}

// Call only after isInteger. The node's type decides which member of the value holds the number.
std::int32_t integerOf(const ResultBuffer* node) {
    return node->type == RTSHORT ? node->value.shortInt : node->value.longInt;
}

bool isType(const ResultBuffer* node, short type) {
    return node && node->type == type;
}

// A real cut towards zero to an int; NaN gives 0, values beyond the range
// its ends.
int truncatedInt(double value) {
    // NaN has to go first: clamp would pass it through, and converting it to int is undefined. The
    // clamp keeps the same conversion in range for large values.
    if (std::isnan(value)) {
        return 0;
    }
    return int(std::clamp(std::trunc(value), double(INT32_MIN), double(INT32_MAX)));
}

std::u16string number(double value, int decimals, int width) {
    // The width comes from the LISP list, so it is capped: a request for 5000 pads to 1024.
    return WidePadLeft(RealToString(value, decimals), std::min(width, kMaxLineFieldWidth));
}

struct PlanPoint {
    double x = 0.0;
    double y = 0.0;
};

// A 2-D or 3-D point, or a list of two reals; node moves past it.
bool readPoint(const ResultBuffer*& node, PlanPoint& point) {
    if (isType(node, RTPOINT) || isType(node, RT3DPOINT)) {
        point = {node->value.point[0], node->value.point[1]};
        node = node->next;
        return true;
    }
    // A list of two reals takes four nodes: opening bracket, x, y, closing bracket. The && order
    // matters, as each test guards the next step along the chain.
    if (isType(node, RTLB) && isType(node->next, RTREAL) && isType(node->next->next, RTREAL) &&
        isType(node->next->next->next, RTLE)) {
        point = {node->next->value.real, node->next->next->value.real};
        node = node->next->next->next->next;
        return true;
    }
    return false;
}

// The line of a nested list of one of the four forms, read from the element
// after its RTLB; node then lies past its RTLE. False for any other form.
bool nestedLine(const ResultBuffer*& node, std::u16string& line) {
    // Works on a copy, so that node is unchanged when no form matches and the caller can read the
    // same elements again.
    const ResultBuffer* n = node;
    if (isInteger(n) && isType(n->next, RTLE)) {
        line = IntToWideString(integerOf(n));
        node = n->next->next;
        return true;
    }
    if ((isType(n, RTPOINT) || isType(n, RT3DPOINT)) && isInteger(n->next) &&
        isType(n->next->next, RTLE)) {
        const int decimals = integerOf(n->next);
        line =
            number(n->value.point[0], decimals, 0) + u" " + number(n->value.point[1], decimals, 0);
        node = n->next->next->next;
        return true;
    }
    if (isType(n, RTREAL) && isInteger(n->next) && isInteger(n->next->next) &&
        isType(n->next->next->next, RTLE)) {
        // The list gives the width before the decimals, the reverse of number's parameters:
        // (12.345 8 2) asks for width 8 and 2 decimals.
        line = number(n->value.real, integerOf(n->next->next), integerOf(n->next));
        node = n->next->next->next->next;
        return true;
    }
    if (isType(n, RTSTR)) {
        // Each readPoint moves rest past its point, whether that was one node or four, so the
        // decimals are found at rest afterwards.
        const ResultBuffer* rest = n->next;
        PlanPoint first;
        PlanPoint second;
        if (readPoint(rest, first) && readPoint(rest, second) && isInteger(rest) &&
            isType(rest->next, RTLE)) {
            const int decimals = integerOf(rest);
            line = std::u16string(n->value.text ? n->value.text : u"");
            for (const double value : {first.x, first.y, second.x, second.y}) {
                line += u" " + number(value, decimals, 0);
            }
            node = rest->next->next;
            return true;
        }
    }
    return false;
}

} // namespace

int LinesToList(std::vector<std::u16string>& lines, ResultList& list) {
    list.reset();
    if (lines.empty()) {
        return 0;
    }
    list.reset(acutBuildList(RTLB, 0));
    // list owns the chain from its head; tail merely marks where the next node is linked on.
    ResultBuffer* tail = list.get();
    for (const std::u16string& line : lines) {
        tail->next = acutBuildList(RTSTR, line.c_str(), 0);
        tail = tail->next;
    }
    tail->next = acutBuildList(RTLE, 0);
    lines.clear();
    return 1;
}

int ListToLines(const ResultBuffer* list, int stringsOnly, std::vector<std::u16string>& lines) {
    lines.clear();
    if (!isType(list, RTLB)) {
        return 0;
    }
    for (const ResultBuffer* node = list->next; node;) {
        std::u16string line;
        if (isType(node, RTSTR)) {
            line = node->value.text ? node->value.text : u"";
            node = node->next;
        } else if (stringsOnly == 1) {
            // With strings only, the first element of another type ends the conversion; the lines
            // before it are kept.
            break;
        } else if (isType(node, RT3DPOINT)) {
            const double* p = node->value.point;
            // Three numbers in a list arrive as a 3-D point, so the width and decimals are reals
            // here. (3.14159 10.0 2.0) is formatted with 2 decimals to width 10.
            line = number(p[0], truncatedInt(p[2]), truncatedInt(p[1]));
            node = node->next;
        } else if (isType(node, RTLB)) {
            node = node->next;
            if (!nestedLine(node, line)) {
                // node now stands on the first inner element, which the loop reads next. An inner
                // ("a" "b") thus gives the lines a and b, then its closing bracket stops the loop
                // and elements after it are not read.
                continue;
            }
        } else {
            // The list's own closing bracket ends here too.
            break;
        }
        lines.push_back(std::move(line));
    }
    return lines.empty() ? 0 : 1;
}

} // namespace sorvan::plugin
