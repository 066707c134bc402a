#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

// The lines of a LISP program, kept end to end in large blocks instead of one
// string each: adding a line costs no allocation of its own, and the lines
// are written out in the order they sit in memory.
class LspLines {
public:
    LspLines() = default;
    // A copy holds the lines end to end in blocks of its own.
    LspLines(const LspLines& other);
    LspLines& operator=(const LspLines& other);
    LspLines(LspLines&&) noexcept = default;
    LspLines& operator=(LspLines&&) noexcept = default;
    ~LspLines() = default;

    qsizetype size() const { return static_cast<qsizetype>(lines_.size()); }
    bool isEmpty() const { return lines_.empty(); }
    void clear();
    void reserve(qsizetype count) { lines_.reserve(static_cast<std::size_t>(count)); }

    QStringView at(qsizetype index) const {
        const Line& line = lines_[static_cast<std::size_t>(index)];
        return QStringView(line.text, line.length);
    }
    void append(QStringView line);
    void append(const QStringList& lines) {
        for (const QString& line : lines) {
            append(line);
        }
    }
    void replace(qsizetype index, QStringView line);
    // Appends `text` to the last line, which must exist.
    void appendToLast(QStringView text);

private:
    struct Line {
        const char16_t* text;
        qsizetype length;
    };
    // Room for `length` characters at the end of the current block, in a new
    // block when it has too little.
    char16_t* take(qsizetype length);

    std::vector<Line> lines_;
    struct FreeBlock {
        void operator()(char16_t* block) const;
        qsizetype size; // characters
    };
    std::vector<std::unique_ptr<char16_t[], FreeBlock>> blocks_;
    qsizetype used_ = 0; // of the last block
    qsizetype room_ = 0; // left in the last block
};
