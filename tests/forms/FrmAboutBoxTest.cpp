/*
 * Checks the about box from its texts and logo to its geometry and its two links, and that the
 * logo of the sheet arrangement opens it. Link clicks end in the fixture's recording opener, so
 * the tests compare the addresses it collected and whether the box is still visible. Tests that
 * need their own addresses write the file before they build a box. The address file and
 * ProgramRun() are shared by the whole process and are put back after use.
 */
#include "FrmAboutBox.h"
#include "ScopedRecordingOpener.h"

#include "ControlPorts.h"
#include "DialogAnswers.h"
#include "FisWebAdr.h"
#include "FormChild.h"
#include "FormLangCheck.h"
#include "FormScreenshot.h"
#include "FrmPrevDraw.h"
#include "ImageSigla.h"
#include "PrevDrawJob.h"
#include "ProgramRun.h"

#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QList>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class FrmAboutBoxTest : public ::testing::Test {
protected:
    // A destructor's body runs before its members are destroyed, so the address file is unset
    // while dir still exists and the next test does not look for a deleted file.
    ~FrmAboutBoxTest() override { SetWebAdrFile(QString(), QString()); }

    // An addresses file with the product page and the support address.
    void writeAddresses(const QByteArray& webPage, const QByteArray& mail) {
        const QString file = dir.filePath(QStringLiteral("Sorvan.adr"));
        QFile adr(file);
        // A fatal failure here leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(adr.open(QIODevice::WriteOnly));
        // The section name must match the one handed to SetWebAdrFile below.
        adr.write("[Sorvan addresses]\r\nWebPagePrgAll=" + webPage + "\r\nSupportMail=" + mail +
                  "\r\n");
        // Closing flushes the buffered text, so a reader that opens the path finds the whole file.
        adr.close();
        SetWebAdrFile(file, QStringLiteral("Sorvan addresses"));
    }

    QTemporaryDir dir;
    ScopedRecordingOpener opener;
};

TEST_F(FrmAboutBoxTest, ShowsTheBuildAndTheBuiltInAddresses) {
    TFormAboutBox box;
    ExpectLangTableNamesResolve(box, AboutBoxLangTable());
    EXPECT_EQ(Child<QLabel>(box, "LabelInfoPlatf")->text(), QStringLiteral("64-bit Linux"));
    EXPECT_TRUE(Child<QLabel>(box, "LabelNumeProg")->text().contains(QStringLiteral(" V")));
    // Three dots mean a version of four parts, such as 1.2.3.4.
    EXPECT_EQ(Child<QLabel>(box, "LabelInfoVer")->text().count(u'.'), 3);
    // Without an addresses file: the built-in ones, shown without scheme.
    EXPECT_EQ(Child<QLabel>(box, "LabelInfoWebSite")->text(),
              RemoveUrlScheme(GetWebAdr(WebAdrWebPagePrgAll)));
    EXPECT_EQ(Child<QLabel>(box, "LabelEmail")->text(),
              RemoveMailtoPrefix(GetWebAdr(WebAdrSupportMail)));
    EXPECT_FALSE(Child<QLabel>(box, "LabelWeb")->text().isEmpty());
    EXPECT_FALSE(Child<QLabel>(box, "LabelWeb")->text().contains(QStringLiteral("://")));
}

TEST_F(FrmAboutBoxTest, LogoFollowsTheDensity) {
    TFormAboutBox box;
    // The logo for 100 % still serves at 120 pixels per inch. The cases leave the exact switching
    // points open: the second logo takes over above 120 and by 144, the third above 144 and by
    // 240.
    const std::pair<int, const char*> cases[] = {{96, "ImageSigla100"},
                                                 {120, "ImageSigla100"},
                                                 {144, "ImageSigla200"},
                                                 {240, "ImageSigla300"}};
    for (auto [ppi, shown] : cases) {
        SCOPED_TRACE(ppi);
        box.ArrangeLabels(ppi);
        // The box is never shown here, so isVisible() would be false for every logo;
        // isVisibleTo(&box) tells which one would appear with it.
        for (const char* name : {"ImageSigla100", "ImageSigla200", "ImageSigla300"})
            EXPECT_EQ(Child<QLabel>(box, QString::fromLatin1(name))->isVisibleTo(&box),
                      QLatin1String(name) == QLatin1String(shown))
                << name;
    }
}

