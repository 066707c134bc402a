// Every form mode through the start-up on a real X server with a window
// manager (run_real_x.py starts both): the framed window lies inside the
// screen's available area, a form opened three times keeps its size and place,
// every caption shows whole, also with the form made as small as it goes, and
// each form leaves a screenshot in screenshots/real-x/ beside the test
// program.
#include "DataModuleSRN.h"
#include "DialogAnswers.h"
#include "FormChild.h"
#include "PrevDrawJob.h"
#include "ProgramForm.h"
#include "ProgramTestFixture.h"
#include "RealScreenScale.h"
#include "TextFileTestSupport.h"
#include "UpdateTestServer.h"

#include <update/UpdateService.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <functional>
#include <optional>

namespace {

void Wait(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Waits until the window manager has framed the shown window and it stopped
// moving; false when no frame came.
bool WaitUntilFramed(const QWidget& window) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 15000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (window.isVisible() && window.frameGeometry() != window.geometry()) {
            QRect last;
            while (last != window.frameGeometry() && timer.elapsed() < 15000) {
                last = window.frameGeometry();
                Wait(150);
            }
            return true;
        }
    }
    return false;
}

// The captions that do not show whole: a label, button, check box or radio
// button shown on the form whose size hint does not fit its size, or that
// sticks out of its parent.
QStringList CutCaptions(const QWidget& form) {
    QStringList cut;
    const auto check = [&](const QWidget& control, const QString& text) {
        if (text.trimmed().isEmpty() || !control.isVisibleTo(&form))
            return;
        QSize hint = control.sizeHint();
        if (const auto* label = qobject_cast<const QLabel*>(&control); label && label->wordWrap())
            hint = QSize(0, label->heightForWidth(label->width()));
        const QWidget* parent = control.parentWidget();
        const bool fits = hint.width() <= control.width() && hint.height() <= control.height();
        const bool inside = !parent || parent->rect().contains(control.geometry());
        if (!fits || !inside)
            cut.append(QStringLiteral("%1 \"%2\" %3x%4 needs %5x%6%7")
                           .arg(control.objectName(), text)
                           .arg(control.width())
                           .arg(control.height())
                           .arg(hint.width())
                           .arg(hint.height())
                           .arg(inside ? QString() : QStringLiteral(" (outside its parent)")));
    };
    for (const QLabel* label : form.findChildren<QLabel*>())
        if (label->pixmap().isNull())
            check(*label, label->text());
    for (const QAbstractButton* button : form.findChildren<QAbstractButton*>())
        if (qobject_cast<const QPushButton*>(button) || button->inherits("QCheckBox") ||
            button->inherits("QRadioButton"))
            check(*button, button->text());
    return cut;
}

// What one opening of a form showed, and, narrowed as far as it goes, its
// size and cut captions.
struct Opening {
    QRect frame;
    QRect available;
    QStringList cut;
    QSize narrowed;
    QStringList cutNarrowed;
};

// Waits until the window is the active one; false when it never became it.
bool WaitUntilActive(QWidget& window) {
    QElapsedTimer timer;
    timer.start();
    while (!window.isActiveWindow() && timer.elapsed() < 5000)
        Wait(20);
    return window.isActiveWindow();
}

// The user goes to another window (a tool window of the form's, which a modal
// form lets through) and back: the form is activated once more, with no
// change of its layout after that.
void ComeBackTo(QWidget& window) {
    QWidget other(&window, Qt::Tool);
    other.resize(120, 80);
    other.show();
    other.activateWindow();
    EXPECT_TRUE(WaitUntilActive(other)) << "the other window never activated";
    other.close();
    window.activateWindow();
    EXPECT_TRUE(WaitUntilActive(window)) << "never activated again";
    Wait(100);
}

// The window made as small as it lets itself be made, as the user drags its
// corner after coming back to it: its captions stay whole.
void Narrow(QWidget& window, Opening& opening) {
    ComeBackTo(window);
    const QSize before = window.size();
    window.resize(300, 200);
    Wait(300);
    opening.narrowed = window.frameGeometry().size();
    opening.cutNarrowed = CutCaptions(window);
    window.resize(before);
    Wait(100);
}

