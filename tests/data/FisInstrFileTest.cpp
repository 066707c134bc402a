/*
 * Loads instrument definitions from INI files into the shared InstrList and checks them in two
 * steps: that sections and keys arrive in the right fields, and that the shipped definitions write
 * point files and read them back. A TCoo picks its definition by position in that list, so the
 * order of sections matters. The list and the program folder are global, which is why the fixture
 * clears the one and restores the other after a test.
 */
#include "FisInstrFile.h"

#include "CooListTestSupport.h"
#include "FisCoo.h"
#include "FisInstr.h"
#include "ProgramPaths.h"
#include <TextFileTestSupport.h>

#include <TempProgramFolder.h>

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class FisInstrFileTest : public ::testing::Test {
protected:
    void TearDown() override {
        InstrList().clear();
        // Runs while the temporary folder member still exists, so the program folder never refers
        // to a folder that is already gone.
        ProgramPaths::setProgramFolder(savedFolder);
    }

    // Taken when the fixture is constructed, before a test body can set another program folder.
    const QString savedFolder = ProgramPaths::programFolder();
    TempProgramFolder folder;
};

} // namespace

// Second stands before First in the file and must stay at index 0: sections are neither sorted nor
// merged. FormatData occurs twice in it, and the first value wins.
TEST_F(FisInstrFileTest, SectionsBecomeTheInstrumentsInFileOrder) {
    const QString name =
        folder.writeFile(QStringLiteral("instr.ini"), "[Second]\r\n"
                                                      "Descr=Two lines\r\n"
                                                      "Ext=dat\r\n"
                                                      "Port=2\r\nBaudrate=9600\r\nDataBits=8\r\n"
                                                      "StopBits=1\r\nParity=2\r\nFlowCtrl=1\r\n"
                                                      "AcceptAlphaChar=1\r\nSupress0=1\r\n"
                                                      "FormatData=1 PPPP/2 NNNN EEEE/\r\n"
                                                      "TextMask1=1/2\r\nTextMask2=^1\r\n"
                                                      "LinIniTx=A^/\r\nLinFinTx=Z/\r\n"
                                                      "FormatData=a later key is ignored\r\n"
                                                      "[First]\r\n"
                                                      "FormatData=PPPP NNNN/\r\n");
    ASSERT_TRUE(LoadInstrFile(name));
    ASSERT_EQ(InstrList().size(), 2);
    const InstrRec& a = InstrList()[0];
    EXPECT_EQ(a.Nume, QStringLiteral("Second"));
    EXPECT_EQ(a.Descr, QStringLiteral("Two lines"));
    EXPECT_EQ(a.Ext, QStringLiteral("dat"));
    EXPECT_EQ((std::vector<int>{a.Port, a.Baudrate, a.DataBits, a.StopBits, a.Parity, a.FlowCtrl}),
              (std::vector<int>{2, 9600, 8, 1, 2, 1}));
    EXPECT_TRUE(a.AcceptAlphaChar);
    EXPECT_TRUE(a.Supress0);
    EXPECT_EQ(a.FormatData, QStringLiteral("1 PPPP/2 NNNN EEEE/"));
    EXPECT_EQ(a.TextMask1, QStringLiteral("1/2"));
    EXPECT_EQ(a.TextMask2, QStringLiteral("^1"));
    EXPECT_EQ(a.LinIniTx, QStringLiteral("A^/"));
    EXPECT_EQ(a.LinFinTx, QStringLiteral("Z/"));
    const InstrRec& b = InstrList()[1];
    // This section gives only FormatData, so it shows what missing keys yield: false for flags and
    // 0 for numbers.
    EXPECT_EQ(b.Nume, QStringLiteral("First"));
    EXPECT_EQ(b.FormatData, QStringLiteral("PPPP NNNN/"));
    EXPECT_FALSE(b.AcceptAlphaChar);
    EXPECT_FALSE(b.Supress0);
    EXPECT_EQ(b.Baudrate, 0);
    EXPECT_NE(TTradCoo::Create(1), nullptr);

    // A failed load does not keep the earlier definitions: the two instruments loaded above are
    // gone afterwards.
    EXPECT_FALSE(LoadInstrFile(folder.filePath(QStringLiteral("missing.ini"))));
    EXPECT_TRUE(InstrList().isEmpty());
    // A folder in place of a file fails in the same way.
    EXPECT_FALSE(LoadInstrFile(folder.path()));
    EXPECT_TRUE(InstrList().isEmpty());
}

