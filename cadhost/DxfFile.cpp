#include "DxfFile.h"

#include "DxfWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace cadhost {

namespace {

// The permissions the written file gets: those of the file it replaces, or
// the ones a new file gets (0666 less the umask), not mkstemp's 0600.
mode_t modeFor(const std::string& path) {
    struct stat existing;
    if (::stat(path.c_str(), &existing) == 0)
        return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

DxfReadResult loadDxfFile(const std::string& path, const HostProfile& profile) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        DxfReadResult result;
        result.error = "cannot open " + path + ": " + std::strerror(errno);
        return result;
    }
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad()) {
        DxfReadResult result;
        result.error = "cannot read " + path;
        return result;
    }
    DxfReadResult result = readDxf(content.str(), profile);
    if (result.ok())
        result.drawing->setFilePath(path);
    else
        result.error = path + ": " + result.error;
    return result;
}

std::string saveDxfFile(const Drawing& drawing, const std::string& path) {
    const std::string text = writeDxf(drawing);
    std::string temporary = path + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0)
        return "cannot create a file beside " + path + ": " + std::strerror(errno);
    ::fchmod(descriptor, modeFor(path));
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(descriptor, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const std::string error = "cannot write " + temporary + ": " + std::strerror(errno);
            ::close(descriptor);
            std::remove(temporary.c_str());
            return error;
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(descriptor) != 0 || ::close(descriptor) != 0) {
        const std::string error = "cannot write " + temporary + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return error;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string error = "cannot replace " + path + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return error;
    }
    return {};
}

} // namespace cadhost