// Looks at the shown top-level window: waits for its frame, records it and
// its cut captions, and saves its screenshot (the first opening only); with
// narrow, narrows it afterwards.
Opening LookAt(QWidget& window, const QString& name, bool screenshot, bool narrow = false) {
    Opening opening;
    EXPECT_TRUE(WaitUntilFramed(window)) << name.toStdString() << ": no frame came";
    // A form draws itself from its first activation on.
    EXPECT_TRUE(WaitUntilActive(window)) << name.toStdString() << ": never activated";
    Wait(100);
    opening.frame = window.frameGeometry();
    opening.available = window.screen()->availableGeometry();
    opening.cut = CutCaptions(window);
    if (screenshot) {
        // A large form may not have painted since its last resize: painted
        // now, and given to the X server, before the screen is read.
        window.repaint();
        Wait(300);
        const QDir folder(QCoreApplication::applicationDirPath());
        folder.mkpath(QStringLiteral("screenshots/real-x"));
        const QPixmap picture = window.screen()->grabWindow(
            0, opening.frame.x(), opening.frame.y(), opening.frame.width(), opening.frame.height());
        picture.save(
            folder.filePath(QStringLiteral("screenshots/real-x/%1-%2.png").arg(name, ScaleName())));
    }
    if (narrow)
        Narrow(window, opening);
    return opening;
}

// Shows each modal dialog the form runs (an editor), looks at it and closes it.
class LookingDialogAnswers : public DialogAnswerSource {
public:
    explicit LookingDialogAnswers(std::function<void(QDialog&)> look)
        : previous_(CurrentDialogAnswerSource()), look_(std::move(look)) {
        SetDialogAnswerSource(this);
    }
    ~LookingDialogAnswers() override { SetDialogAnswerSource(previous_); }
    LookingDialogAnswers(const LookingDialogAnswers&) = delete;
    LookingDialogAnswers& operator=(const LookingDialogAnswers&) = delete;

    void answer(QDialog& dialog) override {
        dialog.show();
        look_(dialog);
        dialog.reject();
        dialog.hide();
    }

private:
    DialogAnswerSource* previous_;
    std::function<void(QDialog&)> look_;
};

class RealScreenFormsTest : public ProgramStartTest {
protected:
    RealScreenFormsTest() {
        installLanguage();
        services.sendCadMessage = SendCadMessage;
        services.createDataModule = CreateDataModuleSRN;
        services.addToSystemPath = [](int) { return true; };
    }

    // The exchange file of the example's profile job, made once by the job
    // in the stand-in host with the plug-in, copied into the program folder.
    void installExampleExchangeFile() {
        static const std::optional<QByteArray> exchange = []() -> std::optional<QByteArray> {
            QTemporaryDir folder;
            const QString examples = QStringLiteral(SORVAN_EXAMPLES);
            QProcess job;
            job.setProcessChannelMode(QProcess::ForwardedChannels);
            job.start(QStringLiteral(CADHOST_EXE),
                      {examples + QStringLiteral("/road.dxf"), QStringLiteral("--plugin"),
                       QStringLiteral(SORVAN_PLUGIN), QStringLiteral("--eval"),
                       QStringLiteral("(setq *sorvan* \"%1\")")
                           .arg(folder.filePath(QStringLiteral("Sorvan"))),
                       QStringLiteral("--eval"), QStringLiteral("(defun qvse (a b c d e f) nil)"),
                       QStringLiteral("--eval"), QStringLiteral("(defun qvec () nil)"),
                       QStringLiteral("--load"), examples + QStringLiteral("/profile_job.lsp"),
                       QStringLiteral("--out"), folder.filePath(QStringLiteral("road-job.dxf"))});
            if (!job.waitForFinished(120000) || job.exitCode() != 0)
                return std::nullopt;
            QFile file(folder.filePath(QStringLiteral("Entities.lsp")));
            if (!file.open(QIODevice::ReadOnly))
                return std::nullopt;
            return file.readAll();
        }();
        ASSERT_TRUE(exchange.has_value()) << "the example's job wrote no exchange file";
        writeFile(programFile(QStringLiteral("Entities.lsp")), *exchange);
    }

