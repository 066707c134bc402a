#include "FrmCfgProfSettings.h"

#include "FrmPrevDrawSettings.h"
#include "FrmPrevProfSettings.h"
#include "Monitors.h"
#include "MulDiv.h"
#include "MyIniFis.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString Section = QStringLiteral("FormCfgProf setting");

TCfgProfSettings Written() {
    TCfgProfSettings settings;
    settings.Bounds = ScreenRect::fromXYWH(40, 50, 900, 640);
    settings.LeftBtnWidth = 200;
    settings.HeightPrevPL = 300;
    settings.HeightPrevPT = 240;
    settings.GridCols = {TIntegerArray{40, 260, 60}, TIntegerArray{20, 100, 80}};
    return settings;
}

// Every pixel size of a loaded settings record, in one list; the grids'
// numbering columns are no stored sizes.
QList<int> PixelSizes(const TCfgProfSettings& settings) {
    QList<int> sizes{settings.Bounds.width(), settings.Bounds.height(), settings.LeftBtnWidth,
                     settings.HeightPrevPL, settings.HeightPrevPT};
    for (const TIntegerArray& widths : settings.GridCols)
        sizes << widths.mid(1);
    return sizes;
}

QList<int> Scaled(const QList<int>& sizes, int numerator, int denominator) {
    QList<int> scaled;
    for (const int size : sizes)
        scaled << MulDiv(size, numerator, denominator);
    return scaled;
}

TCfgProfSettings LoadAt(const QString& file, int ppi) {
    TIniFis ini(file, true, true);
    TCfgProfSettings read;
    // The grids' own widths, replaced by every width stored.
    read.GridCols = {TIntegerArray{30, 244, 50}, TIntegerArray{30, 244, 50}};
    read.Load(ini, ppi, QStringLiteral("Windows"));
    return read;
}

} // namespace

// Sizes written at one density are read at the form's: rescaled from the
// stored density, also when no placement was stored beside it.
TEST(FrmCfgProfSettingsTest, PixelSizesAreRescaledFromTheStoredDensity) {
    struct Case {
        int writtenAt;
        int readAt;
        bool withBounds;
    };
    for (const Case c : {Case{96, 144, true}, Case{144, 144, true}, Case{144, 96, true},
                         Case{120, 120, true}, Case{144, 144, false}, Case{96, 120, false}}) {
        SCOPED_TRACE(testing::Message() << c.writtenAt << " dpi read at " << c.readAt
                                        << (c.withBounds ? "" : ", no bounds"));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Sorvan.ini"));
        TCfgProfSettings written = Written();
        if (!c.withBounds)
            written.Bounds = ScreenRect();
        {
            TIniFis ini(file, false, true);
            written.Apply(ini, c.writtenAt);
        }
        const TCfgProfSettings read = LoadAt(file, c.readAt);
        EXPECT_EQ(PixelSizes(read), Scaled(PixelSizes(written), c.readAt, c.writtenAt));
        EXPECT_EQ(read.Bounds.left, written.Bounds.left) << "the place is not a size";
        for (const TIntegerArray& widths : read.GridCols)
            EXPECT_EQ(widths[0], 30) << "the numbering column keeps its width";
    }
}

// A file without a density keeps the sizes measured at the screen's.
TEST(FrmCfgProfSettingsTest, SizesWithoutAStoredDensityAreTakenAtTheScreens) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Sorvan.ini"));
    {
        TIniFis ini(file, false, true);
        Written().Apply(ini, 96);
        ini.DeleteKey(Section, QStringLiteral("DPI"));
    }
    const int screen = Monitors::screenPixelsPerInch();
    EXPECT_EQ(PixelSizes(LoadAt(file, screen)), PixelSizes(Written()));
}

// Where no background is stored the options form shows the one the previews
// paint, so that its OK, the colour untouched, leaves the previews as they
// were.
TEST(FrmCfgProfSettingsTest, PreviewColorWithoutAStoredOneIsThePreviewsOwn) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Sorvan.ini"));
    {
        TIniFis ini(file, false, true);
        LoadAt(file, 96).Apply(ini, 96);
    }
    TIniFis ini(file, true, true);
    TPrevProfSettings profiles;
    profiles.Load(ini, 96);
    TPrevDrawSettings sheets;
    sheets.Load(ini, 96);
    EXPECT_EQ(profiles.PreviewColor, DefaultPreviewColor);
    EXPECT_EQ(sheets.PreviewColor, DefaultPreviewColor);
}
