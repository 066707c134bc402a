/*
 * Exercises the units page of the options form and the conversions that a change between metric
 * and imperial sets off in the other edits. A test usually writes a configuration, constructs
 * TFormCfgProf, which takes its values from that configuration, then drives the controls by object
 * name and reads back texts, limits and values. The configuration has to be written before the
 * form is constructed, because the tests have no later step that loads it. Tests that click OK
 * check the reply left in ProgramRun and read the configuration file again into a fresh
 * TProfCfgFile.
 */
#include "CfgFormFixture.h"
#include "FrmCfgProf.h"
#include "MulDiv.h"

#include "CfgProfFolder.h"
#include "DialogAnswers.h"
#include "EditReal.h"
#include "FctStyle.h"
#include "FormChild.h"
#include "FormScreenshot.h"
#include "ProfCfgFile.h"
#include "ProgramRun.h"
#include "TempProgramFolder.h"
#include "XStringGrid.h"
#include "XStringGridCore.h"

#include <core/CfgBandGrid.h>
#include <core/CfgUnitConversion.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// An options form over a program folder of its own, opened on a
// configuration the test shapes.
class FrmCfgProfUnitsTest : public CfgFormFixture {
protected:
    // The length is passed along because a string_view need not end in a null character. The edit
    // belongs to the form, so the pointer must not be used after the form is gone.
    static TEditReal* real(TFormCfgProf& form, std::string_view name) {
        return Child<TEditReal>(form, QString::fromLatin1(name.data(), qsizetype(name.size())));
    }
    // QComboBox emits activated for a choice made by the user, not for setCurrentIndex, so the
    // signal is emitted by hand. The index is set first so that a slot reading the combo box finds
    // the new kind.
    static void chooseScaleKind(TFormCfgProf& form, int kind) {
        auto* combo = Child<QComboBox>(form, "ComboBoxUM_ScaleTipUM");
        combo->setCurrentIndex(kind);
        emit combo->activated(kind);
    }
};

