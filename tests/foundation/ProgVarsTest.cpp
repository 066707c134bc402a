/*
 * Covers two pieces of start-up settings: moving stored form positions to a new screen density,
 * and remembering the chosen language file for the run. Rescaling compares the density kept in the
 * ini file with the one the screen reports, which the first fixture supplies through a replaceable
 * source. The language record reads the file once and afterwards answers from memory, except that
 * its own write changes both.
 */
#include "ProgVars.h"
#include "FakeFileLocks.h"
#include "FileTestFixture.h"
#include "LangFileRecord.h"
#include "MyIniFis.h"
#include "ScreenDensity.h"

#include <QtText.h>

namespace {

// The source installed by the fixture reads this on every call, so a test changes the density by
// assigning to it. The destructor sets it back to 96 for the next test.
int screenDpi = 96;

class ProgVarsRescaleTest : public FileTest {
protected:
    ProgVarsRescaleTest() {
        SetScreenPixelsPerInchSource([] { return screenDpi; });
    }
    ~ProgVarsRescaleTest() override {
        SetScreenPixelsPerInchSource(nullptr);
        screenDpi = 96;
    }
    QString iniPath() const { return path(QStringLiteral("Sorvan.ini")); }
};

} // namespace

TEST_F(ProgVarsRescaleTest, PlacementsFollowTheScreenDensity) {
    folder.writeFile("Sorvan.ini",
                     utf16("[General setting]\r\nScreenDpi=96\r\n"
                           "[FormCfgProf setting]\r\nLeft=100\r\nRight=700\r\nTop=-8\r\n"
                           "[FormEditLay setting]\r\nLeft=10\r\nDPI=120\r\n"
                           "[FormPrevProf setting]\r\nLeft=100\r\n"
                           "[Other setting]\r\nLeft=100\r\n"));
    screenDpi = 144;
    RescaleIniFormPositions(iniPath());
    TIniFis ini(iniPath(), true);
    EXPECT_EQ(ini.ReadInteger("General setting", "ScreenDpi", 0), 144);
    // Positions grow by 144 / 96: 100 becomes 150 and 700 becomes 1050. The negative Top stays,
    // and the missing Bottom is not created.
    EXPECT_EQ(ini.ReadInteger("FormCfgProf setting", "Left", 0), 150);
    EXPECT_EQ(ini.ReadInteger("FormCfgProf setting", "Right", 0), 1050);
    EXPECT_EQ(ini.ReadInteger("FormCfgProf setting", "Top", 0), -8);
    EXPECT_FALSE(ini.ValueExists("FormCfgProf setting", "Bottom"));
    EXPECT_EQ(ini.ReadInteger("FormCfgProf setting", "DPI", 0), 96);
    // The factor comes from ScreenDpi, not from the section's own DPI: 10 * 144 / 96 = 15, where
    // 144 / 120 would give 12.
    EXPECT_EQ(ini.ReadInteger("FormEditLay setting", "Left", 0), 15);
    EXPECT_EQ(ini.ReadInteger("FormEditLay setting", "DPI", 0), 120);
    // This form's position is not scaled; it only gains the old density as its DPI.
    EXPECT_EQ(ini.ReadInteger("FormPrevProf setting", "Left", 0), 100);
    EXPECT_EQ(ini.ReadInteger("FormPrevProf setting", "DPI", 0), 96);
    EXPECT_EQ(ini.ReadInteger("Other setting", "Left", 0), 100);
    EXPECT_FALSE(ini.SectionExists("FormRapPct setting"));

    // The next start at the same density changes nothing.
    const QByteArray after = readBytes(iniPath());
    RescaleIniFormPositions(iniPath());
    EXPECT_EQ(readBytes(iniPath()), after);
}

TEST_F(ProgVarsRescaleTest, NothingIsWrittenWithoutAChangeOrWhenTheFileIsHeld) {
    // A missing file counts as written at 96 dpi, so at 96 there is nothing to do and no file is
    // made.
    RescaleIniFormPositions(iniPath());
    EXPECT_FALSE(QFile::exists(iniPath()));

    screenDpi = 120;
    RescaleIniFormPositions(iniPath());
    EXPECT_EQ(TIniFis(iniPath(), true).ReadInteger("General setting", "ScreenDpi", 0), 120);

    platform::FakeFileLocks locks;
    SetFileLockTest(&locks);
    // While another copy holds the file, the rescaling is given up silently: no bytes change, and
    // no error or question appears.
    locks.hold(platform::toPath(iniPath()), platform::LockWay::ReadWriteExclusive);
    const QByteArray before = readBytes(iniPath());
    screenDpi = 144;
    RescaleIniFormPositions(iniPath());
    EXPECT_EQ(readBytes(iniPath()), before);
    EXPECT_TRUE(messages.errors.isEmpty());
    EXPECT_TRUE(messages.questions.isEmpty());
}
class ProgVarsFileTest : public FileTest {};

TEST_F(ProgVarsFileTest, TheChosenLanguageFileIsReadOncePerRun) {
    const QString ini = path("Sorvan.ini");
    folder.writeFile("Sorvan.ini",
                     utf16("[Product info]\r\nLanguageFile=  Sorvan-english.lng  \r\n"));
    ChosenLanguageFile record;
    EXPECT_EQ(record.read(ini), "Sorvan-english.lng");
    // A change made to the file behind the record's back is not seen during the run.
    folder.writeFile("Sorvan.ini", utf16("[Product info]\r\nLanguageFile=other.lng\r\n"));
    EXPECT_EQ(record.read(ini), "Sorvan-english.lng");

    record.write("lang/Sorvan-deutsch.lng", ini);
    EXPECT_EQ(record.read(ini), "lang/Sorvan-deutsch.lng");
    EXPECT_EQ(TIniFis(ini, true).ReadString("Product info", "LanguageFile", ""),
              "lang/Sorvan-deutsch.lng");

    ChosenLanguageFile missing;
    EXPECT_EQ(missing.read(path("none.ini")), "");
    // Writing first reads the record, then remembers the new name.
    ChosenLanguageFile fresh;
    fresh.write("x.lng", path("new.ini"));
    EXPECT_EQ(fresh.read(path("new.ini")), "x.lng");
}
