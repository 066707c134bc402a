/*
 * Tests the settings and dialogs that depend on a screen: the shared colour dialog's custom
 * colours, form placements in the ini file, file dialogs and the message boxes of the file layer.
 * Fake monitors supply density, display scale and position, while fake locks stand for another
 * copy holding a file. Modal dialogs are answered by a source that is installed before the dialog
 * runs. These replacements are global, so fixtures, destructors or the end of a test take them out
 * again.
 */
#include "DialogAnswers.h"
#include "FakeFileLocks.h"
#include "FctCustomColors.h"
#include "FileDialogs.h"
#include "FileTestFixture.h"
#include "IniFormPlacement.h"
#include "Monitors.h"
#include "MyIniFis.h"
#include "OnScreenServices.h"
#include "ScreenDensity.h"
#include "SharedColorDialog.h"
#include "StartPoint.h"
#include "TestMonitors.h"

#include <FileLocks.h>
#include <QtText.h>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTreeView>

#include <functional>
#include <memory>

namespace {

// The monitors stand side by side at the same height, and the work area is the whole screen, with
// no room taken by a task bar.
MonitorInfo monitorAt(int left, int ppi, bool primary) {
    MonitorInfo m;
    m.bounds = ScreenRect::fromXYWH(left, 0, 1920, 1080);
    m.workArea = m.bounds;
    m.pixelsPerInch = ppi;
    m.primary = primary;
    return m;
}

class SettingsOnScreenCustomColorsTest : public FileTest {
protected:
    // Each test gets a new shared dialog, so colours set in one do not reach the next through it.
    SettingsOnScreenCustomColorsTest() { CreateSharedColorDialog(); }
    ~SettingsOnScreenCustomColorsTest() override { FreeSharedColorDialog(); }
};

class SettingsOnScreenPlacementIniTest : public FileTest {
protected:
    // A main form set by a test is a local object and already destroyed here, so the pointer to it
    // must not stay.
    ~SettingsOnScreenPlacementIniTest() override { ProgramForm::setMainForm(nullptr); }
    // The start screen covers x from 0 to 1919 at 120 dpi, the second one x from 1920 at 144 dpi.
    // Tests tell from the density which of them was used.
    FakeMonitorSet monitors{{monitorAt(0, 120, true), monitorAt(1920, 144, false)}};
    TIniFis ini{path("p.ini"), true};
};

// Answers a file dialog: records how it was set up, then lets `act` choose.
class FileDialogAnswer final : public DialogAnswerSource {
public:
    // The object installs itself as the answer source and removes itself when destroyed, so it
    // must outlive the dialog call it is meant to answer.
    explicit FileDialogAnswer(std::function<void(QFileDialog&)> act) : act_(std::move(act)) {
        SetDialogAnswerSource(this);
    }
    ~FileDialogAnswer() override { SetDialogAnswerSource(nullptr); }
    void answer(QDialog& dialog) override {
        // The cast is unchecked: while this source is installed, only file dialogs may be run.
        auto& fileDialog = static_cast<QFileDialog&>(dialog);
        // The set-up is recorded before act_ runs, since act_ changes the selected filter and
        // file.
        nameFilters = fileDialog.nameFilters();
        selectedFilter = fileDialog.selectedNameFilter();
        suffix = fileDialog.defaultSuffix();
        acceptMode = fileDialog.acceptMode();
        fileMode = fileDialog.fileMode();
        title = fileDialog.windowTitle();
        offered = fileDialog.selectedFiles();
        act_(fileDialog);
    }
    QStringList nameFilters;
    QString selectedFilter, suffix, title;
    QStringList offered;
    QFileDialog::AcceptMode acceptMode{};
    QFileDialog::FileMode fileMode{};

private:
    std::function<void(QFileDialog&)> act_;
};

} // namespace