TEST_F(FrmCfgProfUnitsTest, ImperialAndBackKeepsEveryConvertedValueWithinItsDecimals) {
    writeConfiguration([](TProfCfgFile& cfg) {
        cfg.CfgPlan.Scpl = 500;
        cfg.CfgPlan.Dmin = 0.0123;
        cfg.CfgPL.DimCapTab = 47.53;
        cfg.CfgPL.DistProfV = 12.34;
        cfg.CfgPL.HtxtMark = 3.17;
        cfg.CfgPL.DstMarkTxt = 17.25;
        cfg.CfgPL.BlocDecliv = QStringLiteral("Decliv.dwg");
        cfg.CfgPT.HtxtEti = 1.91;
        cfg.CfgPT.DimCutLng = 333.33;
        cfg.CfgPlnPL.DimXcart = -180.5;
        cfg.CfgPlnPT.DimYcart = 55.55;
        cfg.CfgRub.LstRubPT = QStringLiteral("10.0,2.5,0.85,1.5,0.85,1;");
    });
    TFormCfgProf form;
    QHash<QString, double> start;
    // The values are recorded before the first switch, under the edit's object name, and the loop
    // after the switch back looks them up by the same name.
    for (const TCfgUnitEdit& unit : CfgUnitEdits())
        start.insert(real(form, unit.control)->objectName(), real(form, unit.control)->ValueReal());

    chooseUnitSystem(form, 1);
    EXPECT_EQ(real(form, "EditRealPL_CapTabDim")->UMtext(), QStringLiteral("inch"));
    // 47.53 mm / 25.4 = 1.87126 inch, rounded to four decimals. The ground length below is divided
    // by 0.3048 instead: 0.0123 m gives 0.04035 feet.
    EXPECT_EQ(real(form, "EditRealPL_CapTabDim")->text(), QStringLiteral("1.8713"));
    EXPECT_EQ(real(form, "EditRealDmin")->UMtext(), QStringLiteral("feet"));
    EXPECT_EQ(real(form, "EditRealDmin")->text(), QStringLiteral("0.0404"))
        << "a converted ground length with four decimals";
    // A scale changes by the factor 1.2, from 1:500 to 1:600, which is 50 feet to the inch.
    EXPECT_EQ(real(form, "EditRealScPlan")->ValueReal(), 600);
    // The data text heights keep their number and their "mm".
    EXPECT_EQ(real(form, "EditRealPL_DateHtxt")->UMtext(), QStringLiteral("mm"));
    EXPECT_EQ(real(form, "EditRealPL_DateHtxt")->ValueReal(), 2);
    // The block's file name follows the unit system too: "Inch" is put in before the extension,
    // and the switch back to metric takes it out again.
    EXPECT_EQ(Child<QLineEdit>(form, "EditPL_DateTabBlocDecliv")->text(),
              QStringLiteral("DeclivInch.dwg"));
    EXPECT_EQ(Child<QLineEdit>(form, "EditUM_DenM")->text(), QStringLiteral("feet"));
    EXPECT_EQ(Child<QSpinBox>(form, "SpinEditUM_NrZecM")->value(), 2);
    EXPECT_EQ(real(form, "EditRealUM_FactKmToM")->ValueReal(), 5280);
    // This is a reference to the live grid core, so the same variable shows the metric height
    // again after the switch back. The row's 10.0 mm is 10 / 25.4 = 0.3937 inch.
    const TXStringGridCore& pt = Child<TXStringGrid>(form, "XStringGridPT_SelRub")->Core();
    EXPECT_EQ(pt.Cells(BandColHeight, 1), QStringLiteral("0.3937"));

    chooseUnitSystem(form, 0);
    for (const TCfgUnitEdit& unit : CfgUnitEdits()) {
        TEditReal* edit = real(form, unit.control);
        SCOPED_TRACE(edit->objectName().toStdString());
        // The sheets' print-area correction is kept in inch by the sheets and
        // shown again from there, within the decimals of its edit.
        if (edit->objectName().startsWith(QStringLiteral("EditRealPlnCorPrinArea"))) {
            // The tolerance is half a unit of the last decimal shown, for example 0.005 for an
            // edit with two decimals.
            EXPECT_NEAR(edit->ValueReal(), start.value(edit->objectName()),
                        std::pow(10.0, -edit->Options().NoDec()) / 2);
            continue;
        }
        // The comparison is exact on purpose of the rule under test: the number entered returns
        // itself, not a product of two conversions that is merely close to it.
        EXPECT_EQ(edit->ValueReal(), start.value(edit->objectName())) << "the value entered";
        EXPECT_EQ(edit->UMtext(), CfgUnitText(unit.kind, 0));
    }
    EXPECT_EQ(Child<QLineEdit>(form, "EditPL_DateTabBlocDecliv")->text(),
              QStringLiteral("Decliv.dwg"));
    EXPECT_EQ(pt.Cells(BandColHeight, 1), QStringLiteral("10.0"));
    EXPECT_EQ(Child<QLineEdit>(form, "EditUM_DenKm")->text(), QStringLiteral("Km"));
    // The same system again changes nothing.
    real(form, "EditRealPL_CapTabDim")->SetValueReal(12.5);
    // Metric is already set here. Treating the choice as a change would convert or replace the
    // 12.5 just put into the edit.
    chooseUnitSystem(form, 0);
    EXPECT_EQ(real(form, "EditRealPL_CapTabDim")->ValueReal(), 12.5);
}

TEST_F(FrmCfgProfUnitsTest, AnImperialConfigurationOpensWithItsUnitsAndLimits) {
    writeConfiguration([](TProfCfgFile& cfg) {
        cfg.CfgUnits.TipSysUnits = 1;
        cfg.CfgPlan.Dmin = 0.0984251968503937;
        cfg.CfgUnits.TipDecliv = 1;
    });
    TFormCfgProf form;
    TEditReal* tolerance = real(form, "EditRealDmin");
    EXPECT_EQ(tolerance->UMtext(), QStringLiteral("feet"));
    // The edit holds the stored 0.0984251968503937 rounded to 15 decimals. The two numbers differ
    // by 3e-16, which is more than the four units in the last place that EXPECT_DOUBLE_EQ allows,
    // so the rounded one has to be expected.
    EXPECT_DOUBLE_EQ(tolerance->ValueReal(), 0.098425196850394);
    // The limits are converted along with the value: 0.5 m / 0.3048 = 1.6404 feet.
    EXPECT_NEAR(tolerance->Options().MaxReal(), 1.6404, 1e-4);
    EXPECT_EQ(real(form, "EditRealPL_CapTabDim")->Options().NoDec(), 4);
    EXPECT_EQ(real(form, "EditRealPL_DateTabDifDecliv")->UMtext(), QStringLiteral("\u2030"));
    auto* decline = Child<QComboBox>(form, "ComboBoxUM_TipDecliv");
    decline->setCurrentIndex(0);
    // Emitted by hand, as setCurrentIndex does not count as a user's choice. The unit text of the
    // slope edit then changes from per mille to percent.
    emit decline->activated(0);
    EXPECT_EQ(real(form, "EditRealPL_DateTabDifDecliv")->UMtext(), QStringLiteral("%"));
}

