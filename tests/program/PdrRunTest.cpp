// Mode PDR in-process through the start-up: the form loads the exchange file,
// arranges with a scripted choice, draws, and the replies reach the CAD main
// window; the written program then runs in the stand-in CAD host.
#include "ArrangeChoiceAnswer.h"
#include "CadLinkMessage.h"
#include "DialogAnswers.h"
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
#include <limits>
#include <type_traits>
#include <variant>

namespace {

struct PdrBox {
    double xmin = std::numeric_limits<double>::max(), ymin = xmin;
    double xmax = std::numeric_limits<double>::lowest(), ymax = xmax;
    void add(const cadhost::Point3& p) {
        xmin = std::min(xmin, p.x);
        ymin = std::min(ymin, p.y);
        xmax = std::max(xmax, p.x);
        ymax = std::max(ymax, p.y);
    }
    bool holds(const PdrBox& inner, double tolerance) const {
        return inner.xmin >= xmin - tolerance && inner.xmax <= xmax + tolerance &&
               inner.ymin >= ymin - tolerance && inner.ymax <= ymax + tolerance;
    }
};

// The points of a block's entities (those on `layer` only, unless empty),
// moved to the insert's point.
PdrBox BlockBox(const cadhost::lisp::LispTestHost& host, const cadhost::GroupList& insert,
                const std::string& layer = {}) {
    const cadhost::Point3 at = cadhost::findPoint(insert, 10).value();
    PdrBox box;
    for (const auto& entity : host.blockEntities(*cadhost::findString(insert, 2))) {
        if (!layer.empty() && *cadhost::findString(entity.groups, 8) != layer)
            continue;
        for (const cadhost::Group& group : entity.groups)
            if (group.code == 10 || group.code == 11)
                std::visit(
                    [&](const auto& p) {
                        using T = std::decay_t<decltype(p)>;
                        if constexpr (std::is_same_v<T, cadhost::Point2> ||
                                      std::is_same_v<T, cadhost::Point3>)
                            box.add({p.x + at.x, p.y + at.y, 0});
                    },
                    group.value);
    }
    return box;
}

} // namespace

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
    std::vector<PdrBox> frames;
    std::vector<PdrBox> profiles;
    bool profileSeen = false;
    for (const auto& insert : host.entities("INSERT")) {
        const std::string layer = *cadhost::findString(insert.groups, 8);
        if (layer == "SHEETS") {
            EXPECT_FALSE(profileSeen) << "a sheet after a profile";
            frames.push_back(BlockBox(host, insert.groups, "SHEETS"));
        } else if (layer == "PROFILE_TABLES") {
            profileSeen = true;
            profiles.push_back(BlockBox(host, insert.groups));
        }
    }
    ASSERT_FALSE(frames.empty());
    ASSERT_EQ(profiles.size(), 4u);
    for (const PdrBox& profile : profiles)
        EXPECT_TRUE(std::any_of(frames.begin(), frames.end(),
                                [&](const PdrBox& frame) { return frame.holds(profile, 1e-6); }))
            << profile.xmin << ' ' << profile.ymin << ' ' << profile.xmax << ' ' << profile.ymax;
}
