// Mode PDR in-process through the start-up: the form loads the exchange file,
// arranges with a scripted choice, draws, and the replies reach the CAD main
// window; the written program then runs in the stand-in CAD host.
#include "ArrangeChoiceAnswer.h"
#include "BlockBox.h"
#include "CadLinkMessage.h"
#include "DialogAnswers.h"
#include "ExchangeFileWriter.h"
#include "FctStrEscapes.h"
#include "FormChild.h"
#include "FrmOptAranj.h"
#include "FrmPrevDraw.h"
#include "LispTestHost.h"
#include "MsgDlg.h"
#include "PrevDrawJob.h"
#include "ProgramTestFixture.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>

TEST_F(ProgramStartTest, PdrArrangesDrawsAndAnswersTheCadWindow) {
    installLanguage();
    ASSERT_TRUE(WritePrevDrawFolder(programFolder, {PrevDrawCross(QStringLiteral("1"), 6),
                                                    PrevDrawCross(QStringLiteral("2"), 60),
                                                    PrevDrawCross(QStringLiteral("3"), 4),
                                                    PrevDrawCross(QStringLiteral("4"), 5)}));
    services.sendCadMessage = SendCadMessage;
    // The user arranges, cuts the section that does not fit to the room, and
    // draws, once the program's own factory has shown the form.
    ArrangeChoiceAnswer cut(acShorten);
    const FormFactory create = DefaultProgramServices().forms.at(ProgramMode::Pdr);
    services.forms[ProgramMode::Pdr] = [create] {
        QTimer::singleShot(0, [] {
            auto* form = dynamic_cast<TFormPrevDraw*>(ProgramForm::mainForm());
            ASSERT_NE(form, nullptr);
            Child<QPushButton>(*form, "ButtonAranj")->click();
            Child<QPushButton>(*form, "ButtonDraw")->click();
        });
        return create();
    };
    EXPECT_EQ(run({"PDR", "@"}), ExitNormal);
    EXPECT_EQ(cut.shown, 1);

    // The form announced itself, then the reply and the enabling.
    std::vector<CadReply> received;
    for (const platform::Message& message : windows.sentMessages()) {
        if (message.type != platform::MessageType::CopyData)
            continue;
        EXPECT_EQ(message.target, cad);
        received.emplace_back(int(message.code),
                              QString::fromStdU16String(platform::copyDataText(message.data)));
    }
    EXPECT_EQ(received, (std::vector<CadReply>{{LinkMainWindow, QString()},
                                               {LinkReply, QStringLiteral("(InsProfile)")},
                                               {LinkEnableCad, QStringLiteral("EnableWindow")}}));

    QFile file(programFile(QStringLiteral("Entities.lsp")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString program = QString::fromLatin1(file.readAll());
    cadhost::lisp::LispTestHost host;
    for (const char* meter : {"qvip", "qvcp", "qvsp"})
        host.addRecorder(meter, {});
    const cadhost::lisp::RunResult result = host.run(EncodeUnicodeEscapes(program).toStdString());
    ASSERT_TRUE(result.ok) << host.describeFailure();

    // The sheets first, then the profiles, each inside the frame of a sheet.
    std::vector<BlockBox> frames;
    std::vector<BlockBox> profiles;
    bool profileSeen = false;
    for (const auto& insert : host.entities("INSERT")) {
        const std::string layer = *cadhost::findString(insert.groups, 8);
        if (layer == "SHEETS") {
            EXPECT_FALSE(profileSeen) << "a sheet after a profile";
            frames.push_back(InsertBox(host, insert.groups, "SHEETS"));
        } else if (layer == "PROFILE_TABLES") {
            profileSeen = true;
            profiles.push_back(InsertBox(host, insert.groups));
        }
    }
    ASSERT_FALSE(frames.empty());
    ASSERT_EQ(profiles.size(), 4u);
    for (const BlockBox& profile : profiles)
        EXPECT_TRUE(std::any_of(frames.begin(), frames.end(),
                                [&](const BlockBox& frame) { return frame.holds(profile); }))
            << profile.xmin << ' ' << profile.ymin << ' ' << profile.xmax << ' ' << profile.ymax;
}

// A longitudinal profile of two stations longer than the split length (a
// pipe run between two manholes) is drawn whole: its profile line is the
// polyline of the two stations.
TEST_F(ProgramStartTest, PdrDrawsATwoStationProfileLongerThanTheSplitLength) {
    installLanguage();
    ProfileDataBlock pipe;
    pipe.Hnd = QStringLiteral("2C1");
    pipe.IsProfLong = true;
    pipe.NrProfil = QStringLiteral("P1");
    pipe.Rows = {ExchangeRow(100, 150, "M1"), ExchangeRow(102, 0, "M2")};
    pipe.EndReached = true;
    ASSERT_TRUE(WritePrevDrawLongFolder(programFolder, {pipe}, 100));
    services.sendCadMessage = SendCadMessage;
    const FormFactory create = DefaultProgramServices().forms.at(ProgramMode::Pdr);
    services.forms[ProgramMode::Pdr] = [create] {
        QTimer::singleShot(0, [] {
            auto* form = dynamic_cast<TFormPrevDraw*>(ProgramForm::mainForm());
            ASSERT_NE(form, nullptr);
            Child<QPushButton>(*form, "ButtonAranj")->click();
            Child<QPushButton>(*form, "ButtonDraw")->click();
        });
        return create();
    };
    EXPECT_EQ(run({"PDR", "@"}), ExitNormal);

    QFile file(programFile(QStringLiteral("Entities.lsp")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    cadhost::lisp::LispTestHost host;
    for (const char* meter : {"qvip", "qvcp", "qvsp"})
        host.addRecorder(meter, {});
    const cadhost::lisp::RunResult result =
        host.run(EncodeUnicodeEscapes(QString::fromLatin1(file.readAll())).toStdString());
    ASSERT_TRUE(result.ok) << host.describeFailure();
    int profiles = 0;
    int twoVertexPolylines = 0;
    for (const auto& insert : host.entities("INSERT")) {
        if (*cadhost::findString(insert.groups, 8) != "PROFILE_TABLES")
            continue;
        ++profiles;
        for (const auto& entity : host.blockEntities(*cadhost::findString(insert.groups, 2)))
            if (entity.type == "LWPOLYLINE" &&
                std::count_if(entity.groups.begin(), entity.groups.end(),
                              [](const cadhost::Group& g) { return g.code == 10; }) == 2)
                ++twoVertexPolylines;
    }
    EXPECT_EQ(profiles, 1);
    EXPECT_EQ(twoVertexPolylines, 1) << "the profile line";
}
