/*
 * Builds the group list of an entity as LISP text and writes it as a quoted list or as cons calls,
 * alone or inside entmake or setq. Groups are appended in finished form to a byte text, which is
 * widened to UTF-16 at the first value that does not fit and stays wide until clear(). The place
 * of each value is either recorded or found again by scanning the text. Two flags steer the
 * output: evaluated_ asks for cons calls, and printable_ lets a line go to LspLines as bytes. The
 * group of the last layer is cached per thread, as runs of entities share a layer.
 */
#include "LispEntityList.h"

#include "EntMakeValues.h"
#include "FisLay.h"
#include "FixedNotation.h"
#include "LispGroupOpening.h"
#include "LispStringBackslashes.h"
#include "LspLines.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace {

using lisp_group::frameRoom;
using lisp_group::intRoom;
using lisp_group::PutInt;

// Decimal digits of an int, with its sign.
int DigitCount(int value) {
    char digits[intRoom];
    return int(std::to_chars(digits, digits + intRoom, value).ptr - digits);
}

// Accepts the units 32 to 127, so a tab or a line break fails; an empty text passes.
bool IsPrintable(QStringView text) {
    bool printable = true;
    for (const QChar c : text) {
        printable &= c.unicode() >= 32 && c.unicode() < 128;
    }
    return printable;
}

// Latin-1 bytes widened to UTF-16.
char16_t* Put(char16_t* out, const char* text, qsizetype size) {
    for (qsizetype i = 0; i < size; ++i) {
        // Through unsigned char, as a signed byte such as 0xE9 would widen to 0xFFE9.
        out[i] = static_cast<unsigned char>(text[i]);
    }
    return out + size;
}

// The bytes as they are: a value is mostly a few dozen bytes, which two
// copies of a fixed size that may overlap take without a call.
[[gnu::always_inline]] inline char* Put(char* out, const char* text, qsizetype size) {
    // The size must be at least that of the piece, or the second copy would begin before the text.
    // For 20 bytes, Sixteen copies bytes 0 to 15 and then 4 to 19.
    const auto copyTwo = [&](auto piece) {
        constexpr qsizetype n = sizeof piece;
        std::memcpy(&piece, text, n);
        std::memcpy(out, &piece, n);
        std::memcpy(&piece, text + size - n, n);
        std::memcpy(out + size - n, &piece, n);
    };
    struct Sixteen {
        std::uint64_t low;
        std::uint64_t high;
    };
    if (size > 32) {
        std::memcpy(out, text, std::size_t(size));
    } else if (size > 16) {
        copyTwo(Sixteen{});
    } else if (size > 8) {
        copyTwo(std::uint64_t{});
    } else if (size >= 4) {
        copyTwo(std::uint32_t{});
    } else if (size > 0) {
        // Covers one to three bytes without a loop: places 0, 0, 0 for one byte, 0, 1, 1 for two
        // and 0, 1, 2 for three.
        out[0] = text[0];
        out[size / 2] = text[size / 2];
        out[size - 1] = text[size - 1];
    }
    return out + size;
}

// ASCII text of a size known when compiled, copied without a call.
template <typename Unit, std::size_t Size> Unit* Put(Unit* out, const char (&ascii)[Size]) {
    // Size counts the closing null, which is not copied: "(cons " has a Size of 7 and puts 6
    // characters.
    for (std::size_t i = 0; i + 1 < Size; ++i) {
        out[i] = static_cast<Unit>(ascii[i]);
    }
    return out + Size - 1;
}

// UTF-16 as it is, or narrowed when every unit is printable ASCII.
template <typename Unit> Unit* Put(Unit* out, QStringView text) {
    const char16_t* units = text.utf16();
    // Narrowing drops the high byte without notice; appendEntmakeOrAssignGeneral checks the texts
    // before it writes to char.
    for (qsizetype i = 0; i < text.size(); ++i) {
        out[i] = static_cast<Unit>(units[i]);
    }
    return out + text.size();
}

