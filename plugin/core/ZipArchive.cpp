#include "ZipArchive.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvan::plugin {

namespace {

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct SourceFreer {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using Source = std::unique_ptr<zip_source_t, SourceFreer>;

// A source over the bytes and the archive read from it; the source stays
// alive after the archive is closed.
struct OpenArchive {
    Source source;
    Archive archive;
};

// A source over the bytes of an archive that is only read: the bytes are not
// copied.
zip_source_t* readSource(std::string_view bytes, zip_error_t* error) {
    return zip_source_buffer_create(bytes.data(), bytes.size(), 0, error);
}

// A source over a copy of the bytes that libzip owns. An archive written back
// into its source keeps the data up to its first changed entry by cloning the
// source's buffer, and libzip 1.7.3 then frees that buffer even when the
// source was told it is not libzip's to free.
zip_source_t* writableSource(std::string_view bytes, zip_error_t* error) {
    void* copy = std::malloc(std::max<std::size_t>(bytes.size(), 1));
    if (!copy) {
        zip_error_set(error, ZIP_ER_MEMORY, 0);
        return nullptr;
    }
    std::memcpy(copy, bytes.data(), bytes.size());
    zip_source_t* source = zip_source_buffer_create(copy, bytes.size(), 1, error);
    if (!source) {
        std::free(copy);
    }
    return source;
}

std::optional<OpenArchive> openArchive(std::string_view bytes, int flags) {
    zip_error_t error;
    zip_error_init(&error);
    Source source((flags & ZIP_RDONLY) ? readSource(bytes, &error) : writableSource(bytes, &error));
    zip_error_fini(&error);
    if (!source) {
        return std::nullopt;
    }
    zip_error_init(&error);
    zip_t* archive = zip_open_from_source(source.get(), flags, &error);
    zip_error_fini(&error);
    if (!archive) {
        return std::nullopt;
    }
    // The archive holds a reference of its own from here on.
    zip_source_keep(source.get());
    return OpenArchive{std::move(source), Archive(archive)};
}

// Everything a libzip read call gives until its end; none when it fails.
template <typename Read> std::optional<std::string> readToEnd(Read read) {
    std::string bytes;
    std::vector<char> buffer(65536);
    zip_int64_t count = 0;
    while ((count = read(buffer.data(), buffer.size())) > 0) {
        bytes.append(buffer.data(), std::size_t(count));
    }
    if (count < 0) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> sourceBytes(zip_source_t* source) {
    if (zip_source_open(source) < 0) {
        return std::nullopt;
    }
    std::optional<std::string> bytes = readToEnd(
        [source](char* buffer, std::size_t size) { return zip_source_read(source, buffer, size); });
    zip_source_close(source);
    return bytes;
}

std::string lowerAscii(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = char(c - 'A' + 'a');
        }
    }
    return lower;
}

// The index of each name in any case, where the archive holds it; an entry
// that repeats an earlier one's name in any case is deleted, so that no name
// stands twice in the archive made. None when the archive cannot be read.
std::optional<std::map<std::string, zip_uint64_t>> entriesByName(zip_t* archive) {
    std::map<std::string, zip_uint64_t> byName;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        const char* name = zip_get_name(archive, zip_uint64_t(index), 0);
        if (!name) {
            return std::nullopt;
        }
        if (!byName.emplace(lowerAscii(name), zip_uint64_t(index)).second &&
            zip_delete(archive, zip_uint64_t(index)) < 0) {
            return std::nullopt;
        }
    }
    return byName;
}

} // namespace

std::string EmptyZipBytes() {
    return std::string("PK\x05\x06", 4) + std::string(18, '\0');
}

std::optional<std::vector<ZipEntry>> ReadZipEntries(std::string_view bytes) {
    std::optional<OpenArchive> open = openArchive(bytes, ZIP_RDONLY);
    if (!open) {
        return std::nullopt;
    }
    zip_t* archive = open->archive.get();
    std::vector<ZipEntry> entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, zip_uint64_t(index), 0, &stat) < 0 ||
            !(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE)) {
            return std::nullopt;
        }
        const std::string name = stat.name;
        if (!name.empty() && name.back() == '/') {
            continue;
        }
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(index), 0);
        if (!file) {
            return std::nullopt;
        }
        std::optional<std::string> content = readToEnd(
            [file](char* buffer, std::size_t size) { return zip_fread(file, buffer, size); });
        zip_fclose(file);
        if (!content) {
            return std::nullopt;
        }
        entries.push_back({name, std::move(*content)});
    }
    return entries;
}

std::optional<std::string> ZipWithEntries(std::string_view bytes,
                                          const std::vector<ZipEntry>& entries) {
    std::optional<OpenArchive> open = openArchive(bytes, 0);
    if (!open) {
        return std::nullopt;
    }
    zip_t* archive = open->archive.get();
    std::optional<std::map<std::string, zip_uint64_t>> byName = entriesByName(archive);
    if (!byName) {
        return std::nullopt;
    }
    for (const ZipEntry& entry : entries) {
        zip_source_t* content =
            zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        if (!content) {
            return std::nullopt;
        }
        // An entry of the name in any case is replaced where it stands.
        const auto found = byName->find(lowerAscii(entry.name));
        if (found == byName->end()) {
            const zip_int64_t added =
                zip_file_add(archive, entry.name.c_str(), content, ZIP_FL_ENC_UTF_8);
            if (added < 0) {
                zip_source_free(content);
                return std::nullopt;
            }
            byName->emplace(lowerAscii(entry.name), zip_uint64_t(added));
            continue;
        }
        if (zip_file_replace(archive, found->second, content, 0) < 0) {
            zip_source_free(content);
            return std::nullopt;
        }
        const char* name = zip_get_name(archive, found->second, 0);
        if (!name ||
            (entry.name != name &&
             zip_file_rename(archive, found->second, entry.name.c_str(), ZIP_FL_ENC_UTF_8) < 0)) {
            return std::nullopt;
        }
    }
    if (zip_close(archive) < 0) {
        return std::nullopt;
    }
    open->archive.release();
    return sourceBytes(open->source.get());
}

} // namespace sorvan::plugin
