/*
 * Checks how image lists follow the style and the screen density. An association holds two
 * collections and some lists: ChangeAll points the lists at the collection for the current style
 * and sizes them for the density passed in. The tests apply a style first, then call ChangeAll,
 * then read the lists' collection and size, because the style is global and is read at the call.
 * The fixture returns to the light style after each test. The last test draws the icons of both
 * collections to a picture for viewing.
 */
#include "DataModuleSRN.h"
#include "FctStyle.h"
#include "ProcAssocVIL.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The light style is active again when the object goes.
struct LightStyleAfterwards {
    // Being a destructor, it also runs when a failed ASSERT leaves the test early.
    ~LightStyleAfterwards() { ApplyVclStyle(nullptr, "Windows"); }
};

// The list keeps the address of Collection, so the collection must outlive it.
TVirtualImageList ListOf(const TImageCollection& Collection, QStringList Names, int Size) {
    TVirtualImageList List;
    List.ImageCollection = &Collection;
    SetImageListSize(&List, Size, Size);
    for (const QString& Name : Names)
        List.Add(Name);
    return List;
}

// Demands a pixel of more than half opacity, so an icon that rendered to nothing, or to a faint
// haze, does not count.
bool HasOpaquePixel(const QImage& Image) {
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (Image.pixelColor(x, y).alpha() > 128)
                return true;
    return false;
}

QSize SizeOf(const TVirtualImageList& List) {
    return {List.Width, List.Height};
}

class ImageListsByStyle : public ::testing::Test {
protected:
    // The collections come before the lists because the lists' initialisers take their addresses,
    // and members are built in order of declaration. Third has the same kind of images as Light
    // but is not handed to the associations, so its lists must keep their collection.
    TImageCollection Light{false};
    TImageCollection Dark{true};
    TImageCollection Third{false};
    TVirtualImageList Small = ListOf(Light, {"ItemAdd", "ItemDel"}, 13);
    TVirtualImageList Menu = ListOf(Dark, {"Cut", "Copy"}, 16);
    TVirtualImageList Other = ListOf(Third, {"Find"}, 16);
    LightStyleAfterwards Restore;
};

TEST_F(ImageListsByStyle, SizeRuleByDensity) {
    struct TCase {
        const char* Name;
        QSize Source;
        int ToPPI;
        int FromPPI;
        QSize Expected;
    };
    // Plain rounding does not satisfy this table: 13 × 1.5 = 19.5 is expected as 19, but 15 × 1.5
    // = 22.5 as 23. Likewise 13 × 1.505 = 19.565 gives 19 and 13 × 1.52 = 19.76 gives 20. Without
    // a source size the list's own 12 is scaled to 18. A zero default density, or a product too
    // large for an int such as 16 × 2,000,000,000, returns the list's size unscaled.
    const TCase Cases[] = {
        {"13 at 96", {13, 13}, 96, 96, {13, 13}},
        {"13 at 144", {13, 13}, 144, 96, {19, 19}},
        {"13 at 192", {13, 13}, 192, 96, {26, 26}},
        {"15 at 144", {15, 15}, 144, 96, {23, 23}},
        {"16 at 144", {16, 16}, 144, 96, {24, 24}},
        {"13 at a ratio of 1.505", {13, 13}, 301, 200, {19, 19}},
        {"13 at a ratio of 1.52", {13, 13}, 304, 200, {20, 20}},
        {"13 by 15 at 144", {13, 15}, 144, 96, {20, 23}},
        {"no source: the list's size", {}, 144, 96, {18, 18}},
        {"zero default density", {16, 16}, 144, 0, {12, 12}},
        {"overflow", {16, 16}, 2'000'000'000, 1, {12, 12}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(ImageListSizeForPPI(Case.Source, {12, 12}, Case.ToPPI, Case.FromPPI),
                  Case.Expected);
    }
}

TEST_F(ImageListsByStyle, LightStyleAtTheDefaultDensityChangesNothing) {
    ApplyVclStyle(nullptr, "Windows");
    // Menu starts on the dark collection and must stay there, since the light style by itself
    // moves nothing. The null entry shows that gaps in the list are skipped.
    TProcAssocVIL Association(&Light, &Dark, {&Small, &Menu, nullptr, &Other});
    Association.ChangeAll(96);
    EXPECT_EQ(Small.ImageCollection, &Light);
    EXPECT_EQ(Menu.ImageCollection, &Dark);
    EXPECT_EQ(SizeOf(Small), QSize(13, 13));
    EXPECT_EQ(SizeOf(Menu), QSize(16, 16));
}

