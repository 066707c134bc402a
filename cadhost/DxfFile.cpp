#include "DxfFile.h"

#include "DxfWriter.h"

#include <AtomicFile.h>
#include <FileLocks.h>
#include <LargeBlock.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace cadhost {

namespace {

// The bytes of a file: one sized read where its size is known, then whatever
// it holds beyond that (a file that grew meanwhile, or one of unknown size).
class FileBytes {
public:
    bool read(std::ifstream& file) {
        file.seekg(0, std::ios::end);
        const std::streamoff size = file.tellg();
        file.seekg(0, std::ios::beg);
        if (size > 0) {
            grow(static_cast<std::size_t>(size));
            file.read(bytes_.get(), size);
            size_ = static_cast<std::size_t>(file.gcount());
        }
        if (file.bad())
            return false;
        file.clear();
        char buffer[65536];
        while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
            const auto read = static_cast<std::size_t>(file.gcount());
            grow(size_ + read);
            std::memcpy(bytes_.get() + size_, buffer, read);
            size_ += read;
        }
        return !file.bad();
    }

    std::string_view view() const { return {bytes_.get(), size_}; }

private:
    // Room for at least `needed` bytes, left uninitialised, on large pages
    // when it is large: a page fault then maps 2 MiB instead of 4 KiB.
    void grow(std::size_t needed) {
        if (needed <= capacity_)
            return;
        const std::size_t capacity = std::max(needed, capacity_ + capacity_ / 2);
        auto bytes = platform::allocateLargeArray<char>(capacity);
        if (size_ > 0)
            std::memcpy(bytes.get(), bytes_.get(), size_);
        bytes_ = std::move(bytes);
        capacity_ = capacity;
    }

    platform::LargeArray<char> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// A regular file of known size mapped whole for reading: its bytes come
// straight from the system's file cache, with no copy and no fresh memory to
// clear. Like the point lists, the file is trusted not to shrink while it is
// read.
class MappedFile {
public:
    // The file mapped, or none where it cannot be (no regular file, an empty
    // one or one of unknown size, no mapping): it is then read whole.
    static std::optional<MappedFile> map(const std::string& path) {
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            return std::nullopt;
        std::optional<MappedFile> mapped;
        struct stat status {};
        if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
            const auto size = static_cast<std::size_t>(status.st_size);
            void* bytes =
                ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, descriptor, 0);
            if (bytes != MAP_FAILED)
                mapped.emplace(MappedFile(static_cast<const char*>(bytes), size));
        }
        ::close(descriptor);
        return mapped;
    }

    MappedFile(MappedFile&& other) noexcept
        : bytes_(std::exchange(other.bytes_, nullptr)), size_(other.size_) {}
    MappedFile& operator=(MappedFile&&) = delete;
    ~MappedFile() {
        if (bytes_)
            ::munmap(const_cast<char*>(bytes_), size_);
    }

    std::string_view view() const { return {bytes_, size_}; }

private:
    MappedFile(const char* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
    const char* bytes_;
    std::size_t size_;
};

DxfReadResult readContent(std::string_view content, const std::string& path,
                          const HostProfile& profile) {
    DxfReadResult result = readDxf(content, profile);
    if (result.ok())
        result.drawing->setFilePath(path);
    else
        result.error = path + ": " + result.error;
    return result;
}

} // namespace

DxfReadResult loadDxfFile(const std::string& path, const HostProfile& profile) {
    std::error_code folderError;
    if (std::filesystem::is_directory(path, folderError)) {
        DxfReadResult result;
        result.error = path + " is a folder, not a drawing";
        return result;
    }
    if (const std::optional<MappedFile> mapped = MappedFile::map(path))
        return readContent(mapped->view(), path, profile);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        DxfReadResult result;
        result.error = "cannot open " + path + ": " + std::strerror(errno);
        return result;
    }
    FileBytes content;
    if (!content.read(file)) {
        DxfReadResult result;
        result.error = "cannot read " + path;
        return result;
    }
    if (content.view().empty()) {
        DxfReadResult result;
        result.error = path + " is empty: no drawing to open";
        return result;
    }
    return readContent(content.view(), path, profile);
}

std::string saveDxfFile(const Drawing& drawing, const std::string& path) {
    if (platform::fileLocks().isLocked(path, platform::LockWay::WriteExclusive))
        return "cannot write " + path + ": the file is read-only or in use";
    if (!platform::replaceFileContent(path, [&drawing](const platform::ContentSink& sink) {
            return writeDxf(drawing, sink);
        }))
        return "cannot write " + path + ": " + std::strerror(errno);
    return {};
}

} // namespace cadhost