// The shipped definitions, loaded as the program loads them at start, carry
// a point list to a file and back.
TEST_F(FisInstrFileTest, ShippedInstrumentsSaveAndLoadPointFiles) {
    // The definitions are expected beside the test executable and are copied, so the test works in
    // its own program folder.
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + u'/' + InstrFileName,
                            folder.filePath(InstrFileName)));
    // Has to come before loading, because LoadProgramInstruments takes no path and depends on the
    // program folder.
    ProgramPaths::setProgramFolder(folder.path());
    ASSERT_TRUE(LoadProgramInstruments());
    const std::vector<TRecCoo> points = {
        CodedPoint(QStringLiteral("12"), 512345.678, 234567.89, 101.25, QStringLiteral("K1")),
        CodedPoint(QStringLiteral("7"), -1.5, 2, -3.125, QStringLiteral("BORD")),
    };
    // back holds what survives the trip: a layout without height or code returns 0 and an empty
    // code for them, so it can differ from the points written.
    struct Case {
        const char* what;
        QByteArray bytes;
        std::vector<TRecCoo> back;
    };
    // Coordinates are written as digits without a decimal point, the last three being decimals:
    // 512345.678 becomes 0512345678 and -1.5 becomes -000001500. The second layout sets the sign
    // in a column apart and pads with blanks.
    const Case cases[] = {
        {"Fixed columns",
         "000012 0512345678 0234567890\n"
         "000007 -000001500 0000002000\n",
         {CodedPoint(QStringLiteral("12"), 512345.678, 234567.89, 0, {}),
          CodedPoint(QStringLiteral("7"), -1.5, 2, 0, {})}},
        {"Fixed columns with height and code",
         "12       + 512345678 + 234567890 + 101250 K1\n"
         "7        -      1500 +      2000 -   3125 BORD\n",
         points},
        {"Two lines per point",
         "BEGIN\n"
         "1 000012\n2 0512345678 0234567890 0101250\n"
         "1 000007\n2 -000001500 0000002000 -003125\n"
         "END\n",
         {CodedPoint(QStringLiteral("12"), 512345.678, 234567.89, 101.25, {}),
          CodedPoint(QStringLiteral("7"), -1.5, 2, -3.125, {})}},
    };
    // Cases are matched to the shipped instruments by position and name, so adding, removing or
    // reordering a definition needs the same change here.
    ASSERT_EQ(InstrList().size(), qsizetype(std::size(cases)));
    for (int type = 0; type < int(std::size(cases)); ++type) {
        const Case& c = cases[type];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(InstrList()[type].Nume, QString::fromLatin1(c.what));
        const QString name = folder.filePath(QStringLiteral("points.txt"));
        // type selects the entry of InstrList that lays out the file; the reader below needs the
        // same one.
        TCoo out(name, u';', type, 0, 3, 3, 3, 3, puMeter, false, false);
        Fill(out, points);
        ASSERT_TRUE(out.SaveToTipFile());
        EXPECT_EQ(FileBytes(name).toStdString(), c.bytes.toStdString());
        TCoo in(name, u';', type, 0, 3, 3, 3, 3, puMeter, false, false);
        ASSERT_EQ(in.LoadFromFile(), CooLoaded);
        ASSERT_EQ(in.Size(), int(c.back.size()));
        for (int i = 0; i < in.Size(); ++i) {
            const TRecCoo got = in.GetE(i);
            EXPECT_EQ(got.dp, c.back[i].dp) << i;
            EXPECT_DOUBLE_EQ(got.x, c.back[i].x) << i;
            EXPECT_DOUBLE_EQ(got.y, c.back[i].y) << i;
            EXPECT_DOUBLE_EQ(got.z, c.back[i].z) << i;
            EXPECT_EQ(got.cod1, c.back[i].cod1) << i;
        }
    }
}
