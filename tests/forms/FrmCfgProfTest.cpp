#include "FrmCfgProf.h"
#include "CfgFormFixture.h"
#include "FrmCfgProfBandGrid.h"
#include "FrmCfgProfControls.h"
#include "InfoWhileShown.h"
#include "ScopedRecordingOpener.h"

#include "CadLinkMessage.h"
#include "CfgDefinitionEditors.h"
#include "CfgProfFolder.h"
#include "ChmHelp.h"
#include "ColorBtn.h"
#include "ComboCellEditor.h"
#include "ControlPorts.h"
#include "DialogAnswers.h"
#include "DialogHand.h"
#include "EditReal.h"
#include "FakeWindowSystem.h"
#include "FctStrMessages.h"
#include "FctStyle.h"
#include "FisLay.h"
#include "FisLmb.h"
#include "FontLst.h"
#include "FormBuilder.h"
#include "FormChild.h"
#include "FormFindReplace.h"
#include "FormLangCheck.h"
#include "FormPlacement.h"
#include "FormScreenshot.h"
#include "LangSetup.h"
#include "MsgDlg.h"
#include "MulDiv.h"
#include "MyIniFis.h"
#include "ProfCfgFile.h"
#include "ProgramRun.h"
#include "RecordingMessageSink.h"
#include "ScopedUiFonts.h"
#include "TempProgramFolder.h"
#include "TextFileTestSupport.h"
#include "UnchangeableFolder.h"
#include "UnreadFileTexts.h"
#include "WheelTurn.h"
#include "WindowSystem.h"
#include "XStringGrid.h"
#include "XStringGridCore.h"

#include <core/CfgBandGrid.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>

#include <sys/stat.h>

namespace {

using FrmCfgProfTest = CfgFormFixture;

TEST_F(FrmCfgProfTest, OpensWithEveryFieldOfTheTableLoaded) {
    writeConfiguration([](TProfCfgFile& cfg) {
        cfg.CfgPlan.Scpl = 500;
        cfg.CfgPlan.IsPlan3D = true;
        cfg.CfgFile.DFcod = QStringLiteral("codes.cod");
        cfg.CfgUnits.TipSysUnits = 1;
        cfg.CfgPT.TipAlign = 3;
    });
    TFormCfgProf form;
    for (const CfgFieldBinding& field : CfgFieldTable())
        EXPECT_NO_THROW(Child<QWidget>(
            form, QString::fromLatin1(field.control.data(), qsizetype(field.control.size()))));
    ExpectLangTableNamesResolve(form, CfgProfLangTable());
    EXPECT_EQ(Child<TEditReal>(form, "EditRealScPlan")->ValueReal(), 500);
    EXPECT_TRUE(Child<QAbstractButton>(form, "CheckBoxPlan3D")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(form, "EditFis_Cod")->text(), QStringLiteral("codes.cod"));
    EXPECT_EQ(Child<QButtonGroup>(form, "RadioGroupUnitatiTipItems")->checkedId(), 1);
    EXPECT_EQ(Child<QButtonGroup>(form, "RadioGroupPT_OptAranjAlignItems")->checkedId(), 3);
    EXPECT_EQ(Child<QComboBox>(form, "ColorBoxPL_ObjCul")->currentIndex(), 34);
    EXPECT_TRUE(ProgramRun().replyText.isEmpty());
}

// The form's font is the option font at its density; a font file without an
// option size leaves the form's own font.
TEST_F(FrmCfgProfTest, TheFormTakesTheOptionFontWhenTheFontFileGivesOne) {
    const int appPixels = QFontInfo(QApplication::font()).pixelSize();
    for (const int size : {7, 0}) {
        const ScopedUiFonts fonts(
            "WinFontName=Option Test Sans\nOptFontSize=" + QByteArray::number(size) + '\n');
        TFormCfgProf form;
        const QFont font = form.font();
        if (size > 0) {
            EXPECT_EQ(font.family(), QStringLiteral("Option Test Sans"));
            EXPECT_EQ(font.pixelSize(), MulDiv(size, form.pixelsPerInch(), 72));
        } else {
            EXPECT_NE(font.family(), QStringLiteral("Option Test Sans"));
            EXPECT_EQ(QFontInfo(font).pixelSize(), appPixels);
        }
    }
}

TEST_F(FrmCfgProfTest, OkWritesTheConfigurationAndRepliesAndPreviewsReloadOnlyWhenOpen) {
    folder.writeFile(QStringLiteral("pct.dwg"), "block");
    platform::FakeWindowSystem windows;
    platform::setWindowSystem(&windows);
    for (const bool previewOpen : {false, true}) {
        SCOPED_TRACE(previewOpen);
        platform::WindowHandle preview = 0;
        if (previewOpen) {
            platform::WindowInfo info;
            info.className = u"TFormPrevProf";
            preview = windows.addWindow(info);
        }
        ProgramRun().replyText = QStringLiteral("stale");
        TFormCfgProf form;
        form.show();
        setText(form, "EditDenBlocPct", QStringLiteral("pct"));
        Child<QPushButton>(form, "ButtonOK")->click();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), mrOk);
        EXPECT_EQ(ProgramRun().replyText, QStringLiteral("(SetProfCfg)"));
        TProfCfgFile written;
        written.ReadCfgFromFile(ProgramRun().files.configFile, true);
        EXPECT_EQ(written.CfgPlan.DenBloc, QStringLiteral("pct.dwg"));
        int reloads = 0;
        for (const platform::Message& message : windows.sentMessages())
            if (message.code == LinkReloadConfig && message.target == preview)
                ++reloads;
        EXPECT_EQ(reloads, previewOpen ? 1 : 0);
    }
    platform::setWindowSystem(nullptr);
}

TEST_F(FrmCfgProfTest, FailingCheckKeepsTheFormOpenOnItsPageAndControl) {
    TFormCfgProf form;
    form.show();
    setText(form, "EditFis_Cod", QStringLiteral("codes2"));
    setText(form, "EditFis_Lay", QString());
    form.SelectPage(0);
    Child<QPushButton>(form, "ButtonOK")->click();
    // The code file fails before the layer file is checked (the messages
    // themselves are the checks' tests').
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.CurrentPage(), 5);
    EXPECT_EQ(form.focusWidget(), Child<QWidget>(form, "EditFis_Cod"));
    EXPECT_EQ(Child<QLineEdit>(form, "EditFis_Cod")->text(), QStringLiteral("codes2.cod"))
        << "completed although the check failed";
    EXPECT_FALSE(QFile::exists(ProgramRun().files.configFile));
    EXPECT_TRUE(ProgramRun().replyText.isEmpty());
}

// A configuration that cannot be written leaves the form open without reply.
TEST_F(FrmCfgProfTest, UnwritableConfigurationKeepsTheFormOpenWithoutReply) {
    TFormCfgProf form;
    form.show();
    ASSERT_TRUE(QDir().mkpath(ProgramRun().files.configFile));
    Child<QPushButton>(form, "ButtonOK")->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(sink.cannotSave.isEmpty());
    EXPECT_TRUE(ProgramRun().replyText.isEmpty());
}

