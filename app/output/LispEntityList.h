#pragma once

#include "FixedNotation.h"
#include "GrowingArray.h"
#include "LispGroupOpening.h"
#include "LispPlainString.h"
#include "LspLines.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>

// An entity list for the drawing program's entmake, written either as a quoted
// list, '((0 . "LINE")(8 . "L")(10 x y z)...), or, when a value must be
// evaluated by the drawing program (a layer given as a LISP expression), as a
// list built at run time, (list (cons 0 "LINE")(cons 8 expr)(cons 10 (list x y
// z))...). A quoted list is never evaluated, so an expression inside it would
// reach the entity as a list instead of its value. The groups are written
// quoted as they are added, so that a quoted list is one copy; a list built at
// run time is written from the values, each found by its group's record or,
// for the quick values added before any record was needed, read back from the
// text. The text is kept as Latin-1 bytes until a value needs more (then as
// UTF-16), so that a list of printable ASCII goes into the program's lines as
// the bytes the file holds, without a string of its own.
class LispEntityList {
public:
    // A LISP text of printable ASCII known when compiled, checked then: its
    // parentheses outside strings balanced and its strings closed, so that the
    // group's end is found in the text again.
    class AsciiAtom {
    public:
        template <std::size_t Size>
        consteval AsciiAtom(const char (&text)[Size]) : text_(text), size_(Size - 1) {
            int depth = 0;
            bool inString = false;
            for (qsizetype i = 0; i < size_; ++i) {
                if (text[i] < 32 || text[i] > 126) {
                    throw "not printable ASCII";
                }
                if (inString && text[i] == '\\') {
                    ++i;
                } else if (text[i] == '"') {
                    inString = !inString;
                } else if (!inString && text[i] == '(') {
                    ++depth;
                } else if (!inString && text[i] == ')' && --depth < 0) {
                    throw "a closing parenthesis without its opening one";
                }
            }
            if (depth != 0 || inString) {
                throw "an open parenthesis or string";
            }
        }
        const char* text() const { return text_; }
        qsizetype size() const { return size_; }

    private:
        const char* text_;
        qsizetype size_;
    };

    // One group whose value is the LISP text `atom` (a number, a string
    // literal or a symbol).
    void add(int code, QStringView atom);
    void add(int code, AsciiAtom atom);
    // The same for a literal, whose units, known where it is added, are
    // checked and copied as constants; an array as QStringView takes it.
    template <std::size_t Size> void add(int code, const char16_t (&atom)[Size]);
    void addInt(int code, int value);
    // The number as LspReal writes it.
    void addReal(int code, double value, int decimals);
    // The value as LspString writes it.
    void addString(int code, QStringView value);
    // The text in double quotes with its own LISP escapes kept, as
    // EscapeQuotesInLispString makes them safe.
    void addEscapedString(int code, QStringView text);
    // One point group with the coordinates as LspReal writes them, or z as
    // the text given.
    void addPoint(int code, double x, double y, double z, int decimals);
    void addPoint(int code, double x, double y, AsciiAtom z, int decimals);
    // Two point groups, as addPoint adds them one after the other; a
    // coordinate of the second equal to the first's is copied from its text.
    void addTwoPoints(int firstCode, double x1, double y1, double z1, int secondCode, double x2,
                      double y2, double z2, int decimals);
    // One point group with the value of the point group added last (which
    // there is).
    void addLastPointAgain(int code);
    // The groups of `other` after these, as they were added there: groups
    // that are the same entity after entity, made once and copied.
    void addGroupsOf(const LispEntityList& other);
    // The layer group, left out for an empty name. A LISP expression is kept
    // as it is and makes the list one built at run time; any other name is
    // made a valid layer name and quoted.
    void addLayer(const QString& layer);
    // The group of the layer added last on this thread, when it is the
    // frequent one: printable ASCII to copy as it is. Entity after entity
    // goes on the same layer, passed as the same string: that string's units
    // find the group inline. The units stay held (LispEntityList.cpp) while
    // they are here.
    struct QuickLayer {
        static constexpr qsizetype room = 48;
        const QChar* units = nullptr;
        qsizetype size = -1; // no layer's
        qsizetype groupSize = 0;
        char group[room] = {}; // "(8 . " value ")"
    };

    // Empties the list; its memory stays for the next groups.
    void clear();