// The kinds are different ways to write the deviation of the factor from 1. For 1.0001, kind 1
// multiplies 0.0001 by 1,000,000 and shows 100, kind 2 by 100,000 and shows 10, and kind 3 by 5280
// and shows 0.528. Kind 0 shows the factor itself.
TEST_F(FrmCfgProfUnitsTest, ScaleFactorKindsShowTheSameFactor) {
    writeConfiguration([](TProfCfgFile& cfg) {
        cfg.CfgUnits.FactScaleDist = 1.0001;
        cfg.CfgUnits.ScaleTipUM = 1;
    });
    TFormCfgProf form;
    TEditReal* factor = real(form, "EditRealUM_FactScaleDist");
    EXPECT_EQ(factor->text(), QStringLiteral("100.00000000"));
    chooseScaleKind(form, 2);
    EXPECT_EQ(factor->text(), QStringLiteral("10.000000000"));
    // The limit is rescaled with the kind: 10000 / 100,000 is a deviation of 0.1, so a factor of
    // 1.1.
    EXPECT_EQ(factor->Options().MaxReal(), 10000);
    chooseScaleKind(form, 3);
    EXPECT_EQ(factor->text(), QStringLiteral("0.5280000000000"));
    chooseScaleKind(form, 0);
    // After passing through the other kinds the factor may differ in its last bits, hence a
    // tolerance here instead of equality.
    EXPECT_NEAR(factor->ValueReal(), 1.0001, 1e-15);
    EXPECT_EQ(factor->Options().MinReal(), 0.9);
    chooseScaleKind(form, 1);
    EXPECT_NEAR(factor->ValueReal(), 100, 1e-8);
    // A stored kind that is none shows the plain factor.
    writeConfiguration([](TProfCfgFile& cfg) { cfg.CfgUnits.ScaleTipUM = 9; });
    // The second configuration does not set the factor, so this form shows 1 and not the 1.0001 of
    // the first one.
    TFormCfgProf other;
    EXPECT_EQ(real(other, "EditRealUM_FactScaleDist")->ValueReal(), 1);
}

TEST_F(FrmCfgProfUnitsTest, LeavingAFactorOtherThanOneInformsOnceAsked) {
    TFormCfgProf form;
    TEditReal* factor = real(form, "EditRealUM_FactScaleDist");
    int refreshes = 0;
    QObject::connect(&form, &TFormCfgProf::SampleRefreshRequested, &form,
                     [&refreshes] { ++refreshes; });
    // With the factor at 1, leaving the edit refreshes the samples but shows no message.
    emit factor->editingFinished();
    EXPECT_TRUE(user.shown().isEmpty());
    EXPECT_EQ(refreshes, 3); // both samples and the label sample
    factor->SetValueReal(1.0001);
    // The reply has to be scripted before the signal, because the dialog is answered while the
    // signal is still being handled.
    user.reply(ScriptedReply{QStringLiteral("ButtonYes"), true, {}});
    emit factor->editingFinished();
    ASSERT_EQ(user.shown().size(), 1);
    // Its box ticked, it is not shown again.
    emit factor->editingFinished();
    EXPECT_EQ(user.shown().size(), 1);
}