// A configuration that cannot be read (here a pipe at its name) leaves the
// form its defaults and is named with the cause once the form is active; OK
// tells the same, gives no reply and writes nothing over it.
TEST_F(FrmCfgProfTest, AnUnreadableConfigurationIsNamedAndNeverWrittenOver) {
    const QString cfg = ProgramRun().files.configFile;
    QFile::remove(cfg);
    ASSERT_EQ(::mkfifo(QFile::encodeName(cfg).constData(), 0600), 0);
    ScriptedDialogAnswers user;
    TFormCfgProf form;
    activate(form);
    ASSERT_TRUE(QTest::qWaitFor([&user] { return !user.shown().isEmpty(); }));
    const QString told = user.shown()[0].labels.join(u' ');
    EXPECT_TRUE(told.contains(cfg)) << told.toStdString();
    EXPECT_TRUE(told.contains(FisUtilMsg::NotOrdinaryFile)) << told.toStdString();
    Child<QPushButton>(form, "ButtonOK")->click();
    ASSERT_EQ(user.shown().size(), 2);
    EXPECT_EQ(user.shown()[1].labels.join(u' '), told);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(ProgramRun().replyText.isEmpty());
    struct stat status {};
    ASSERT_EQ(::lstat(QFile::encodeName(cfg).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the pipe is still there";
}

// A configuration with bytes that are no text in its encoding (here a last
// odd byte of a UTF-16 file) is told once the form is active; OK writes over
// it only after Yes.
TEST_F(FrmCfgProfTest, AConfigurationReadInPartIsToldAndWrittenOverOnlyAfterYes) {
    const QString cfg = ProgramRun().files.configFile;
    writeConfiguration([](TProfCfgFile&) {});
    QByteArray bytes = FileBytes(cfg);
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE")) << "written as UTF-16 LE";
    bytes += 'Z';
    {
        QFile file(cfg);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    ScriptedDialogAnswers user;
    TFormCfgProf form;
    activate(form);
    ASSERT_TRUE(QTest::qWaitFor([&user] { return !user.shown().isEmpty(); }));
    EXPECT_EQ(user.shown()[0].labels.join(u' ').trimmed(),
              FillPlaceholder(FisUtilMsg::ReadInPart, cfg));
    user.reply(QStringLiteral("No"));
    Child<QPushButton>(form, "ButtonOK")->click();
    ASSERT_EQ(user.shown().size(), 2);
    EXPECT_EQ(user.shown()[1].labels.join(u' ').trimmed(),
              FillPlaceholder(FisUtilMsg::SaveOverReadInPart, cfg));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(FileBytes(cfg), bytes);
    EXPECT_TRUE(ProgramRun().replyText.isEmpty());
    user.reply(QStringLiteral("Yes"));
    Child<QPushButton>(form, "ButtonOK")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_NE(FileBytes(cfg), bytes);
    EXPECT_EQ(FileBytes(cfg).size() % 2, 0);
}

// Cancel puts back the code file named when the form opened, overwritten
// while it was open; a file chosen later on the files page and saved keeps
// the user's work. OK keeps both.
TEST_F(FrmCfgProfTest, CancelPutsBackOnlyTheDefinitionFilesNamedWhenTheFormOpened) {
    writeConfiguration([](TProfCfgFile& cfg) { cfg.CfgFile.DFcod = QStringLiteral("codes.cod"); });
    const QString cod = folder.filePath(QStringLiteral("codes.cod"));
    const QString other = folder.writeFile(QStringLiteral("other.cod"), "OT=Other=1\r\n");
    const QByteArray codBefore = FileBytes(cod);
    const QByteArray cfgBefore = FileBytes(ProgramRun().files.configFile);
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        {
            TFormCfgProf form;
            form.show();
            folder.writeFile(QStringLiteral("codes.cod"), "ED=Edited=1\r\n");
            setText(form, "EditFis_Cod", QStringLiteral("other.cod"));
            folder.writeFile(QStringLiteral("other.cod"), "ED=Edited=2\r\n");
            Child<QPushButton>(form, ok ? "ButtonOK" : "ButtonCancel")->click();
            EXPECT_FALSE(form.isVisible());
        }
        if (!ok) {
            EXPECT_EQ(FileBytes(cod), codBefore);
            EXPECT_EQ(FileBytes(other), QByteArray("ED=Edited=2\r\n"));
            EXPECT_EQ(FileBytes(ProgramRun().files.configFile), cfgBefore);
            EXPECT_TRUE(ProgramRun().replyText.isEmpty());
        } else {
            EXPECT_EQ(FileBytes(cod), QByteArray("ED=Edited=1\r\n"));
            EXPECT_EQ(FileBytes(other), QByteArray("ED=Edited=2\r\n"));
        }
    }
}

TEST_F(FrmCfgProfTest, SavedPageOutsideTheRangeOpensTheFirstAndEmptyBoundsCentre) {
    for (const auto& [saved, page] : {std::pair{9, 0}, std::pair{-2, 0}, std::pair{3, 3}}) {
        SCOPED_TRACE(saved);
        writeSetting("LastPagActiv", saved);
        TFormCfgProf form;
        EXPECT_EQ(form.CurrentPage(), page);
        EXPECT_TRUE(
            Child<QButtonGroup>(form, "CategoryButtonsOptItems")->button(page)->isChecked());
        EXPECT_EQ(form.bounds(), CenterRectOnMonitor(form.bounds())) << "no saved bounds";
        Child<QPushButton>(form, "ButtonCancel")->click();
        EXPECT_EQ(readSetting("LastPagActiv"), QString::number(page));
    }
}

TEST_F(FrmCfgProfTest, StyleReadAtStartIsStoredAfterCancelAndTheChosenOneAfterOk) {
    const QStringList styles = RegisteredStyleNames();
    ASSERT_GE(styles.size(), 3);
    const QString start = styles.at(1);
    const QString chosen = styles.at(2);
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        writeSetting("VclStyle", start, "General setting");
        TFormCfgProf form;
        form.show();
        EXPECT_EQ(ActiveStyleName(), start);
        auto* combo = Child<QComboBox>(form, "ComboBoxVclStyles");
        emit combo->textActivated(chosen);
        EXPECT_EQ(ActiveStyleName(), chosen);
        Child<QPushButton>(form, ok ? "ButtonOK" : "ButtonCancel")->click();
        EXPECT_EQ(readSetting("VclStyle", "General setting"), ok ? chosen : start);
    }
}

// The pages' scroll boxes have a bevel under the desktop's style and none
// under a custom one, following a style chosen while the form is open.
TEST_F(FrmCfgProfTest, ScrollBoxesAreBevelledUnderTheDesktopStyleOnly) {
    const QStringList styles = RegisteredStyleNames();
    ASSERT_GE(styles.size(), 2);
    ASSERT_EQ(styles.at(0), QStringLiteral("Windows"));
    TFormCfgProf form;
    form.show();
    const auto bevelled = [&form](bool expected) {
        for (int page = 1; page <= CfgProfPageCount; ++page)
            EXPECT_EQ(Child<QScrollArea>(form, QStringLiteral("ScrollBoxTab%1").arg(page))
                              ->frameShape() != QFrame::NoFrame,
                      expected)
                << "page " << page;
    };
    auto* combo = Child<QComboBox>(form, "ComboBoxVclStyles");
    ASSERT_EQ(ActiveStyleName(), styles.at(0));
    bevelled(true);
    emit combo->textActivated(styles.at(1));
    QCoreApplication::processEvents();
    bevelled(false);
    emit combo->textActivated(styles.at(0));
    QCoreApplication::processEvents();
    bevelled(true);
}

TEST_F(FrmCfgProfTest, ChoosingTheActiveStyleAgainDoesNothing) {
    const QStringList styles = RegisteredStyleNames();
    ASSERT_GE(styles.size(), 3);
    TFormCfgProf form;
    auto* combo = Child<QComboBox>(form, "ComboBoxVclStyles");
    const QString active = ActiveStyleName();
    emit combo->textActivated(active);
    // No change was started: the next choice is applied.
    const QString other = styles.at(1) == active ? styles.at(2) : styles.at(1);
    emit combo->textActivated(other);
    EXPECT_EQ(ActiveStyleName(), other);
    // A second choice before the form has painted is refused.
    combo->setCurrentText(active);
    emit combo->textActivated(active);
    emit combo->textActivated(styles.at(0) == other ? styles.at(2) : styles.at(0));
    EXPECT_EQ(ActiveStyleName(), other);
    EXPECT_EQ(combo->currentText(), other);
}

// The least width is the left pane's with the frames, or what the layout
// needs when that is more (the bottom row's buttons whole), also after the
// form was activated, when it fits the width to its panes again.
TEST_F(FrmCfgProfTest, MinimumWidthIsTheLeftPaneWithTheFramesButNeverBelowTheLayout) {
    TFormCfgProf form;
    showActive(form);
    const TCfgWidthParts parts = form.WidthParts();
    EXPECT_GT(parts.SplitViewWidth, 0);
    EXPECT_EQ(form.minimumWidth(),
              std::max(CfgProfMinWidth(parts), form.layout()->totalMinimumSize().width()));
}

// The band grids' column widths are kept between runs, every column written
// and the band columns read back; the numbering column keeps its own width,
// also when rows are renumbered.
TEST_F(FrmCfgProfTest, BandGridColumnWidthsAreKeptButNotTheNumberingColumns) {
    const auto grid = [](TFormCfgProf& form, const char* name) -> TXStringGridCore& {
        return Child<TXStringGrid>(form, name)->Core();
    };
    {
        TFormCfgProf form;
        EXPECT_EQ(grid(form, "XStringGridPL_SelRub").ColWidths(0), 30) << "its design width";
    }
    writeSetting("GridColPL0", 45);
    writeSetting("GridColPL1", 120);
    writeSetting("GridColPT3", 77);
    {
        TFormCfgProf form;
        form.show();
        TXStringGridCore& pl = grid(form, "XStringGridPL_SelRub");
        TXStringGridCore& pt = grid(form, "XStringGridPT_SelRub");
        EXPECT_EQ(pl.ColWidths(0), 30) << "a stored width of the numbering column is not read";
        EXPECT_EQ(pl.ColWidths(1), 120);
        EXPECT_EQ(pl.ColWidths(2), 50) << "a width not stored stays";
        EXPECT_EQ(pt.ColWidths(3), 77);
        EXPECT_EQ(pt.ColWidths(1), 244) << "each grid has its own keys";
        EXPECT_EQ(pt.ColWidths(0), 30);
        Child<QToolButton>(form, "ToolButtonPL_SelRubAdd")->click();
        EXPECT_EQ(pl.ColWidths(0), 30) << "after renumbering";
        pl.SetColWidths(2, 66);
        pt.SetColWidths(6, 44);
        pt.SetColWidths(0, 36);
        Child<QPushButton>(form, "ButtonCancel")->click();
    }
    EXPECT_EQ(readSetting("GridColPL0"), QStringLiteral("30")) << "every column written";
    EXPECT_EQ(readSetting("GridColPL2"), QStringLiteral("66"));
    EXPECT_EQ(readSetting("GridColPT6"), QStringLiteral("44"));
    EXPECT_EQ(readSetting("GridColPT0"), QStringLiteral("36"));
    TFormCfgProf form;
    EXPECT_EQ(grid(form, "XStringGridPL_SelRub").ColWidths(1), 120);
    EXPECT_EQ(grid(form, "XStringGridPL_SelRub").ColWidths(2), 66);
    EXPECT_EQ(grid(form, "XStringGridPT_SelRub").ColWidths(6), 44);
    EXPECT_EQ(grid(form, "XStringGridPT_SelRub").ColWidths(0), 30);
}

// The numbering column scales with the density and stays so when rows are
// renumbered.
TEST_F(FrmCfgProfTest, BandGridNumberingColumnFollowsTheDensity) {
    TFormCfgProf form;
    showActive(form);
    TXStringGridCore& pl = Child<TXStringGrid>(form, "XStringGridPL_SelRub")->Core();
    for (const int ppi : {144, 120, 96}) {
        SCOPED_TRACE(ppi);
        form.ChangeDensity(ppi);
        const int expected = MulDiv(30, ppi, 96);
        EXPECT_EQ(pl.ColWidths(0), expected);
        Child<QToolButton>(form, "ToolButtonPL_SelRubAdd")->click();
        EXPECT_EQ(pl.ColWidths(0), expected) << "after renumbering";
    }
}

// The wheel over a page scrolls it by one step, whichever control has the
// focus: on the form as it opens, after a click on a category and with the
// page's box focused. A combo box passing under the mouse meanwhile keeps its
// value; once it has the focus, the wheel changes it.
TEST_F(FrmCfgProfTest, WheelScrollsThePageUnderTheMouse) {
    writeSetting("LastPagActiv", 1);
    TFormCfgProf form;
    showActive(form);
    QCoreApplication::processEvents();
    QScrollArea* box = form.CurrentScrollBox();
    QScrollBar* bar = box->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    ASSERT_FALSE(box->hasFocus());
    bar->setValue(0);
    TurnWheel(box->viewport(), -120);
    EXPECT_EQ(bar->value(), bar->singleStep()) << "as the form opens";

    auto* category = Child<QAbstractButton>(form, "CategoryButtonsOptItem2");
    QTest::mouseClick(category, Qt::LeftButton);
    QCoreApplication::processEvents();
    box = form.CurrentScrollBox();
    bar = box->verticalScrollBar();
    ASSERT_EQ(form.CurrentPage(), 2);
    ASSERT_TRUE(bar->isVisible());
    bar->setValue(0);
    TurnWheel(box->viewport(), -120);
    EXPECT_EQ(bar->value(), bar->singleStep()) << "after a click on a category";

    form.SelectPage(1);
    QCoreApplication::processEvents();
    box = form.CurrentScrollBox();
    bar = box->verticalScrollBar();
    bar->setValue(0);
    box->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(box->hasFocus());
    TurnWheel(box->viewport(), -120);
    EXPECT_EQ(bar->value(), bar->singleStep()) << "down, one step at 96 pixels per inch";
    TurnWheel(box->viewport(), 120);
    EXPECT_EQ(bar->value(), 0) << "up, back";

    auto* combo = Child<QComboBox>(form, "ComboBoxPL_CapTabLimba");
    box->ensureWidgetVisible(combo);
    const int shown = bar->value();
    const int angle = shown < bar->maximum() ? -120 : 120;
    const int language = combo->currentIndex();
    TurnWheel(combo, angle);
    EXPECT_EQ(combo->currentIndex(), language);
    EXPECT_EQ(std::abs(bar->value() - shown), bar->singleStep()) << "the page under the combo";

    bar->setValue(shown);
    combo->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(combo->hasFocus());
    TurnWheel(combo, angle);
    EXPECT_NE(combo->currentIndex(), language);
    EXPECT_EQ(bar->value(), shown);

    // The window style box beside the pages: turns over it unfocused change
    // no style.
    auto* styles = Child<QComboBox>(form, "ComboBoxVclStyles");
    ASSERT_GT(styles->count(), 1);
    const QString style = styles->currentText();
    const QString active = ActiveStyleName();
    const int towards = styles->currentIndex() + 1 < styles->count() ? -120 : 120;
    box->setFocus(Qt::MouseFocusReason);
    for (int turn = 0; turn < 2; ++turn)
        TurnWheel(styles, towards);
    EXPECT_EQ(styles->currentText(), style);
    EXPECT_EQ(ActiveStyleName(), active);
}

// Every page at 96 and 144 pixels per inch, saved beside the tests for a look.
TEST_F(FrmCfgProfTest, EveryPagePaintsAtBothDensities) {
    TFormCfgProf form;
    showActive(form);
    for (const int ppi : {96, 144}) {
        form.ChangeDensity(ppi);
        EXPECT_EQ(form.pixelsPerInch(), ppi);
        // Section headings: bold, one point larger than the form's font.
        QFont larger = form.font();
        if (larger.pixelSize() > 0)
            larger.setPixelSize(larger.pixelSize() + MulDiv(1, ppi, 72));
        else
            larger.setPointSizeF(larger.pointSizeF() + 1);
        int headings = 0;
        for (const QLabel* label : form.findChildren<QLabel*>()) {
            if (!label->property("boldHeading").toBool())
                continue;
            ++headings;
            EXPECT_TRUE(label->font().bold());
            EXPECT_EQ(label->font().pixelSize(), larger.pixelSize());
            EXPECT_EQ(label->font().pointSizeF(), larger.pointSizeF());
        }
        EXPECT_GT(headings, 0);
        EXPECT_EQ(Child<TXStringGrid>(form, "XStringGridPL_SelRub")->Core().DefaultRowHeight(),
                  ppi == 96 ? 20 : 30);
        for (int page = 0; page < CfgProfPageCount; ++page) {
            form.SelectPage(page);
            // Laid out as the user sees it.
            QCoreApplication::processEvents();
            const QImage image = form.grab().toImage();
            ASSERT_FALSE(image.isNull());
            EXPECT_TRUE(SaveFormScreenshot(
                image, QStringLiteral("options-form-page%1-%2dpi.png").arg(page).arg(ppi)));
            if (page == 0 && ppi == 96) {
                EXPECT_TRUE(SaveFormScreenshot(image, QStringLiteral("options-form.png")));
            }
        }
    }
    form.ChangeDensity(120);
    for (const char* grid : {"XStringGridPL_SelRub", "XStringGridPT_SelRub"})
        EXPECT_EQ(Child<TXStringGrid>(form, grid)->Core().DefaultRowHeight(), 25);
}

} // namespace

