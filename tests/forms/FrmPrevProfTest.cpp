/*
 * Tests drive the profile preview form as a user would: a job goes into the exchange file, a form
 * is made over it, then its tree, actions and buttons are used. Results are read from the form
 * itself, from the messages the fake CAD window recorded, and from the temporary exchange file.
 * The fixture sets program-wide state (window system, CAD handle and kind, file paths) in its
 * constructor and resets it in its destructor, so a form must not outlive its test. Dialog replies
 * are queued before the click that opens the dialog, and the record is usually cleared just before
 * the step under test.
 */
#include "FrmPrevProf.h"
#include "FakeClock.h"

#include "CadLinkMessage.h"
#include "DataModuleSRN.h"
#include "DialogAnswers.h"
#include "Draw2D.h"
#include "DrawAllProf.h"
#include "DrawProfModel.h"
#include "DrawProfModule.h"
#include "DrawProfStations.h"
#include "ExchangeFileWriter.h"
#include "FakeWindowSystem.h"
#include "FisLmb.h"
#include "FormChild.h"
#include "FormLangCheck.h"
#include "FormScreenshot.h"
#include "IdentCAD.h"
#include "LangSetup.h"
#include "MsgDlg.h"
#include "PrevDrawJob.h"
#include "ProfCfgFile.h"
#include "ProgramRun.h"
#include "ScreenRect.h"
#include "SendCAD.h"
#include "SorvanVersion.h"
#include "TestMonitors.h"
#include "TextFileTestSupport.h"
#include "WindowHelpers.h"
#include "X11WindowClass.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <tuple>

namespace {

// Three escape characters as one text. The expected command lists hold it as an entry of its own,
// so a missing or an extra cancel fails the comparison.
const QString Esc(3, QChar(0x1B));

// The lists are compared exactly, so the capitals, the spaces and both closing carriage returns
// count: 2A1F gives ._ZOOM _OBject (handent "2A1F") and two returns.
QString ZoomTo(const char* handle) {
    return QStringLiteral("._ZOOM _OBject (handent \"%1\")\r\r").arg(QLatin1String(handle));
}

QString Select(const char* handle) {
    return QStringLiteral("._SELECT (handent \"%1\")\r\r").arg(QLatin1String(handle));
}

// The English language loaded for one test; the built-in texts again after it.
class EnglishLanguage {
public:
    // Both captions are globals apart from the language object. The initializer list copies them
    // before the body loads the file, so the copies hold the texts from before the load.
    explicit EnglishLanguage(const QString& folder)
        : groupPL_(PrfCaptionFreeConnectedPT), groupPT_(PrfCaptionUnconnectedPT) {
        ProgLangFile().LoadLangFromFile(CopyEnglishLangFile(folder));
    }
    // The captions are assigned after Clear, so the saved texts are what stands in the end.
    ~EnglishLanguage() {
        ProgLangFile().Clear();
        PrfCaptionFreeConnectedPT = groupPL_;
        PrfCaptionUnconnectedPT = groupPT_;
    }
    // A copy would clear the language and put the captions back a second time, at its own end, so
    // copying is ruled out.
    EnglishLanguage(const EnglishLanguage&) = delete;
    EnglishLanguage& operator=(const EnglishLanguage&) = delete;

private:
    QString groupPL_;
    QString groupPT_;
};

// A profile preview over a folder of its own: a longitudinal profile (PL1,
// handle 2A1F, with a Zref given in the data) and two cross sections (1 and
// 2, handles 2B1 and 2B2, lowest level 100) of no longitudinal profile. The
// CAD main window records what it receives.
class FrmPrevProfTest : public ::testing::Test {
protected:
    FrmPrevProfTest() {
        platform::setWindowSystem(&windows);
        platform::WindowInfo info;
        info.title = u"AutoCAD 2024 - [Drawing1.dwg]";
        info.className = u"CadMainWindow";
        // The placement test builds on these numbers: the left and right edges 100 and 1380 become
        // the form's, and the lower edge 650 becomes its top.
        info.rect = {100, 50, 1380, 650};
        info.clientRect = {0, 0, 1280, 600};
        // Each CopyData message is kept as its code and its text, in order of arrival; other
        // message types are answered but not recorded. The hook runs inside the handler, after the
        // text is stored, so a test can act while the form is still sending.
        cad = windows.addWindow(info, [this](const platform::Message& message) -> std::int64_t {
            if (message.type == platform::MessageType::CopyData) {
                received.emplace_back(int(message.code), QString::fromStdU16String(
                                                             platform::copyDataText(message.data)));
                if (onCommand && message.code == LinkCommandText)
                    onCommand();
            }
            return 1;
        });
        // The handle is handed over as decimal text, the same way an empty text later takes it
        // away.
        SetCadHandleFromParam(QString::number(cad));
        CadKind = CadKindAutoCad;
        CadVersion = 0;
        TProgramFiles& files = ProgramRun().files;
        // All four paths lie in the test's own temporary folder, so no test sees a file left by
        // another.
        files.configFile = dir.filePath(QStringLiteral("Sorvan.cfg"));
        files.settingsFile = dir.filePath(QStringLiteral("Sorvan.ini"));
        files.exchangeFile = dir.filePath(QStringLiteral("Entities.lsp"));
        files.tempExchangeFile = dir.filePath(QStringLiteral("Sorvan.$$$"));
    }
    // This body runs before the members are destroyed, so the pointer to the fake window system is
    // withdrawn while that object still exists.
    ~FrmPrevProfTest() override {
        ProgramRun() = TProgramRun();
        SetCadHandleFromParam(QString());
        CadKind = CadKindUnidentified;
        platform::setWindowSystem(nullptr);
    }