// The layer group of a layer name, its value "\"" NormalizeLayerName(layer)
// "\"", and the whole group "(8 . value)" as Latin-1 bytes when the value has
// no other unit: entity after entity goes on the same layer, whose name is
// made valid once.
struct LayerGroup {
    // Holding the string keeps its buffer alive, so no other string can come to lie at the same
    // address. The pointer comparison in LayerGroupOf and the bare pointer in the quick way rely
    // on this.
    QString layer;
    // True from the start: an empty name may match the fresh record without MakeLayerGroup being
    // called, and must then add no group.
    bool empty = true; // the name made valid is empty
    QString value;
    LspLines::Kind kind = LspLines::Kind::Printable;
    std::string bytes; // unless kind is Utf16
    bool plain = true; // the name holds no double quote or backslash
};

// The group of a layer other than the last one's: out of the frame of the
// frequent way.
[[gnu::noinline]] void MakeLayerGroup(LayerGroup& group, const QString& layer) {
    const QString name = NormalizeLayerName(layer);
    group.layer = layer;
    group.empty = name.isEmpty();
    group.value = u'"' + name + u'"';
    // Sized for the most it can take and cut to the written length at the end. For a valid name
    // WALL the value starts at 5 and is 6 long, the parenthesis is at 11, and 12 bytes remain.
    group.bytes.resize(std::size_t(group.value.size()) + frameRoom);
    char* const value = lisp_group::PutOpening(group.bytes.data(), 8, false);
    group.kind = LspLines::narrowCopy(value, group.value);
    // A quote or backslash inside the name would mislead the scan of forEachGroup, so
    // addLayerOther keeps records for such a group.
    group.plain = !name.contains(u'"') && !name.contains(u'\\');
    value[group.value.size()] = ')';
    group.bytes.resize(std::size_t(value + group.value.size() + 1 - group.bytes.data()));
}

// The quick way to the group, for its layer's units, when the group is
// printable, plain and short enough; none otherwise.
void SetQuickLayer(const LayerGroup& group) {
    LispEntityList::QuickLayer& quick = lisp_layer::quick;
    const qsizetype size = qsizetype(group.bytes.size());
    if (group.empty || group.kind != LspLines::Kind::Printable || !group.plain ||
        size > LispEntityList::QuickLayer::room) {
        // No string has size -1, so nothing matches until another layer is set.
        quick.units = nullptr;
        quick.size = -1;
        return;
    }
    // Only a pointer: the string is kept alive by the record in LayerGroupOf, so this must be set
    // again whenever that record changes.
    quick.units = group.layer.constData();
    quick.size = group.layer.size();
    quick.groupSize = size;
    std::memcpy(quick.group, group.bytes.data(), std::size_t(size));
}

// The group of the layer, made once for a run of entities on it; a string of
// the same name in another buffer takes the group's place for the quick way.
const LayerGroup& LayerGroupOf(const QString& layer) {
    thread_local LayerGroup last;
    const bool sameUnits =
        layer.constData() == last.layer.constData() && layer.size() == last.layer.size();
    if (!sameUnits) {
        if (layer.size() == last.layer.size() && layer == last.layer) {
            // The name is the same, so the group still holds; only the buffer to compare with is
            // exchanged.
            last.layer = layer;
        } else {
            MakeLayerGroup(last, layer);
        }
    }
    SetQuickLayer(last);
    return last;
}

// Lets `write` put at most `room` characters at the end of `text` and keeps
// those it wrote: one resize of the string instead of one append a piece.
template <typename Writer> void AppendWritten(QString& text, qsizetype room, Writer write) {
    const qsizetype start = text.size();
    text.resize(start + room);
    char16_t* const first = reinterpret_cast<char16_t*>(text.data());
    text.resize(write(first + start) - first);
}

} // namespace

