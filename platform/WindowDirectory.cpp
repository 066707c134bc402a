/*
 * Stores each window as a small text file of key=value lines, so processes can find one another's
 * windows through a shared folder. publishNew picks a random free handle and creates the file,
 * update rewrites it, and read and readAll turn files back into entries, leaving out those that do
 * not parse. The handle is both the file name and a field inside, and read insists that they
 * agree. An entry can outlive its process, which ownerRuns detects by comparing the recorded start
 * time with the one in /proc.
 */
#include "WindowDirectory.h"

#include "AtomicFile.h"
#include "Utf8.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

namespace platform {

namespace {

// Keeps a value on one line, since a raw newline in a title would start a new key. The backslash
// is escaped too, so a title holding a backslash and an n does not come back as a newline.
std::string escape(const std::string& text) {
    std::string result;
    for (char c : text) {
        if (c == '\\')
            result += "\\\\";
        else if (c == '\n')
            result += "\\n";
        else if (c == '\r')
            result += "\\r";
        else
            result += c;
    }
    return result;
}

std::string unescape(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the end has nothing to escape and is kept.
        if (text[i] != '\\' || i + 1 == text.size()) {
            result += text[i];
            continue;
        }
        const char next = text[++i];
        result += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return result;
}

std::string rectText(const WindowRect& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
           std::to_string(rect.right) + "," + std::to_string(rect.bottom);
}

WindowRect parseRect(const std::string& text) {
    WindowRect rect;
    char comma = 0;
    std::istringstream stream(text);
    stream >> rect.left >> comma >> rect.top >> comma >> rect.right >> comma >> rect.bottom;
    // One bad or missing number discards the whole rectangle: 1,2,3 gives all zeros, not its first
    // three values.
    return stream ? rect : WindowRect{};
}

} // namespace

std::string serialiseWindowEntry(const WindowEntry& entry) {
    const WindowInfo& info = entry.info;
    std::ostringstream text;
    text << "handle=" << info.handle << "\n"
         << "parent=" << info.parent << "\n"
         << "created=" << entry.created << "\n"
         << "pid=" << info.processId << "\n"
         << "start=" << entry.processStart << "\n"
         << "exe=" << escape(info.executable) << "\n"
         << "class=" << escape(utf16ToUtf8(info.className)) << "\n"
         << "title=" << escape(utf16ToUtf8(info.title)) << "\n"
         << "visible=" << (info.visible ? 1 : 0) << "\n"
         << "enabled=" << (info.enabled ? 1 : 0) << "\n"
         << "rect=" << rectText(info.rect) << "\n"
         << "client=" << rectText(info.clientRect) << "\n"
         << "socket=" << escape(entry.socketName) << "\n";
    return text.str();
}

// Unknown keys and lines without an equals sign are skipped, absent keys keep their defaults, and
// a repeated key takes its last value.
std::optional<WindowEntry> parseWindowEntry(const std::string& text) {
    WindowEntry entry;
    WindowInfo& info = entry.info;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Only the first equals sign splits the line, so a title such as a=b stays whole.
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        try {
            if (key == "handle")
                info.handle = std::stoull(value);
            else if (key == "parent")
                info.parent = std::stoull(value);
            else if (key == "created")
                entry.created = std::stoll(value);
            else if (key == "pid")
                info.processId = std::stoi(value);
            else if (key == "start")
                entry.processStart = std::stoull(value);
            else if (key == "exe")
                info.executable = unescape(value);
            else if (key == "class")
                info.className = utf8ToUtf16(unescape(value));
            else if (key == "title")
                info.title = utf8ToUtf16(unescape(value));
            else if (key == "visible")
                info.visible = value == "1";
            else if (key == "enabled")
                info.enabled = value == "1";
            else if (key == "rect")
                info.rect = parseRect(value);
            else if (key == "client")
                info.clientRect = parseRect(value);
            else if (key == "socket")
                entry.socketName = unescape(value);
        } catch (const std::exception&) {
            // Reached when a number is unreadable or out of range for its type, as with pid=abc.
            return std::nullopt;
        }
    }
    // socketPath joins the name to the folder, where an absolute path would replace the folder
    // altogether.
    if (info.handle == 0 || info.processId <= 0 || entry.socketName.empty() ||
        entry.socketName.find('/') != std::string::npos)
        return std::nullopt;
    return entry;
}

