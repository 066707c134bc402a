#include "DxfFile.h"

#include "DxfWriter.h"

#include <AtomicFile.h>
#include <FileLocks.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace cadhost {

DxfReadResult loadDxfFile(const std::string& path, const HostProfile& profile) {
    std::error_code folderError;
    if (std::filesystem::is_directory(path, folderError)) {
        DxfReadResult result;
        result.error = path + " is a folder, not a drawing";
        return result;
    }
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
    if (content.view().empty()) {
        DxfReadResult result;
        result.error = path + " is empty: no drawing to open";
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
    if (platform::fileLocks().isLocked(path, platform::LockWay::WriteExclusive))
        return "cannot write " + path + ": the file is read-only or in use";
    if (!platform::replaceFileContent(path, writeDxf(drawing)))
        return "cannot write " + path + ": " + std::strerror(errno);
    return {};
}

} // namespace cadhost