TEST_F(FrmCfgProfUnitsTest, ChainageCharactersAndSubdivisionFollowTheirPartners) {
    writeConfiguration([](TProfCfgFile& cfg) {
        cfg.CfgUnits.NrZecM = 3;
        cfg.CfgUnits.NrCharM = 6;
    });
    TFormCfgProf form;
    auto* characters = Child<QSpinBox>(form, "SpinEditUM_NrCharM");
    // The minimum is the number of decimals plus two: 3 decimals give 5, and 5 decimals give 7
    // below.
    EXPECT_EQ(characters->minimum(), 5);
    auto* decimals = Child<QSpinBox>(form, "SpinEditUM_NrZecM");
    decimals->setValue(5);
    emit decimals->editingFinished();
    EXPECT_EQ(characters->minimum(), 7);
    // The stored 6 lies under the new minimum of 7, so the spin box raises its value to it.
    EXPECT_EQ(characters->value(), 7);

    auto* useHm = Child<QCheckBox>(form, "CheckBoxUM_UseHm");
    ASSERT_TRUE(useHm->isChecked());
    EXPECT_TRUE(Child<QLineEdit>(form, "EditUM_DenHm")->isEnabled());
    // Clearing the box disables the partner edits and also the label, so the whole row looks out
    // of use.
    useHm->click();
    EXPECT_FALSE(Child<QLineEdit>(form, "EditUM_DenHm")->isEnabled());
    EXPECT_FALSE(real(form, "EditRealUM_FactHmToM")->isEnabled());
    EXPECT_FALSE(Child<QLabel>(form, "LabelEditUM_DenHm")->isEnabled());
}

TEST_F(FrmCfgProfUnitsTest, ReferenceSampleDrawsFromTheFirstActivationAndTheScreenshot) {
    writeConfiguration([](TProfCfgFile& cfg) {
        cfg.CfgUnits.NrZecCotaPart = 2;
        cfg.CfgUnits.FactScaleDist = 1.0001;
        cfg.CfgUnits.ScaleTipUM = 1;
    });
    TFormCfgProf form;
    auto* sample = Child<QWidget>(form, "ImagePrevCotaRef");
    // Looks for pure red, pixel by pixel. A blend from smoothed edges does not count, so the
    // sample must hold at least one fully red pixel.
    const auto hasRed = [sample] {
        const QImage image = sample->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == QColor(Qt::red))
                    return true;
        return false;
    };
    // grab renders a widget even while it is hidden, so the missing red means that the sample is
    // not drawn yet, not that the form is not shown.
    EXPECT_FALSE(hasRed());
    form.resize(900, 700);
    showActive(form);
    form.SelectPage(6);
    QCoreApplication::processEvents();
    EXPECT_TRUE(hasRed());
    EXPECT_TRUE(
        SaveFormScreenshot(form.grab().toImage(), QStringLiteral("options-units-page.png")));
}

// The plain factor 1 shows its sixteen decimals whole at both densities,
// however narrow the page: the edit never gets narrower than the value.
TEST_F(FrmCfgProfUnitsTest, ScaleFactorEditShowsItsWholeValue) {
    TFormCfgProf form;
    form.show();
    form.SelectPage(6);
    TEditReal* factor = real(form, "EditRealUM_FactScaleDist");
    ASSERT_EQ(factor->text(), QStringLiteral("1.0000000000000000"));
    for (const int ppi : {96, 144}) {
        SCOPED_TRACE(ppi);
        form.ChangeDensity(ppi);
        // Lets the pending layout requests run, so that width() is the one for the new density.
        QCoreApplication::processEvents();
        // The text, the line edit's margins of 2 pixels and its frame.
        const int needed = factor->fontMetrics().horizontalAdvance(factor->text()) + 2 * 2 + 2 * 1;
        EXPECT_GE(factor->minimumWidth(), needed);
        EXPECT_GE(factor->width(), needed);
    }
}

TEST_F(FrmCfgProfUnitsTest, HeadingsUnitTextsAndTheSampleFollowTheDensityOnce) {
    TFormCfgProf form;
    form.ChangeDensity(144);
    const int textSize = form.font().pixelSize();
    // pixelSize is -1 for a font whose size was set in points, which would make the sums below
    // meaningless.
    ASSERT_GT(textSize, 0);
    for (const char* name : {"LabelSectionEditRealPL_ScLng", "LabelSectionSpinEditUM_NrZecCotaRef",
                             "LabelPL_SelRub"}) {
        auto* heading = Child<QLabel>(form, QString::fromLatin1(name));
        // One point at 144 pixels per inch is 144 / 72 = 2 pixels.
        EXPECT_EQ(heading->font().pixelSize(), textSize + MulDiv(1, 144, 72)) << "a point larger";
        EXPECT_TRUE(heading->font().bold()) << name;
    }
    EXPECT_EQ(real(form, "EditRealPL_CapTabDim")->EditLabel()->font().pixelSize(), textSize);
    // 300 by 96 at 144 pixels per inch corresponds to 200 by 64 at 96. Scaling it a second time
    // would give 450 by 144.
    EXPECT_EQ(Child<QWidget>(form, "ImagePrevCotaRef")->size(), QSize(300, 96));
}