TEST_F(SettingsOnScreenCustomColorsTest, LoadedFromAndSavedToTheirSection) {
    const QString file = path("Sorvan.ini");
    // Only ColorB is stored, so the other entries must come out as white. The style in the other
    // section must survive the saving.
    folder.writeFile(
        "Sorvan.ini",
        utf16("[General setting]\r\nVclStyle=Dark\r\n[Custom colors]\r\nColorB=00FF00\r\n"));
    LoadCustomColors(file);
    QStringList& colors = SharedColorDialog->CustomColors;
    ASSERT_EQ(colors.size(), CustomColorCount);
    EXPECT_EQ(colors[0], "ColorA=FFFFFF");
    EXPECT_EQ(colors[1], "ColorB=00FF00");
    EXPECT_EQ(colors[15], "ColorP=FFFFFF");

    // An entry without a value is written as white, not as an empty string.
    colors[2] = "ColorC=";
    colors[3] = "ColorD=0000FF";
    SaveCustomColors(file);
    TIniFis ini(file, true);
    EXPECT_EQ(ini.Encoding(), platform::TextEncoding::Utf16LE);
    EXPECT_EQ(ini.ReadString("General setting", "VclStyle", ""), "Dark");
    EXPECT_EQ(ini.ReadString("Custom colors", "ColorB", ""), "00FF00");
    EXPECT_EQ(ini.ReadString("Custom colors", "ColorC", ""), "FFFFFF");
    EXPECT_EQ(ini.ReadString("Custom colors", "ColorD", ""), "0000FF");
    // Every colour is written, also those never changed.
    EXPECT_EQ(ini.ReadSection("Custom colors").size(), CustomColorCount);

    // Without custom colours nothing is written.
    colors.clear();
    SaveCustomColors(path("other.ini"));
    EXPECT_FALSE(QFile::exists(path("other.ini")));
}

// A settings file the user may not write keeps its bytes; the colours saved
// at the end of a form are kept for the rest of the run, without a word.
TEST_F(SettingsOnScreenCustomColorsTest, KeptForTheRunWhereTheFileMayNotBeWritten) {
    const QString file = path("Sorvan.ini");
    folder.writeFile("Sorvan.ini", utf16("[Custom colors]\r\nColorA=00FF00\r\n"));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray before = readBytes(file);
    LoadCustomColors(file);
    EXPECT_EQ(SharedColorDialog->CustomColors.value(0), "ColorA=00FF00");
    SharedColorDialog->CustomColors[1] = "ColorB=0000FF";
    SaveCustomColors(file);
    EXPECT_EQ(readBytes(file), before);
    // The file still holds only ColorA, so ColorB can come back only from what the run remembers.
    LoadCustomColors(file);
    EXPECT_EQ(SharedColorDialog->CustomColors.value(1), "ColorB=0000FF");
    // An empty list of sleeps means that the save did not wait and try again.
    EXPECT_TRUE(clock.sleeps().empty());
    EXPECT_TRUE(messages.cannotSave.isEmpty());
    EXPECT_TRUE(messages.errors.isEmpty());
}

