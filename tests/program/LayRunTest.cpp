// Mode LAY in-process through the start-up: the layer editor opens on the
// file of the command line, the user saves or cancels, and the replies reach
// the CAD main window.
#include "CadLinkMessage.h"
#include "DataModuleSRN.h"
#include "FctStyle.h"
#include "FisLay.h"
#include "FormChild.h"
#include "FrmEditLay.h"
#include "ProgramTestFixture.h"

#include <QAction>
#include <QImage>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

// Runs the layer editor's mode through the program's start-up and checks what the CAD window is
// told and what reaches the disk. Each test passes runLay a function that plays the user. It fires
// from the event loop once the form exists, and run returns after the form is closed. The messages
// stay recorded in the fixture's windows, where received() reads them during or after the run.
// LayTable is global, so it is emptied before each run and again when the fixture goes.
class LayRunTest : public ProgramStartTest {
protected:
    ~LayRunTest() override { LayTable = TLayTable(); }

    // Runs LAY on the file; `user` acts on the shown editor.
    int runLay(const QString& layerFile, std::function<void(TFormEditLay&)> user) {
        LayTable = TLayTable();
        services.sendCadMessage = SendCadMessage;
        // Copied from the defaults before the entry in services is replaced, so the wrapper below
        // calls the program's own factory and not itself.
        const FormFactory create = DefaultProgramServices().forms.at(ProgramMode::Lay);
        services.forms[ProgramMode::Lay] = [create, user] {
            // A zero timer fires only when control is back in the event loop, after create() has
            // returned the form. Acting directly here would find no main form yet.
            QTimer::singleShot(0, [user] {
                auto* form = dynamic_cast<TFormEditLay*>(ProgramForm::mainForm());
                ASSERT_NE(form, nullptr);
                user(*form);
            });
            return create();
        };
        return run({"LAY", "@", layerFile});
    }

    // Replies in the order they were sent, as pairs of message code and text. Other message types
    // and other target windows are left out, so comparing the whole vector also catches an extra,
    // missing or misplaced reply.
    std::vector<CadReply> received() const {
        std::vector<CadReply> messages;
        for (const platform::Message& message : windows.sentMessages()) {
            if (message.type != platform::MessageType::CopyData || message.target != cad)
                continue;
            messages.emplace_back(int(message.code),
                                  QString::fromStdU16String(platform::copyDataText(message.data)));
        }
        return messages;
    }

    // Writes what a table loaded from no bytes saves as its file, so the editor opens on content
    // in the table's own format.
    QString layerFile() {
        const QString file = programFile(QStringLiteral("Sorvan.lay"));
        TLayTable table;
        table.LoadLayBytes(QByteArray());
        writeFile(file, table.LayFileBytes());
        return file;
    }
};

// click() runs the connected slots before it returns, so the caller can check the form or the
// messages on the next line.
void Click(const TFormEditLay& form, const char* button) {
    Child<QPushButton>(form, QString::fromLatin1(button))->click();
}

} // namespace

TEST_F(LayRunTest, SaveRepliesSetProfCfgThenEnablesTheCadWindow) {
    installLanguage();
    const QString file = layerFile();
    EXPECT_EQ(runLay(file,
                     [](TFormEditLay& form) {
                         auto& grid = *Child<TXStringGrid>(form, "XStringGridLay");
                         grid.SetEditText(3, 1, "ROADS");
                         Click(form, "BtnSave");
                     }),
              ExitNormal);
    EXPECT_EQ(received(), (std::vector<CadReply>{{LinkMainWindow, QString()},
                                                 {LinkReply, QStringLiteral("(SetProfCfg)")},
                                                 {LinkEnableCad, QStringLiteral("EnableWindow")}}));
    // A fresh table reads the file back, so the check depends on the bytes on disk and not on what
    // the editor left in LayTable. The text typed in cell (3, 1) must come back as the category
    // name of OTHER.
    TLayTable saved;
    ASSERT_TRUE(saved.LoadLayFile(file));
    EXPECT_EQ(saved.GetLayCategoryName(QStringLiteral("OTHER")), QStringLiteral("ROADS"));
}