// The values as a text that AppendLspString and AppendEscapedQuotes append to.
class LispEntityList::ValueText {
public:
    explicit ValueText(LispEntityList& list) : list_(list) {}
    void append(QChar c) { list_.appendValue(c.unicode()); }
    void append(const QChar* text, qsizetype size) { list_.appendValue(QStringView(text, size)); }

private:
    LispEntityList& list_;
};

void LispEntityList::clear() {
    groups_.clear();
    text_.clear();
    wideText_.resize(0);
    lastPointFrom_ = 0;
    lastPointTo_ = 0;
    recorded_ = false;
    wide_ = false;
    printable_ = true;
    evaluated_ = false;
}

void LispEntityList::startGroup(int code, bool point) {
    // Must come before the opening is written: the scan that makes records needs every group
    // closed.
    keepRecords();
    if (wide_) {
        char16_t opening[frameRoom];
        wideText_.append(QStringView(opening, lisp_group::PutOpening(opening, code, point)));
    } else {
        text_.setEnd(lisp_group::PutOpening(text_.extend(frameRoom), code, point));
    }
    const qsizetype at = textSize();
    if (point) {
        lastPointFrom_ = at;
    }
    // Both offsets stand at the start of the value, which is not written yet.
    groups_.append({code, point, at, at});
}

void LispEntityList::recordGroups() {
    forEachGroup([this](const Group& group) { groups_.append(group); });
    // Set only after the walk. Set earlier, forEachGroup would walk groups_ while it is being
    // appended to, instead of scanning the text.
    recorded_ = true;
}

// Gives each group's code, its kind and the offsets of its value, from the records or by a scan.
// In (10 1.0 2.0 0.0)(8 . "WALL") the first value runs from 4 up to 15, and the next group starts
// at 16.
template <typename Visit> void LispEntityList::forEachGroup(Visit visit) const {
    if (recorded_) {
        for (const Group& group : groups_) {
            visit(group);
        }
        return;
    }
    // Without records every group was added the quick way: the text is bytes.
    const char* const text = text_.constData();
    const char* const end = text + text_.size();
    const char* at = text;
    while (at != end) {
        // "(" code " . " value ")" or "(" code " " x " " y " " z ")".
        int code = 0;
        at = std::from_chars(at + 1, end, code).ptr + 1;
        // A dot followed by a space marks a pair; otherwise a coordinate begins here.
        const bool point = !(at[0] == '.' && at[1] == ' ');
        if (!point) {
            at += 2;
        }
        const char* const from = at;
        int depth = 0;
        bool inString = false;
        // Looks for the parenthesis that closes the group. Those inside a string do not count, a
        // backslash there takes the next character with it, and nested pairs are counted in depth.
        for (;; ++at) {
            if (inString) {
                if (*at == '\\') {
                    ++at;
                } else if (*at == '"') {
                    inString = false;
                }
            } else if (*at == '"') {
                inString = true;
            } else if (*at == '(') {
                ++depth;
            } else if (*at == ')' && depth-- == 0) {
                break;
            }
        }
        visit(Group{code, point, from - text, at - text});
        ++at;
    }
}

qsizetype LispEntityList::groupCount() const {
    if (recorded_) {
        return groups_.size();
    }
    qsizetype count = 0;
    forEachGroup([&count](const Group&) { ++count; });
    return count;
}

// The value may widen the text between the opening and the closing; the offset taken by startGroup
// stays right, as widening keeps every position.
template <typename WriteValue>
[[gnu::noinline]] void LispEntityList::addGeneral(int code, bool point, WriteValue writeValue) {
    startGroup(code, point);
    writeValue();
    endGroup();
}