TEST_F(FrmCfgProfUnitsTest, OkAfterTheChangeStoresTheImperialConfiguration) {
    for (const char* block : {"DeclivInch.dwg", "CartExLongInch.dwg", "CartExTranInch.dwg"})
        folder.writeFile(QString::fromLatin1(block), "block");
    writeConfiguration([](TProfCfgFile& cfg) {
        cfg.CfgPL.BlocDecliv = QStringLiteral("Decliv.dwg");
        cfg.CfgPlnPL.PrnPaperPlansa.MgChenStg = 25.4;
    });
    TFormCfgProf form;
    form.show();
    chooseUnitSystem(form, 1);
    Child<QPushButton>(form, "ButtonOK")->click();
    ASSERT_EQ(ProgramRun().replyText, QStringLiteral("(SetProfCfg)"));
    TProfCfgFile written;
    written.ReadCfgFromFile(ProgramRun().files.configFile, true);
    EXPECT_EQ(written.CfgUnits.TipSysUnits, 1);
    EXPECT_EQ(written.CfgUnits.DenKm, QStringLiteral("Mile"));
    EXPECT_DOUBLE_EQ(written.CfgUnits.FactKmToM, 5280);
    // The file gets the value with the edit's four decimals: 50 mm / 25.4 is 1.968504, and the
    // tolerance of 1e-9 accepts 1.9685 but not the longer number.
    EXPECT_NEAR(written.CfgPL.DimCapTab, 1.9685, 1e-9);
    EXPECT_NEAR(written.CfgPlan.Dmin, 0.0984, 1e-12);
    EXPECT_DOUBLE_EQ(written.CfgPuncte.Htxt, 0.0591);
    EXPECT_EQ(written.CfgPL.BlocDecliv, QStringLiteral("DeclivInch.dwg"));
    // The paper's own unit changes together with its margins, so the 25.4 mm set above is read
    // back as 1 inch.
    EXPECT_EQ(written.CfgPlnPL.PrnPaperPlansa.PageUM(), puInch);
    EXPECT_NEAR(written.CfgPlnPL.PrnPaperPlansa.MgChenStg, 1, 1e-9);
}

// Imperial and back to metric before OK: the configuration holds the values
// as they were entered, the frame margins too.
TEST_F(FrmCfgProfUnitsTest, OkAfterImperialAndBackStoresTheValuesEntered) {
    writeConfiguration([](TProfCfgFile& cfg) {
        cfg.CfgPlan.Dmin = 0.03;
        cfg.CfgPL.DimCapTab = 47.53;
        // Both sheets get the same margins, since each has a paper of its own that is converted
        // there and back.
        for (TCfgPlanseRec* sheet : {&cfg.CfgPlnPL, &cfg.CfgPlnPT}) {
            TPrnPaper& paper = sheet->PrnPaperPlansa;
            paper.MgChenStg = 25;
            paper.MgChenDre = paper.MgChenSus = paper.MgChenJos = 5;
        }
    });
    TFormCfgProf form;
    form.show();
    chooseUnitSystem(form, 1);
    chooseUnitSystem(form, 0);
    Child<QPushButton>(form, "ButtonOK")->click();
    ASSERT_EQ(ProgramRun().replyText, QStringLiteral("(SetProfCfg)"));
    TProfCfgFile written;
    written.ReadCfgFromFile(ProgramRun().files.configFile, true);
    EXPECT_EQ(written.CfgPlan.Dmin, 0.03);
    EXPECT_EQ(written.CfgPL.DimCapTab, 47.53);
    for (const TCfgPlanseRec* sheet : {&written.CfgPlnPL, &written.CfgPlnPT}) {
        const TPrnPaper& paper = sheet->PrnPaperPlansa;
        // The unit is checked with the margins, because 25 and 5 mean something only together with
        // millimetres.
        EXPECT_EQ(paper.PageUM(), puMM);
        EXPECT_EQ(paper.MgChenStg, 25);
        EXPECT_EQ(paper.MgChenDre, 5) << "not 4.999999999999999";
        EXPECT_EQ(paper.MgChenSus, 5);
        EXPECT_EQ(paper.MgChenJos, 5);
    }
}

} // namespace
