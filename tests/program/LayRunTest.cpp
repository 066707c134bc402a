// Mode LAY in-process through the start-up: the layer editor opens on the
// file of the command line, the user saves or cancels, and the replies reach
// the CAD main window.
#include "CadLinkMessage.h"
#include "FisLay.h"
#include "FormChild.h"
#include "FrmEditLay.h"
#include "ProgramTestFixture.h"

#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

class LayRunTest : public ProgramStartTest {
protected:
    ~LayRunTest() override { LayTable = TLayTable(); }

    // Runs LAY on the file; `user` acts on the shown editor.
    int runLay(const QString& layerFile, std::function<void(TFormEditLay&)> user) {
        LayTable = TLayTable();
        services.sendCadMessage = SendCadMessage;
        const FormFactory create = DefaultProgramServices().forms.at(ProgramMode::Lay);
        services.forms[ProgramMode::Lay] = [create, user] {
            QTimer::singleShot(0, [user] {
                auto* form = dynamic_cast<TFormEditLay*>(ProgramForm::mainForm());
                ASSERT_NE(form, nullptr);
                user(*form);
            });
            return create();
        };
        return run({"LAY", "@", layerFile});
    }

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

    QString layerFile() {
        const QString file = programFile(QStringLiteral("Sorvan.lay"));
        TLayTable table;
        table.LoadLayBytes(QByteArray());
        writeFile(file, table.LayFileBytes());
        return file;
    }
};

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