TEST_F(ImageListsByStyle, DarkStyleMovesTheListsOfBothCollections) {
    ApplyVclStyle(nullptr, "Calypso");
    ASSERT_TRUE(IsDarkStyle());
    TProcAssocVIL Association(&Light, &Dark, {&Small, &Menu, nullptr, &Other});
    Association.ChangeAll(96);
    EXPECT_EQ(Small.ImageCollection, &Dark);
    EXPECT_EQ(Menu.ImageCollection, &Dark);
    EXPECT_EQ(Other.ImageCollection, &Third);
    // The items keep their order and names across the switch, and the image is found in the new
    // collection.
    EXPECT_EQ(Small.Item(1).Name, "ItemDel");
    EXPECT_FALSE(Small.Image(1).isNull());

    ApplyVclStyle(nullptr, "Windows");
    Association.ChangeAll(96);
    EXPECT_EQ(Small.ImageCollection, &Light);
    // Menu began on Dark, yet the return from the dark style puts it on Light: the starting
    // collection is not remembered.
    EXPECT_EQ(Menu.ImageCollection, &Light);
    EXPECT_EQ(Other.ImageCollection, &Third);
}

TEST_F(ImageListsByStyle, ListsAreSizedOncePerDensity) {
    TProcAssocVIL Association(&Light, &Dark, {&Small, &Menu, &Other});
    Association.ChangeAll(144);
    // 13 × 1.5 is expected as 19 and 16 × 1.5 as 24, as in the table of the size rule.
    EXPECT_EQ(SizeOf(Small), QSize(19, 19));
    EXPECT_EQ(SizeOf(Menu), QSize(24, 24));
    EXPECT_EQ(SizeOf(Other), QSize(24, 24));
    // Same density again: nothing is resized.
    SetImageListSize(&Small, 40, 40);
    Association.ChangeAll(144);
    EXPECT_EQ(SizeOf(Small), QSize(40, 40));
    Association.ChangeAll(192);
    // 26 is twice the source size of 13, so the 40 set in between has no influence.
    EXPECT_EQ(SizeOf(Small), QSize(26, 26));
    EXPECT_EQ(SizeOf(Menu), QSize(32, 32));
}

TEST_F(ImageListsByStyle, ListWithoutImagesScalesItsOwnSize) {
    TVirtualImageList Empty;
    Empty.ImageCollection = &Light;
    SetImageListSize(&Empty, 10, 20);
    TProcAssocVIL Association(&Light, &Dark, {&Empty});
    // With no image to take a source size from, 10 by 20 is multiplied by 1.5.
    Association.ChangeAll(144);
    EXPECT_EQ(SizeOf(Empty), QSize(15, 30));
}

TEST_F(ImageListsByStyle, StyleOfASingleListFromTheDataModule) {
    TDataModuleSRN Module;
    TVirtualImageList OnDark = ListOf(Module.ImageCollect_DK, {"Paste"}, 16);
    ApplyVclStyle(nullptr, "Windows");
    // The light style leaves even a list of the dark collection alone; only the dark style below
    // switches one. The same pointer comes back both times.
    EXPECT_EQ(Module.GetVirtualImageListAccordingToBkgStyle(&OnDark), &OnDark);
    EXPECT_EQ(OnDark.ImageCollection, &Module.ImageCollect_DK);

    TVirtualImageList OnLight = ListOf(Module.ImageCollect_LT, {"Paste"}, 13);
    ApplyVclStyle(nullptr, "Calypso");
    EXPECT_EQ(Module.GetVirtualImageListAccordingToBkgStyle(&OnLight), &OnLight);
    EXPECT_EQ(OnLight.ImageCollection, &Module.ImageCollect_DK);
    EXPECT_EQ(SizeOf(OnLight), QSize(13, 13));
    EXPECT_EQ(Module.GetVirtualImageListAccordingToBkgStyle(nullptr), nullptr);
}

TEST_F(ImageListsByStyle, FormAssociationAddsTheSharedLists) {
    // The shared module is global, so one left over from another test would spoil the first half.
    ASSERT_EQ(DataModuleSRN(), nullptr);
    {
        // No data module: nothing to act on.
        TAssocVIL Association({&Small});
        Association.ChangeAll(144);
        EXPECT_EQ(SizeOf(Small), QSize(13, 13));
    }
    CreateDataModuleSRN();
    // The reference is valid only until FreeDataModuleSRN, which is why the association below
    // lives in an inner scope that ends before it.
    TDataModuleSRN& Module = *DataModuleSRN();
    {
        TAssocVIL Association({&Menu});
        Association.ChangeAll(144);
        EXPECT_EQ(SizeOf(Menu), QSize(24, 24));
        EXPECT_EQ(SizeOf(Module.VIL_AddDelMove_LT_Min), QSize(19, 19));
        EXPECT_EQ(SizeOf(Module.VIL_Common_LT_Min), QSize(24, 24));
        EXPECT_EQ(SizeOf(Module.VIL_Lay_LT_Enab), QSize(24, 24));
        // This shared list keeps its 16 pixels at 144, unlike the three before it.
        EXPECT_EQ(SizeOf(Module.VIL_CommonGrid_LT_Enab), QSize(16, 16));
    }
    FreeDataModuleSRN();
}

