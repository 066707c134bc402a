/*
 * Checks that TPrevDrawSettings survives a trip through an ini file. The first test loads from a
 * file with nothing stored and then from one with values out of range. The second writes settings
 * with Apply and loads them into a fresh object. Writing is done in an inner block, so that the
 * TIniFis is gone before another one opens the same file.
 */
#include "FrmPrevDrawSettings.h"

#include "MyIniFis.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(PrevDrawSettingsTest, LoadTakesDefaultsAndKeepsTheListWidthInItsRange) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Sorvan.ini"));
    {
        TIniFis ini(file, true, true);
        TPrevDrawSettings settings;
        settings.Load(ini, 96);
        EXPECT_EQ(settings.ListWidth, PrevDrawDesignListWidth);
        EXPECT_EQ(settings.PageStart, QStringLiteral("1"));
        EXPECT_EQ(settings.PreviewColor, 0xFFFFFFu);
        EXPECT_TRUE(settings.Bounds.isEmpty());
        EXPECT_FALSE(settings.OptAranj.HasPosition());
    }
    {
        TIniFis ini(file, false, true);
        // The two bad values are treated differently: a width of 12 is raised to the least width,
        // while a colour of -4 is dropped for the default white.
        ini.WriteInteger(QStringLiteral("FormPrevDraw setting"), QStringLiteral("ListWidth"), 12);
        ini.WriteInteger(QStringLiteral("FormCfgProf setting"), QStringLiteral("Preview BgrColor"),
                         -4);
    }
    TIniFis ini(file, true, true);
    TPrevDrawSettings settings;
    settings.Load(ini, 96);
    EXPECT_EQ(settings.ListWidth, PrevDrawMinListWidth);
    EXPECT_EQ(settings.PreviewColor, 0xFFFFFFu) << "out of range: the default";
}

TEST(PrevDrawSettingsTest, ApplyWritesWhatLoadReads) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Sorvan.ini"));
    TPrevDrawSettings written;
    // Given as left, top, width and height, so the bottom read back is 50 + 700 = 750.
    written.Bounds = ScreenRect::fromXYWH(40, 50, 900, 700);
    written.WindowState = TWindowState::wsMaximized;
    written.ListWidth = 410;
    written.PageStart = QStringLiteral("A-3");
    written.OptAranj = {12, 34};
    {
        TIniFis ini(file, false, true);
        written.Apply(ini, 96);
    }
    TIniFis ini(file, true, true);
    TPrevDrawSettings read;
    read.Load(ini, 96);
    EXPECT_EQ(read.Bounds.left, 40);
    EXPECT_EQ(read.Bounds.bottom, 750);
    EXPECT_EQ(read.WindowState, TWindowState::wsMaximized);
    EXPECT_EQ(read.ListWidth, 410);
    EXPECT_EQ(read.PageStart, QStringLiteral("A-3"));
    EXPECT_FALSE(read.OptAranj.HasPosition()) << "kept for the run only";
}