TEST_F(LayRunTest, CancelRepliesAnEmptyText) {
    installLanguage();
    const QString file = layerFile();
    EXPECT_EQ(runLay(file, [](TFormEditLay& form) { Click(form, "BtnCancel"); }), ExitNormal);
    EXPECT_EQ(received(), (std::vector<CadReply>{{LinkMainWindow, QString()},
                                                 {LinkReply, QString()},
                                                 {LinkEnableCad, QStringLiteral("EnableWindow")}}));
}

TEST_F(LayRunTest, AFileThatCannotBeWrittenGetsNoReplyWhileTheFormStaysOpen) {
    installLanguage();
    // Nothing can be created beside it, not even by the superuser.
    const QString file = QStringLiteral("/proc/version");
    std::vector<CadReply> whileOpen;
    bool openAfterSave = false;
    EXPECT_EQ(runLay(file,
                     [&](TFormEditLay& form) {
                         Click(form, "BtnSave");
                         openAfterSave = form.isVisible();
                         // Taken before Cancel, which adds the empty reply and the enabling. At
                         // this point only the first message may have been sent.
                         whileOpen = received();
                         Click(form, "BtnCancel");
                     }),
              ExitNormal);
    EXPECT_TRUE(openAfterSave);
    EXPECT_EQ(whileOpen, (std::vector<CadReply>{{LinkMainWindow, QString()}}));
    EXPECT_EQ(sink.errors, QStringList{file}) << "the cannot-save message";
    EXPECT_EQ(received(), (std::vector<CadReply>{{LinkMainWindow, QString()},
                                                 {LinkReply, QString()},
                                                 {LinkEnableCad, QStringLiteral("EnableWindow")}}))
        << "no \"(SetProfCfg)\" for a file that was not written";
}

// LAY turns on the dark stock style: the editor's row buttons, menu and layer
// icons are the dark set.
TEST_F(LayRunTest, TheEditorShowsTheDarkImagesOfTheStyleItTurnsOn) {
    installLanguage();
    services.createDataModule = CreateDataModuleSRN;
    // Both helpers convert to one pixel format, because QImage counts images of different formats
    // as unequal.
    const auto image = [](const QIcon& icon, int side) {
        return icon.pixmap(QSize(side, side))
            .toImage()
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    const auto drawn = [](const TImageCollection& collection, const char* name, int side) {
        return collection.Render(collection.IndexOf(QString::fromLatin1(name)), QSize(side, side))
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    bool dark = false;
    std::vector<std::pair<QImage, QImage>> shown;
    std::vector<const TImageCollection*> layerLists;
    EXPECT_EQ(runLay(layerFile(),
                     [&](TFormEditLay& form) {
                         dark = IsDarkStyle();
                         const TDataModuleSRN& module = *DataModuleSRN();
                         ASSERT_EQ(form.pixelsPerInch(), 96);
                         shown.emplace_back(
                             image(Child<QToolButton>(form, "ToolButtonRowAdd")->icon(), 13),
                             drawn(module.ImageCollect_DK, "ItemAdd", 13));
                         shown.emplace_back(image(Child<QAction>(form, "Cut1")->icon(), 16),
                                            drawn(module.ImageCollect_DK, "Cut", 16));
                         // If the light and dark drawings were the same, a match with the dark one
                         // would prove nothing.
                         ASSERT_NE(drawn(module.ImageCollect_LT, "Cut", 16),
                                   drawn(module.ImageCollect_DK, "Cut", 16));
                         layerLists.push_back(module.VIL_Lay_LT_Enab.ImageCollection);
                         layerLists.push_back(&module.ImageCollect_DK);
                         Click(form, "BtnCancel");
                     }),
              ExitNormal);
    // The module and the style outlive the run, so both are undone here, ahead of the ASSERT lines
    // that could leave the test early. The images in shown are copies and stay valid.
    FreeDataModuleSRN();
    ApplyVclStyle(nullptr, QStringLiteral("Windows"));
    EXPECT_TRUE(dark);
    // With an empty list the loop below would pass without comparing anything.
    ASSERT_EQ(shown.size(), 2u);
    for (const auto& [onForm, darkSet] : shown)
        EXPECT_EQ(onForm, darkSet);
    ASSERT_EQ(layerLists.size(), 2u);
    // Only the addresses are compared. The module that held these collections is already freed, so
    // the pointers must not be followed.
    EXPECT_EQ(layerLists[0], layerLists[1]) << "the layer icons are drawn from the dark set";
}