TEST_F(ImageListsByStyle, SharedListsHoldTheirImages) {
    TDataModuleSRN Module;
    EXPECT_EQ(Module.VIL_AddDelMove_LT_Min.Count(), 4);
    EXPECT_EQ(Module.VIL_AddDelMove_LT_Min.Item(2).Name, "ItemMoveUp");
    EXPECT_EQ(Module.VIL_Lay_LT_Enab.Count(), 4);
    EXPECT_EQ(Module.VIL_CommonGrid_LT_Enab.Count(), 20);
    EXPECT_GT(Module.VIL_Common_LT_Min.Count(), 0);
    for (const TVirtualImageList* List :
         {&Module.VIL_AddDelMove_LT_Min, &Module.VIL_Lay_LT_Enab, &Module.VIL_Common_LT_Min,
          &Module.VIL_CommonGrid_LT_Enab})
        for (int i = 0; i < List->Count(); ++i) {
            SCOPED_TRACE(List->Item(i).Name.toStdString());
            EXPECT_FALSE(List->Image(i).isNull());
        }
    QImage Picture;
    EXPECT_TRUE(TProcDataModule::GetBitmap32bit(&Module.VIL_CommonGrid_LT_Enab, 0, Picture, 50));
    EXPECT_EQ(Picture.size(), QSize(16, 16));
    EXPECT_EQ(Picture.format(), QImage::Format_ARGB32);
    // The list holds 20 images, so index 20 is the first one past the end; it is refused, as is a
    // missing list.
    EXPECT_FALSE(TProcDataModule::GetBitmap32bit(&Module.VIL_CommonGrid_LT_Enab, 20, Picture, 0));
    EXPECT_FALSE(TProcDataModule::GetBitmap32bit(nullptr, 0, Picture, 0));
}

// Every icon of both collections at 96 and 144 pixels per inch, on a light
// and on a dark background: one row per collection, background and density.
TEST_F(ImageListsByStyle, ScreenshotOfEveryIcon) {
    const TImageCollection Collections[] = {TImageCollection(false), TImageCollection(true)};
    const QColor Backgrounds[] = {QColor(0xf4, 0xf4, 0xf4), QColor(0x2b, 0x2d, 0x33)};
    const int Count = Collections[0].Count();
    ASSERT_GE(Count, 40);
    constexpr int Cell = 52; // the 32-pixel program icon is 48 pixels at 144
    // Two collections, two backgrounds and two densities make the eight rows. Both collections are
    // drawn with the count of the first.
    QImage Sheet(Count * Cell, 8 * Cell, QImage::Format_RGB32);
    QPainter Painter(&Sheet);
    int Row = 0;
    for (const TImageCollection& Collection : Collections)
        for (const QColor& Background : Backgrounds)
            for (const int PPI : {96, 144}) {
                // A new QImage is uninitialised, so each strip is filled before its icons are
                // drawn.
                Painter.fillRect(0, Row * Cell, Sheet.width(), Cell, Background);
                for (int i = 0; i < Count; ++i) {
                    const QSize Size =
                        ImageListSizeForPPI(Collection.SourceSize(i), {16, 16}, PPI, 96);
                    const QImage Icon = Collection.Render(i, Size);
                    SCOPED_TRACE(Collection.Name(i).toStdString());
                    ASSERT_FALSE(Icon.isNull());
                    EXPECT_TRUE(HasOpaquePixel(Icon));
                    // The offset of 3 keeps the largest icon inside its cell: 3 + 48 = 51 of 52
                    // pixels.
                    Painter.drawImage(i * Cell + 3, Row * Cell + 3, Icon);
                }
                ++Row;
            }
    // The painter is finished before the sheet is saved, so that all drawing has reached the
    // image.
    Painter.end();
    const QDir Folder(QCoreApplication::applicationDirPath());
    ASSERT_TRUE(Folder.mkpath("screenshots"));
    const QString Path = Folder.filePath("screenshots/icons.png");
    ASSERT_TRUE(Sheet.save(Path)) << Path.toStdString();
}

} // namespace