// The colours wait for no other copy that holds the settings file (they are
// left white, and not saved), and make no settings file of their own.
TEST_F(SettingsOnScreenCustomColorsTest, NeitherWaitForAHeldFileNorMakeOne) {
    const QString file = path("Sorvan.ini");
    folder.writeFile("Sorvan.ini", utf16("[Custom colors]\r\nColorA=00FF00\r\n"));
    const QByteArray before = readBytes(file);
    platform::FakeFileLocks locks;
    SetFileLockTest(&locks);
    // The lock is held for the loading and the saving alike: loading falls back to white although
    // the file says 00FF00, and the changed ColorB is not written.
    locks.hold(platform::toPath(file), platform::LockWay::ReadWriteExclusive);
    LoadCustomColors(file);
    EXPECT_EQ(SharedColorDialog->CustomColors.value(0), "ColorA=FFFFFF");
    SharedColorDialog->CustomColors[1] = "ColorB=0000FF";
    SaveCustomColors(file);
    EXPECT_TRUE(clock.sleeps().empty()) << clock.sleeps().size() << " waits";
    EXPECT_EQ(readBytes(file), before);
    EXPECT_TRUE(messages.errors.isEmpty());
    EXPECT_TRUE(messages.questions.isEmpty());

    const QString missing = path("missing.ini");
    SaveCustomColors(missing);
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(SettingsOnScreenPlacementIniTest, PlacementKeepsTheDensityItWasMeasuredAt) {
    // The rectangle is given as left, top, right, bottom, while the keys are written as Left,
    // Right, Top, Bottom.
    WriteIniFormPlacement(&ini, "F setting", 144, {10, 20, 810, 620}, TWindowState::wsMaximized);
    EXPECT_EQ(ini.FormDPI(), 144);
    EXPECT_EQ(ini.ReadSection("F setting"),
              (QStringList{"DPI", "WindowState", "Left", "Right", "Top", "Bottom", "Scale"}));
    // The density is cleared so that the 144 found afterwards can only come from the stored DPI.
    ini.SetFormDPI(0);
    ScreenRect bounds;
    TWindowState state = TWindowState::wsNormal;
    ReadIniFormPlacement(&ini, "F setting", bounds, state);
    EXPECT_EQ(ini.FormDPI(), 144);
    EXPECT_EQ(bounds.left, 10);
    EXPECT_EQ(bounds.bottom, 620);
    EXPECT_EQ(state, TWindowState::wsMaximized);

    // A stored placement without "DPI" was measured at the screen's density.
    ini.DeleteKey("F setting", "DPI");
    ReadIniFormPlacement(&ini, "F setting", bounds, state);
    EXPECT_EQ(ini.FormDPI(), 120);
    // 9 is not a window state, so the form opens as normal.
    ini.WriteInteger("F setting", "WindowState", 9);
    ReadIniFormPlacement(&ini, "F setting", bounds, state);
    EXPECT_EQ(state, TWindowState::wsNormal);
    // A null file must be accepted; no result is checked.
    ReadIniFormPlacement(nullptr, "F setting", bounds, state);
}

// The display's scale changes every pixel a form measures: the only placement
// kept, measured at another scale, is not taken; one written before the scale
// was kept counts as measured at 100 %.
TEST_F(SettingsOnScreenPlacementIniTest, APlacementMeasuredAtAnotherDisplayScaleIsNotTaken) {
    // A placement is taken only when both scales agree. Without the Scale key the written scale
    // counts as 100, so the old file is taken at 100 % and refused at 200 %, whatever the screen
    // really had when it was written.
    const struct {
        const char* name;
        int writtenAt, readAt;
        bool keyKept, taken;
    } cases[] = {
        {"same scale", 200, 200, true, true},
        {"written at 200 %, read at 100 %", 200, 100, true, false},
        {"written at 100 %, read at 200 %", 100, 200, true, false},
        {"old file read at 100 %", 100, 100, false, true},
        {"old file read at 200 %", 100, 200, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ini.EraseSection("S setting");
        MonitorInfo screen = monitorAt(0, 96, true);
        screen.scalePercent = c.writtenAt;
        {
            // This monitor set lives only for the writing; a second one with the reading scale
            // takes its place below.
            const FakeMonitorSet at{{screen}};
            WriteIniFormPlacement(&ini, "S setting", 96, {10, 20, 970, 605},
                                  TWindowState::wsMaximized);
        }
        if (!c.keyKept)
            ini.DeleteKey("S setting", "Scale");
        screen.scalePercent = c.readAt;
        const FakeMonitorSet at{{screen}};
        ScreenRect bounds;
        TWindowState state = TWindowState::wsNormal;
        ReadIniFormPlacement(&ini, "S setting", bounds, state);
        // A placement that is not taken gives an empty rectangle and the normal state, not the
        // values passed in.
        EXPECT_EQ(bounds, (c.taken ? ScreenRect{10, 20, 970, 605} : ScreenRect()));
        EXPECT_EQ(state, c.taken ? TWindowState::wsMaximized : TWindowState::wsNormal);
    }
}

// A user moving between a laptop at 100 % and a docked screen at 200 % finds
// the form as it was left at each scale, also when the file was written
// before the scale was kept.
TEST_F(SettingsOnScreenPlacementIniTest, EachDisplayScaleFindsThePlacementLeftAtIt) {
    struct Placement {
        ScreenRect bounds;
        TWindowState state = TWindowState::wsNormal;
        int dpi = 0;
        bool operator==(const Placement&) const = default;
    };
    // The fake screen is in force as long as the returned object lives, so write and read below
    // hold it in a local for the length of their call.
    const auto atScale = [](int scalePercent) {
        MonitorInfo screen = monitorAt(0, 96, true);
        screen.scalePercent = scalePercent;
        return std::make_unique<FakeMonitorSet>(QList<MonitorInfo>{screen});
    };
    const auto write = [&](int scalePercent, const Placement& p) {
        const auto screen = atScale(scalePercent);
        WriteIniFormPlacement(&ini, "S setting", p.dpi, p.bounds, p.state);
    };
    const auto read = [&](int scalePercent) {
        const auto screen = atScale(scalePercent);
        // The starting values match none of the expected placements, so a read that leaves a field
        // untouched is noticed.
        Placement p{ScreenRect{1, 1, 1, 1}, TWindowState::wsMinimized, 0};
        ReadIniFormPlacement(&ini, "S setting", p.bounds, p.state);
        p.dpi = ini.FormDPI();
        return p;
    };
    const Placement laptop{ScreenRect::fromXYWH(20, 30, 1150, 700), TWindowState::wsNormal, 120};
    const Placement moved{ScreenRect::fromXYWH(40, 30, 1000, 650), TWindowState::wsNormal, 120};
    const Placement docked{ScreenRect::fromXYWH(10, 10, 900, 500), TWindowState::wsMaximized, 96};
    // Without a placement for the scale, the density is that of the screen, 96, and not the 120
    // stored for the other scale.
    const Placement none{ScreenRect(), TWindowState::wsNormal, 96};
    for (const bool oldFile : {false, true}) {
        SCOPED_TRACE(oldFile ? "a file written before the scale was kept"
                             : "a file with its scale");
        ini.EraseSection("S setting");
        write(100, laptop);
        if (oldFile)
            ini.DeleteKey("S setting", "Scale");
        EXPECT_EQ(read(100), laptop);
        EXPECT_EQ(read(200), none) << "nothing measured at 200 %";

        // Writing at 200 % must set the 100 % placement aside instead of replacing it, also when
        // that one has no Scale key.
        write(200, docked);
        EXPECT_EQ(read(100), laptop);
        EXPECT_EQ(read(200), docked);

        write(100, moved);
        EXPECT_EQ(read(100), moved);
        EXPECT_EQ(read(200), docked);
        // Each scale's keys once: the last writer's plain, the other's kept.
        EXPECT_EQ(ini.ReadSection("S setting").size(), 7 + 6);
    }
}

TEST_F(SettingsOnScreenPlacementIniTest,
       WithoutAPlacementTheDensityIsTheMainFormsOrTheStartMonitors) {
    // A DPI without bounds is not a placement, so this 96 must not be used.
    ini.WriteInteger("G setting", "DPI", 96);
    ScreenRect bounds{1, 1, 1, 1};
    TWindowState state = TWindowState::wsMaximized;
    ReadIniFormPlacement(&ini, "G setting", bounds, state);
    EXPECT_EQ(bounds.width(), 0);
    EXPECT_EQ(state, TWindowState::wsNormal);
    EXPECT_EQ(ini.FormDPI(), 120); // the screen's, where new forms open

    // x = 2500 lies on the second monitor, which begins at 1920, so its 144 dpi is expected.
    SetStartPoint({2500, 300});
    ReadIniFormPlacement(&ini, "G setting", bounds, state);
    EXPECT_EQ(ini.FormDPI(), 144);
    ClearStartPoint();

    // Once there is a main form, its density of 168 is used, though no monitor has it.
    ProgramForm mainForm;
    mainForm.scaleForPPI(168);
    ProgramForm::setMainForm(&mainForm);
    ReadIniFormPlacement(&ini, "G setting", bounds, state);
    EXPECT_EQ(ini.FormDPI(), 168);
}

TEST(FileDialogsTest, FiltersBecomeNameFiltersWithTheirMasks) {
    // In the masks a semicolon becomes a space and *.* becomes *, which also matches names without
    // a dot. The caption keeps its own brackets.
    EXPECT_EQ(FilterToNameFilters("Text (*.txt)|*.txt;*.csv|All (*.*)|*.*"),
              (QStringList{"Text (*.txt) (*.txt *.csv)", "All (*.*) (*)"}));
}
class SettingsOnScreenFileTest : public FileTest {};

TEST_F(SettingsOnScreenFileTest, SaveDialogChoosesTheFilterByExtensionAndReturnsTheChoice) {
    const QString chosen = path("out.csv");
    FileDialogAnswer answer([&](QFileDialog& dialog) {
        dialog.selectNameFilter(dialog.nameFilters()[1]);
        dialog.selectFile(chosen);
        // done is protected in QFileDialog but public in QDialog, so it is called through the base
        // class.
        static_cast<QDialog&>(dialog).done(QDialog::Accepted);
    });
    // The colon in the offered name must turn into a dot, giving a.b.txt. The extension .txt picks
    // the first filter and the default suffix.
    QString fileName = path("a:b.txt");
    int filterIndex = 1;
    EXPECT_TRUE(RunFileDialog(nullptr, fileName, filterIndex,
                              {"Text (*.txt)|*.txt|", "CSV (*.csv)|*.csv|", "All (*.*)|*.*|"},
                              "Save table", folder.path(), true, false));
    EXPECT_EQ(answer.acceptMode, QFileDialog::AcceptSave);
    EXPECT_EQ(answer.fileMode, QFileDialog::AnyFile);
    EXPECT_EQ(answer.title, "Save table");
    EXPECT_EQ(answer.selectedFilter, "Text (*.txt)");
    EXPECT_EQ(answer.suffix, "txt");
    EXPECT_EQ(answer.offered, QStringList{path("a.b.txt")});
    EXPECT_EQ(fileName, chosen);
    // Filter indexes count from 1, so the entry at position 1 of the Qt list comes back as 2.
    EXPECT_EQ(filterIndex, 2);
}

// The detail view shows each file's name, size, type and date whole, however
// long the locale writes them, once the folder is loaded.
TEST_F(SettingsOnScreenFileTest, DetailColumnsTakeTheWidthOfWhatTheyShow) {
    folder.writeFile(QStringLiteral("a survey drawing with a long name.dxf"), "0\nEOF\n");
    QFileDialog dialog;
    SetupFileDialog(&dialog, false, false, "Open", "", folder.path(), "", 1);
    dialog.setViewMode(QFileDialog::Detail);
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    dialog.show();
    // The folder may already have been loaded while the dialog was being shown; waiting then would
    // be for a signal that has passed. The count is therefore looked at first.
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait());
    QCoreApplication::processEvents();
    const QTreeView& view = *dialog.findChild<QTreeView*>("treeView");
    // sizeHintForColumn is protected in QTreeView but public in QAbstractItemView, hence the
    // reference to the base class.
    const QAbstractItemView& items = view;
    for (int column = 0; column < view.header()->count(); ++column)
        EXPECT_GE(view.columnWidth(column), items.sizeHintForColumn(column)) << column;
}

TEST_F(SettingsOnScreenFileTest, CancelledOpenDialogLeavesTheNameAndAllowsSeveralFiles) {
    FileDialogAnswer answer(
        [](QFileDialog& dialog) { static_cast<QDialog&>(dialog).done(QDialog::Rejected); });
    // No filter names .dat, so the one for all files is chosen, and its mask gives no default
    // suffix.
    QString fileName = "points.dat";
    int filterIndex = 1;
    QStringList files{"kept"};
    EXPECT_FALSE(RunFileDialogEx(&files, fileName, filterIndex,
                                 {"Text (*.txt)|*.txt|", "All (*.*)|*.*|"}, "Open", "", false, true,
                                 filterIndex));
    EXPECT_EQ(answer.fileMode, QFileDialog::ExistingFiles);
    EXPECT_EQ(answer.selectedFilter, "All (*.*)");
    EXPECT_EQ(answer.suffix, "");
    EXPECT_EQ(fileName, "points.dat");
    EXPECT_EQ(filterIndex, 2); // the filter FindFilterIndex chose
    // Cancelling leaves the caller's list as it was, though several files could have been chosen.
    EXPECT_EQ(files, QStringList{"kept"});
}

TEST_F(SettingsOnScreenFileTest, OnScreenTheFileLayerAsksThroughMessageBoxes) {
    FakeMonitorSet monitors{{monitorAt(0, 144, true)}};
    InstallOnScreenServices();
    EXPECT_EQ(ScreenPixelsPerInch(), 144);

    platform::FakeFileLocks locks;
    SetFileLockTest(&locks);
    const QString file = folder.writeFile("held.txt", "x");
    // A file another copy holds even for shared reading cannot be saved to, so the user is asked.
    locks.hold(platform::toPath(file), platform::LockWay::ReadShared);
    {
        ScriptedDialogAnswers answers;
        answers.reply(QStringLiteral("No"));
        EXPECT_FALSE(CheckFileAccessRetry(file, foSave, false));
        // One box only: after No the question is not repeated and the call returns false.
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_TRUE(answers.shown()[0].labels.join(' ').contains("Continue saving to file?"));
        EXPECT_EQ(answers.shown()[0].buttonNames, (QStringList{"Yes", "No"}));
    }
    // The installed services would outlast this test and its fake monitor, so the message sink and
    // the density source are removed.
    SetMessageSink(nullptr);
    SetScreenPixelsPerInchSource(nullptr);
}