namespace {

// F1 and the help button open the topic of the page shown.
TEST_F(FrmCfgProfTest, HelpOpensThePagesTopic) {
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Help")));
    folder.writeFile(QStringLiteral("Help.chm"), "help");
    for (const char* topic : {"cfgGeneralTab.htm", "cfgFilesTab.htm"})
        folder.writeFile(QStringLiteral("Help/") + QLatin1String(topic), "page");
    ProgLangFile().SetDefaultChmFile(folder.filePath(QStringLiteral("Help.chm")));
    ScopedRecordingOpener opener;
    {
        TFormCfgProf form;
        form.SelectPage(5);
        QTest::keyClick(&form, Qt::Key_F1);
        form.SelectPage(0);
        Child<QPushButton>(form, "ButtonHelp")->click();
    }
    ProgLangFile().SetDefaultChmFile(QString());
    ASSERT_EQ(opener.opened.size(), 2);
    EXPECT_TRUE(opener.opened[0].endsWith(QStringLiteral("/Help/cfgFilesTab.htm")));
    EXPECT_TRUE(opener.opened[1].endsWith(QStringLiteral("/Help/cfgGeneralTab.htm")));
}

// Without help pages F1 and the help button say so, once each.
TEST_F(FrmCfgProfTest, HelpWithoutPagesSaysItIsNotAvailable) {
    ProgLangFile().SetDefaultChmFile(QString());
    ScopedRecordingOpener opener;
    ScriptedDialogAnswers user;
    {
        TFormCfgProf form;
        QTest::keyClick(&form, Qt::Key_F1);
        Child<QPushButton>(form, "ButtonHelp")->click();
    }
    EXPECT_TRUE(opener.opened.isEmpty());
    ASSERT_EQ(user.shown().size(), 2);
    for (const DialogSnapshot& shown : user.shown())
        EXPECT_TRUE(shown.labels.join(u' ').contains(HelpNotAvailableText()));
}

// A configuration file that does not read opens with the defaults; one that
// names files that do not exist is refused on OK until they are mended.
TEST_F(FrmCfgProfTest, BadConfigurationOpensWithDefaultsAndOkRefusesMissingFiles) {
    folder.writeFile(QStringLiteral("Sorvan.cfg"), "\xff\xfe"
                                                   "x\0,\0;\0\r\0\n\0");
    {
        TFormCfgProf form;
        const TProfCfgFile defaults;
        EXPECT_EQ(Child<TEditReal>(form, "EditRealScPlan")->ValueReal(), defaults.CfgPlan.Scpl);
        Child<QPushButton>(form, "ButtonCancel")->click();
    }
    writeConfiguration([](TProfCfgFile& cfg) {
        cfg.CfgFile.DFlay = QStringLiteral("gone,;.lay");
        cfg.CfgPlan.Scpl = -5;
    });
    TFormCfgProf form;
    form.show();
    const QByteArray before = FileBytes(ProgramRun().files.configFile);
    Child<QPushButton>(form, "ButtonOK")->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.CurrentPage(), 5);
    EXPECT_EQ(FileBytes(ProgramRun().files.configFile), before);
    setText(form, "EditFis_Lay", QStringLiteral("Sorvan"));
    Child<QPushButton>(form, "ButtonOK")->click();
    EXPECT_FALSE(form.isVisible());
    TProfCfgFile written;
    written.ReadCfgFromFile(ProgramRun().files.configFile, true);
    EXPECT_EQ(written.CfgFile.DFlay, QStringLiteral("Sorvan.lay"));
    EXPECT_GT(written.CfgPlan.Scpl, 0);
}

