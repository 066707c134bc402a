/*
 * Reads and writes whole text files as UTF-16 text behind a mode string in the style of fopen. A
 * reading stream loads its lines when opened and hands them out one by one. A writing stream
 * gathers text in memory, encodes it piece by piece into an output file that is opened with the
 * first piece, and commits that file on closing. Appending loads the old bytes first and writes
 * them ahead of the new text. A failed write is remembered, stops further output and makes close
 * discard the file.
 */
#include "TextStream.h"

#include <AtomicFile.h>
#include <RegularFile.h>
#include <Utf8.h>

#include <bit>
#include <cerrno>
#include <optional>
#include <unistd.h>

namespace sorvan::plugin {

namespace {

using platform::TextEncoding;

// The UTF-16 units of text kept before they are encoded into the file, as
// far as the last line end within them.
constexpr std::size_t kEncodedPiece = 1 << 16;

// encoding stays empty when the mode names none, which open tells apart from a named one when it
// appends.
struct OpenMode {
    TextStream::Mode mode;
    std::optional<TextEncoding> encoding;
};

char16_t upperAscii(char16_t c) {
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

bool equalsIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upperAscii(a[i]) != upperAscii(b[i])) {
            return false;
        }
    }
    return true;
}

std::u16string_view trimBlanks(std::u16string_view text) {
    while (!text.empty() && text.front() == u' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == u' ') {
        text.remove_suffix(1);
    }
    return text;
}

// An unknown name gives nothing, and parseMode then rejects the whole mode instead of falling back
// to a default.
std::optional<TextEncoding> encodingNamed(std::u16string_view name) {
    if (equalsIgnoringCase(name, u"UNICODE") || equalsIgnoringCase(name, u"UTF-16LE")) {
        return TextEncoding::Utf16LE;
    }
    if (equalsIgnoringCase(name, u"UTF-8")) {
        return TextEncoding::Utf8;
    }
    return std::nullopt;
}

// "r", "w" or "a", then nothing or ", ccs=ENCODING" (blanks allowed around
// the parts).
std::optional<OpenMode> parseMode(std::u16string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    OpenMode result{};
    switch (text.front()) {
    case u'r':
        result.mode = TextStream::Mode::Read;
        break;
    case u'w':
        result.mode = TextStream::Mode::Write;
        break;
    case u'a':
        result.mode = TextStream::Mode::Append;
        break;
    default:
        return std::nullopt;
    }
    // For "w, ccs=UTF-8" rest goes from ", ccs=UTF-8" to "ccs=UTF-8", "=UTF-8" and finally
    // "UTF-8". Anything else after the letter, as in "rb" or "r+", is refused.
    std::u16string_view rest = trimBlanks(text.substr(1));
    if (rest.empty()) {
        return result;
    }
    if (rest.front() != u',') {
        return std::nullopt;
    }
    rest = trimBlanks(rest.substr(1));
    if (rest.size() < 3 || !equalsIgnoringCase(rest.substr(0, 3), u"CCS")) {
        return std::nullopt;
    }
    rest = trimBlanks(rest.substr(3));
    if (rest.empty() || rest.front() != u'=') {
        return std::nullopt;
    }
    result.encoding = encodingNamed(trimBlanks(rest.substr(1)));
    if (!result.encoding) {
        return std::nullopt;
    }
    return result;
}

// Whether a save can replace or create the file: its folder exists and may be
// written, and the file, if there is one, is a file that may be written.
std::error_code writableTarget(const std::filesystem::path& path) {
    const std::optional<std::filesystem::path> target = platform::saveTarget(path);
    if (!target) {
        return std::make_error_code(std::errc::permission_denied);
    }
    std::error_code error;
    // A missing file is no error here: its status counts as not existing, and the folder alone
    // decides.
    const std::filesystem::file_status status = std::filesystem::status(*target, error);
    if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_regular_file(status)) {
            return std::make_error_code(std::errc::is_a_directory);
        }
        // Rights to the folder say nothing about the file's own, so a read-only file is refused
        // here.
        if (::access(target->c_str(), W_OK) != 0) {
            return std::error_code(errno, std::generic_category());
        }
    }
    // A bare file name has an empty parent path, which stands for the current folder.
    const std::filesystem::path folder =
        target->parent_path().empty() ? std::filesystem::path(".") : target->parent_path();
    if (!std::filesystem::is_directory(folder, error)) {
        return std::make_error_code(std::errc::no_such_file_or_directory);
    }
    // Creating an entry in a folder takes both write and search permission.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return std::error_code(errno, std::generic_category());
    }
    return {};
}

} // namespace

std::filesystem::path FileSystemPath(std::u16string_view path) {
    return std::filesystem::path(platform::utf16ToUtf8(path));
}

TextStream::TextStream(std::filesystem::path path, Mode mode)
    : path_(std::move(path)), mode_(mode) {}

TextStream::~TextStream() {
    // Text still pending is committed here too, but the result is lost; a caller who must know
    // whether the save worked has to call close first.
    close();
}

