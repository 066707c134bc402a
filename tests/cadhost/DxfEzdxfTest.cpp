// The host's DXF against ezdxf, a DXF library independent of this code: a
// drawing the host writes must pass ezdxf's audit and read back with the same
// tables and entities, and a drawing ezdxf writes must read the same here.
#include "DrawingSummary.h"
#include "DxfFile.h"
#include "EveryKindDrawing.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace cadhost::test {
namespace {

const std::string Python = "/usr/bin/python3";
const std::string Script = std::string(CADHOST_TEST_DIR) + "/ezdxf/drawing_summary.py";

bool ezdxfAvailable() {
    return std::system((Python + " -c 'import ezdxf' 2>/dev/null").c_str()) == 0;
}

// The script's output lines; fails the test when the script fails.
std::vector<std::string> runScript(const std::string& mode, const std::string& file) {
    const std::string command =
        "PYTHONIOENCODING=utf-8 " + Python + " '" + Script + "' " + mode + " '" + file + "'";
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return lines;
    }
    std::string output;
    std::array<char, 4096> buffer;
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), n);
    EXPECT_EQ(pclose(pipe), 0) << command;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

class DxfEzdxf : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ezdxfAvailable())
            GTEST_SKIP() << Python << " has no ezdxf (Debian package python3-ezdxf)";
        folder_ = std::filesystem::temp_directory_path() /
                  ("cadhost-ezdxf-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string file(const std::string& name) const { return (folder_ / name).string(); }

private:
    std::filesystem::path folder_;
};

TEST_F(DxfEzdxf, WrittenDrawingPassesTheAuditAndReadsTheSame) {
    const Drawing drawing = drawingWithEveryKind();
    ASSERT_EQ(saveDxfFile(drawing, file("host.dxf")), "");
    std::vector<std::string> lines = runScript("check", file("host.dxf"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "AUDIT errors=0 fixes=0");
    // ezdxf adds the layer Defpoints to every drawing it reads.
    std::erase_if(lines, [](const std::string& line) {
        return line.starts_with("AUDIT") || line.starts_with("LAYER Defpoints ");
    });
    EXPECT_EQ(lines, drawingSummary(drawing));
}

TEST_F(DxfEzdxf, DrawingWrittenByEzdxfReadsTheSame) {
    const std::vector<std::string> expected = runScript("make", file("ezdxf.dxf"));
    const DxfReadResult read = loadDxfFile(file("ezdxf.dxf"));
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(drawingSummary(*read.drawing), expected);
}

} // namespace
} // namespace cadhost::test
