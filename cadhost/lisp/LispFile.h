// Files opened by a LISP program with open, written with write-line, princ
// and the like, read with read-line, and closed with close.
#pragma once

#include "LispValue.h"

#include <fstream>
#include <optional>
#include <string>

namespace cadhost::lisp {

class Args;
class Interpreter;

struct FileObject final : HeapObject {
    std::fstream stream;
    std::string path;
    bool forWriting = false;
    bool open = false;

    void write(Interpreter& in, const std::string& text);
    std::optional<std::string> readLine();
    std::string describe() const override { return "#<file \"" + path + "\">"; }
};

// The open file an argument holds; raises a bad argument otherwise.
FileObject& fileArgument(Args& a, std::size_t i);

} // namespace cadhost::lisp
