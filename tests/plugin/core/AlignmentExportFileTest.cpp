// The alignment's rows and records through the export file, byte for byte
// against the golden files.
#include "AlignmentExportCases.h"
#include "CoreTestDrawing.h"
#include "TempFolder.h"

#include "ExportFile.h"
#include "ExportFileWriter.h"

#include <gtest/gtest.h>

namespace {

using namespace sorvan::plugin;

using AlignmentExportFile = CoreTestDrawing;

TEST_F(AlignmentExportFile, RowsAndRecordsMatchTheGoldenFiles) {
    TempFolder folder;
    for (const sorvan::plugin::AlignmentExportCase& c : sorvan::plugin::kAlignmentExportCases) {
        SCOPED_TRACE(c.golden);
        const auto file = folder / c.golden;
        ASSERT_EQ(OpenExportFile(file.u16string(), u"", 0, u"UNICODE"), 1);
        ExportFileWriter out;
        c.write(out);
        ASSERT_EQ(CloseExportFile(u""), 1);
        EXPECT_EQ(readBytes(file),
                  readBytes(std::string(SORVAN_PLUGIN_TEST_DATA) + "/alignment/" + c.golden));
    }
}

} // namespace