    // True when the list must be built at run time.
    bool isEvaluated() const { return evaluated_; }

    // The groups, each as "(code . value)" or "(code x y z)".
    QString quotedGroups() const;
    void appendQuotedGroups(QString& text) const;
    // The groups, each as "(cons code value)" or "(cons code (list x y z))".
    QString consGroups() const;
    void appendConsGroups(QString& text) const;

    // The list as a LISP expression: "'(" groups ")" or "(list " groups ")".
    QString expression() const;
    // "(entmake " expression ")" + tail.
    QString entmake(QStringView tail) const;
    void appendEntmake(QString& text, QStringView tail) const;
    // With a variable name: "(setq " name " " expression ")" + tail, which
    // only assigns the list; without one, entmake(tail).
    QString entmakeOrAssign(const QString& varName, QStringView tail) const;
    void appendEntmakeOrAssign(QString& text, QStringView varName, QStringView tail) const;
    // entmakeOrAssign(varName, tail) as a new line of `lines`.
    void appendEntmakeOrAssign(LspLines& lines, QStringView varName, QStringView tail) const;

    // The length of the groups written quoted or as conses.
    qsizetype groupsSize(bool consed) const;

private:
    struct Group {
        int code;
        bool point;
        qsizetype from; // the value text in the groups' text
        qsizetype to;
    };
    class ValueText;
    // Opens a group, "(" code " . " or "(" code " " for a point, whose value
    // follows; endGroup() closes it.
    void startGroup(int code, bool point);
    void endGroup() {
        Group& group = groups_.last();
        group.to = textSize();
        if (group.point) {
            lastPointTo_ = group.to;
        }
        appendAsciiValue(')');
    }
    // The groups' records are kept from the first value that may not be read
    // back from the text (see forEachGroup) on; those before it are read back
    // then.
    void keepRecords() {
        if (!recorded_) {
            recordGroups();
        }
    }
    [[gnu::noinline]] void recordGroups();
    // `visit(group)` for each group in order: from the records once kept,
    // else read back from the text, whose values then are numbers, points,
    // strings without a double quote or backslash inside and checked atoms
    // (AsciiAtom), each group ending at the first ")" outside a string and
    // outside parentheses of its own.
    template <typename Visit> void forEachGroup(Visit visit) const;
    qsizetype groupCount() const;
    // The group written piece by piece, the value by `writeValue`: the way
    // for any value, which the quick ways of the frequent ones fall back to
    // (once a value needed UTF-16, for a number FixedBytes does not write, a
    // string to escape).
    template <typename WriteValue> void addGeneral(int code, bool point, WriteValue writeValue);
    // The general ways of the quick ones written inline.
    void addAtomGeneral(int code, AsciiAtom atom);
    void addIntGeneral(int code, int value);
    void addRealGeneral(int code, double value, int decimals);
    void addPointGeneral(int code, double x, double y, double z, int decimals);
    void addPointGeneral(int code, double x, double y, AsciiAtom z, int decimals);
    // Keeps the group whose opening and value, from `from` to `to`, were
    // written in the room after the bytes: ")" goes after the value.
    void keepGroup(int code, bool point, const char* from, char* to);
    void appendValue(QStringView text);
    void appendValue(char16_t unit) { appendValue(QStringView(&unit, 1)); }
    void appendAsciiValue(const char* text, qsizetype size);
    void appendAsciiValue(char c) {
        if (wide_) {
            wideText_.append(QLatin1Char(c));
        } else {
            text_.append(c);
        }
    }
    // The number as LspReal writes it.
    void appendReal(double value, int decimals);
    // The same through FixedText, for the values FixedBytes does not write.
    void appendRealText(double value, int decimals);
    // A point's x and y as appendReal writes them, each followed by a blank.
    void appendTwoCoordinates(double x, double y, int decimals);
    // A string value between double quotes as it is, when it is plain
    // (CopyPlainLispString) and the text still Latin-1; false, and nothing
    // added, otherwise.
    bool addPlainQuoted(int code, QStringView value);
    // The string values that are not plain, as LspString writes them or with
    // their own escapes kept.
    void addStringGeneral(int code, QStringView value);
    void addEscapedStringGeneral(int code, QStringView text);
    // The ways of a point added again and of a layer group that are not the
    // frequent one, out of its frame.
    [[gnu::noinline]] void addLastPointAgainGeneral(int code);
    [[gnu::noinline]] void addLayerOther(const QString& layer);
    [[gnu::noinline]] void addLayerExpression(const QString& layer);
    [[gnu::noinline]] void addLayerGeneral(const QString& value);
    // addGroupsOf group by group, for lists that are not both quick bytes.
    [[gnu::noinline]] void addGroupsOfGeneral(const LispEntityList& other);
    qsizetype textSize() const { return wide_ ? wideText_.size() : text_.size(); }
    // Room enough for the groups and for the whole expression in the form
    // given.
    qsizetype groupsRoom(bool consed) const {
        // A quoted group takes "(" code " " value ")" at least, as a cons at
        // most 12 more.
        return textSize() + (consed ? 12 * groupCount() : 0);
    }
    qsizetype expressionRoom() const { return groupsRoom(evaluated_) + (evaluated_ ? 7 : 3); }
    // The groups or the expression written from `out` on (which has room
    // for them); the end of what was written. Bytes only for printable
    // values.
    template <typename Unit> Unit* writeGroups(Unit* out, bool consed) const;
    template <typename Unit> Unit* writeExpression(Unit* out) const;
    template <typename Unit> Unit* writeEntmakeOrAssign(Unit* out, QStringView varName) const;
    // appendEntmakeOrAssign(lines, ...) for any line but the most frequent.
    void appendEntmakeOrAssignGeneral(LspLines& lines, QStringView varName, QStringView tail) const;

