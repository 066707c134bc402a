/*
 * Checks how font names and sizes are read from a font file, limited on small desktops and passed
 * on to fonts, grids and shared dialog texts. A test writes the font file into the fixture's
 * folder, puts a FakeMonitorSet in place, reads the file into a TIniFonts and checks its getters
 * or the targets it fills. The monitor set must exist before the read, because the size limit
 * depends on the desktop at that moment. The screen fonts are global, so the fixture puts them
 * back.
 */
#include "FileTestFixture.h"
#include "FisLmbFonts.h"
#include "LangTestSupport.h"
#include "Monitors.h"
#include "ScreenFonts.h"
#include "TestMonitors.h"

#include <QList>

namespace {

// The work area equals the bounds, and only a monitor starting at 0 is primary, so a desktop list
// needs one with left 0.
MonitorInfo monitor(int left, int width, int height) {
    MonitorInfo m;
    m.bounds = ScreenRect::fromXYWH(left, 0, width, height);
    m.workArea = m.bounds;
    m.primary = left == 0;
    return m;
}

const QList<MonitorInfo> SmallDesktop{monitor(0, 1366, 768)};
const QList<MonitorInfo> WideDesktop{monitor(0, 1920, 1080)};
// Side by side the two span 2732 pixels. The tests expect this desktop to keep the file's sizes,
// though each monitor alone has the size of the small one.
const QList<MonitorInfo> TwoSmallMonitors{monitor(0, 1366, 768), monitor(1366, 1366, 768)};

// Keeps the screen's fonts as they were before the test.
class ScreenFontsGuard {
public:
    // The handler is removed before name and size are restored. Otherwise the restoring calls
    // could run a handler that a test left behind, such as one holding a reference to a local that
    // no longer exists.
    ~ScreenFontsGuard() {
        for (int i = 0; i < 3; ++i) {
            fonts_[i]->OnChange = nullptr;
            fonts_[i]->setName(names_[i]);
            fonts_[i]->setSize(sizes_[i]);
        }
    }

private:
    // Must stay the first member: names_ and sizes_ are initialized through these pointers, in
    // declaration order.
    TScreenFont* fonts_[3] = {&Screen::MenuFont(), &Screen::MessageFont(), &Screen::HintFont()};
    QString names_[3] = {fonts_[0]->name(), fonts_[1]->name(), fonts_[2]->name()};
    int sizes_[3] = {fonts_[0]->size(), fonts_[1]->size(), fonts_[2]->size()};
};

class RecordingGrid : public TGridFontTarget {
public:
    void SetFontInGrid(const QString& fontName, int rowFontSize, int headerFontSize,
                       int extraRowHeight) override {
        // Puts the four arguments into one string, so "MS Reference Sans Serif 8 8 0" reads as row
        // size 8, header size 8 and no extra row height.
        call = QStringLiteral("%1 %2 %3 %4")
                   .arg(fontName)
                   .arg(rowFontSize)
                   .arg(headerFontSize)
                   .arg(extraRowHeight);
    }
    QString call;
};

class IniFontsTest : public FileTest {
protected:
    QString writeFontFile(const QByteArray& text) {
        return folder.writeFile(QStringLiteral("Sorvan.afl"), text);
    }

    // Destroyed with the fixture, after the locals of the test body, so a TIniFonts made there has
    // let go of the screen fonts before they are restored.
    ScreenFontsGuard screenFonts;
};

} // namespace