void LispEntityList::appendValue(QStringView text) {
    if (!wide_) {
        // extend() does not change the size, so a text that proves too wide leaves nothing behind
        // in text_.
        char* const to = text_.extend(text.size());
        const LspLines::Kind kind = LspLines::narrowCopy(to, text);
        if (kind != LspLines::Kind::Utf16) {
            text_.setEnd(to + text.size());
            printable_ = printable_ && kind == LspLines::Kind::Printable;
            return;
        }
        const qsizetype size = text_.size();
        // Each byte becomes one unit, so the offsets in the records and those of the last point
        // hold for the wide text too.
        wideText_.resize(size);
        Put(reinterpret_cast<char16_t*>(wideText_.data()), text_.constData(), size);
        wide_ = true;
    }
    wideText_.append(text);
    printable_ = false;
}

// Leaves printable_ alone, so a caller whose bytes may be something else has to update it.
void LispEntityList::appendAsciiValue(const char* text, qsizetype size) {
    if (wide_) {
        wideText_.append(QLatin1StringView(text, size));
    } else {
        text_.append(text, size);
    }
}

void LispEntityList::appendReal(double value, int decimals) {
    char bytes[FixedBytesRoom];
    // A negative length means that FixedBytes gave no text, and the slower FixedText takes over.
    const int length = FixedBytes(bytes, value, decimals);
    if (length >= 0) {
        appendAsciiValue(bytes, length);
    } else {
        appendRealText(value, decimals);
    }
}

// Its text of more than a hundred bytes stays out of the frame of the
// frequent way.
[[gnu::noinline]] void LispEntityList::appendRealText(double value, int decimals) {
    appendValue(FixedText(value, 0, decimals).view());
}

void LispEntityList::add(int code, QStringView atom) {
    if (!wide_) {
        // Opening and value are written into reserved room and count only from keepGroup on. When
        // the atom does not fit in bytes they are abandoned, and addGeneral writes the group anew.
        char* const from =
            lisp_group::PutOpening(text_.extend(frameRoom + atom.size()), code, false);
        const LspLines::Kind kind = LspLines::narrowCopy(from, atom);
        if (kind != LspLines::Kind::Utf16) {
            printable_ = printable_ && kind == LspLines::Kind::Printable;
            // Any text: its end is not looked for again.
            keepRecords();
            keepGroup(code, false, from, from + atom.size());
            return;
        }
    }
    addGeneral(code, false, [&] { appendValue(atom); });
}

void LispEntityList::addAtomGeneral(int code, AsciiAtom atom) {
    addGeneral(code, false, [&] { appendAsciiValue(atom.text(), atom.size()); });
}

void LispEntityList::addIntGeneral(int code, int value) {
    addGeneral(code, false, [&] {
        char digits[intRoom];
        const char* end = std::to_chars(digits, digits + intRoom, value).ptr;
        appendAsciiValue(digits, end - digits);
    });
}

void LispEntityList::addRealGeneral(int code, double value, int decimals) {
    addGeneral(code, false, [&] { appendReal(value, decimals); });
}

// Each number is followed by a space, so z can come next as a number or as a ready atom.
void LispEntityList::appendTwoCoordinates(double x, double y, int decimals) {
    appendReal(x, decimals);
    appendAsciiValue(' ');
    appendReal(y, decimals);
    appendAsciiValue(' ');
}

void LispEntityList::addPointGeneral(int code, double x, double y, double z, int decimals) {
    addGeneral(code, true, [&] {
        appendTwoCoordinates(x, y, decimals);
        appendReal(z, decimals);
    });
}

void LispEntityList::addPointGeneral(int code, double x, double y, AsciiAtom z, int decimals) {
    addGeneral(code, true, [&] {
        appendTwoCoordinates(x, y, decimals);
        appendAsciiValue(z.text(), z.size());
    });
}

void LispEntityList::addStringGeneral(int code, QStringView value) {
    addGeneral(code, false, [&] {
        ValueText text(*this);
        AppendLspString(text, value);
    });
}

