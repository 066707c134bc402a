// A text file opened the way the C run-time library opens one in text mode,
// by a mode text: "r", "w" or "a", optionally followed by ", ccs=" and an
// encoding: UNICODE or UTF-16LE (UTF-16 little endian) or UTF-8, each written
// with its byte-order mark. Without an encoding a file is written as 8-bit
// text in the platform's ANSI code page.
//
// Only regular files are read (never a device or a FIFO, whose opening never
// blocks either): in read mode of at most kMaxReadBytes, the old content of
// an append of at most kMaxAppendedBytes; a larger file does not open.
//
// Reading takes the encoding from the file's byte-order mark (a file without
// one is UTF-8 when valid, else ANSI). Writing turns every "\n" into CR LF;
// the text goes, piece by piece as it grows, to a temporary file beside the
// file, which replaces the file when the stream is closed: until then the
// file keeps its old content, and a write that fails leaves it as it was. An append starts from a
// copy of the old file; with an encoding it continues in the file's own encoding (the requested
// one, with its mark, when the file is empty or new).
#pragma once

#include <AtomicFile.h>
#include <TextFile.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace sorvan::plugin {

// A UTF-16 path text as a path of the file system (UTF-8).
std::filesystem::path FileSystemPath(std::u16string_view path);

// The largest file read line by line, its lines then held in memory.
constexpr std::size_t kMaxReadBytes = std::size_t(16) << 20;
// The largest file an append continues, its bytes then held in memory.
constexpr std::size_t kMaxAppendedBytes = std::size_t(256) << 20;

class TextStream {
public:
    enum class Mode { Read, Write, Append };

    // Null when the mode text is not one of those above (an unknown encoding
    // among them) or the file cannot be opened that way; `error` then tells
    // why.
    static std::unique_ptr<TextStream> open(const std::filesystem::path& path,
                                            std::u16string_view mode,
                                            std::error_code* error = nullptr);
    // Closes the stream (see close).
    ~TextStream();
    TextStream(const TextStream&) = delete;
    TextStream& operator=(const TextStream&) = delete;

    Mode mode() const { return mode_; }

    // The next line without its line end; false at the end of the file and
    // in the write modes.
    bool readLine(std::u16string& line);
    // Adds the text, every "\n" as CR LF; false in read mode and after close.
    bool write(std::u16string_view text);
    // Writes the file in the write modes; false when that failed. Later
    // calls do nothing and give true.
    bool close();

private:
    TextStream(std::filesystem::path path, Mode mode);
    // Encodes the text added so far, up to its last line end (all of it when
    // final), into the temporary file, made at the first piece.
    void writePiece(bool final);

    std::filesystem::path path_;
    Mode mode_;
    bool open_ = true;
    // Read mode: the file's lines and the next one to give.
    std::vector<std::u16string> lines_;
    std::size_t nextLine_ = 0;
    // Write modes: the bytes the file starts with (the old content of an
    // append, or the byte-order mark) until they are written, the encoding of
    // the text added, the text not written yet and the temporary file.
    std::string head_;
    platform::TextEncoding encoding_ = platform::TextEncoding::Ansi;
    std::u16string text_;
    platform::AtomicFileWriter file_;
    bool failed_ = false;
};

} // namespace sorvan::plugin
