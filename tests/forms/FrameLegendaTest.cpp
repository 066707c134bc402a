/*
 * Clicks and sets the foldable legend frame and checks its fold state, height and texts. Each test
 * builds its own LegendOnForm, which scales a form, puts the legend at its top and settles the
 * fold, so the tests share no fixture and start from a folded legend. The parts are found on the
 * form by object name, so a renamed label or panel breaks them. Heights are compared as exact
 * pixels.
 */
#include "FrameLegenda.h"

#include "FormChild.h"
#include "FormScreenshot.h"
#include "ProgramForm.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A legend on a form of its own at a density.
struct LegendOnForm {
    explicit LegendOnForm(int ppi) {
        form.scaleForPPI(ppi);
        auto* layout = new QVBoxLayout(&form);
        legend = new TFrameLegenda(&form);
        layout->addWidget(legend);
        // The stretch takes the spare height below, so the layout need not hand it to the legend.
        layout->addStretch(1);
        legend->UpdateMinimizeState();
    }
    ProgramForm form;
    // Owned by the form through its Qt parent, so it is not deleted here and dies with the form.
    TFrameLegenda* legend;
};

TEST(FrameLegendaTest, ClicksOnTitleOrSampleFlipTheFold) {
    LegendOnForm on(96);
    TFrameLegenda& legend = *on.legend;
    EXPECT_FALSE(legend.IsExpanded());
    EXPECT_EQ(legend.height(), 22);
    QTest::mouseClick(Child<QLabel>(on.form, "LabelLegTextAnt"), Qt::LeftButton);
    EXPECT_TRUE(legend.IsExpanded());
    EXPECT_EQ(legend.height(), 180);
    QTest::mouseClick(Child<QLabel>(on.form, "LabelLegTextAnt"), Qt::LeftButton);
    EXPECT_FALSE(legend.IsExpanded());
    QTest::mouseClick(Child<QWidget>(on.form, "PanelLegTop"), Qt::LeftButton);
    EXPECT_TRUE(legend.IsExpanded());
    // A sample and an explanation line fold it too.
    QTest::mouseClick(Child<QWidget>(on.form, "ShapeLeg3"), Qt::LeftButton);
    EXPECT_FALSE(legend.IsExpanded());
    legend.SetExpanded(true);
    QTest::mouseClick(Child<QLabel>(on.form, "LabelLegTextInfo2"), Qt::LeftButton);
    EXPECT_FALSE(legend.IsExpanded());
}

// The title and the explanation lines show the texts given; a line number
// outside 1 ... 5 changes nothing.
TEST(FrameLegendaTest, TitleAndLinesShowTheirTexts) {
    LegendOnForm on(96);
    TFrameLegenda& legend = *on.legend;
    legend.SetLegTextAnt(QStringLiteral("Sheet legend"));
    EXPECT_EQ(Child<QLabel>(on.form, "LabelLegTextAnt")->text(), "Sheet legend");
    for (int line = 0; line <= 6; ++line)
        legend.SetLegTextInfo(line, QStringLiteral("line %1").arg(line));
    for (int line = 1; line <= 5; ++line) {
        const QString name = QStringLiteral("LabelLegTextInfo%1").arg(line);
        EXPECT_EQ(Child<QLabel>(on.form, name)->text(), QStringLiteral("line %1").arg(line));
    }
}

TEST(FrameLegendaTest, HeightsFollowTheFifthLineAndTheDensity) {
    LegendOnForm on(96);
    TFrameLegenda& legend = *on.legend;
    legend.ForceMinimize();
    EXPECT_EQ(legend.height(), 22);
    legend.SetExpanded(true);
    legend.SetVisibleInfo5(false);
    // The full 180 less the 34 pixels that the fifth line takes.
    EXPECT_EQ(legend.height(), 146);
    legend.SetVisibleInfo5(true);
    EXPECT_EQ(legend.height(), 180);
    // No icon list keeps the fold and its height.
    legend.SetImageListLagTop(nullptr);
    EXPECT_EQ(legend.height(), 180);
    legend.ForceMinimize();
    EXPECT_FALSE(legend.IsExpanded());
    EXPECT_EQ(legend.height(), 22);

    LegendOnForm dense(144);
    // The heights at 96 pixels per inch times 144 / 96: 22 gives 33 and 180 gives 270.
    EXPECT_EQ(dense.legend->height(), 33);
    dense.legend->SetExpanded(true);
    EXPECT_EQ(dense.legend->height(), 270);
}

TEST(FrameLegendaTest, ExpandedLegendScreenshot) {
    LegendOnForm on(96);
    on.legend->SetFontName(on.form.font().family());
    on.legend->SetExpanded(true);
    on.form.resize(190, 200);
    on.form.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(SaveFormScreenshot(on.legend->grab().toImage(), QStringLiteral("legend.png")));
}

} // namespace