    GrowingArray<Group, 24> groups_; // once recorded_
    // The groups written quoted as they are added, values among them.
    GrowingArray<char, 512> text_; // while every value is Latin-1
    QString wideText_;             // once one is not
    qsizetype lastPointFrom_ = 0;  // the value of the point added last
    qsizetype lastPointTo_ = 0;
    bool recorded_ = false;
    bool wide_ = false;
    bool printable_ = true; // every value unit from 32 to 127
    bool evaluated_ = false;
};

// The frequent groups are written inline where they are added: their codes are
// mostly constants there, and a group costs no call of its own.

inline void LispEntityList::keepGroup(int code, bool point, const char* from, char* to) {
    const char* const start = text_.constData();
    if (point) {
        lastPointFrom_ = from - start;
        lastPointTo_ = to - start;
    }
    if (recorded_) {
        groups_.append({code, point, from - start, to - start});
    }
    *to = ')';
    text_.setEnd(to + 1);
}

namespace lisp_layer {

[[gnu::tls_model("initial-exec")]] extern constinit thread_local LispEntityList::QuickLayer quick;

} // namespace lisp_layer

inline void LispEntityList::addLayer(const QString& layer) {
    const QuickLayer& quick = lisp_layer::quick;
    if (layer.constData() != quick.units || layer.size() != quick.size || wide_) {
        addLayerOther(layer);
        return;
    }
    // A copy of fixed size is a few moves, no call.
    char* const start = text_.extend(QuickLayer::room);
    std::memcpy(start, quick.group, QuickLayer::room);
    // After "(8 . ", before ")".
    keepGroup(8, false, start + 5, start + quick.groupSize - 1);
}

inline void LispEntityList::addLastPointAgain(int code) {
    if (wide_) {
        addLastPointAgainGeneral(code);
        return;
    }
    // A point's value is mostly shorter than this: copied at a fixed size
    // through registers, so that the copy may run into the groups after the
    // value and on into the room past the end.
    constexpr qsizetype quickCopy = 48;
    const qsizetype from = lastPointFrom_;
    const qsizetype size = lastPointTo_ - from;
    char* const to = lisp_group::PutOpening(
        text_.extend(lisp_group::frameRoom + std::max(size, quickCopy)), code, true);
    const char* const value = text_.constData() + from;
    if (size <= quickCopy) {
        char piece[quickCopy];
        std::memcpy(piece, value, quickCopy);
        std::memcpy(to, piece, quickCopy);
    } else {
        // The value ends before the group's opening.
        std::memcpy(to, value, std::size_t(size));
    }
    keepGroup(code, true, to, to + size);
}