void LispEntityList::addEscapedStringGeneral(int code, QStringView text) {
    addGeneral(code, false, [&] {
        ValueText value(*this);
        // The enclosing quotes are appended apart from the text, so AppendEscapedQuotes does not
        // get to see them.
        value.append(QChar(u'"'));
        AppendEscapedQuotes(value, text);
        value.append(QChar(u'"'));
    });
}

// Reads wideText_, so the list must already be wide. The offsets are taken before addGeneral,
// because startGroup moves lastPointFrom_ to the new group.
void LispEntityList::addLastPointAgainGeneral(int code) {
    const qsizetype from = lastPointFrom_;
    const qsizetype size = lastPointTo_ - from;
    addGeneral(code, true, [&] {
        // Copied out first, as appending may move the buffer that the view points into.
        const QString value = QStringView(wideText_).sliced(from, size).toString();
        wideText_.append(value);
    });
}

// With initial-exec the variable lies at a fixed offset from the thread pointer and is reached
// without a call; constinit rules out a start-up initialisation that each access would have to
// check.
[[gnu::tls_model(
    "initial-exec")]] constinit thread_local LispEntityList::QuickLayer lisp_layer::quick;

// Takes a layer in one of four ways: an expression goes in as it is, a name that is empty once
// made valid adds no group, a wide list or name goes through addGeneral, and otherwise the ready
// bytes are copied whole.
void LispEntityList::addLayerOther(const QString& layer) {
    if (IsLspExpression(layer)) {
        addLayerExpression(layer);
        return;
    }
    const LayerGroup& group = LayerGroupOf(layer);
    if (group.empty) {
        return;
    }
    if (wide_ || group.kind == LspLines::Kind::Utf16) {
        addLayerGeneral(group.value);
        return;
    }
    const qsizetype size = qsizetype(group.bytes.size());
    char* const start = text_.extend(size);
    Put(start, group.bytes.data(), size);
    printable_ = printable_ && group.kind == LspLines::Kind::Printable;
    if (!group.plain) {
        // Before the group is kept, while all the text so far can still be scanned.
        keepRecords();
    }
    // After "(8 . ", before ")".
    keepGroup(8, false, start + 5, start + size - 1);
}

void LispEntityList::addLayerExpression(const QString& layer) {
    add(8, layer);
    // Inside a quoted list the expression would stay unevaluated data, so the whole list is now
    // written with cons.
    evaluated_ = true;
}

void LispEntityList::addLayerGeneral(const QString& value) {
    addGeneral(8, false, [&] { appendValue(value); });
}

// `other` must be a different list, since its groups are read while those of this one grow.
void LispEntityList::addGroupsOfGeneral(const LispEntityList& other) {
    other.forEachGroup([&](const Group& group) {
        addGeneral(group.code, group.point, [&] {
            const qsizetype size = group.to - group.from;
            if (other.wide_) {
                appendValue(QStringView(other.wideText_).sliced(group.from, size));
            } else {
                appendAsciiValue(other.text_.constData() + group.from, size);
            }
        });
    });
    // The bytes were copied without a look at their contents, so the flags of the other list are
    // merged here.
    printable_ = printable_ && other.printable_;
    evaluated_ = evaluated_ || other.evaluated_;
}

qsizetype LispEntityList::groupsSize(bool consed) const {
    if (!consed) {
        return textSize();
    }
    // "(cons " code " " value ")" or "(cons " code " (list " x y z "))".
    qsizetype size = 0;
    forEachGroup([&size](const Group& group) {
        // The fixed characters: "(cons ", a space and ")" make 8; "(cons ", " (list " and "))"
        // make 15. For code 8 with the value "WALL" in its quotes that is 1 + 6 + 8 = 15.
        size += DigitCount(group.code) + (group.to - group.from) + (group.point ? 15 : 8);
    });
    return size;
}