TEST_F(IniFontsTest, TheLanguageSectionOrOthersIsRead) {
    const QString afl = writeFontFile("[Sorvan-english.lng]\r\nWinFontName=Arial\r\n"
                                      "TabHeadSize=11\r\n[Others]\r\nWinFontName=Verdana\r\n"
                                      "RapFontName=Consolas\r\nAboutFontSize=abc\r\n");
    FakeMonitorSet monitors(WideDesktop);
    TIniFonts english;
    // The section is looked up by the file name without its folder, here [Sorvan-english.lng].
    english.ReadAsocFontNamesFromFile(afl, QStringLiteral("/programs/Sorvan-english.lng"));
    EXPECT_EQ(english.WinFontName(), QStringLiteral("Arial"));
    EXPECT_EQ(english.TabHeadSize(), 11);
    // The sections are not merged: RapFontName stands only in [Others], so the English object
    // keeps its default and does not take Consolas.
    EXPECT_EQ(english.RapFontName(), QStringLiteral("Courier New"));

    TIniFonts romanian;
    romanian.ReadAsocFontNamesFromFile(afl, QStringLiteral("Sorvan-romana.lng"));
    EXPECT_EQ(romanian.WinFontName(), QStringLiteral("Verdana"));
    EXPECT_EQ(romanian.RapFontName(), QStringLiteral("Consolas"));
    EXPECT_EQ(romanian.AboutFontSize(), 9); // not a number: the default

    // Neither section: nothing changes.
    TIniFonts none;
    none.ReadAsocFontNamesFromFile(writeFontFile("[Sorvan-deutsch.lng]\r\nWinFontSize=12\r\n"),
                                   QStringLiteral("Sorvan-romana.lng"));
    EXPECT_EQ(none.WinFontName(), QStringLiteral("MS Reference Sans Serif"));
}

TEST_F(IniFontsTest, SmallDesktopsGetSizesOfAtMostEightPoints) {
    const QString afl = writeFontFile(
        "[Others]\r\nWinFontSize=12\r\nDBWFontSize=11\r\nOptFontSize=7\r\nRapFontSize=10\r\n");
    struct Case {
        const QList<MonitorInfo>& desktop;
        int win, dbw, opt, rap;
    };
    // On the small desktop 12 and 10 are cut to 8, while 7 is already below the limit and stays.
    // The other two desktops keep the sizes of the file.
    const Case cases[] = {
        {SmallDesktop, 8, 11, 7, 8},
        {WideDesktop, 12, 11, 7, 10},
        {TwoSmallMonitors, 12, 11, 7, 10},
    };
    for (const Case& c : cases) {
        // Made anew for each row and before the read, so that the sizes are limited for this row's
        // desktop.
        FakeMonitorSet monitors(c.desktop);
        TIniFonts fonts;
        fonts.ReadAsocFontNamesFromFile(afl, QStringLiteral("any.lng"));
        EXPECT_EQ(fonts.WinFontSize(), c.win);
        EXPECT_EQ(fonts.OptFontSize(), c.opt);
        EXPECT_EQ(fonts.RapFontSize(), c.rap);
        RecordingGrid grid;
        fonts.SetXStringGridFonts(grid, false);
        EXPECT_EQ(grid.call, c.win == 8 ? QStringLiteral("MS Reference Sans Serif 8 8 0")
                                        : QStringLiteral("MS Reference Sans Serif 9 10 0"));
    }

    // Without a font file the initial sizes stay, even on a small desktop.
    FakeMonitorSet monitors(SmallDesktop);
    TIniFonts fonts;
    fonts.ReadAsocFontNamesFromFile(path("missing.afl"), QStringLiteral("any.lng"));
    EXPECT_EQ(QList<int>({fonts.WinFontSize(), fonts.OptFontSize(), fonts.TabHeadSize(),
                          fonts.TabFontSize(), fonts.DBGFontSize(), fonts.RapFontSize(),
                          fonts.AboutFontSize()}),
              QList<int>({10, 9, 10, 9, 8, 9, 9}));
    RecordingGrid grid;
    fonts.SetXStringGridFonts(grid, true);
    EXPECT_EQ(grid.call, QStringLiteral("MS Reference Sans Serif 9 9 0"));
    // Here 8 is a lower bound: 6 is raised to it, while 11 passes even though the small desktop is
    // still in place.
    EXPECT_EQ(TIniFonts::SetWinFontSize(6), 8);
    EXPECT_EQ(TIniFonts::SetWinFontSize(8), 8);
    EXPECT_EQ(TIniFonts::SetWinFontSize(11), 11);
}