inline void LispEntityList::addGroupsOf(const LispEntityList& other) {
    if (wide_ || recorded_ || other.wide_ || other.recorded_ || other.evaluated_) {
        addGroupsOfGeneral(other);
        return;
    }
    // Both texts are quick groups: together they read back as such. A few
    // groups are copied at a fixed size through registers, within the room
    // both arrays have at least.
    constexpr qsizetype quickCopy = 64;
    static_assert(decltype(text_)::inlineRoom >= quickCopy);
    const qsizetype at = text_.size();
    const qsizetype size = other.text_.size();
    char* const start = text_.extend(std::max(size, quickCopy));
    if (size <= quickCopy) {
        char piece[quickCopy];
        std::memcpy(piece, other.text_.constData(), quickCopy);
        std::memcpy(start, piece, quickCopy);
    } else {
        std::memcpy(start, other.text_.constData(), std::size_t(size));
    }
    text_.setEnd(start + size);
    if (other.lastPointTo_ != 0) {
        lastPointFrom_ = at + other.lastPointFrom_;
        lastPointTo_ = at + other.lastPointTo_;
    }
    printable_ = printable_ && other.printable_;
}

inline void LispEntityList::add(int code, AsciiAtom atom) {
    if (wide_) {
        addAtomGeneral(code, atom);
        return;
    }
    char* const from =
        lisp_group::PutOpening(text_.extend(lisp_group::frameRoom + atom.size()), code, false);
    std::memcpy(from, atom.text(), std::size_t(atom.size()));
    keepGroup(code, false, from, from + atom.size());
}

inline void LispEntityList::addInt(int code, int value) {
    if (wide_) {
        addIntGeneral(code, value);
        return;
    }
    char* const from = lisp_group::PutOpening(
        text_.extend(lisp_group::frameRoom + lisp_group::intRoom), code, false);
    keepGroup(code, false, from, std::to_chars(from, from + lisp_group::intRoom, value).ptr);
}

inline void LispEntityList::addReal(int code, double value, int decimals) {
    if (!wide_) {
        char* const from = lisp_group::PutOpening(
            text_.extend(lisp_group::frameRoom + FixedBytesRoom), code, false);
        const int length = FixedBytes(from, value, decimals);
        if (length >= 0) {
            keepGroup(code, false, from, from + length);
            return;
        }
    }
    addRealGeneral(code, value, decimals);
}

namespace lisp_group {

// A point's x and y as FixedBytes writes them, each followed by a blank,
// from `out` on (room for both); the end, or nullptr when FixedBytes does not
// write one of them. The length of each is known only once it is written.
[[gnu::always_inline]] inline char* PutTwoCoordinates(char* out, double x, double y, int decimals) {
    const int xLength = FixedBytes(out, x, decimals);
    if (xLength < 0) {
        return nullptr;
    }
    out += xLength;
    *out++ = ' ';
    const int yLength = FixedBytes(out, y, decimals);
    if (yLength < 0) {
        return nullptr;
    }
    out += yLength;
    *out++ = ' ';
    return out;
}

} // namespace lisp_group

inline void LispEntityList::addPoint(int code, double x, double y, double z, int decimals) {
    if (!wide_) {
        // The coordinates one after the other, without a loop: the length of
        // each is known only once it is written.
        char* const from = lisp_group::PutOpening(
            text_.extend(lisp_group::frameRoom + 3 * (FixedBytesRoom + 1)), code, true);
        if (char* const to = lisp_group::PutTwoCoordinates(from, x, y, decimals)) {
            const int zLength = FixedBytes(to, z, decimals);
            if (zLength >= 0) {
                keepGroup(code, true, from, to + zLength);
                return;
            }
        }
    }
    addPointGeneral(code, x, y, z, decimals);
}

