#include "DxfFile.h"

#include "DxfWriter.h"

#include <AtomicFile.h>
#include <FileLocks.h>
#include <LargeBlock.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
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
    // Read, never mapped: a mapped file that another program truncates during
    // the load would end the process; a read file is at worst one that does
    // not parse.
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
