// open, close, read-line, write-line: text files of a LISP program. Lines end
// at LF, CR LF or CR when read and with LF when written.
#include "LispArgs.h"
#include "LispCoreFunctions.h"
#include "LispFile.h"
#include "LispInterpreter.h"

namespace cadhost::lisp {

void FileObject::write(Interpreter& in, const std::string& text) {
    if (!open || !forWriting) {
        in.raise("bad argument type: file not open for writing");
    }
    stream << text;
}

// Nothing means the end of the file, or a file that is closed or open for writing; an empty line
// is an empty string instead. For "a\r\nb" the calls give "a", "b" and then nothing, so a last
// line without a line end is still returned.
std::optional<std::string> FileObject::readLine() {
    if (!open || forWriting || !stream) {
        return std::nullopt;
    }
    std::string line;
    int c = stream.get();
    if (c == std::char_traits<char>::eof()) {
        return std::nullopt;
    }
    while (c != std::char_traits<char>::eof() && c != '\n' && c != '\r') {
        line += char(c);
        c = stream.get();
    }
    // Takes the LF of a CR LF pair, which would otherwise read as an extra empty line on the next
    // call.
    if (c == '\r' && stream.peek() == '\n') {
        stream.get();
    }
    return line;
}

// Checks the kind only, so a closed file passes too; write and readLine test the open flag
// themselves. The reference points into the object the argument holds and must not outlive it.
FileObject& fileArgument(Args& a, std::size_t i) {
    if (!a.has(i) || a[i].kind() != Kind::File) {
        a.badType("filep", i);
    }
    return *a[i].as<FileObject>();
}

void registerFileFunctions(Interpreter& in) {
    in.defineFunction("open", [](Interpreter& in, Args& a) {
        a.expect(2, 3);
        const std::string& name = a.string(0);
        const std::string mode = lowerAscii(a.string(1));
        if (mode != "r" && mode != "w" && mode != "a") {
            a.badValue("open mode", 1);
        }
        // With file access off, open answers nil, the same as for a file that cannot be opened, so
        // programs need only one test. Bad arguments have already raised an error by then.
        if (!in.limits().fileAccess) {
            return Value();
        }
        auto file = std::make_shared<FileObject>();
        file->path = name;
        file->forWriting = mode != "r";
        const auto flags = mode == "r"   ? std::ios::in
                           : mode == "w" ? std::ios::out | std::ios::trunc
                                         : std::ios::out | std::ios::app;
        // Binary mode keeps the platform from translating line ends: readLine handles CR and LF
        // itself, and write-line puts out a plain LF.
        file->stream.open(name, flags | std::ios::binary);
        if (!file->stream.is_open()) {
            return Value();
        }
        file->open = true;
        return Value::object(Kind::File, std::move(file));
    });
    in.defineFunction("close", [](Interpreter&, Args& a) {
        a.expect(1, 1);
        FileObject& file = fileArgument(a, 0);
        file.stream.close();
        file.open = false;
        return Value();
    });
    in.defineFunction("read-line", [](Interpreter&, Args& a) {
        a.expect(1, 1);
        std::optional<std::string> line = fileArgument(a, 0).readLine();
        return line ? makeString(std::move(*line)) : Value();
    });
    in.defineFunction("write-line", [](Interpreter& in, Args& a) {
        a.expect(1, 2);
        const std::string& text = a.string(0);
        // A second argument of nil counts as none, and the text then goes to the interpreter's
        // output.
        if (a.has(1) && a[1].truthy()) {
            fileArgument(a, 1).write(in, text + "\n");
        } else {
            in.write(text + "\n");
        }
        return a[0];
    });
}

} // namespace cadhost::lisp