inline void LispEntityList::addTwoPoints(int firstCode, double x1, double y1, double z1,
                                         int secondCode, double x2, double y2, double z2,
                                         int decimals) {
    if (wide_) {
        addPointGeneral(firstCode, x1, y1, z1, decimals);
        addPointGeneral(secondCode, x2, y2, z2, decimals);
        return;
    }
    constexpr qsizetype coordinateRoom = FixedBytesRoom + 1;
    constexpr qsizetype pointRoom = lisp_group::frameRoom + 3 * coordinateRoom;
    const double first[3] = {x1, y1, z1};
    const double second[3] = {x2, y2, z2};
    // Where each coordinate of the first point starts, and where its blank
    // after it ends; a coordinate's text is copied at a fixed size through
    // registers, within the room of both points.
    char* starts[4] = {lisp_group::PutOpening(text_.extend(2 * pointRoom), firstCode, true)};
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) {
        const int length = FixedBytes(starts[i], first[i], decimals);
        if (length < 0) {
            addPointGeneral(firstCode, x1, y1, z1, decimals);
            addPoint(secondCode, x2, y2, z2, decimals);
            return;
        }
        starts[i + 1] = starts[i] + length;
        *starts[i + 1]++ = ' ';
    }
    keepGroup(firstCode, true, starts[0], starts[3] - 1);
    char* const from = lisp_group::PutOpening(text_.extend(pointRoom), secondCode, true);
    char* to = from;
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) {
        if (std::bit_cast<std::uint64_t>(second[i]) == std::bit_cast<std::uint64_t>(first[i])) {
            char piece[FixedBytesRoom];
            std::memcpy(piece, starts[i], sizeof piece);
            std::memcpy(to, piece, sizeof piece);
            to += starts[i + 1] - starts[i];
            continue;
        }
        const int length = FixedBytes(to, second[i], decimals);
        if (length < 0) {
            addPointGeneral(secondCode, x2, y2, z2, decimals);
            return;
        }
        to += length;
        *to++ = ' ';
    }
    keepGroup(secondCode, true, from, to - 1);
}

inline bool LispEntityList::addPlainQuoted(int code, QStringView value) {
    if (wide_) {
        return false;
    }
    char* const from =
        lisp_group::PutOpening(text_.extend(lisp_group::frameRoom + value.size() + 2), code, false);
    if (!CopyPlainLispString(from + 1, value)) {
        return false;
    }
    char* const to = from + 1 + value.size();
    *from = '"';
    *to = '"';
    keepGroup(code, false, from, to + 1);
    return true;
}

inline void LispEntityList::addString(int code, QStringView value) {
    if (!addPlainQuoted(code, value)) {
        addStringGeneral(code, value);
    }
}

inline void LispEntityList::addEscapedString(int code, QStringView text) {
    if (!addPlainQuoted(code, text)) {
        addEscapedStringGeneral(code, text);
    }
}

inline void LispEntityList::appendEntmakeOrAssign(LspLines& lines, QStringView varName,
                                                  QStringView tail) const {
    if (!printable_ || evaluated_ || !varName.isEmpty() || !tail.isEmpty()) {
        appendEntmakeOrAssignGeneral(lines, varName, tail);
        return;
    }
    // The most frequent line: the groups between a constant head and end.
    const qsizetype size = text_.size();
    lines.appendPrintable(11 + size + 2, [&](char* out) {
        std::memcpy(out, "(entmake '(", 11);
        std::memcpy(out + 11, text_.constData(), std::size_t(size));
        std::memcpy(out + 11 + size, "))", 2);
        return out + 11 + size + 2;
    });
}

template <std::size_t Size>
inline void LispEntityList::add(int code, const char16_t (&atom)[Size]) {
    // A literal ends with its only null; any other array is taken as the
    // text QStringView makes of it.
    constexpr qsizetype size = qsizetype(Size) - 1;
    bool printable = atom[size] == 0;
#pragma GCC unroll 64
    for (qsizetype i = 0; i < size; ++i) {
        printable = printable && atom[i] >= 32 && atom[i] < 128;
    }
    if (wide_ || !printable) {
        add(code, QStringView(atom));
        return;
    }
    char* const from =
        lisp_group::PutOpening(text_.extend(lisp_group::frameRoom + size), code, false);
#pragma GCC unroll 64
    for (qsizetype i = 0; i < size; ++i) {
        from[i] = static_cast<char>(atom[i]);
    }
    // Not checked when compiled as an AsciiAtom is.
    keepRecords();
    keepGroup(code, false, from, from + size);
}

inline void LispEntityList::addPoint(int code, double x, double y, AsciiAtom z, int decimals) {
    if (!wide_) {
        char* const from = lisp_group::PutOpening(
            text_.extend(lisp_group::frameRoom + 2 * (FixedBytesRoom + 1) + z.size()), code, true);
        if (char* const to = lisp_group::PutTwoCoordinates(from, x, y, decimals)) {
            std::memcpy(to, z.text(), std::size_t(z.size()));
            keepGroup(code, true, from, to + z.size());
            return;
        }
    }
    addPointGeneral(code, x, y, z, decimals);
}