    // Has to run before the form is made, since the form takes its profiles from this file. A
    // drawing folder that cannot be written ends it early with false.
    bool writeJob(std::vector<ProfileDataBlock> blocks) {
        if (!WritePrevDrawFolder(dir.path(), {}))
            return false;
        ProfileDataJobValues job = SampleJobValues();
        job.TipSelProf = 2;
        UseArialAndContinuous(job);
        return WriteExchangeFile(ProgramRun().files.exchangeFile, ExchangeFileLines(job, blocks));
    }

    // The number is also the handle's last part: section 2 has the handle 2B2, which makes the
    // expected commands and file lines easy to read.
    static ProfileDataBlock cross(const char* number) {
        ProfileDataBlock block = PrevDrawCross(QString::fromLatin1(number), 6);
        block.Hnd = QStringLiteral("2B") + QLatin1String(number);
        return block;
    }

    // The form made, announced and activated once; what the activation sent
    // is cleared.
    std::unique_ptr<TFormPrevProf> open() {
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function with
        // a result cannot do.
        EXPECT_TRUE(writeJob({SampleLongBlock(), cross("1"), cross("2")}));
        auto form = std::make_unique<TFormPrevProf>(nullptr, clock);
        form->AnnounceWindow();
        // The messages of this first activation stay in the record. The selection test reads them;
        // a test interested in later ones clears the record itself.
        activate(*form);
        return form;
    }

    // The event is sent straight to the form, so no window manager has to give it the focus.
    // sendEvent returns after the form has handled it, so the event may live on the stack.
    static void activate(QWidget& form) {
        QEvent activation(QEvent::WindowActivate);
        QApplication::sendEvent(&form, &activation);
    }

