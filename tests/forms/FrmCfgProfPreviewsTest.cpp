#include "FrmCfgProfPreviews.h"
#include "CfgFormFixture.h"
#include "FrmCfgProf.h"

#include "CfgProfFolder.h"
#include "DialogAnswers.h"
#include "Draw2D.h"
#include "DrawPrevProf.h"
#include "EditReal.h"
#include "FctStyle.h"
#include "FormChild.h"
#include "FormLangCheck.h"
#include "FormScreenshot.h"
#include "FrameLegenda.h"

#include "MyIniFis.h"
#include "ProfCfgFile.h"
#include "ProgramRun.h"
#include "RecordingMessageSink.h"
#include "TempProgramFolder.h"
#include "ZoomToReady.h"
#include <core/CfgPreviewValues.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The options form over a program folder of its own, with a band table that
// names the bands of the default band lists.
class FrmCfgProfPreviewsTest : public CfgFormFixture {
protected:
    FrmCfgProfPreviewsTest() {
        QStringList bands;
        for (int i = 0; i < 15; ++i)
            bands << QStringLiteral("Rubrica %1;Band %1;0").arg(i);
        folder.writeTextFile(QStringLiteral("Sorvan.rtb"), bands, platform::TextEncoding::Utf16LE);
    }
    // Typed, as the user does.
    static void typeText(TFormCfgProf& form, const char* name, const QString& text) {
        auto* edit = Child<QLineEdit>(form, QString::fromLatin1(name));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    static int DrawnObjects(TFormCfgProf& form, TCfgSample sample) {
        return form.Previews().View(sample)->Container2D().CountObj();
    }
};

// The samples draw nothing until the form is first activated; then both
// are drawn, and the page's changes reach them.
TEST_F(FrmCfgProfPreviewsTest, NoRefreshReachesTheSamplesBeforeFirstActivation) {
    TFormCfgProf form;
    const TCfgPLRec before = form.Previews().Samples().PrevCfgPL();
    auto* drawCodes = Child<QCheckBox>(form, "CheckBoxPL_DateTabDrawCod");
    drawCodes->click();
    Child<QCheckBox>(form, "CheckBoxPT_DateTabDrawCod")->click();
    setText(form, "EditPL_ObjCodId", QStringLiteral("OB"));
    EXPECT_EQ(DrawnObjects(form, TCfgSample::Longitudinal), 0);
    EXPECT_EQ(DrawnObjects(form, TCfgSample::CrossSection), 0);
    EXPECT_EQ(form.Previews().Samples().PrevCfgPL(), before);
    EXPECT_EQ(Child<QLabel>(form, "LabelPL_ObjCodEx")->text(), QStringLiteral("Ex."));
    EXPECT_TRUE(Child<QWidget>(form, "ImagePT_PrevEti")->property("dashed").isNull());

    activate(form);
    EXPECT_GT(DrawnObjects(form, TCfgSample::Longitudinal), 0);
    EXPECT_GT(DrawnObjects(form, TCfgSample::CrossSection), 0);
    EXPECT_EQ(Child<QLabel>(form, "LabelPL_ObjCodEx")->text(),
              QStringLiteral("Ex. OB123, OB-123, OB12a, OB_12a"));
    for (int click = 0; click < 2; ++click) {
        drawCodes->click();
        EXPECT_EQ(form.Previews().Samples().PrevCfgPL().IsDrawCodes, drawCodes->isChecked());
    }
    setText(form, "EditPL_ObjCodId", QString());
    EXPECT_EQ(Child<QLabel>(form, "LabelPL_ObjCodEx")->text(), QStringLiteral("Ex. 1, 2, 3 ..."));
}

// A view back in its ready mode releases its zoom buttons and hides its
// cursor.
TEST_F(FrmCfgProfPreviewsTest, ReadyViewReleasesItsButtonsAndHidesItsCursor) {
    TFormCfgProf form;
    activate(form);
    ExpectReadyViewReleasesAndHidesItsCursor(*Child<TDraw2D>(form, "Draw2D_PL"),
                                             *Child<QToolButton>(form, "ToolButtonPL_ZoomIn"));
}

// A preview pane grows at most to the page's height less the 200 pixels kept
// for the settings above it and the splitter's handle between them.
TEST_F(FrmCfgProfPreviewsTest, PaneHeightLeavesTheSettingsAndTheHandle) {
    TFormCfgProf form;
    activate(form);
    const int page = Child<QWidget>(form, "PageControlOpt")->contentsRect().height();
    for (const char* pane : {"PL", "PT"}) {
        const int handle =
            Child<QSplitter>(form, QStringLiteral("Splitter%1_Prev").arg(pane))->handleWidth();
        ASSERT_GT(handle, 0);
        EXPECT_EQ(Child<QWidget>(form, QStringLiteral("Panel%1_Prev").arg(pane))->maximumHeight(),
                  page - 200 - handle)
            << pane;
    }
}

// The shipped language writes the example as the built-in texts do.
TEST_F(FrmCfgProfPreviewsTest, ObjectCodeExampleInTheLanguageFile) {
    const auto english = useEnglishMessages();
    TFormCfgProf form;
    activate(form);
    setText(form, "EditPL_ObjCodId", QStringLiteral("OB"));
    EXPECT_EQ(Child<QLabel>(form, "LabelPL_ObjCodEx")->text(),
              QStringLiteral("Ex. OB123, OB-123, OB12a, OB_12a"));
    setText(form, "EditPL_ObjCodId", QString());
    EXPECT_EQ(Child<QLabel>(form, "LabelPL_ObjCodEx")->text(), QStringLiteral("Ex. 1, 2, 3 ..."));
}

// A data-text height reaches the sample only with the whole configuration.
TEST_F(FrmCfgProfPreviewsTest, UnlistedValuesWaitForTheWholeConfiguration) {
    TFormCfgProf form;
    activate(form);
    const double before = form.Previews().Samples().PrevCfgPL().HtxtCalc;
    setText(form, "EditRealPL_DateHtxt", QStringLiteral("4.5"));
    Child<QCheckBox>(form, "CheckBoxPL_DateTabForceW")->click();
    EXPECT_EQ(form.Previews().Samples().PrevCfgPL().HtxtCalc, before);
    TProfCfgFile model;
    model.CfgPL.HtxtCalc = 4.5;
    form.SetProfCfgFile(model);
    EXPECT_EQ(form.Previews().Samples().PrevCfgPL().HtxtCalc, 4.5);
}

// A model loaded, or the default values, reach the samples whole: a value
// the page's lists do not hold included.
TEST_F(FrmCfgProfPreviewsTest, ALoadedModelAndTheDefaultValuesReachTheSamples) {
    TProfCfgFile model;
    model.CfgPL.HtxtCalc = 4.5;
    // A single band: the page's grid shrinks.
    model.CfgRub.LstRubPL1 = model.CfgRub.LstRubPL1.section(u';', 0, 0) + u';';
    model.CfgRub.LstRubPL2.clear();
    ASSERT_TRUE(model.WriteCfgToFile(folder.filePath(QStringLiteral("ModelRoads.cfg"))));
    TFormCfgProf form;
    activate(form);
    const double initial = form.Previews().Samples().PrevCfgPL().HtxtCalc;
    ASSERT_NE(initial, 4.5);
    form.SelectPage(1);
    QCoreApplication::processEvents();
    QScrollBar* bar = form.CurrentScrollBox()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(0);
    pickModel(form, "ButtonLoadModel", "MN_Model1");
    QCoreApplication::processEvents();
    EXPECT_EQ(form.Previews().Samples().PrevCfgPL().HtxtCalc, 4.5);
    EXPECT_GT(DrawnObjects(form, TCfgSample::Longitudinal), 0);
    EXPECT_EQ(bar->value(), 0) << "a load scrolls no page to its band grid's end";

    // "Valori implicite": 510 Yes, 511 Yes, 512 No.
    for (const char* answer : {"Yes", "Yes", "No"})
        user.reply(QString::fromLatin1(answer));
    pickModel(form, "ButtonLoadModel", "MN_Default7");
    EXPECT_EQ(form.Previews().Samples().PrevCfgPL().HtxtCalc, TProfCfgFile().CfgPL.HtxtCalc);
}

// The rows of the label sample's picture beyond the circle: solid or dashed.
// The chainage text and the circle take up to about two thirds of the width
// (more with a wide font), so only the last quarter is measured.
double LineInkShare(const QImage& picture) {
    const QRgb background = picture.pixel(picture.width() - 1, 0);
    double best = 0;
    for (int y = 0; y < picture.height(); ++y) {
        int ink = 0;
        const int from = picture.width() * 3 / 4;
        for (int x = from; x < picture.width() - 2; ++x)
            ink += picture.pixel(x, y) != background;
        best = std::max(best, double(ink) / (picture.width() - 2 - from));
    }
    return best;
}

TEST_F(FrmCfgProfPreviewsTest, PlanLineTypeDashesTheLabelSampleAndUnitsItsChainage) {
    TFormCfgProf form;
    activate(form);
    form.SelectPage(2);
    QCoreApplication::processEvents();
    auto* sample = Child<QWidget>(form, "ImagePT_PrevEti");
    const std::pair<const char*, bool> types[] = {
        {"DASHED", true}, {"continuous", false}, {"", false}, {"HIDDEN", true}};
    for (const auto& [type, dashed] : types) {
        SCOPED_TRACE(type);
        typeText(form, "EditPT_TipLinSectPlan", QString::fromLatin1(type));
        EXPECT_EQ(sample->property("dashed").toBool(), dashed);
        const double share = LineInkShare(sample->grab().toImage());

        if (dashed)
            EXPECT_LT(share, 0.7);
        else
            EXPECT_GT(share, 0.95);
    }
    // The chainage follows the units page.
    const QImage before = sample->grab().toImage();
    setText(form, "EditUM_DenKm", QStringLiteral("Mile"));
    QCoreApplication::processEvents();
    EXPECT_NE(sample->grab().toImage(), before);
}

// A click on the mark section's heading is a click on its check box.
TEST_F(FrmCfgProfPreviewsTest, MarkHeadingClickTogglesItsCheckBox) {
    writeConfiguration([](TProfCfgFile& cfg) { cfg.CfgPL.IsDrawMark = false; });
    TFormCfgProf form;
    activate(form);
    form.SelectPage(1);
    auto* heading = Child<QLabel>(form, "LabelPL_DrawMark");
    auto* check = Child<QCheckBox>(form, "CheckBoxPL_DrawMark");
    EXPECT_FALSE(Child<QWidget>(form, "ImagePL_DrawMark")->isEnabled());
    EXPECT_FALSE(Child<QWidget>(form, "EditRealPL_DrawMarkHtxt")->isEnabled());
    QTest::mouseClick(heading, Qt::LeftButton);
    EXPECT_TRUE(check->isChecked());
    EXPECT_TRUE(Child<QWidget>(form, "ImagePL_DrawMark")->isEnabled());
    EXPECT_TRUE(Child<QWidget>(form, "EditRealPL_DrawMarkHtxt")->isEnabled());
    EXPECT_TRUE(form.Previews().Samples().PrevCfgPL().IsDrawMark);
}

// The previews' colour and heights are the form's settings.
TEST_F(FrmCfgProfPreviewsTest, PreviewColourAndHeightsComeFromTheSettings) {
    writeSetting("Preview BgrColor", 0x303030);
    writeSetting("HeightPrevPL", 200);
    writeSetting("HeightPrevPT", 240);
    {
        TFormCfgProf form;
        activate(form);
        for (const TCfgSample sample : {TCfgSample::Longitudinal, TCfgSample::CrossSection})
            EXPECT_EQ(form.Previews().View(sample)->Color(), TColor(0x303030));
        form.SelectPage(1);
        QCoreApplication::processEvents();
        EXPECT_EQ(form.Previews().PaneHeight(1), 200);
        form.SelectPage(2);
        QCoreApplication::processEvents();
        EXPECT_EQ(form.Previews().PaneHeight(2), 240);
        form.reject();
    }
    TIniFis ini(ProgramRun().files.settingsFile, true, true);
    EXPECT_EQ(
        ini.ReadInteger(QStringLiteral("FormCfgProf setting"), QStringLiteral("HeightPrevPT"), 0),
        240);
}

// A preview whose page was not shown keeps its height: closing writes it back
// as read, not the height of a pane never laid out.
TEST_F(FrmCfgProfPreviewsTest, AHeightOfAPageNotShownIsKept) {
    writeSetting("HeightPrevPT", 240);
    {
        TFormCfgProf form;
        activate(form);
        form.SelectPage(1);
        QCoreApplication::processEvents();
        form.reject();
    }
    TIniFis ini(ProgramRun().files.settingsFile, true, true);
    EXPECT_EQ(
        ini.ReadInteger(QStringLiteral("FormCfgProf setting"), QStringLiteral("HeightPrevPT"), 0),
        240);
}

// The sheets page's legends fold when the page is left or clicked.
TEST_F(FrmCfgProfPreviewsTest, SheetLegendsFoldWhenThePageIsLeftOrClicked) {
    TFormCfgProf form;
    activate(form);
    ExpectLangTableNamesResolve(form, CfgPreviewLangTable());
    QWidget* content = form.findChild<QScrollArea*>(QStringLiteral("ScrollBoxTab4"))->widget();
    auto* legend = Child<TFrameLegenda>(form, "FrameLegPL");
    form.SelectPage(3);
    legend->SetExpanded(true);
    form.SelectPage(3);
    EXPECT_TRUE(legend->IsExpanded());
    form.SelectPage(0);
    EXPECT_FALSE(legend->IsExpanded());
    form.SelectPage(3);
    legend->SetExpanded(true);
    QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_FALSE(legend->IsExpanded());
}

// Both samples as the user sees them below their pages.
TEST_F(FrmCfgProfPreviewsTest, SampleScreenshots) {
    writeSetting("Preview BgrColor", 0xFFFFFF);
    writeConfiguration([](TProfCfgFile& cfg) {
        cfg.CfgPL.CodIdObj = QStringLiteral("OB");
        cfg.CfgPT.IsDrawKmEti = true;
        cfg.CfgPT.TipLinPlan = QStringLiteral("DASHED");
    });
    TFormCfgProf form;
    activate(form);
    form.SelectPage(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(SaveFormScreenshot(form.grab().toImage(),
                                   QStringLiteral("options-sample-longitudinal.png")));
    form.CurrentScrollBox()->ensureWidgetVisible(Child<QWidget>(form, "ImagePL_DrawMark"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(
        SaveFormScreenshot(form.grab().toImage(), QStringLiteral("options-sample-marks.png")));
    form.SelectPage(2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(SaveFormScreenshot(form.grab().toImage(),
                                   QStringLiteral("options-sample-cross-section.png")));
    form.CurrentScrollBox()->ensureWidgetVisible(Child<QWidget>(form, "ImagePT_PrevEti"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(
        SaveFormScreenshot(form.grab().toImage(), QStringLiteral("options-sample-labels.png")));
}

} // namespace