// The colon column 2 pixels (at 96 pixels per inch) right of the widest
// caption, the captions as wide as their texts, the values 8 right of the
// colons, each value's baseline on its caption's; the bevels span the
// sections from the logo's left edge to the Close button's right edge, and
// the height left over is shared equally around them, not left in one band
// above Close; the box opens at the centre of the screen when no form owns
// it.
TEST_F(FrmAboutBoxTest, LabelsAndBevelsFollowTheirRulesAtEveryDensity) {
    for (const int ppi : {96, 144}) {
        SCOPED_TRACE(ppi);
        TFormAboutBox box;
        box.scaleForPPI(ppi);
        QLabel* value = Child<QLabel>(box, "LabelInfoVer");
        QFont larger = value->font();
        // The value gets a larger font than its caption, since with equal fonts labels aligned by
        // their tops would pass the baseline check too. The size comes from fontInfo() because
        // QFont::pixelSize() is -1 for a font set in points.
        larger.setPixelSize(value->fontInfo().pixelSize() + 8);
        value->setFont(larger);
        box.show();
        box.activateWindow();
        // The box holds back its drawing until its first activation, so it is measured only after
        // that.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        // Applies any layout still pending, so that the geometries read below are final.
        box.layout()->activate();
        int widest = 0;
        for (const char* name : {"LabelPlatf", "LabelVers", "LabelWebSite"}) {
            const QLabel* caption = Child<QLabel>(box, QString::fromLatin1(name));
            EXPECT_EQ(caption->width(), caption->sizeHint().width()) << name;
            widest = std::max(widest, caption->width());
        }
        const QLabel* caption = Child<QLabel>(box, "LabelVers");
        const QLabel* colon = Child<QLabel>(box, "LabelPD2");
        // The distance scales in whole pixels: 2 at 96 pixels per inch, 3 at 144. The 8 of the
        // next line becomes 12.
        EXPECT_EQ(colon->x(), caption->x() + widest + ppi * 2 / 96);
        EXPECT_EQ(value->x(), colon->x() + ppi * 8 / 96);
        const auto baseline = [](const QLabel* label) {
            return label->y() + label->contentsRect().top() + QFontMetrics(label->font()).ascent();
        };
        EXPECT_EQ(baseline(value), baseline(caption));
        EXPECT_EQ(baseline(colon), baseline(caption));

        const QRect close = Child<QPushButton>(box, "ButtonClose")->geometry();
        QList<QRect> bevels;
        for (const char* name : {"BevelProd", "BevelCopy", "BevelButtons"}) {
            const QRect bevel = Child<QFrame>(box, QString::fromLatin1(name))->geometry();
            EXPECT_EQ(bevel.left(), caption->x()) << name;
            EXPECT_EQ(bevel.right(), close.right()) << name;
            bevels.append(bevel);
        }
        // The gap above each bevel, from the section above it: the logo, the
        // product's last row, the notice.
        const QString logo =
            ppi == 96 ? QStringLiteral("ImageSigla100") : QStringLiteral("ImageSigla200");
        const QWidget* above[] = {Child<QLabel>(box, logo), Child<QLabel>(box, "LabelInfoWebSite"),
                                  Child<QLabel>(box, "LabelAboutCopy")};
        for (int i = 0; i < 3; ++i) {
            // QRect::bottom() is the last row inside the rectangle, so each gap counts one more
            // than the free rows. The three are counted alike, which leaves their comparison true.
            const int gap = bevels[i].top() - above[i]->geometry().bottom();
            // The gaps may differ from the first by 4 pixels at 96 pixels per inch and 6 at 144.
            // Equal gaps could still all be too large, which the limit of a sixth of the box's
            // height rules out.
            EXPECT_NEAR(gap, bevels[0].top() - above[0]->geometry().bottom(), ppi * 4 / 96) << i;
            EXPECT_LT(gap, box.height() / 6) << i;
        }
        if (ppi == 96) {
            // availableGeometry() leaves out what the desktop reserves for panels, so this is the
            // centre of the usable area.
            const QPoint centre = box.screen()->availableGeometry().center();
            EXPECT_NEAR(box.geometry().center().x(), centre.x(), 4);
            EXPECT_NEAR(box.geometry().center().y(), centre.y(), 4);
        }
    }
}