// In a settings file the user may not write, the choices the user makes (the
// "do not show again" tick of a question, the preview colour) are told once
// in the task, after the form's own memory (placement, page, widths) was kept
// there without a word: an information while the form still shows, before
// its window, the mode's last, closes and ends the program.
TEST_F(FrmCfgProfTest, ChoicesTheSettingsFileCannotTakeAreToldOnceWhileTheFormShows) {
    writeConfiguration([](TProfCfgFile& cfg) {
        cfg.CfgRub.LstRubPL1 = QStringLiteral("10.0,2.5,1.0,1.5,0.85,3;8.0,2.5,1.0,2.0,0.85,3;");
        cfg.CfgRub.LstRubPL2.clear();
    });
    writeSetting("Preview BgrColor", 0x336699);
    const QString settings = ProgramRun().files.settingsFile;
    const QByteArray before = FileBytes(settings);
    ASSERT_TRUE(
        QFile::setPermissions(settings, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const auto cancelled = [](TFormCfgProf& form) {
        QTest::keyClick(Child<QWidget>(form, "EditCodAx"), Qt::Key_Escape);
    };
    {
        TFormCfgProf form;
        form.show();
        cancelled(form);
    }
    EXPECT_TRUE(sink.infos.isEmpty()) << "nothing chosen";
    {
        TFormCfgProf form;
        const InfoWhileShown watch(form);
        form.show();
        const DialogHand hand([](QDialog& dialog) {
            Child<QCheckBox>(dialog, "CheckBoxNoShow")->setChecked(true);
            Child<QPushButton>(dialog, "ButtonYes")->click();
        });
        Child<QPushButton>(form, "ButtonOK")->click();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(watch.formShown, QList<bool>{true});
    }
    {
        TFormCfgProf form;
        form.show();
        Child<TColorBtn>(form, "ColorBtnGen_SelCulPrev")->SetSelectedColor(TColor(0x112233));
        cancelled(form);
    }
    EXPECT_TRUE(sink.errors.isEmpty());
    ASSERT_EQ(sink.infos.size(), 1);
    EXPECT_TRUE(sink.infos[0].contains(
        QStringLiteral("„Sorvan.ini” in the folder „%1”").arg(QFileInfo(settings).absolutePath())));
    EXPECT_TRUE(sink.infos[0].contains(QStringLiteral("are not saved in it")));
    EXPECT_EQ(readSetting("NoShowMsgDblRow"), QStringLiteral("1"));
    EXPECT_EQ(readSetting("Preview BgrColor"), QString::number(0x112233));
    EXPECT_EQ(FileBytes(settings), before);
}

TEST_F(FrmCfgProfTest, EscapeCancelsAndThePreviewColourIsKept) {
    writeSetting("Preview BgrColor", 0x336699);
    TFormCfgProf form;
    form.show();
    EXPECT_EQ(Child<TColorBtn>(form, "ColorBtnGen_SelCulPrev")->SelectedColor(), 0x336699u);
    QTest::keyClick(Child<QWidget>(form, "EditCodAx"), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), mrCancel);
    EXPECT_FALSE(QFile::exists(ProgramRun().files.configFile));
    EXPECT_EQ(readSetting("Preview BgrColor"), QString::number(0x336699));
}

} // namespace

namespace {

TEST_F(FrmCfgProfTest, EnterInASpinEditPressesOk) {
    TFormCfgProf form;
    form.show();
    form.SelectPage(6);
    auto* spin = Child<QWidget>(form, "SpinEditUM_NrZecCoo");
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(ProgramRun().replyText, QStringLiteral("(SetProfCfg)"));
}

TEST_F(FrmCfgProfTest, LanguageLinesGiveTheCaptions) {
    TLangFile english(-1);
    ASSERT_TRUE(english.LoadLangFromFile(QCoreApplication::applicationDirPath() +
                                         QStringLiteral("/Sorvan-english.lng")));
    TFormCfgProf form;
    ApplyLangTable(form, CfgProfLangTable(), english);
    EXPECT_EQ(Child<QAbstractButton>(form, "CategoryButtonsOptItem5")->text(),
              QStringLiteral("Files"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Profile options"));

    // Shown, the title is the program's name, " - " and the line, as every
    // form's.
    const auto messages = useEnglishMessages();
    TFormCfgProf titled;
    EXPECT_EQ(titled.windowTitle(),
              QCoreApplication::applicationName() + QStringLiteral(" - Profile options"));
}

// Captions beside values end alike, without a colon, in the built-in texts
// and in the language file's; the sheet's printer values start with ": ", but
// the printer's name stands alone after its caption's colon.
TEST_F(FrmCfgProfTest, CaptionsOfValuesEndWithoutAColon) {
    TLangFile english(-1);
    ASSERT_TRUE(english.LoadLangFromFile(QCoreApplication::applicationDirPath() +
                                         QStringLiteral("/Sorvan-english.lng")));
    for (const bool translated : {false, true}) {
        SCOPED_TRACE(translated ? "English" : "built-in");
        TFormCfgProf form;
        if (translated)
            ApplyLangTable(form, CfgProfLangTable(), english);
        for (const QLabel* label : form.findChildren<QLabel*>()) {
            const QString name = label->objectName();
            if (name.startsWith(QStringLiteral("LabelPlnNamePrinter"))) {
                EXPECT_TRUE(label->text().trimmed().endsWith(u':')) << name.toStdString();
            } else if (!name.startsWith(QStringLiteral("LabelPlnInfo"))) {
                EXPECT_FALSE(label->text().trimmed().endsWith(u':'))
                    << label->objectName().toStdString();
            }
        }
        for (const QAbstractButton* button : form.findChildren<QAbstractButton*>())
            EXPECT_FALSE(button->text().trimmed().endsWith(u':'))
                << button->objectName().toStdString();
        for (const char* sheet : {"PL", "PT"})
            for (int i = 1; i <= 4; ++i) {
                const QString name = QStringLiteral("LabelPlnInfo%1%2").arg(sheet).arg(i);
                EXPECT_EQ(Child<QLabel>(form, name)->text().startsWith(QStringLiteral(": ")), i > 1)
                    << name.toStdString();
            }
    }
}

} // namespace

namespace {

// Cancel while the find/replace window shows closes only that window.
TEST_F(FrmCfgProfTest, CancelWithTheFindWindowShowingClosesOnlyIt) {
    TFormCfgProf form;
    form.show();
    ShowFormFindReplace(nullptr, false, false, true, QString(), {}, {}, {}, {}, {});
    ASSERT_TRUE(FormFindReplace() && FormFindReplace()->isVisible());
    Child<QPushButton>(form, "ButtonCancel")->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(FormFindReplace()->isVisible());
    Child<QPushButton>(form, "ButtonCancel")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), mrCancel);
    FreeFormFindReplace();
}

} // namespace

namespace {

TEST_F(FrmCfgProfTest, AClickOnThePagesFreeSpaceFocusesItsScrollBox) {
    TFormCfgProf form;
    form.show();
    form.SelectPage(5);
    Child<QWidget>(form, "EditFis_Rtb")->setFocus();
    QScrollArea* box = form.CurrentScrollBox();
    ASSERT_EQ(box, Child<QScrollArea>(form, "ScrollBoxTab6"));
    QWidget* content = box->widget();
    QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(4, content->height() - 4));
    EXPECT_EQ(form.focusWidget(), box);

    // The free space of a band grid's toolbar counts as the page's.
    for (const auto& [page, panelName] :
         {std::pair{1, "PanelPL_GridBtn"}, {2, "PanelPT_GridBtn"}}) {
        form.SelectPage(page);
        QCoreApplication::processEvents();
        auto* grid =
            Child<QWidget>(form, page == 1 ? "XStringGridPL_SelRub" : "XStringGridPT_SelRub");
        grid->setFocus();
        ASSERT_TRUE(grid->hasFocus());
        auto* panel = Child<QWidget>(form, panelName);
        QTest::mouseClick(panel, Qt::LeftButton, {},
                          QPoint(panel->width() - 4, panel->height() / 2));
        EXPECT_EQ(form.focusWidget(), form.CurrentScrollBox()) << panelName;
    }
}

} // namespace

namespace {

// The profile pages: a click applies the enabling rules and asks for the
// page's sample; the limits of the framing height and the scales.
TEST_F(FrmCfgProfTest, ProfilePageClicksEnablePartnersAndAskForTheirSample) {
    writeConfiguration([](TProfCfgFile& cfg) {
        cfg.CfgPL.IsKmCalc3D = false;
        cfg.CfgPT.IsLngFix = true;
        cfg.CfgPT.IsCutLng = true;
    });
    TFormCfgProf form;
    form.show();
    auto* km3D = Child<QCheckBox>(form, "CheckBoxPL_DateTabKm3D");
    auto* inclined = Child<QWidget>(form, "CheckBoxPL_DateTabOrgDistCumIncl");
    auto* horizontal = Child<QWidget>(form, "CheckBoxPL_DateTabOrgDistCumOriz");
    EXPECT_FALSE(inclined->isEnabled());
    EXPECT_TRUE(horizontal->isEnabled());
    EXPECT_FALSE(Child<QWidget>(form, "CheckBoxPT_OptAranjTaieLng")->isEnabled());
    EXPECT_FALSE(Child<QWidget>(form, "EditRealPT_OptAranjTaieLng")->isEnabled());

    std::vector<std::pair<TCfgSample, bool>> asked;
    QObject::connect(&form, &TFormCfgProf::SampleRefreshRequested,
                     [&](TCfgSample sample, bool zoom) { asked.emplace_back(sample, zoom); });
    form.SelectPage(1);
    km3D->click();
    EXPECT_TRUE(inclined->isEnabled());
    EXPECT_FALSE(horizontal->isEnabled());
    km3D->click();
    EXPECT_FALSE(inclined->isEnabled());
    EXPECT_TRUE(horizontal->isEnabled());
    Child<QCheckBox>(form, "CheckBoxPL_OptAranjIsBanda")->click();
    form.SelectPage(2);
    Child<QCheckBox>(form, "CheckBoxPT_OptAranjLngFix")->click();
    EXPECT_TRUE(Child<QWidget>(form, "CheckBoxPT_OptAranjTaieLng")->isEnabled());
    EXPECT_TRUE(Child<QWidget>(form, "EditRealPT_OptAranjTaieLng")->isEnabled());
    // A plan-line type left refreshes nothing; the labels' font their sample.
    setText(form, "EditPL_TipLinPolyPlan", QStringLiteral("DASHED"));
    Child<QComboBox>(form, "ComboBoxPT_EtiFont")->activated(0);
    const std::vector<std::pair<TCfgSample, bool>> expected{
        {TCfgSample::Longitudinal, false},
        {TCfgSample::Longitudinal, false},
        {TCfgSample::Longitudinal, true},
        {TCfgSample::CrossSection, false},
        {TCfgSample::CrossSectionLabels, false}};
    EXPECT_EQ(asked, expected);

    // A number that is no number gives the configuration's default.
    for (const auto& [name, initial] : {std::pair{"EditRealPL_ScLng", 1000.0},
                                        {"EditRealPT_CapTabDim", 30.0},
                                        {"EditRealPL_DrawMarkDist", 20.0}}) {
        setText(form, name, QStringLiteral("x"));
        EXPECT_EQ(Child<TEditReal>(form, name)->ValueReal(), initial) << name;
    }
    // A framing height of 0 is within its edit's limits; a scale of 0 is not.
    EXPECT_TRUE(Child<TEditReal>(form, "EditRealPL_OptAranjDimBanda")
                    ->Options()
                    .CheckLimStrValue(QStringLiteral("0")));
    EXPECT_FALSE(Child<TEditReal>(form, "EditRealPL_ScLng")
                     ->Options()
                     .CheckLimStrValue(QStringLiteral("0")));
}

} // namespace

