/*
 * Checks how TPrevProfSettings stores and reloads its list width and switches through an ini file.
 * Apply and Load both take the screen density, so a width saved at one density is rescaled when
 * loaded at another.
 */
#include "FrmPrevProfSettings.h"

#include "MyIniFis.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(PrevProfSettingsTest, ListWidthIsRescaledFromItsDensityAndKeptInItsRange) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Sorvan.ini"));
    {
        TIniFis ini(file, true, true);
        TPrevProfSettings settings;
        settings.Load(ini, 144);
        // Equals 240 at 96 pixels per inch: 240 * 144 / 96 = 360.
        EXPECT_EQ(settings.ListWidth, 360) << "the design width at 144 pixels per inch";
        EXPECT_TRUE(settings.UseZoomSel);
        EXPECT_FALSE(settings.ViewSchem);
    }
    struct Case {
        const char* name;
        int storedWidth, storedPpi, ppi, width;
    };
    // A width of 300 stored at 96 becomes 300 * 192 / 96 = 600 at 192. The rows share one file,
    // each overwriting the width and density of the row before.
    const Case cases[] = {
        {"same density", 300, 96, 96, 300},
        {"stored at 96, shown at 192", 300, 96, 192, 600},
        {"below the range", 100, 96, 96, PrevProfMinListWidth},
        {"above the range", 900, 96, 96, PrevProfMaxListWidth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            TIniFis ini(file, false, true);
            TPrevProfSettings stored;
            stored.ListWidth = c.storedWidth;
            stored.Apply(ini, c.storedPpi);
        }
        TIniFis ini(file, true, true);
        TPrevProfSettings settings;
        settings.Load(ini, c.ppi);
        EXPECT_EQ(settings.ListWidth, c.width);
    }
}

TEST(PrevProfSettingsTest, ApplyWritesWhatLoadReads) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Sorvan.ini"));
    TPrevProfSettings written;
    // ViewSchem and UseZoomSel are set against the defaults seen in the first test, so values that
    // were never stored would show up as a failure.
    written.ViewSchem = true;
    written.ViewDim = true;
    written.NoShowMsgZref = true;
    written.UseZoomSel = false;
    {
        TIniFis ini(file, false, true);
        written.Apply(ini, 96);
    }
    TIniFis ini(file, true, true);
    TPrevProfSettings read;
    read.Load(ini, 96);
    EXPECT_TRUE(read.ViewSchem);
    EXPECT_TRUE(read.ViewDim);
    EXPECT_TRUE(read.NoShowMsgZref);
    EXPECT_FALSE(read.UseZoomSel);
}