template <typename Unit> Unit* LispEntityList::writeGroups(Unit* out, bool consed) const {
    if (!consed) {
        if constexpr (std::is_same_v<Unit, char16_t>) {
            if (wide_) {
                return Put(out, QStringView(wideText_));
            }
        }
        return Put(out, text_.constData(), text_.size());
    }
    forEachGroup([&](const Group& group) {
        out = PutInt(Put(out, "(cons "), group.code);
        out = group.point ? Put(out, " (list ") : Put(out, " ");
        if constexpr (std::is_same_v<Unit, char16_t>) {
            if (wide_) {
                out = Put(out, QStringView(wideText_).sliced(group.from, group.to - group.from));
            } else {
                out = Put(out, text_.constData() + group.from, group.to - group.from);
            }
        } else {
            out = Put(out, text_.constData() + group.from, group.to - group.from);
        }
        out = group.point ? Put(out, "))") : Put(out, ")");
    });
    return out;
}

template <typename Unit> Unit* LispEntityList::writeExpression(Unit* out) const {
    // A quoted list is taken as constant data, which will do as long as no value has to be
    // computed when the program runs.
    if (evaluated_) {
        out = Put(out, "(list ");
        out = writeGroups(out, true);
    } else {
        out = Put(out, "'(");
        out = writeGroups(out, false);
    }
    *out++ = ')';
    return out;
}

template <typename Unit>
Unit* LispEntityList::writeEntmakeOrAssign(Unit* out, QStringView varName) const {
    if (varName.isEmpty()) {
        out = Put(out, "(entmake ");
    } else {
        out = Put(out, "(setq ");
        out = Put(out, varName);
        *out++ = ' ';
    }
    out = writeExpression(out);
    *out++ = ')';
    return out;
}

void LispEntityList::appendQuotedGroups(QString& text) const {
    AppendWritten(text, groupsRoom(false),
                  [this](char16_t* out) { return writeGroups(out, false); });
}

void LispEntityList::appendConsGroups(QString& text) const {
    AppendWritten(text, groupsRoom(true), [this](char16_t* out) { return writeGroups(out, true); });
}

QString LispEntityList::quotedGroups() const {
    QString text;
    appendQuotedGroups(text);
    return text;
}

QString LispEntityList::consGroups() const {
    QString text;
    appendConsGroups(text);
    return text;
}

QString LispEntityList::expression() const {
    QString text;
    AppendWritten(text, expressionRoom(), [this](char16_t* out) { return writeExpression(out); });
    return text;
}

QString LispEntityList::entmake(QStringView tail) const {
    QString text;
    appendEntmake(text, tail);
    return text;
}

void LispEntityList::appendEntmake(QString& text, QStringView tail) const {
    appendEntmakeOrAssign(text, {}, tail);
}

QString LispEntityList::entmakeOrAssign(const QString& varName, QStringView tail) const {
    QString text;
    appendEntmakeOrAssign(text, varName, tail);
    return text;
}

void LispEntityList::appendEntmakeOrAssign(QString& text, QStringView varName,
                                           QStringView tail) const {
    // The 9 is the length of "(entmake "; "(setq " with the space after the name needs only 7
    // besides the name. The 1 is for the last parenthesis. The tail follows after it.
    AppendWritten(text, 9 + varName.size() + expressionRoom() + 1 + tail.size(),
                  [&](char16_t* out) { return Put(writeEntmakeOrAssign(out, varName), tail); });
}

void LispEntityList::appendEntmakeOrAssignGeneral(LspLines& lines, QStringView varName,
                                                  QStringView tail) const {
    // One text outside printable ASCII is enough to send the line through a QString, which
    // lines.append takes as UTF-16. Otherwise it is written straight into the bytes of `lines`,
    // within the same room as above.
    if (!printable_ || !IsPrintable(varName) || !IsPrintable(tail)) {
        QString line;
        appendEntmakeOrAssign(line, varName, tail);
        lines.append(line);
        return;
    }
    lines.appendPrintable(9 + varName.size() + expressionRoom() + 1 + tail.size(),
                          [&](char* out) { return Put(writeEntmakeOrAssign(out, varName), tail); });
}