namespace {

// Records of bands 0 ... 7, then of rows without band.
QString BandRecords(int count) {
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("10.0,2.5,0.85,1.5,0.85,%1;").arg(i < 8 ? i : -1);
    return text;
}

// The band grids: loaded from the configuration, stored back on OK with the
// longitudinal rows spilling into the second field; rows that fit nowhere are
// named before OK completes.
TEST_F(FrmCfgProfTest, BandGridsRoundTripAndNameTheRowsThatDoNotFit) {
    const QString longitudinal = BandRecords(30); // 772 characters
    writeConfiguration([&](TProfCfgFile& cfg) {
        cfg.CfgRub.LstRubPL1 = longitudinal.left(500);
        cfg.CfgRub.LstRubPL2 = longitudinal.mid(500);
        cfg.CfgRub.LstRubPT = BandRecords(3);
        cfg.CfgPL.LmbCapTab = 1;
    });
    folder.writeFile(QStringLiteral("pct.dwg"), "block");
    {
        TFormCfgProf form;
        form.show();
        const TXStringGridCore& pl = Child<TXStringGrid>(form, "XStringGridPL_SelRub")->Core();
        ASSERT_EQ(pl.RowCount(), 31);
        EXPECT_FALSE(pl.Cells(BandColName, 1).isEmpty());
        EXPECT_EQ(pl.Objects(BandColName, 4), 4);
        EXPECT_EQ(Child<TXStringGrid>(form, "XStringGridPT_SelRub")->Core().RowCount(), 4);
        // The grid is as high as its rows: it never scrolls by itself.
        auto* plGrid = Child<TXStringGrid>(form, "XStringGridPL_SelRub");
        form.SelectPage(1);
        QCoreApplication::processEvents();
        EXPECT_GE(plGrid->height(), 31 * pl.DefaultRowHeight());
        EXPECT_EQ(plGrid->verticalScrollBar()->maximum(), 0);
        setText(form, "EditDenBlocPct", QStringLiteral("pct"));
        Child<QPushButton>(form, "ButtonOK")->click();
        EXPECT_EQ(form.result(), mrOk);
    }
    TProfCfgFile written;
    written.ReadCfgFromFile(ProgramRun().files.configFile, true);
    EXPECT_EQ(written.CfgRub.LstRubPL1 + written.CfgRub.LstRubPL2, longitudinal);
    EXPECT_LE(written.CfgRub.LstRubPL1.size(), 511);
    EXPECT_TRUE(user.shown().isEmpty());

    // Cross sections hold 19 such rows; the others are named.
    writeConfiguration([&](TProfCfgFile& cfg) { cfg.CfgRub.LstRubPT = BandRecords(22); });
    TFormCfgProf form;
    form.show();
    setText(form, "EditDenBlocPct", QStringLiteral("pct"));
    Child<QPushButton>(form, "ButtonOK")->click();
    EXPECT_EQ(form.result(), mrOk);
    ASSERT_EQ(user.shown().size(), 1);
    EXPECT_TRUE(user.shown()[0].labels.join(u' ').contains(QStringLiteral("PT 20, PT 21, PT 22")));
    TProfCfgFile again;
    again.ReadCfgFromFile(ProgramRun().files.configFile, true);
    EXPECT_EQ(again.CfgRub.LstRubPT, BandRecords(19));
}

// The general and profile pages as the user sees them.
TEST_F(FrmCfgProfTest, GeneralAndProfilePagesScreenshots) {
    QStringList bands;
    for (const char* name :
         {"Nume puncte;Point names", "Coduri;Codes", "Declivitati;Slopes", "Cote;Levels",
          "Distante partiale;Partial distances", "Distante cumulate;Cumulated distances",
          "Dist. inclinate;Slope dist.", "Dist. incl. cumulate;Cum. slope dist.",
          "Nr. profil;Section no.", "Kilometraj;Chainage", "Obiecte;Objects",
          "Obiecte cumulat;Objects cum.", "Cote proiect;Design levels", "Aliniamente;Alignments",
          "Terasamente;Earthworks"})
        bands << QString::fromLatin1(name) + QStringLiteral(";0");
    folder.writeTextFile(QStringLiteral("Sorvan.rtb"), bands, platform::TextEncoding::Utf16LE);
    writeConfiguration([](TProfCfgFile& cfg) {
        cfg.CfgPlan.LstCodOmis = QStringLiteral("GARD;ZID");
        cfg.CfgLstJoin = {QStringLiteral("BOR;BORDURI"), QStringLiteral("TR;TROTUAR")};
    });
    TFormCfgProf form;
    form.resize(900, 700);
    form.show();
    form.SelectPage(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(
        SaveFormScreenshot(form.grab().toImage(), QStringLiteral("options-general-page.png")));
    form.SelectPage(1);
    QCoreApplication::processEvents();
    QScrollArea* box = form.CurrentScrollBox();
    box->ensureWidgetVisible(Child<QWidget>(form, "XStringGridPL_SelRub"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(
        SaveFormScreenshot(form.grab().toImage(), QStringLiteral("options-profile-page.png")));
}

} // namespace

namespace {

// The general page: the omitted codes' toolbar and the multiple-join grid
// with the layers the CAD drawing handed over in the exchange file.
TEST_F(FrmCfgProfTest, GeneralPageListsAddCodesSafelyAndJoinRowsTakeTheExchangedLayers) {
    ProgramRun().files.tempExchangeFile =
        folder.writeFile(QStringLiteral("Sorvan.$$$"), "ZID\r\nBORDURI\r\nALEI\r\n");
    folder.writeFile(QStringLiteral("pct.dwg"), "block");
    writeConfiguration([](TProfCfgFile& cfg) {
        cfg.CfgPlan.LstCodOmis = QStringLiteral("GARD");
        cfg.CfgLstJoin = {QStringLiteral("BOR;BORDURI")};
    });
    TFormCfgProf form;
    form.show();
    EXPECT_EQ(QFileInfo(ProgramRun().files.tempExchangeFile).size(), 0);
    const auto* layers = Child<TComboCellEditor>(form, "ComboCellEditorMJoin");
    EXPECT_EQ(layers->Items(), QStringList({"ALEI", "BORDURI", "ZID"}));

    auto* list = Child<QListWidget>(form, "ListBoxPlanLstCodOmis");
    // A code the code file translates shows its translation as its hint.
    setText(form, "EditFis_Cod", QStringLiteral("codes.cod"));
    list->addItem(QStringLiteral("ST"));
    user.reply(ScriptedReply{"OK", {}, QStringLiteral("x")});
    Child<QToolButton>(form, "ToolButtonPlanLstCod_Add")->click();
    EXPECT_TRUE(list->item(0)->toolTip().isEmpty());
    EXPECT_FALSE(list->item(1)->toolTip().isEmpty());
    EXPECT_NE(list->item(1)->toolTip(), QStringLiteral("ST"));
    list->setCurrentRow(2);
    Child<QToolButton>(form, "ToolButtonPlanLstCod_Del")->click();
    list->setCurrentRow(1);
    Child<QToolButton>(form, "ToolButtonPlanLstCod_Del")->click();
    user.reply(ScriptedReply{"OK", {}, QStringLiteral("a;b,c")});
    Child<QToolButton>(form, "ToolButtonPlanLstCod_Add")->click();
    user.reply(ScriptedReply{"OK", {}, QStringLiteral("  ")});
    Child<QToolButton>(form, "ToolButtonPlanLstCod_Add")->click();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("a_b_c"));
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_FALSE(Child<QToolButton>(form, "ToolButtonPlanLstCod_Down")->isEnabled());
    Child<QToolButton>(form, "ToolButtonPlanLstCod_Del")->click();
    EXPECT_EQ(list->currentRow(), 0);

    // A code typed with ";" cannot break the configuration's record.
    TXStringGridCore& join = Child<TXStringGrid>(form, "XStringGridLstMJoin")->Core();
    ASSERT_EQ(join.RowCount(), 2);
    EXPECT_EQ(join.Cells(2, 1), QStringLiteral("BORDURI"));
    join.SetRowCount(3);
    join.SetCells(1, 2, QStringLiteral("TR;X"));
    join.SetCells(2, 2, QStringLiteral("ALEI"));
    setText(form, "EditDenBlocPct", QStringLiteral("pct"));
    Child<QPushButton>(form, "ButtonOK")->click();
    EXPECT_EQ(form.result(), mrOk);
    TProfCfgFile written;
    written.ReadCfgFromFile(ProgramRun().files.configFile, true);
    EXPECT_EQ(written.CfgLstJoin, QStringList({"BOR;BORDURI", "TR_X;ALEI"}));
    EXPECT_EQ(written.CfgPlan.LstCodOmis, QStringLiteral("GARD"));
}

} // namespace

namespace {

// The band-table editor as the program installs it: records its file and
// writes the band names the user typed.
class BandTableEditorStub final : public TCfgDefinitionEditors {
public:
    BandTableEditorStub() { SetCfgDefinitionEditors(this); }
    ~BandTableEditorStub() override { SetCfgDefinitionEditors(nullptr); }
    void ShowEditRtb(const QString& fileName) override {
        opened << fileName;
        TRtbTable table;
        table.LoadRubFile(fileName);
        table.Lmb1[0] = QStringLiteral("Puncte");
        table.Lmb2[0] = QStringLiteral("Points");
        table.SaveRubFile(fileName);
    }
    void ShowEditCod(const QString& fileName) override { opened << fileName; }
    void ShowEditLay(const QString& fileName) override { opened << fileName; }
    QStringList opened;
};

// Answers a file dialog with a file of the folder.
class ChosenFile final : public DialogAnswerSource {
public:
    explicit ChosenFile(QString file)
        : file_(std::move(file)), previous_(CurrentDialogAnswerSource()) {
        SetDialogAnswerSource(this);
    }
    ~ChosenFile() override { SetDialogAnswerSource(previous_); }
    void answer(QDialog& dialog) override {
        auto& files = static_cast<QFileDialog&>(dialog);
        startedOn = files.selectedFiles();
        filters = files.nameFilters();
        files.selectFile(file_);
        title = dialog.windowTitle();
        dialog.done(QDialog::Accepted);
        ++answered;
    }
    int answered = 0;
    QString title;
    QStringList filters;
    QStringList startedOn;

private:
    QString file_;
    DialogAnswerSource* previous_;
};

// The files page: a band table edited or chosen renews the grids' band names;
// a file of another kind is refused with its extension.
TEST_F(FrmCfgProfTest, FilesPageEditorsAndChoosersRenewTheBandNames) {
    writeConfiguration([](TProfCfgFile& cfg) {
        cfg.CfgRub.LstRubPL1 = QStringLiteral("10.0,2.5,0.85,1.5,0.85,0;10.0,2.5,0.85,1.5,0.85,3;");
        cfg.CfgRub.LstRubPL2.clear();
    });
    BandTableEditorStub editors;
    TFormCfgProf form;
    form.show();
    const TXStringGridCore& pl = Child<TXStringGrid>(form, "XStringGridPL_SelRub")->Core();
    EXPECT_EQ(pl.Cells(BandColName, 1), QStringLiteral("Nume puncte"));
    Child<QToolButton>(form, "ButtonFis_EditRtb")->click();
    ASSERT_EQ(editors.opened.size(), 1);
    EXPECT_EQ(editors.opened[0],
              QFileInfo(folder.filePath(QStringLiteral("Sorvan.rtb"))).absoluteFilePath());
    EXPECT_EQ(pl.Cells(BandColName, 1), QStringLiteral("Puncte"));

    // The caption language rewrites the names; the bands stay.
    auto* language = Child<QComboBox>(form, "ComboBoxPL_CapTabLimba");
    language->setCurrentIndex(1);
    emit language->activated(1);
    EXPECT_EQ(pl.Cells(BandColName, 1), QStringLiteral("Points"));
    EXPECT_EQ(pl.Objects(BandColName, 2), 4);

    // (The message's number is ChosenFileMessage's test.)
    {
        ChosenFile chosen(folder.writeFile(QStringLiteral("x.txt"), "x"));
        Child<QToolButton>(form, "ButtonFis_OpenRtb")->click();
        EXPECT_EQ(chosen.answered, 1);
    }
    EXPECT_EQ(Child<QLineEdit>(form, "EditFis_Rtb")->text(), QStringLiteral("Sorvan.rtb"));

    folder.writeTextFile(QStringLiteral("other.rtb"), {QStringLiteral("Alte;Other;0")},
                         platform::TextEncoding::Utf16LE);
    {
        ChosenFile chosen(folder.filePath(QStringLiteral("other.rtb")));
        Child<QToolButton>(form, "ButtonFis_OpenRtb")->click();
    }
    EXPECT_EQ(Child<QLineEdit>(form, "EditFis_Rtb")->text(), QStringLiteral("other.rtb"));
    EXPECT_EQ(pl.Cells(BandColName, 1), QStringLiteral("Other"));
}

// A layer list that cannot be emptied after reading would be handed to a
// later task as its drawing's: the list is shown, and the file named as one
// that cannot be saved. A definition file changed while the form was open
// that cannot be put back on Cancel keeps the change: it is named too.
TEST_F(FrmCfgProfTest, FilesThatCannotBeWrittenBackAreNamed) {
    QTemporaryDir exchangeFolder;
    ProgramRun().files.tempExchangeFile = exchangeFolder.filePath(QStringLiteral("Sorvan.$$$"));
    QFile exchange(ProgramRun().files.tempExchangeFile);
    ASSERT_TRUE(exchange.open(QIODevice::WriteOnly));
    exchange.write("ZID\r\n");
    exchange.close();
    const QString bands = folder.filePath(QStringLiteral("Sorvan.rtb"));
    {
        const UnchangeableFolder unchangeable(exchangeFolder.path());
        if (!unchangeable.unavailable().empty())
            GTEST_SKIP() << unchangeable.unavailable();
        auto form = std::make_unique<TFormCfgProf>();
        form->show();
        EXPECT_EQ(Child<TComboCellEditor>(*form, "ComboCellEditorMJoin")->Items(),
                  QStringList({"ZID"}));
        EXPECT_EQ(sink.cannotSave, QStringList{ProgramRun().files.tempExchangeFile});
        sink.cannotSave.clear();
        QFile changed(bands);
        ASSERT_TRUE(changed.open(QIODevice::Append));
        changed.write("x");
        changed.close();
        const UnchangeableFolder definitions(folder.path());
        Child<QPushButton>(*form, "ButtonCancel")->click();
        form.reset();
    }
    EXPECT_EQ(sink.cannotSave, QStringList{bands});
}

// Cancel puts back every definition file the form overwrote by itself (a
// model's companion, the default files), named when it opened or not; a
// file named later and saved by the user in its editor keeps the edits.
TEST_F(FrmCfgProfTest, CancelPutsBackWhatModelsAndDefaultsOverwroteButKeepsEditorSaves) {
    const auto english = useEnglishMessages();
    const auto layerFile = [this](const char* name, const char* layer) {
        return folder.writeFile(QString::fromLatin1(name),
                                TextFileBytes({QString::fromLatin1(layer) + QStringLiteral(";7")},
                                              platform::TextEncoding::Utf16LE));
    };
    const QString start = layerFile("Start.lay", "SRN_START");
    writeConfiguration([](TProfCfgFile& cfg) { cfg.CfgFile.DFlay = QStringLiteral("Start.lay"); });
    const QString alt = layerFile("Alt.lay", "SRN_ALT");
    const QString layers = layerFile("Sorvan.lay", "SRN_OWN");
    const QString bands = folder.filePath(QStringLiteral("Sorvan.rtb"));
    const QString other = folder.writeFile(QStringLiteral("other.rtb"), FileBytes(bands));
    TProfCfgFile model;
    model.CfgFile.DFlay = QStringLiteral("Alt.lay");
    ASSERT_TRUE(model.WriteCfgToFile(folder.filePath(QStringLiteral("ModelHVL.cfg"))));
    const QByteArray fromModel = FileBytes(layerFile("ModelHVL.lay", "SRN_MODEL"));
    const QByteArray altBefore = FileBytes(alt);
    const QByteArray layersBefore = FileBytes(layers);
    const QByteArray bandsBefore = FileBytes(bands);
    const QByteArray otherBefore = FileBytes(other);
    const QByteArray startBefore = FileBytes(start);
    BandTableEditorStub editors;
    QByteArray edited;
    {
        TFormCfgProf form;
        form.show();
        pickModel(form, "ButtonLoadModel", "MN_Model2");
        ASSERT_EQ(FileBytes(alt), fromModel);
        // "Valori implicite": 510, 511 and 512 answered Yes.
        for (int i = 0; i < 3; ++i)
            user.reply(QStringLiteral("Yes"));
        pickModel(form, "ButtonLoadModel", "MN_Default7");
        ASSERT_NE(FileBytes(layers), layersBefore);
        setText(form, "EditFis_Rtb", QStringLiteral("other.rtb"));
        Child<QToolButton>(form, "ButtonFis_EditRtb")->click();
        ASSERT_NE(FileBytes(other), otherBefore);
        edited = FileBytes(other);
        Child<QPushButton>(form, "ButtonCancel")->click();
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_EQ(FileBytes(other), edited) << "saved in its editor";
    EXPECT_EQ(FileBytes(alt), altBefore);
    EXPECT_EQ(FileBytes(layers), layersBefore);
    EXPECT_EQ(FileBytes(bands), bandsBefore);
    EXPECT_EQ(FileBytes(start), startBefore);
}

// At 900 x 640 no page scrolls sideways: every control lies inside its
// page's view, left of the vertical scroll bar. (The offscreen fonts are
// narrower than a real screen's: real_x_tests.txt runs it there too.)
TEST_F(FrmCfgProfTest, NoPageScrollsSidewaysAtNineHundredByAboutSixHundred) {
    TFormCfgProf form;
    form.resize(900, 640);
    showActive(form);
    for (int page = 0; page < 7; ++page) {
        form.SelectPage(page);
        QCoreApplication::processEvents();
        auto* box = Child<QScrollArea>(form, QStringLiteral("ScrollBoxTab%1").arg(page + 1));
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_FALSE(box->horizontalScrollBar()->isVisible());
        const int right = box->viewport()->width();
        for (const QWidget* control : box->widget()->findChildren<QWidget*>()) {
            if (!control->isVisible() || control->parentWidget() != box->widget())
                continue;
            const int end = control->mapTo(box->viewport(), QPoint(control->width(), 0)).x();
            EXPECT_LE(end, right) << control->objectName().toStdString() << " ends at " << end;
        }
    }
}

// Loading offers the models that are there, saving every named one; a
// separator stands between each two items offered.
TEST_F(FrmCfgProfTest, LoadMenuOffersTheModelsThatAreThere) {
    TFormCfgProf form;
    form.show();
    const auto offered = [&form](const char* button) {
        Child<QPushButton>(form, QString::fromLatin1(button))->click();
        auto* menu = Child<QMenu>(form, QStringLiteral("PopupMenuModel"));
        QStringList items;
        for (const QAction* action : menu->actions())
            if (action->isVisible())
                items << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
        menu->hide();
        return items;
    };
    EXPECT_EQ(offered("ButtonLoadModel"), (QStringList{"MN_Model5", "-", "MN_Default7"}));
    ASSERT_TRUE(TProfCfgFile().WriteCfgToFile(folder.filePath(QStringLiteral("ModelWaters.cfg"))));
    EXPECT_EQ(offered("ButtonLoadModel"),
              (QStringList{"MN_Model3", "-", "MN_Model5", "-", "MN_Default7"}));
    EXPECT_EQ(offered("ButtonSaveModel"),
              (QStringList{"MN_Model1", "-", "MN_Model2", "-", "MN_Model3", "-", "MN_Model4", "-",
                           "MN_Model5", "-", "MN_Model6"}));
}

// On a fresh installation the point block is the shipped DXF: the chooser
// starts on it, lists the drawings of both kinds and keeps the block's name.
TEST_F(FrmCfgProfTest, BlockChooserTakesTheShippedDxfBlock) {
    ASSERT_TRUE(QFile::remove(folder.filePath(QStringLiteral("Pnt.dwg"))));
    const QString shipped = folder.writeFile(QStringLiteral("Pnt.dxf"), "0\nEOF\n");
    TFormCfgProf form;
    auto* edit = Child<QLineEdit>(form, "EditDenBlocPct");
    ASSERT_EQ(edit->text(), QStringLiteral("Pnt.dwg"));
    {
        ChosenFile chosen(shipped);
        Child<QToolButton>(form, "ButtonOpenFisBlocPct")->click();
        ASSERT_EQ(chosen.answered, 1);
        EXPECT_EQ(chosen.startedOn, QStringList{shipped});
        ASSERT_EQ(chosen.filters.size(), 1);
        EXPECT_TRUE(chosen.filters[0].endsWith(QStringLiteral("(*.dwg *.dxf)")))
            << chosen.filters[0].toStdString();
    }
    EXPECT_EQ(edit->text(), QStringLiteral("Pnt.dwg"));
    EXPECT_TRUE(user.shown().isEmpty());
    EXPECT_TRUE(form.ReadControlsToCfg()) << "the check takes the DXF beside the name";
}

// "Edit" beside an empty file name opens no editor: it says which file is
// missing and puts the cursor into its name.
TEST_F(FrmCfgProfTest, EditBesideAnEmptyFileNameSaysTheFileIsNotGiven) {
    const auto english = useEnglishMessages();
    BandTableEditorStub editors;
    TFormCfgProf form;
    form.show();
    const struct {
        const char* edit;
        const char* button;
        int message;
    } cases[] = {{"EditFis_Rtb", "ButtonFis_EditRtb", 104},
                 {"EditFis_Cod", "ButtonFis_EditCod", 105},
                 {"EditFis_Lay", "ButtonFis_EditLay", 107}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        setText(form, c.edit, QStringLiteral("  "));
        ScriptedDialogAnswers user;
        Child<QToolButton>(form, c.button)->click();
        EXPECT_TRUE(editors.opened.isEmpty());
        ASSERT_EQ(user.shown().size(), 1);
        EXPECT_TRUE(user.shown()[0].labels.join(u' ').contains(
            ProgLangFile().GetTxtMsgErr(c.message).section(u';', 0, 0)))
            << user.shown()[0].labels.join(u' ').toStdString();
        EXPECT_EQ(form.focusWidget(), Child<QLineEdit>(form, c.edit));
    }
}

} // namespace

namespace {

// An export code typed longer than 20 characters is taken and saved as its
// first 20.
TEST_F(FrmCfgProfTest, AnExportCodeTakesTwentyCharactersAndSavesThem) {
    TFormCfgProf form;
    showActive(form);
    form.SelectPage(4);
    auto* edit = Child<QLineEdit>(form, "EditExpDate_CodAxOut");
    edit->clear();
    edit->setFocus(Qt::MouseFocusReason);
    const QString typed = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    QTest::keyClicks(edit, typed);
    EXPECT_EQ(edit->text(), typed.left(20));
    Child<QPushButton>(form, "ButtonOK")->click();
    ASSERT_EQ(form.result(), mrOk);
    TProfCfgFile written;
    written.ReadCfgFromFile(ProgramRun().files.configFile, true);
    EXPECT_EQ(written.CfgExpDate.CodAxTrad, typed.left(20));
}

// A band chosen in a row's drop-down gives the row its object and fills its
// empty sizes with their initial values.
TEST_F(FrmCfgProfTest, ABandChosenInTheDropDownFillsTheRowsEmptySizes) {
    writeConfiguration([](TProfCfgFile& cfg) {
        cfg.CfgRub.LstRubPL1 = QStringLiteral("10.0,2.5,0.85,1.5,0.85,0;");
        cfg.CfgRub.LstRubPL2.clear();
    });
    TFormCfgProf form;
    form.show();
    form.SelectPage(1);
    auto* grid = Child<TXStringGrid>(form, "XStringGridPL_SelRub");
    TXStringGridCore& core = grid->Core();
    core.SetRowCount(3);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    grid->setFocus();
    grid->MoveCursor(BandColName, 2, false);
    ASSERT_EQ(core.Row(), 2);
    QTest::keyClick(grid, Qt::Key_F2);
    // Opening the list chooses nothing.
    EXPECT_EQ(core.Objects(BandColName, 2), 0);
    auto* editor = Child<TComboCellEditor>(form, "ComboCellEditorPL1");
    auto* box = static_cast<TComboInplace*>(editor->Editor());
    ASSERT_NE(box, nullptr);
    box->setCurrentIndex(1);
    EXPECT_EQ(core.Objects(BandColName, 2), 2);
    EXPECT_EQ(core.Cells(BandColHeight, 2), QStringLiteral("10.0"));
    EXPECT_EQ(core.Cells(BandColDataWidth, 2), QStringLiteral("0.85"));
    QTest::keyClick(grid, Qt::Key_Escape);

    // Rows added or removed ask for the sample; selecting a row updates the
    // toolbar only.
    int samples = 0;
    QObject::connect(&form, &TFormCfgProf::SampleRefreshRequested, [&] { ++samples; });
    core.SetRowCount(4);
    EXPECT_EQ(samples, 1);
    grid->MoveCursor(BandColName, 1, false);
    EXPECT_FALSE(Child<QToolButton>(form, "ToolButtonPL_SelRubUp")->isEnabled());
    grid->MoveCursor(BandColName, 3, false);
    EXPECT_TRUE(Child<QToolButton>(form, "ToolButtonPL_SelRubUp")->isEnabled());
    EXPECT_EQ(samples, 1);
}

} // namespace

namespace {

// A band chosen with the keyboard (its first letters typed, Enter) is the
// drop-down's change as a click on it: the row's empty sizes take their
// initial values and the sample drawn as the edit ends shows the band.
TEST_F(FrmCfgProfTest, ABandTypedAndEnteredFillsTheRowAndReachesTheSample) {
    writeConfiguration([](TProfCfgFile& cfg) {
        cfg.CfgRub.LstRubPL1 = QStringLiteral("10.0,2.5,0.85,1.5,0.85,0;");
        cfg.CfgRub.LstRubPL2.clear();
    });
    TFormCfgProf form;
    showActive(form);
    form.SelectPage(1);
    auto* grid = Child<TXStringGrid>(form, "XStringGridPL_SelRub");
    TXStringGridCore& core = grid->Core();
    core.SetRowCount(3);
    // An item that its first letter picks already, as the edit starts.
    const QStringList& items = Child<TComboCellEditor>(form, "ComboCellEditorPL1")->Items();
    const auto picksFirst = [&](int i) {
        for (int earlier = 0; earlier < i; ++earlier)
            if (items[earlier].startsWith(items[i].left(1), Qt::CaseInsensitive))
                return false;
        return items[i].size() >= 3 && items[i].at(0).isLetter();
    };
    int item = 0;
    while (item < items.size() && !picksFirst(item))
        ++item;
    ASSERT_LT(item, items.size());
    auto* panel = Child<TCfgBandGridPanel>(form, "PanelPL_SelRub");
    TBandGridRows sampled;
    QObject::connect(&form, &TFormCfgProf::SampleRefreshRequested,
                     [&] { sampled = panel->Rows(); });

    grid->setFocus();
    grid->MoveCursor(BandColName, 2, false);
    QTest::keyClicks(grid, items[item].left(1));
    auto* box =
        static_cast<TComboInplace*>(Child<TComboCellEditor>(form, "ComboCellEditorPL1")->Editor());
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->view()->isVisible());
    QTest::keyClicks(box->view(), items[item].mid(1, 2));
    QTest::keyClick(box->view(), Qt::Key_Return);
    ASSERT_FALSE(box->isVisible());

    EXPECT_EQ(core.Cells(BandColName, 2), items[item]);
    EXPECT_EQ(core.Objects(BandColName, 2), item + 1);
    EXPECT_EQ(core.Cells(BandColHeight, 2), QStringLiteral("10.0"));
    EXPECT_EQ(core.Cells(BandColCapText, 2), QStringLiteral("2.5"));
    EXPECT_EQ(core.Cells(BandColDataWidth, 2), QStringLiteral("0.85"));
    ASSERT_EQ(sampled.size(), 2);
    EXPECT_EQ(sampled[1].Object, item + 1) << "the sample drawn with the band";
    EXPECT_EQ(sampled[1].Cells[BandColName], items[item]);
}

// The default Unicode font chosen is the fonts' fallback at once, and both
// samples are drawn again.
TEST_F(FrmCfgProfTest, TheDefaultUnicodeFontChosenIsTheFallbackAtOnce) {
    const QString before = FontCatalogue().DefaultFontName();
    TFormCfgProf form;
    auto* combo = Child<QComboBox>(form, "ComboBoxDefUniFont");
    combo->addItem(QStringLiteral("ROMANT"), QStringLiteral("ROMANT;romant.shx"));
    int samples = 0;
    QObject::connect(&form, &TFormCfgProf::SampleRefreshRequested, [&] { ++samples; });
    const int other = combo->count() - 1;
    combo->setCurrentIndex(other);
    emit combo->activated(other);
    EXPECT_EQ(FontCatalogue().DefaultFontName(), QStringLiteral("ROMANT"));
    EXPECT_EQ(samples, 2);
    FontCatalogue().SetDefaultFontName(before);
}

} // namespace

namespace {

struct CfgProfBeeper final : TBeeper {
    CfgProfBeeper() { SetBeeper(this); }
    ~CfgProfBeeper() override { SetBeeper(nullptr); }
    void Beep() override { ++beeps; }
    int beeps = 0;
};

// The CSV separator left empty beeps and shows the list separator again.
TEST_F(FrmCfgProfTest, AnEmptyCsvSeparatorBeepsAndComesBack) {
    CfgProfBeeper beeper;
    TFormCfgProf form;
    setText(form, "EditChCsv", QString());
    EXPECT_EQ(beeper.beeps, 1);
    EXPECT_EQ(Child<QLineEdit>(form, "EditChCsv")->text(), QStringLiteral(";"));
    setText(form, "EditChCsv", QStringLiteral(","));
    EXPECT_EQ(beeper.beeps, 1);
}

} // namespace

namespace {

// "ByLayer" shows the colour of its layer category, renewed with the layer
// file; a chooser closes the find window and is titled by its label.
TEST_F(FrmCfgProfTest, ALayerFileChosenRenewsTheByLayerColours) {
    const auto layers = [this](const char* name, int table, int plan) {
        folder.writeTextFile(QString::fromLatin1(name),
                             {QStringLiteral("PRF_TAB,Y,TABLES,%1,Y,Y").arg(table),
                              QStringLiteral("LONG_PLAN,Y,PLAN,%1,Y,Y").arg(plan)},
                             platform::TextEncoding::Utf16LE);
    };
    layers("Sorvan.lay", 1, 3);
    layers("other.lay", 5, 6);
    TFormCfgProf form;
    form.show();
    const auto* objects = Child<QComboBox>(form, "ColorBoxPL_ObjCul");
    const auto* mark = Child<QComboBox>(form, "ColorBoxPL_DrawMarkCul");
    EXPECT_EQ(ByLayerColor(objects), AciToColor(1));
    EXPECT_EQ(ByLayerColor(mark), AciToColor(3));
    EXPECT_FALSE(objects->itemIcon(0).isNull());
    EXPECT_FALSE(objects->itemIcon(255).isNull());

    ShowFormFindReplace(nullptr, false, false, true, QString(), {}, {}, {}, {}, {});
    ASSERT_TRUE(FormFindReplace()->isVisible());
    {
        ChosenFile chosen(folder.filePath(QStringLiteral("other.lay")));
        Child<QToolButton>(form, "ButtonFis_OpenLay")->click();
        EXPECT_FALSE(FormFindReplace()->isVisible());
        EXPECT_EQ(chosen.title, Child<QLabel>(form, "LabelEditFis_Lay")->text().remove(u'&'));
    }
    EXPECT_EQ(Child<QLineEdit>(form, "EditFis_Lay")->text(), QStringLiteral("other.lay"));
    EXPECT_EQ(ByLayerColor(objects), AciToColor(5));
    EXPECT_EQ(ByLayerColor(Child<QComboBox>(form, "ColorBoxPT_CulLinCnxProf")), AciToColor(5));
    EXPECT_EQ(ByLayerColor(mark), AciToColor(6));
    FreeFormFindReplace();
}

// Every scale has its "1:" before it, which hands the focus on.
TEST_F(FrmCfgProfTest, TheFixedOneToBeforeEachScaleHandsTheFocusOn) {
    TFormCfgProf form;
    form.show();
    for (const auto& [prefix, scale] : {std::pair{"EditScTmp", "EditRealScPlan"},
                                        {"EditPL_ScLngTmp", "EditRealPL_ScLng"},
                                        {"EditPL_ScCoteTmp", "EditRealPL_ScCote"},
                                        {"EditPT_ScLngTmp", "EditRealPT_ScLng"},
                                        {"EditPT_ScCoteTmp", "EditRealPT_ScCote"}}) {
        SCOPED_TRACE(prefix);
        auto* fixed = Child<QLineEdit>(form, prefix);
        EXPECT_EQ(fixed->text(), QStringLiteral("1:"));
        form.SelectPage(prefix == std::string_view("EditScTmp")          ? 0
                        : std::string_view(prefix).starts_with("EditPL") ? 1
                                                                         : 2);
        fixed->setFocus();
        EXPECT_EQ(form.focusWidget(), Child<QWidget>(form, scale));
    }
}

// After the first activation rows added to a band grid show at the page's
// end; the page's headings and band panel follow the box's width.
TEST_F(FrmCfgProfTest, RowsAddedAfterActivationScrollThePageToItsEnd) {
    TFormCfgProf form;
    form.resize(900, 600);
    showActive(form);
    form.SelectPage(1);
    QCoreApplication::processEvents();
    QScrollArea* box = form.CurrentScrollBox();
    box->verticalScrollBar()->setValue(0);
    for (int i = 0; i < 8; ++i)
        Child<QToolButton>(form, "ToolButtonPL_SelRubAdd")->click();
    EXPECT_GT(box->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(box->verticalScrollBar()->value(), box->verticalScrollBar()->maximum());

    QCoreApplication::processEvents();
    const int client = box->viewport()->width();
    EXPECT_EQ(Child<QLabel>(form, "LabelPL_SelRub")->width(), client - 16);
    EXPECT_EQ(Child<QWidget>(form, "PanelPL_SelRub")->width(), client - 16);
}

// The toolbars' hints and the grid menu's captions come from the language;
// so does the warning of band rows that do not fit.
TEST_F(FrmCfgProfTest, LanguageLinesGiveTheHintsAndTheGridMenu) {
    TLangFile english(-1);
    ASSERT_TRUE(english.LoadLangFromFile(QCoreApplication::applicationDirPath() +
                                         QStringLiteral("/Sorvan-english.lng")));
    TFormCfgProf form;
    ApplyLangTable(form, CfgProfLangTable(), english);
    for (const char* name :
         {"ToolButtonPL_SelRubAdd", "ToolButtonPT_SelRubAdd", "ToolButtonLstMJoin_Add"})
        EXPECT_EQ(Child<QToolButton>(form, name)->toolTip(), QStringLiteral("Add a row")) << name;
    EXPECT_EQ(Child<QToolButton>(form, "ToolButtonPT_SelRubDown")->toolTip(),
              QStringLiteral("Move the row down"));
    auto* menu = Child<QMenu>(form, "PopupMenuGrid");
    EXPECT_EQ(menu->findChild<QAction*>(QStringLiteral("Find1"))->text(),
              QStringLiteral("Find ..."));
    EXPECT_EQ(menu->findChild<QAction*>(QStringLiteral("Selectall1"))->text(),
              QStringLiteral("Select all"));
    english.SetNrlStartMessages(NrlStartMsgInfo, NrlStartMsgConf, NrlStartMsgAtent, NrlStartMsgErr);
    EXPECT_EQ(english.GetTxtMsgAtent(707, QStringLiteral("PT 20")),
              QStringLiteral("The band rows PT 20 do not fit into the configuration and will not "
                             "be saved!"));
}

} // namespace