    // Runs the mode three times and looks at its form each time; with
    // `open`, at the dialog the form then runs (an editor) instead.
    void checkOpenings(const QString& name, const std::function<int()>& runMode, ProgramMode mode,
                       const std::function<void(ProgramForm&)>& open = {}) {
        const FormFactory create = DefaultProgramServices().forms.at(mode);
        std::vector<Opening> openings;
        for (int time = 0; time < 3; ++time) {
            services.forms[mode] = [&, time] {
                QTimer::singleShot(0, [&, time] {
                    ProgramForm* form = ProgramForm::mainForm();
                    ASSERT_NE(form, nullptr);
                    // Narrowed the last time: the size it saves is not reopened.
                    if (!open) {
                        openings.push_back(LookAt(*form, name, time == 0, time == 2));
                        form->reject();
                        return;
                    }
                    ASSERT_TRUE(WaitUntilFramed(*form));
                    {
                        LookingDialogAnswers editors([&](QDialog& dialog) {
                            openings.push_back(LookAt(dialog, name, time == 0, time == 2));
                        });
                        open(*form);
                    }
                    form->reject();
                });
                return create();
            };
            EXPECT_EQ(runMode(), ExitNormal);
        }
        ASSERT_EQ(openings.size(), 3u) << name.toStdString();
        // At scale 2 a frame edge of an odd number of device pixels is half a
        // pixel of the form's: one pixel is the rounding of it.
        const int slack = qgetenv("QT_SCALE_FACTOR").toDouble() > 1 ? 1 : 0;
        const auto near = [slack](const QRect& a, const QRect& b) {
            return std::abs(a.left() - b.left()) <= slack && std::abs(a.top() - b.top()) <= slack &&
                   std::abs(a.right() - b.right()) <= slack &&
                   std::abs(a.bottom() - b.bottom()) <= slack;
        };
        for (const Opening& opening : openings) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_TRUE(
                opening.available.adjusted(-slack, -slack, slack, slack).contains(opening.frame))
                << "frame " << opening.frame.x() << "," << opening.frame.y() << " "
                << opening.frame.width() << "x" << opening.frame.height() << " outside "
                << opening.available.width() << "x" << opening.available.height();
            EXPECT_TRUE(near(opening.frame, openings.front().frame))
                << "moved or resized when reopened: " << opening.frame.x() << ","
                << opening.frame.y() << " " << opening.frame.width() << "x"
                << opening.frame.height() << ", first " << openings.front().frame.x() << ","
                << openings.front().frame.y() << " " << openings.front().frame.width() << "x"
                << openings.front().frame.height();
        }
        EXPECT_EQ(openings.front().cut, QStringList()) << name.toStdString();
        EXPECT_EQ(openings.back().cutNarrowed, QStringList())
            << name.toStdString() << " narrowed to " << openings.back().narrowed.width() << "x"
            << openings.back().narrowed.height();
    }

    ScriptedDialogAnswers answers;
};

TEST_F(RealScreenFormsTest, OptionsForm) {
    installExampleConfiguration();
    checkOpenings(
        QStringLiteral("CFG"),
        [this] {
            return run({"CFG", "@"});
        },
        ProgramMode::Cfg);
}

TEST_F(RealScreenFormsTest, CodeAndBandTableEditorsFromTheOptionsForm) {
    installExampleConfiguration();
    // The example names no code file: the form is given one.
    writeFile(programFile(QStringLiteral("codes.cod")),
              TextFileBytes({QStringLiteral("ST=Stalp=1")}, platform::TextEncoding::Utf16LE));
    for (const char* editor : {"Cod", "Rtb"}) {
        const QString name = QLatin1String(editor);
        checkOpenings(
            QStringLiteral("CFG-Edit") + name,
            [this] {
                return run({"CFG", "@"});
            },
            ProgramMode::Cfg,
            [name](ProgramForm& form) {
                if (name == QLatin1String("Cod"))
                    Child<QLineEdit>(form, QStringLiteral("EditFis_Cod"))
                        ->setText(QStringLiteral("codes.cod"));
                Child<QAbstractButton>(form, QStringLiteral("ButtonFis_Edit") + name)->click();
            });
    }
}

TEST_F(RealScreenFormsTest, PointDrawingForm) {
    installExampleConfiguration();
    const QString points = programFile(QStringLiteral("pts.TMP"));
    checkOpenings(
        QStringLiteral("DPT"),
        [&] {
            QFile::remove(points);
            QFile::copy(QStringLiteral(SORVAN_EXAMPLES "/survey_points.coo"), points);
            return run({"DPT", "@", "", "", "", points});
        },
        ProgramMode::Dpt);
}