    // The search covers all levels of the tree and compares the start of the caption with the
    // number and a space, so "1" does not find a caption starting with "10". Gives null when
    // nothing matches.
    static QTreeWidgetItem* node(const TFormPrevProf& form, const QString& number) {
        const auto items = Child<QTreeWidget>(form, "TreeViewListProf")
                               ->findItems(number + u' ', Qt::MatchStartsWith | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.first();
    }

    // Changing the current item runs the form's selection handling before this returns. Selecting
    // the item that is already current changes nothing in Qt and so triggers nothing. The fatal
    // assertion leaves just this helper; the calling test goes on.
    static void select(const TFormPrevProf& form, const QString& number) {
        QTreeWidgetItem* item = node(form, number);
        ASSERT_NE(item, nullptr) << number.toStdString();
        Child<QTreeWidget>(form, "TreeViewListProf")->setCurrentItem(item);
    }

    // The profile's Zref changed to 99 through the input dialog, the form
    // shown.
    static void changeZrefToNinetyNine(TFormPrevProf& form, const QString& number,
                                       ScriptedDialogAnswers& answers) {
        select(form, number);
        // The reply must be queued before the trigger, because the dialog opens and is answered
        // while trigger() runs. 99 lies below the section's lowest level of 100 and is therefore
        // accepted.
        answers.reply(ScriptedReply{QStringLiteral("OK"), {}, QStringLiteral("99")});
        Child<QAction>(form, "ChangeZref1")->trigger();
        form.show();
    }

    // Leaves out redraw and release notices, so a test can compare the whole list of command texts
    // without them.
    QStringList commands() const {
        QStringList lines;
        for (const auto& [code, text] : received)
            if (code == LinkCommandText)
                lines << text;
        return lines;
    }

    // The counterpart for one chosen code; a list of exactly one text proves that the notice came
    // once.
    QStringList messages(int code) const {
        QStringList texts;
        for (const auto& [c, text] : received)
            if (c == code)
                texts << text;
        return texts;
    }

    // Read without text mode, so the line ends stay as written and "\r\n" can be compared. A
    // missing file and an empty one look the same here, which is why the tests for nothing written
    // ask QFile::exists.
    QByteArray tempExchange() const {
        QFile file(ProgramRun().files.tempExchangeFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    platform::FakeWindowSystem windows;
    platform::WindowHandle cad = 0;
    platform::FakeClock clock;
    // Grows over the whole test, from the first activation on, until it is cleared.
    std::vector<std::pair<int, QString>> received;
    // Empty unless a test sets it; it is then called for each command text, also for those sent
    // while it is already running.
    std::function<void()> onCommand;
};

TEST_F(FrmPrevProfTest, SelectionZoomsAndSelectsInTheCadHost) {
    const auto form = open();
    ExpectLangTableNamesResolve(*form, PrevProfLangTable());
    // The first activation selected the longitudinal profile: no scale zoom.
    ASSERT_NE(form->ShownProfile(), nullptr);
    EXPECT_EQ(form->ShownProfile()->NrProfil, QStringLiteral("PL1"));
    // A longitudinal profile takes four entries: cancel, zoom to the object, cancel, select it.
    EXPECT_EQ(commands(), (QStringList{Esc, ZoomTo("2A1F"), Esc, Select("2A1F")}));
    EXPECT_TRUE(Child<QLabel>(*form, "LabelPrevProf")->text().endsWith(QStringLiteral(" PL1")));

    received.clear();
    select(*form, QStringLiteral("2"));
    // A cross section takes six, because the scale zoom and one more cancel stand between the zoom
    // to the object and the selection.
    EXPECT_EQ(commands(),
              (QStringList{Esc, ZoomTo("2B2"), Esc, QStringLiteral("_.ZOOM _Scale 0.5X\r"), Esc,
                           Select("2B2")}));

    // With zoom-to-selection off nothing goes to the CAD host.
    Child<QToolButton>(*form, "ToolButtonUseZoomSel")->click();
    received.clear();
    select(*form, QStringLiteral("1"));
    EXPECT_TRUE(received.empty());
    // The preview itself still follows the selection; the switch concerns the CAD side alone.
    EXPECT_EQ(form->ShownProfile()->NrProfil, QStringLiteral("1"));
}

// The desktop groups the preview under an identity of its own: its desktop
// file name and, on X11, its window class.
TEST_F(FrmPrevProfTest, TheWindowCarriesThePreviewsIdentity) {
    const auto form = open();
    const QString id = AppUserModelID(QStringLiteral("PrevProf"), SorvanVersionMajor);
    EXPECT_EQ(QGuiApplication::desktopFileName(), id);
    // A window class exists under X11 only. The form is shown first, as the class is read from its
    // real window.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        form->show();
        EXPECT_EQ(X11WindowClass(*form), id);
    }
}

TEST_F(FrmPrevProfTest, FormStandsBelowTheCadWindowDownToTheWorkArea) {
    const FakeMonitorSet monitors({MonitorWithPanel({0, 0, 1920, 1080}, 96, true)});
    ASSERT_TRUE(writeJob({cross("1")}));
    TFormPrevProf form(nullptr, clock);
    form.AnnounceWindow();
    // The form takes the CAD window's left and right edges, starts at its lower edge and ends at
    // 1040, where the work area of the 1080 high monitor stops: 1280 wide and 390 high.
    EXPECT_EQ(form.bounds(), (ScreenRect{100, 650, 1380, 1040}));

    // A CAD window reaching near the bottom leaves no room below it: the
    // form keeps its least height inside the work area, over the CAD
    // window's lower part.
    windows.info(cad)->rect = {0, 0, 1600, 1000};
    windows.info(cad)->clientRect = {0, 0, 1600, 1000};
    TFormPrevProf low(nullptr, clock);
    low.AnnounceWindow();
    const ScreenRect placed = low.bounds();
    EXPECT_EQ(placed.left, 0);
    EXPECT_EQ(placed.right, 1600);
    EXPECT_EQ(placed.bottom, 1040);
    EXPECT_GE(placed.height(), low.leastSize().height());
    EXPECT_GE(placed.height(), 280);

    // Without a CAD window the form keeps its designed place.
    SetCadHandleFromParam(QString());
    TFormPrevProf alone(nullptr, clock);
    // Read before the announcement, which is the step that placed the two forms above, so the
    // comparison shows that it moves nothing here.
    const ScreenRect designed = alone.bounds();
    alone.AnnounceWindow();
    EXPECT_EQ(alone.bounds(), designed);
}

// A reference level above the lowest level or no number at all: its error,
// and the old value kept.
TEST_F(FrmPrevProfTest, ZrefAboveZminOrNoNumberIsRefusedWithItsError) {
    // Loaded before the form is opened and, being declared first, unloaded after the form is gone,
    // so the form has the English texts for its whole life.
    const EnglishLanguage english(dir.path());
    const auto form = open();
    select(*form, QStringLiteral("1"));
    const QString before = node(*form, QStringLiteral("1"))->text(0);
    // 100.001 exceeds the lowest level of 100 by a thousandth, which tests the limit closely. "
    // abc " must come back in its error without the spaces around it.
    for (const auto& [typed, error, shownText] :
         {std::tuple{"100.001", 112, QString()}, std::tuple{" abc ", 126, QStringLiteral("abc")}}) {
        // New answers for each pass, so that the count of two dialogs below belongs to one typed
        // value.
        ScriptedDialogAnswers answers;
        answers.reply(ScriptedReply{QStringLiteral("OK"), {}, QString::fromLatin1(typed)});
        // The second reply closes the error message that follows the input dialog.
        answers.reply(QStringLiteral("OK"));
        Child<QAction>(*form, "ChangeZref1")->trigger();
        ASSERT_EQ(answers.shown().size(), 2) << typed;
        EXPECT_TRUE(answers.shown()[0].labels.join(u' ').contains(QStringLiteral("Zmin = 100")));
        EXPECT_EQ(answers.shown()[0].title, QStringLiteral("Input"));
        const QString message = answers.shown()[1].labels.join(u' ');
        // Compares just the first 30 characters of the error text, so differences further on go
        // unnoticed.
        EXPECT_TRUE(message.contains(ProgLangFile().GetTxtMsgErr(error, shownText).left(30)))
            << message.toStdString();
        EXPECT_FALSE(form->Modified());
        EXPECT_EQ(node(*form, QStringLiteral("1"))->text(0), before);
    }
}

// The tree shows each item's caption whole, its reference level included.
TEST_F(FrmPrevProfTest, TheTreeShowsEveryCaptionWhole) {
    const auto form = open();
    form->resize(900, 500);
    form->show();
    // The layout has to be settled before the item's rectangle is measured below.
    QApplication::processEvents();
    auto* tree = Child<QTreeWidget>(*form, "TreeViewListProf");
    const QTreeWidgetItem* item = node(*form, QStringLiteral("1"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->text(0).contains(QStringLiteral("Zref = ")));
    EXPECT_EQ(tree->textElideMode(), Qt::ElideNone);
    // Without eliding, a rectangle narrower than the caption's width in the tree's own font would
    // still cut the text off.
    EXPECT_GE(tree->visualItemRect(item).width(),
              tree->fontMetrics().horizontalAdvance(item->text(0)));
}

// Shown and activated as the user opens it, with entries wider than the
// designed list (as a large font makes them): the list widens until its
// column fits, so no entry needs the scroll bar.
TEST_F(FrmPrevProfTest, TheListWidensAtTheFirstActivationUntilTheEntriesShowWhole) {
    // A screen as wide as the CAD window: the form below it is as wide.
    const FakeMonitorSet monitors({MonitorWithPanel({0, 0, 1920, 1080}, 96, true)});
    ASSERT_TRUE(writeJob({SampleLongBlock(), cross("1"), cross("2")}));
    // Made step by step and not with open(), because the font and the splitter have to be set
    // before the first activation, which is when the list widens.
    TFormPrevProf form(nullptr, clock);
    form.AnnounceWindow();
    auto* tree = Child<QTreeWidget>(form, "TreeViewListProf");
    QFont large = tree->font();
    large.setPixelSize(20);
    tree->setFont(large);
    auto* splitter = Child<QSplitter>(form, "SplitterMid");
    // 240 is the width to start from; the check at the end asks for more than that.
    splitter->setSizes({240, 760});
    form.resize(1000, 500);
    form.show();
    activate(form);
    QApplication::processEvents();
    EXPECT_GT(splitter->sizes().value(0), 240);
    // A column no wider than the visible area leaves nothing to scroll to sideways.
    EXPECT_LE(tree->header()->sectionSize(0), tree->viewport()->width());
}

TEST_F(FrmPrevProfTest, ZrefChangesWriteOneLinePerProfileAtOk) {
    const auto form = open();
    select(*form, QStringLiteral("1"));
    // Selecting section 1 zoomed the CAD view, so its commands are removed to let the check below
    // see those of the changes alone.
    received.clear();
    ScriptedDialogAnswers answers;
    // Twice on section 1: one line with the last value.
    for (const char* level : {"98", "97.25"}) {
        answers.reply(ScriptedReply{QStringLiteral("OK"), {}, QString::fromLatin1(level)});
        Child<QToolButton>(*form, "ToolButtonChangeZref")->click();
    }
    EXPECT_TRUE(form->Modified());
    EXPECT_TRUE(node(*form, QStringLiteral("1"))->text(0).contains(QStringLiteral("97.25")));
    EXPECT_EQ(form->ShownProfile()->NrProfil, QStringLiteral("1")) << "the selection stays";
    EXPECT_TRUE(commands().isEmpty()) << "a changed Zref redraws without zooming the CAD view";
    // PL1 back to its lowest level: its handle and nothing after the ";".
    select(*form, QStringLiteral("PL1"));
    // PL1 has a Zref of its own in the data, so there is something to reset; after the reset its
    // action is disabled.
    EXPECT_TRUE(Child<QAction>(*form, "SetToZmin1")->isEnabled());
    Child<QAction>(*form, "SetToZmin1")->trigger();
    EXPECT_FALSE(Child<QAction>(*form, "SetToZmin1")->isEnabled());
    // Selecting PL1 sent zoom commands again; from here on the record holds what OK sends.
    received.clear();

    Child<QPushButton>(*form, "ButtonOK")->click();
    const TDrawProf* section = nullptr;
    // The profile is searched by its number, as its own GetStrZref is needed to write the expected
    // level.
    for (int i = 0; i < form->Job().AllDrawProf().Count(); ++i)
        if (form->Job().AllDrawProf().GetItem(i)->NrProfil == u"1")
            section = form->Job().AllDrawProf().GetItem(i);
    ASSERT_NE(section, nullptr);
    // PL1 comes first although it was changed last, and section 2, left alone, has no line. The
    // level's text comes from the program's own method, so its number format is not fixed by this
    // test.
    EXPECT_EQ(tempExchange(), "2A1F;\r\n2B1;" + section->GetStrZref(97.25).toLatin1() + "\r\n");
    // The command name ends in a space and stands between two cancels; the levels travel in the
    // file and not in the command.
    EXPECT_EQ(commands(), (QStringList{Esc, QStringLiteral("SetZref "), Esc}));
    EXPECT_EQ(messages(LinkRedraw), QStringList{QStringLiteral("RedrawWin")});
    EXPECT_EQ(messages(LinkReleaseNesting), QStringList{QStringLiteral("EnableMessages")});
    EXPECT_EQ(form->result(), int(mrOk));
}

// The file the changes go through cannot be written: OK and Yes to the
// question at close say so, keep the form open with its changes and send the
// CAD host nothing; once it can be written, OK hands them over.
TEST_F(FrmPrevProfTest, ZrefChangesThatCannotBeWrittenKeepTheFormOpen) {
    const auto form = open();
    ScriptedDialogAnswers answers;
    changeZrefToNinetyNine(*form, QStringLiteral("2"), answers);
    const QString file = ProgramRun().files.tempExchangeFile;
    // A folder standing at the file's path makes opening it for writing fail.
    ASSERT_TRUE(QDir().mkdir(file));
    received.clear();
    // Changing the Zref has already shown a dialog; counting from here leaves it out.
    const qsizetype before = answers.shown().size();

    Child<QPushButton>(*form, "ButtonOK")->click();
    // Queued after the OK click, so it answers the question at close.
    answers.reply(QStringLiteral("Yes"));
    Child<QPushButton>(*form, "ButtonCancel")->click();
    const QList<DialogSnapshot> shown = answers.shown().mid(before);
    // The error after OK, the question at close, and the error after Yes, in this order; the loop
    // below checks the first and the last.
    ASSERT_EQ(shown.size(), 3);
    const QString cannotSave = QStringLiteral("Unable to save the file „Sorvan.$$$” in directory "
                                              "„%1”")
                                   .arg(dir.path());
    for (const int i : {0, 2})
        EXPECT_TRUE(shown[i].labels.join(u' ').contains(cannotSave))
            << shown[i].labels.join(u' ').toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->Modified());
    EXPECT_TRUE(node(*form, QStringLiteral("2"))->text(0).contains(QStringLiteral("99")));
    // Not even the release notice may go out, since the form stays open.
    EXPECT_TRUE(received.empty());

    ASSERT_TRUE(QDir().rmdir(file));
    Child<QPushButton>(*form, "ButtonOK")->click();
    EXPECT_FALSE(form->isVisible());
    // Checks the start of the line only, so the decimals written after 99 are left open.
    EXPECT_TRUE(tempExchange().startsWith("2B2;99"));
    EXPECT_TRUE(commands().contains(QStringLiteral("SetZref ")));
    EXPECT_EQ(form->result(), int(mrOk));
}

TEST_F(FrmPrevProfTest, OkWithoutChangesWritesNothing) {
    const auto form = open();
    received.clear();
    Child<QPushButton>(*form, "ButtonOK")->click();
    EXPECT_FALSE(QFile::exists(ProgramRun().files.tempExchangeFile));
    EXPECT_FALSE(commands().contains(QStringLiteral("SetZref ")));
    EXPECT_TRUE(messages(LinkRedraw).isEmpty());
    // The release notice goes out at each successful close, with or without changes; the redraw
    // notice belongs to written changes.
    EXPECT_EQ(messages(LinkReleaseNesting), QStringList{QStringLiteral("EnableMessages")});
}

TEST_F(FrmPrevProfTest, CloseWithChangesAsksAndNoDropsThem) {
    const auto form = open();
    ScriptedDialogAnswers answers;
    changeZrefToNinetyNine(*form, QStringLiteral("2"), answers);
    received.clear();

    // Cancel keeps the form open; No closes it without writing.
    answers.reply(QStringLiteral("Cancel"));
    Child<QPushButton>(*form, "ButtonCancel")->click();
    EXPECT_TRUE(form->isVisible());
    // A cancelled close must not release the CAD host, because the preview is still there.
    EXPECT_TRUE(received.empty());
    answers.reply(QStringLiteral("No"));
    Child<QPushButton>(*form, "ButtonCancel")->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(QFile::exists(ProgramRun().files.tempExchangeFile));
    EXPECT_FALSE(commands().contains(QStringLiteral("SetZref ")));
    // The record was not cleared between the two clicks, so this single entry also shows that the
    // notice came once in all.
    EXPECT_EQ(messages(LinkReleaseNesting), QStringList{QStringLiteral("EnableMessages")});
    EXPECT_EQ(form->result(), int(mrCancel));
}

TEST_F(FrmPrevProfTest, CloseWhileTheQueueSendsIsRefusedAndReloadQueuesNothing) {
    const auto form = open();
    form->show();
    bool stillOpen = false;
    bool tried = false;
    onCommand = [&] {
        // The hook runs for each command sent, so the flag limits the attempt to the first of
        // them, when the rest of the selection's commands are still to come.
        if (tried)
            return;
        tried = true;
        form->done(mrCancel);
        // Noted here, in the middle of sending, as the form's state after the selection would not
        // prove that the close was refused at once.
        stillOpen = form->isVisible();
        // A reload notice meanwhile redraws without queueing more lines.
        form->ReloadConfig();
    };
    received.clear();
    select(*form, QStringLiteral("2"));
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(messages(LinkReleaseNesting).isEmpty());
    // The six entries of a cross section, as in the selection test: the refused close lost none
    // and the reload added none.
    EXPECT_EQ(commands().size(), 6);
    EXPECT_EQ(form->ShownProfile()->NrProfil, QStringLiteral("2"));
}

// A move to a monitor of another density draws the tool buttons' images at it.
TEST_F(FrmPrevProfTest, ToolImagesFollowADensityChange) {
    const auto form = open();
    auto* button = Child<QToolButton>(*form, "ToolButtonUseZoomSel");
    const int start = form->pixelsPerInch();
    // At 96 this goes to 144 and back: the images measure 16 * 144 / 96 = 24 pixels, then 16
    // again, so rounding must not build up over the moves.
    for (const int ppi : {start * 3 / 2, start}) {
        SCOPED_TRACE(ppi);
        form->ChangeDensity(ppi);
        EXPECT_EQ(form->pixelsPerInch(), ppi);
        EXPECT_EQ(button->iconSize(), QSize(16 * ppi / 96, 16 * ppi / 96));
    }
}

TEST_F(FrmPrevProfTest, ReloadKeepsTheSelectionWithoutZooming) {
    const auto form = open();
    select(*form, QStringLiteral("2"));
    received.clear();
    form->ReloadConfig();
    EXPECT_EQ(form->ShownProfile()->NrProfil, QStringLiteral("2"));
    // The item is looked up after the reload, so the check holds whether the tree kept its items
    // or made new ones.
    EXPECT_EQ(Child<QTreeWidget>(*form, "TreeViewListProf")->currentItem(),
              node(*form, QStringLiteral("2")));
    EXPECT_TRUE(received.empty());
}

TEST_F(FrmPrevProfTest, EmptyOrBrokenExchangeFileLeavesAnEmptyTree) {
    // No content at all, bytes that are no exchange file, and a file that starts with a known head
    // but ends before any profile.
    for (const QByteArray& content :
         {QByteArray(), QByteArray("\xff\xfe garbage"), QByteArray("SORVAN_V9\r\nVAR_CFG\r\n")}) {
        SCOPED_TRACE(content.toStdString());
        ASSERT_TRUE(WritePrevDrawFolder(dir.path(), {}));
        QFile exchange(ProgramRun().files.exchangeFile);
        ASSERT_TRUE(exchange.open(QIODevice::WriteOnly));
        exchange.write(content);
        // Closing writes the buffered content out, so the form made next finds it on disk.
        exchange.close();
        TFormPrevProf form(nullptr, clock);
        form.AnnounceWindow();
        activate(form);
        EXPECT_EQ(Child<QTreeWidget>(form, "TreeViewListProf")->topLevelItemCount(), 0);
        EXPECT_EQ(form.ShownProfile(), nullptr);
        EXPECT_FALSE(Child<QAction>(form, "ChangeZref1")->isEnabled());
        // With no profile loaded OK must still work, and it must leave no exchange file behind.
        Child<QPushButton>(form, "ButtonOK")->click();
        EXPECT_FALSE(QFile::exists(ProgramRun().files.tempExchangeFile));
    }
}

TEST_F(FrmPrevProfTest, ScreenshotOfTheSampleProfiles) {
    CreateDataModuleSRN();
    {
        // The inner block destroys the form before the data module is freed below.
        ASSERT_TRUE(writeJob({SampleLongBlock(), cross("1"), cross("2")}));
        TFormPrevProf form(nullptr, clock);
        form.AnnounceWindow();
        form.resize(1100, 520);
        form.show();
        activate(form);
        QApplication::processEvents();
        // PL1 is already current after the activation; going to section 1 and back makes it a real
        // change and draws it anew.
        select(form, QStringLiteral("1"));
        select(form, QStringLiteral("PL1"));
        QApplication::processEvents();
        EXPECT_GT(Child<TDraw2D>(form, "Draw2DPrevProf")->Container2D().CountObj(), 0);
        EXPECT_TRUE(SaveFormScreenshot(form.grab().toImage(),
                                       QStringLiteral("profile-preview-sample.png")));
    }
    FreeDataModuleSRN();
}

} // namespace