namespace {

// Zero is left out of the range because it means no window. Each thread has its own generator, so
// no lock is needed.
WindowHandle randomHandle() {
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<WindowHandle> range(1, 0xFFFFFFFFull);
    return range(generator);
}

std::int64_t nowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

std::filesystem::path WindowDirectory::entryPath(WindowHandle handle) const {
    return folder_ / (std::to_string(handle) + ".window");
}

bool WindowDirectory::publishNew(WindowEntry& entry) const {
    static std::atomic<unsigned> counter{0};
    // The process id and the counter keep publishers' temporary names apart, and the .tmp ending
    // hides them from readAll.
    const std::filesystem::path temp =
        folder_ / ("new-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp");
    entry.created = nowNanoseconds();
    for (int attempt = 0; attempt < 16; ++attempt) {
        // The handle is part of the text, so each retry must write the file again.
        entry.info.handle = randomHandle();
        if (!writeNewFile(temp, serialiseWindowEntry(entry), 0600))
            break;
        // link() fails when the handle is taken, so two processes never share one.
        const int linked = ::link(temp.c_str(), entryPath(entry.info.handle).c_str());
        // Saved at once because unlink may overwrite errno, and the choice between retrying and
        // giving up depends on it.
        const int error = errno;
        ::unlink(temp.c_str());
        if (linked == 0)
            return true;
        if (error != EEXIST)
            break;
    }
    // The last handle tried may belong to another window, so it must not stay in the entry.
    entry.info.handle = 0;
    return false;
}

bool WindowDirectory::update(const WindowEntry& entry) const {
    return replaceFileContent(entryPath(entry.info.handle), serialiseWindowEntry(entry), 0600);
}

void WindowDirectory::remove(WindowHandle handle) const {
    ::unlink(entryPath(handle).c_str());
}

std::optional<WindowEntry> WindowDirectory::read(WindowHandle handle) const {
    if (handle == 0 || handle > 0xFFFFFFFFull)
        return std::nullopt;
    std::ifstream file(entryPath(handle), std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    auto entry = parseWindowEntry(text.str());
    if (!entry || entry->info.handle != handle)
        return std::nullopt;
    return entry;
}

std::vector<WindowEntry> WindowDirectory::readAll() const {
    std::vector<WindowEntry> entries;
    std::error_code error;
    // With the error argument, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& item : std::filesystem::directory_iterator(folder_, error)) {
        if (item.path().extension() != ".window")
            continue;
        const std::string stem = item.path().stem().string();
        WindowHandle handle = 0;
        const auto parsed = std::from_chars(stem.data(), stem.data() + stem.size(), handle);
        // The whole stem must be a number: 12x.window is passed over.
        if (parsed.ec != std::errc() || parsed.ptr != stem.data() + stem.size())
            continue;
        // A window may close between the listing and this read; it is then left out.
        if (auto entry = read(handle))
            entries.push_back(std::move(*entry));
    }
    // The handle breaks ties between equal times, so the order does not depend on the directory's
    // own.
    std::sort(entries.begin(), entries.end(), [](const WindowEntry& a, const WindowEntry& b) {
        return a.created != b.created ? a.created > b.created : a.info.handle > b.info.handle;
    });
    return entries;
}

std::uint64_t parseProcessStart(const std::string& stat) {
    // The command name may hold blanks and parentheses: fields count from the last ")".
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    // The first field after the name is number 3, the state, so the start time is the twentieth
    // one read here.
    for (int index = 3; index <= 22 && fields >> field; ++index) {
        if (index == 22) {
            std::uint64_t start = 0;
            const auto parsed = std::from_chars(field.data(), field.data() + field.size(), start);
            return parsed.ec == std::errc() && parsed.ptr == field.data() + field.size() ? start
                                                                                         : 0;
        }
    }
    return 0;
}

std::uint64_t WindowDirectory::processStartTime(int processId) {
    std::ifstream file("/proc/" + std::to_string(processId) + "/stat");
    std::string text;
    if (!std::getline(file, text))
        return 0;
    return parseProcessStart(text);
}

bool WindowDirectory::ownerRuns(const WindowEntry& entry) {
    const std::uint64_t start = processStartTime(entry.info.processId);
    // Zero is ruled out first: an entry without a start time would otherwise match a process that
    // is gone.
    return start != 0 && start == entry.processStart;
}

} // namespace platform
