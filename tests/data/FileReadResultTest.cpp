// Every reader of outside files answers with the one result shape, and its
// designed entry keeps its number (and its FileReadError) on top of it.
#include "FileReadResult.h"
#include "FileReadError.h"
#include "FisCod.h"
#include "FisCoo.h"
#include "FisGeoCoo.h"
#include "FisInstrFile.h"
#include "FisLay.h"
#include "FisRtb.h"
#include "ProfCfgFile.h"
#include "TempProgramFolder.h"
#include "TextFileTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Only the file and its format vary between the cases; the other settings stay fixed so that a
// differing result comes from the file.
FileReadResult ReadPlaneList(const QString& file, int tipFile) {
    TCoo list(file, u';', tipFile, 0, 3, 3, 3, 3, puMeter, false, false);
    return list.ReadFile();
}

// Runs the readers over files that are good, missing, unreadable or broken and compares status,
// code and line. The table is the contract: a changed reader must still match its row.
TEST(FileReadResultTest, ReadersAnswerWithStatusCodeMessageAndLine) {
    TempProgramFolder folder;
    const QString missing = folder.filePath(QStringLiteral("none.txt"));
    const QString brokenXml = folder.writeFile(
        QStringLiteral("broken.xml"), "<?xml version=\"1.0\"?>\n<points "
                                      "version=\"1.0\">\n<pnt>P1,1,2,3</pnt>\n<pnt>\n</points>\n");
    const QString points = folder.writeFile(QStringLiteral("points.csv"), "P1;1;2;3;A\r\n");
    // The file is readable but holds nothing that counts as a code, which must give BadContent and
    // not Read.
    const QString noCodes = folder.writeFile(QStringLiteral("codes.cod"), "; only a comment\r\n");
    struct Case {
        const char* name;
        // Stored as a function so that the read happens inside the loop, under the trace and the
        // throw check. The lambdas capture the paths by reference, which is valid because those
        // locals outlive the loop.
        std::function<FileReadResult()> read;
        FileReadStatus status;
        int code;
        qint64 line;
    };
    // The code alone is ambiguous: CooNothingLoaded comes with both Unreadable and BadContent, and
    // an unreadable code file carries CodFileMissing, so callers must look at the status. Missing
    // files also differ by reader. Layers and configuration fall back to their own contents and
    // count as Read, while points, codes and instruments answer NoFile.
    const Case cases[] = {
        {"points read", [&] { return ReadPlaneList(points, CooTipCsv); }, FileReadStatus::Read, 0,
         0},
        {"points without a name", [&] { return ReadPlaneList(QStringLiteral(" "), CooTipCsv); },
         FileReadStatus::NoFile, CooNoFileName, 0},
        {"points missing", [&] { return ReadPlaneList(missing, CooTipCsv); },
         FileReadStatus::NoFile, CooFileMissing, 0},
        {"points unreadable", [&] { return ReadPlaneList(UnreadableFile, CooTipBlank); },
         FileReadStatus::Unreadable, CooNothingLoaded, 0},
        {"points in broken XML", [&] { return ReadPlaneList(brokenXml, CooTipXml); },
         FileReadStatus::BadContent, CooNothingLoaded, 5},
        {"geographic points unreadable",
         [] {
             TGeoCoo list(UnreadableFile, false, u' ', false, false, true);
             return list.ReadFile();
         },
         FileReadStatus::Unreadable, CooNothingLoaded, 0},
        {"geographic points missing",
         [&] {
             TGeoCoo list(missing, false, u' ', false, false, true);
             return list.ReadFile();
         },
         FileReadStatus::NoFile, CooFileMissing, 0},
        {"codes missing", [&] { return TCodTable().Read(missing); }, FileReadStatus::NoFile,
         CodFileMissing, 0},
        {"codes unreadable", [] { return TCodTable().Read(UnreadableFile); },
         FileReadStatus::Unreadable, CodFileMissing, 0},
        {"codes without a code line", [&] { return TCodTable().Read(noCodes); },
         FileReadStatus::BadContent, CodFileWithoutCodes, 0},
        {"layers unreadable", [] { return TLayTable().ReadLayFile(UnreadableFile); },
         FileReadStatus::Unreadable, 0, 0},
        {"layers missing: the point layers", [&] { return TLayTable().ReadLayFile(missing); },
         FileReadStatus::Read, 0, 0},
        {"bands unreadable", [] { return TRtbTable().ReadRubFile(UnreadableFile); },
         FileReadStatus::Unreadable, 0, 0},
        {"instruments missing", [&] { return ReadInstrFile(missing); }, FileReadStatus::NoFile, 0,
         0},
        {"instruments unreadable", [] { return ReadInstrFile(UnreadableFile); },
         FileReadStatus::Unreadable, 0, 0},
        {"configuration unreadable", [] { return TProfCfgFile().ReadCfg(UnreadableFile, true); },
         FileReadStatus::Unreadable, 0, 0},
        {"configuration missing: its values", [&] { return TProfCfgFile().ReadCfg(missing, true); },
         FileReadStatus::Read, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileReadResult result;
        // These readers must turn an unreadable file into a status instead of throwing. A throw
        // here ends the whole test, so later rows are not run.
        ASSERT_NO_THROW(result = c.read());
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.ok(), c.status == FileReadStatus::Read);
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.line, c.line);
        // A message is present exactly when the read failed, so callers may show it without asking
        // for the status first.
        EXPECT_EQ(result.message.isEmpty(), result.ok()) << result.message.toStdString();
        if (c.status == FileReadStatus::Unreadable) {
            // The message must name the file, so that a user can tell which one could not be read.
            EXPECT_TRUE(result.message.contains(UnreadableFile));
        }
    }
}

// The designed entries are thin wrappers: the same numbers, and the
// FileReadError their callers tell apart.
TEST(FileReadResultTest, DesignedEntriesKeepTheirNumbersAndThrowForUnreadableFiles) {
    TempProgramFolder folder;
    TCoo list(folder.filePath(QStringLiteral("none.txt")), u';', CooTipCsv, 0, 3, 3, 3, 3, puMeter,
              false, false);
    // The plain number is returned, with no exception for a missing file.
    EXPECT_EQ(list.LoadFromFile(), CooFileMissing);
    TCodTable codes;
    // The entries differ in how they report an unreadable file: codes and configuration throw
    // FileReadError, layers and bands return false. A caller has to handle the form its reader
    // uses.
    EXPECT_THROW(codes.Load(UnreadableFile), FileReadError);
    EXPECT_FALSE(TLayTable().LoadLayFile(UnreadableFile));
    EXPECT_FALSE(TRtbTable().LoadRubFile(UnreadableFile));
    TProfCfgFile cfg;
    EXPECT_THROW(cfg.ReadCfgFromFile(UnreadableFile, true), FileReadError);
    // After the throw the object can still be asked and must not claim a loaded configuration.
    EXPECT_FALSE(cfg.CfgLoaded());
}

} // namespace