TEST_F(IniFontsTest, FontsTakeNameAndSizeAtTheChosenDensity) {
    TIniFonts fonts;
    QFont report(QStringLiteral("Arial"), 20);
    fonts.SetFontToRap(report);
    EXPECT_EQ(report.family(), QStringLiteral("Courier New"));
    EXPECT_EQ(report.pointSize(), 9);

    // Once a density is set, the size goes into the font as pixels instead of points: 9 * 144 / 72
    // = 18, a point being 1/72 inch.
    fonts.SetPixelsPerInch(144);
    QFont atDensity;
    fonts.SetFontToRap(atDensity);
    EXPECT_EQ(atDensity.pixelSize(), 18); // 9 points at 144 pixels per inch

    // An empty name or a size of 0 leaves the font as it is.
    FakeMonitorSet monitors(WideDesktop);
    fonts.ReadAsocFontNamesFromFile(writeFontFile("[Others]\r\nWinFontName=\r\nRapFontSize=0\r\n"),
                                    QStringLiteral("any.lng"));
    // Each call has one unusable value: the window font lacks a name, the report font a size. The
    // usable half is held back too, so neither the family nor the size changes.
    QFont untouched(QStringLiteral("Arial"), 20);
    fonts.SetFontToWin(untouched);
    fonts.SetFontToRap(untouched);
    EXPECT_EQ(untouched.family(), QStringLiteral("Arial"));
    EXPECT_EQ(untouched.pointSize(), 20);
}

TEST_F(IniFontsTest, TheScreenFontsFollowTheWindowFont) {
    bool earlierHandlerRan = false;
    Screen::MenuFont().OnChange = [&earlierHandlerRan] { earlierHandlerRan = true; };
    {
        FakeMonitorSet monitors(WideDesktop);
        TIniFonts fonts;
        fonts.ReadAsocFontNamesFromFile(writeFontFile("[Others]\r\nWinFontName=Verdana\r\n"
                                                      "WinFontSize=11\r\nOptFontSize=10\r\n"
                                                      "AboutFontName=Tahoma\r\n"),
                                        QStringLiteral("any.lng"));
        SharedTextsGuard texts;
        // One call spreads the values: the window font reaches the message font and the dialog
        // texts, OptFontSize reaches the hint font and the find texts, and AboutFontName reaches
        // the about box.
        fonts.SetFontInUsualForms();
        EXPECT_EQ(Screen::MessageFont().name(), QStringLiteral("Verdana"));
        EXPECT_EQ(Screen::MessageFont().size(), 11);
        EXPECT_EQ(Screen::HintFont().size(), 10);
        EXPECT_EQ(AboutBoxTexts().fontName, QStringLiteral("Tahoma"));
        EXPECT_EQ(AboutBoxTexts().secondFontName, QStringLiteral("Verdana"));
        EXPECT_EQ(MsgContShared().fontSize, 11);
        EXPECT_EQ(FindReplaceTexts().fontSize, 10);
        EXPECT_EQ(MsgDlgTexts().inputFontName, QStringLiteral("Verdana"));

        // From here on the menu and hint fonts turn a foreign name back into Verdana but accept a
        // new size, while the message font accepts a new name as well.
        Screen::MenuFont().setName(QStringLiteral("Arial"));
        EXPECT_EQ(Screen::MenuFont().name(), QStringLiteral("Verdana"));
        Screen::MenuFont().setSize(14);
        EXPECT_EQ(Screen::MenuFont().size(), 14);
        Screen::HintFont().setName(QStringLiteral("Arial"));
        EXPECT_EQ(Screen::HintFont().name(), QStringLiteral("Verdana"));
        Screen::MessageFont().setName(QStringLiteral("Arial"));
        EXPECT_EQ(Screen::MessageFont().name(), QStringLiteral("Arial"));
        // The handler set at the start is replaced, not chained, so none of the menu font changes
        // above may reach it.
        EXPECT_FALSE(earlierHandlerRan);
    }
    // The earlier handler is back once the fonts object is gone.
    Screen::MenuFont().setName(QStringLiteral("Arial Black"));
    EXPECT_TRUE(earlierHandlerRan);
}