TEST_F(RealScreenFormsTest, ProfilePreview) {
    installExampleConfiguration();
    installExampleExchangeFile();
    checkOpenings(
        QStringLiteral("PRV"),
        [this] {
            return run({"PRV", "@"});
        },
        ProgramMode::Prv);
}

TEST_F(RealScreenFormsTest, SheetArrangement) {
    ASSERT_TRUE(WritePrevDrawFolder(programFolder, {PrevDrawCross(QStringLiteral("1"), 6),
                                                    PrevDrawCross(QStringLiteral("2"), 20),
                                                    PrevDrawCross(QStringLiteral("3"), 4)}));
    checkOpenings(
        QStringLiteral("PDR"),
        [this] {
            return run({"PDR", "@"});
        },
        ProgramMode::Pdr);
}

TEST_F(RealScreenFormsTest, LayerEditor) {
    installExampleConfiguration();
    const QString layers = programFile(QStringLiteral("Sorvan.lay"));
    checkOpenings(
        QStringLiteral("LAY"),
        [&] {
            return run({"LAY", "@", layers});
        },
        ProgramMode::Lay);
}

TEST_F(RealScreenFormsTest, AboutBox) {
    checkOpenings(
        QStringLiteral("ABO"),
        [this] {
            return run({"ABO", "@"});
        },
        ProgramMode::Abo);
}

TEST_F(RealScreenFormsTest, FirstRunMessage) {
    checkOpenings(
        QStringLiteral("MSG"),
        [this] {
            return run({"MSG", "@"});
        },
        ProgramMode::Msg);
}

// The window manager may announce a window's frame after the window's last
// move, as when the window stands where it asked to be: the form takes the
// frame at its next paint all the same.
TEST_F(RealScreenFormsTest, AFrameAnnouncedAfterTheLastMoveIsTaken) {
    ProgramForm form;
    form.resize(300, 200);
    form.show();
    ASSERT_TRUE(WaitUntilFramed(form));
    const auto known = [&form] {
        const QRect frame = form.frameGeometry();
        const QRect client = form.geometry();
        return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                        frame.right() - client.right(), frame.bottom() - client.bottom());
    };
    // Left, right, top and bottom in device pixels, even at any scale used.
    ASSERT_EQ(
        QProcess::execute(QStringLiteral("xprop"),
                          {QStringLiteral("-id"), QString::number(form.winId()),
                           QStringLiteral("-f"), QStringLiteral("_NET_FRAME_EXTENTS"),
                           QStringLiteral("32c"), QStringLiteral("-set"),
                           QStringLiteral("_NET_FRAME_EXTENTS"), QStringLiteral("8,12,40,16")}),
        0);
    const qreal scale = form.devicePixelRatioF();
    const QMargins announced(qRound(8 / scale), qRound(40 / scale), qRound(12 / scale),
                             qRound(16 / scale));
    QElapsedTimer timer;
    timer.start();
    while (form.windowHandle()->frameMargins() != announced && timer.elapsed() < 5000)
        Wait(20);
    ASSERT_EQ(form.windowHandle()->frameMargins(), announced);
    form.update();
    Wait(100);
    EXPECT_EQ(known(), announced);
}

TEST_F(RealScreenFormsTest, UpdateDialog) {
    UpdateTestServer server;
    UpdateTestKey key;
    const TUpdateService saved = UpdateService();
    UpdateService().publicKey = key.publicKey();
    UpdateService().caFile = server.caFile();
    TUpdateReply reply;
    reply.result = QStringLiteral("OK");
    reply.verLong = QStringLiteral("99.0.0.0");
    reply.recDate = QStringLiteral("2026-12-01");
    reply.dnlLinkKit = server.origin() + QStringLiteral("/dl/kit_....exe");
    server.answer("/upd/find_update.php",
                  UpdateTestServer::Answer::content(key.signedReplyText(reply)));
    writeFile(programFile(QStringLiteral("Sorvan.ini")),
              "[Product info]\r\nLanguageFile=Sorvan-english.lng\r\n"
              "[FormMsgUpdate setting]\r\nServiceUrl=" +
                  server.origin().toUtf8() + "/upd/\r\n");
    checkOpenings(
        QStringLiteral("UPD"),
        [this] {
            return run({"UPD", "@"});
        },
        ProgramMode::Upd);
    UpdateService() = saved;
}

} // namespace