// The label shows the address without its scheme, yet the click must hand over the address as the
// file gives it, scheme included.
TEST_F(FrmAboutBoxTest, WebLinkOpensTheFullAddressAndClosesTheBox) {
    writeAddresses("https://example.org/sorvan/", "mailto:help@example.org");
    TFormAboutBox box;
    box.show();
    EXPECT_EQ(Child<QLabel>(box, "LabelInfoWebSite")->text(),
              QStringLiteral("example.org/sorvan/"));
    QTest::mouseClick(Child<QLabel>(box, "LabelInfoWebSite"), Qt::LeftButton);
    EXPECT_EQ(opener.opened, QStringList{QStringLiteral("https://example.org/sorvan/")});
    EXPECT_FALSE(box.isVisible());

    // The first click closed its box, so the mail link gets a new one.
    TFormAboutBox mail;
    mail.show();
    QTest::mouseClick(Child<QLabel>(mail, "LabelEmail"), Qt::LeftButton);
    // The list still holds the web address from the first click, hence last().
    EXPECT_EQ(opener.opened.last(), QStringLiteral("mailto:help@example.org"));
    EXPECT_FALSE(mail.isVisible());
}

// A desktop that starts nothing for the address: the box says so, naming
// the address, and stays open.
TEST_F(FrmAboutBoxTest, AnAddressNothingOpensIsNamedAndTheBoxStays) {
    writeAddresses("https://example.org/sorvan/", "mailto:help@example.org");
    opener.opens = false;
    // Created before the click, so that it answers and records the message the box then shows.
    ScriptedDialogAnswers user;
    TFormAboutBox box;
    box.show();
    QTest::mouseClick(Child<QLabel>(box, "LabelInfoWebSite"), Qt::LeftButton);
    ASSERT_EQ(user.shown().size(), 1);
    // The labels are joined, so the test does not depend on which of them names the address or the
    // command.
    const QString said = user.shown()[0].labels.join(u' ');
    EXPECT_TRUE(said.contains(QStringLiteral("https://example.org/sorvan/"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("xdg-open"))) << said.toStdString();
    EXPECT_TRUE(box.isVisible());
}

// One address has the file scheme and the other is a bare path without any. Neither may reach the
// opener, and unlike after a failed start, the box closes without staying for a message.
TEST_F(FrmAboutBoxTest, AddressesFileCannotMakeTheBoxOpenALocalProgram) {
    writeAddresses("file:///usr/bin/xterm", "/bin/sh");
    for (const char* link : {"LabelInfoWebSite", "LabelEmail"}) {
        SCOPED_TRACE(link);
        TFormAboutBox box;
        box.show();
        QTest::mouseClick(Child<QLabel>(box, QString::fromLatin1(link)), Qt::LeftButton);
        EXPECT_FALSE(box.isVisible()) << "the box closes in any case";
    }
    // Checked once after both clicks, as the opener collects across the boxes.
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST_F(FrmAboutBoxTest, SheetArrangementLogoOpensTheBox) {
    // A reference into the process-wide ProgramRun(): the paths must be set before the form is
    // built, and the reset at the end keeps them from later tests, whose folder is another.
    TProgramFiles& files = ProgramRun().files;
    files.configFile = dir.filePath(QStringLiteral("Sorvan.cfg"));
    files.settingsFile = dir.filePath(QStringLiteral("Sorvan.ini"));
    files.exchangeFile = dir.filePath(QStringLiteral("Entities.lsp"));
    ASSERT_TRUE(WritePrevDrawFolder(dir.path(), {PrevDrawCross(QStringLiteral("1"), 6)}));
    TFormPrevDraw form;
    ScriptedDialogAnswers answers;
    QTest::mouseClick(Child<TImageSigla>(form, "ImageSigla"), Qt::LeftButton);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_TRUE(answers.shown()[0].title.startsWith(QStringLiteral("About ")));
    // Cancelling the box, as with Escape, is tied to its Close button.
    EXPECT_EQ(answers.shown()[0].cancelButton, QStringLiteral("ButtonClose"));
    ProgramRun() = TProgramRun();
}

TEST_F(FrmAboutBoxTest, Screenshot) {
    // The box is built while the application bears the program's name. The test's own name returns
    // right after, before the assertion below can end the test early.
    const QString testName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Sorvan"));
    TFormAboutBox box;
    QCoreApplication::setApplicationName(testName);
    // Drawn from its first activation.
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    EXPECT_TRUE(SaveFormScreenshot(box.grab().toImage(), QStringLiteral("about-box.png")));
}

} // namespace
