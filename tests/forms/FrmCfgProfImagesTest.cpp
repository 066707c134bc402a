// The options form's tool bar and legend images in the style it shows.
#include "CfgFormFixture.h"
#include "DataModuleSRN.h"
#include "FctStyle.h"
#include "FormChild.h"
#include "FrmCfgProf.h"
#include "UtilImg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

class FrmCfgProfImagesTest : public CfgFormFixture {
protected:
    FrmCfgProfImagesTest() {
        if (!DataModuleSRN())
            CreateDataModuleSRN();
    }
};

QImage Premultiplied(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage Drawn(const TImageCollection& collection, const char* name, int side) {
    return Premultiplied(
        collection.Render(collection.IndexOf(QString::fromLatin1(name)), QSize(side, side)));
}

// The row buttons of the omitted codes and of the three grids, the zoom
// buttons of both samples and the sheets' legend titles show the images of
// the style read from the settings, and of a style chosen in the form.
TEST_F(FrmCfgProfImagesTest, ButtonsAndLegendsShowTheImagesOfTheActiveStyle) {
    const TDataModuleSRN& module = *DataModuleSRN();
    ASSERT_NE(Drawn(module.ImageCollect_LT, "ItemAdd", 13),
              Drawn(module.ImageCollect_DK, "ItemAdd", 13));
    ASSERT_NE(Drawn(module.ImageCollect_LT, "ZoomAll", 16),
              Drawn(module.ImageCollect_DK, "ZoomAll", 16));
    writeSetting("VclStyle", QStringLiteral("Windows10 Dark"), "General setting");
    TFormCfgProf form;
    ASSERT_EQ(form.pixelsPerInch(), 96);
    ASSERT_TRUE(IsDarkStyle());
    struct Shown {
        const char* button;
        const char* image;
        int side;
    };
    const Shown buttons[] = {
        {"ToolButtonPlanLstCod_Add", "ItemAdd", 13},
        {"ToolButtonPlanLstCod_Down", "ItemMoveDown", 13},
        {"ToolButtonLstMJoin_Del", "ItemDel", 13},
        {"ToolButtonLstMJoin_Up", "ItemMoveUp", 13},
        {"ToolButtonPL_SelRubAdd", "ItemAdd", 13},
        {"ToolButtonPT_SelRubDown", "ItemMoveDown", 13},
        {"ToolButtonPL_ZoomAll", "ZoomAll", 16},
        {"ToolButtonPT_Pan", "Pan", 16},
    };
    const auto expectImagesOf = [&](const TImageCollection& collection) {
        for (const Shown& shown : buttons) {
            SCOPED_TRACE(shown.button);
            const QIcon icon = Child<QToolButton>(form, shown.button)->icon();
            ASSERT_FALSE(icon.isNull());
            EXPECT_EQ(Premultiplied(icon.pixmap(QSize(shown.side, shown.side)).toImage()),
                      Drawn(collection, shown.image, shown.side));
        }
        // A folded legend shows its first title icon.
        for (const char* legend : {"FrameLegPL", "FrameLegPT"}) {
            SCOPED_TRACE(legend);
            const QLabel* title = Child<QLabel>(*Child<QWidget>(form, legend), "ImageLegTop");
            EXPECT_EQ(Premultiplied(title->pixmap().toImage()),
                      Drawn(collection, "ItemMoveDown", 16));
        }
    };
    expectImagesOf(module.ImageCollect_DK);

    emit Child<QComboBox>(form, "ComboBoxVclStyles")->textActivated(QStringLiteral("Windows"));
    QCoreApplication::processEvents();
    ASSERT_FALSE(IsDarkStyle());
    expectImagesOf(module.ImageCollect_LT);
}

} // namespace