std::unique_ptr<TextStream> TextStream::open(const std::filesystem::path& path,
                                             std::u16string_view modeText, std::error_code* error) {
    std::error_code ignored;
    std::error_code& failure = error ? *error : ignored;
    failure.clear();
    const std::optional<OpenMode> mode = parseMode(modeText);
    if (!mode) {
        failure = std::make_error_code(std::errc::invalid_argument);
        return nullptr;
    }
    if (mode->mode == Mode::Read) {
        std::optional<platform::TextLines> file = platform::readTextFile(path, kMaxReadBytes);
        if (!file) {
            // When errno is 0 a stand-by code is used, so a null stream does not come with an
            // error that reads as success.
            failure = std::error_code(errno ? errno : ENOENT, std::generic_category());
            return nullptr;
        }
        std::unique_ptr<TextStream> stream(new TextStream(path, Mode::Read));
        stream->lines_ = std::move(file->lines);
        return stream;
    }
    if ((failure = writableTarget(path))) {
        return nullptr;
    }
    std::string old;
    std::error_code missing;
    // Appending to a file that does not exist goes on as writing a new one, with old left empty.
    if (mode->mode == Mode::Append && std::filesystem::exists(path, missing)) {
        std::optional<std::string> bytes = platform::readRegularFile(path, kMaxAppendedBytes);
        if (!bytes) {
            failure = std::error_code(errno ? errno : EIO, std::generic_category());
            return nullptr;
        }
        old = std::move(*bytes);
    }
    std::unique_ptr<TextStream> stream(new TextStream(path, mode->mode));
    const TextEncoding requested = mode->encoding.value_or(TextEncoding::Ansi);
    // A new or empty file starts with the mark of the requested encoding. Otherwise the old bytes
    // are kept unchanged as the head, and if the mode names an encoding, the one detected in them
    // wins over it, so that one file does not mix two.
    if (old.empty()) {
        stream->encoding_ = requested;
        stream->head_ = std::string(platform::byteOrderMark(requested));
    } else {
        stream->encoding_ = mode->encoding ? platform::detectEncoding(old) : TextEncoding::Ansi;
        stream->head_ = std::move(old);
    }
    return stream;
}

bool TextStream::readLine(std::u16string& line) {
    // At the end of the lines, line keeps its previous value.
    if (!open_ || mode_ != Mode::Read || nextLine_ >= lines_.size()) {
        return false;
    }
    line = lines_[nextLine_++];
    return true;
}

bool TextStream::write(std::u16string_view text) {
    if (!open_ || mode_ == Mode::Read) {
        return false;
    }
    for (const char16_t c : text) {
        // Line ends are stored as CR LF, so callers pass a bare LF.
        if (c == u'\n') {
            text_.push_back(u'\r');
        }
        text_.push_back(c);
    }
    if (text_.size() >= kEncodedPiece) {
        writePiece(false);
    }
    // True means the text was accepted; a failure to write it to disk shows in the result of
    // close.
    return true;
}

void TextStream::writePiece(bool final) {
    if (failed_) {
        return;
    }
    // Pieces end at a line end, so that no character is cut in two.
    const std::size_t lineEnd = text_.rfind(u'\n');
    // With 70000 units and the last line end at index 69990, 69991 units go out and 9 wait.
    // Without a line end nothing goes out until one arrives or the stream closes.
    const std::size_t size = final                             ? text_.size()
                             : lineEnd == std::u16string::npos ? 0
                                                               : lineEnd + 1;
    // A final call goes on even with no text, so that closing an unused writing stream still
    // produces the file with its head.
    if (size == 0 && !final) {
        return;
    }
    if (!file_.isOpen()) {
        // The head goes out once, before the first piece; clearing it also frees the old content
        // held for appending.
        failed_ = !file_.open(path_) || (!head_.empty() && !file_.write(head_));
        head_.clear();
    }
    const std::u16string_view piece(text_.data(), size);
    if (!failed_ && !piece.empty()) {
        // UTF-16LE text is the text's own bytes on a little-endian machine.
        const bool ownBytes =
            encoding_ == TextEncoding::Utf16LE && std::endian::native == std::endian::little;
        failed_ = !(ownBytes ? file_.write(std::string_view(
                                   reinterpret_cast<const char*>(piece.data()), piece.size() * 2))
                             : file_.write(platform::encodeText(piece, encoding_)));
    }
    // piece points into text_, so the erasing has to wait until the write is done.
    text_.erase(0, size);
}

bool TextStream::close() {
    if (!open_) {
        return true;
    }
    // Cleared first, so that a second call, such as the destructor's, does nothing and returns
    // true; the outcome of the save is reported by the first call alone.
    open_ = false;
    if (mode_ == Mode::Read) {
        lines_.clear();
        return true;
    }
    writePiece(true);
    head_.clear();
    text_.clear();
    if (failed_) {
        file_.discard();
        return false;
    }
    return file_.commit();
}

} // namespace sorvan::plugin
