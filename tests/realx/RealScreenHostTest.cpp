// Every mode with a window started as the CAD host starts it, on the real X
// server of run_real_x.py: the stand-in host runs host_mode_job.lsp, whose
// qvse starts Sorvan with the host's main window and waits for it. Each
// window Sorvan shows must lie inside the screen's work area and leaves a
// screenshot in screenshots/real-x/. A program folder that run_real_x.py
// keeps from screen to screen (SORVAN_REALX_HOST_FOLDER) carries the
// placements saved on the screen before: no form opens smaller there than it
// opens from a new program folder on this screen.
#include "RealScreenScale.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

const QString Examples = QStringLiteral(SORVAN_EXAMPLES);

// The standard output of a tool; empty when it failed.
QString Output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The whole numbers that follow the text in the output.
QList<long long> NumbersAfter(const QString& output, const QString& text) {
    QList<long long> numbers;
    const qsizetype at = output.indexOf(text);
    if (at < 0)
        return numbers;
    const QString line = output.mid(at + text.size()).section(u'\n', 0, 0);
    static const QRegularExpression number(QStringLiteral("(0x[0-9a-fA-F]+|-?\\d+)"));
    for (const QRegularExpressionMatch& match : number.globalMatch(line))
        numbers.append(match.captured(1).toLongLong(nullptr, 0));
    return numbers;
}

// The screen's work area in the X server's pixels.
QRect WorkArea() {
    const QList<long long> area = NumbersAfter(
        Output(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")}),
        QStringLiteral("="));
    return area.size() >= 4 ? QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3]))
                            : QRect();
}

// A top-level window of another process, in the X server's pixels.
struct XWindow {
    QString id;
    long long pid = 0;
    QString title;
    QRect client;
    QRect frame;
    QSize least; // the minimum size the window asks for
    bool painted = true;
};

std::optional<XWindow> Describe(const QString& id) {
    const QString info = Output(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const QString props = Output(
        QStringLiteral("xprop"),
        {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_PID"), QStringLiteral("_NET_WM_NAME"),
         QStringLiteral("_NET_FRAME_EXTENTS"), QStringLiteral("WM_NORMAL_HINTS"),
         QStringLiteral("_NET_WM_WINDOW_OPACITY"), QStringLiteral("_NET_WM_STATE")});
    const QList<long long> x = NumbersAfter(info, QStringLiteral("Absolute upper-left X:"));
    const QList<long long> y = NumbersAfter(info, QStringLiteral("Absolute upper-left Y:"));
    const QList<long long> w = NumbersAfter(info, QStringLiteral("Width:"));
    const QList<long long> h = NumbersAfter(info, QStringLiteral("Height:"));
    if (x.isEmpty() || y.isEmpty() || w.isEmpty() || h.isEmpty() ||
        !info.contains(QStringLiteral("IsViewable")))
        return std::nullopt;
    XWindow window;
    window.id = id;
    const QList<long long> pid = NumbersAfter(props, QStringLiteral("_NET_WM_PID(CARDINAL) ="));
    window.pid = pid.isEmpty() ? 0 : pid.front();
    window.title =
        props.section(QStringLiteral("_NET_WM_NAME(UTF8_STRING) = "), 1, 1).section(u'\n', 0, 0);
    window.client = QRect(int(x[0]), int(y[0]), int(w[0]), int(h[0]));
    const QList<long long> extents =
        NumbersAfter(props, QStringLiteral("_NET_FRAME_EXTENTS(CARDINAL) ="));
    window.frame = extents.size() == 4 ? window.client.adjusted(-int(extents[0]), -int(extents[2]),
                                                                int(extents[1]), int(extents[3]))
                                       : window.client;
    const QList<long long> least =
        NumbersAfter(props, QStringLiteral("program specified minimum size:"));
    if (least.size() >= 2)
        window.least = QSize(int(least[0]), int(least[1]));
    const QList<long long> opacity =
        NumbersAfter(props, QStringLiteral("_NET_WM_WINDOW_OPACITY(CARDINAL) ="));
    window.painted = opacity.isEmpty() || opacity.front() != 0;
    return window;
}

// The shown top-level windows of other processes (Sorvan's), newest last.
QList<XWindow> OtherWindows() {
    QList<XWindow> windows;
    const QString list = Output(QStringLiteral("xprop"),
                                {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST")});
    const QString ids = list.section(u'#', 1).trimmed();
    for (const QString& id : ids.split(u',', Qt::SkipEmptyParts))
        if (const std::optional<XWindow> window = Describe(id.trimmed());
            window && window->pid != QCoreApplication::applicationPid())
            windows.append(*window);
    return windows;
}

// Waits until Sorvan's windows are shown, painted and still for a second.
QList<XWindow> SettledWindows(const QProcess& host, int timeout) {
    QElapsedTimer timer;
    timer.start();
    QList<XWindow> last;
    qint64 stillSince = 0;
    while (timer.elapsed() < timeout && host.state() != QProcess::NotRunning) {
        QThread::msleep(200);
        const QList<XWindow> now = OtherWindows();
        bool same = now.size() == last.size() && !now.isEmpty();
        for (qsizetype i = 0; same && i < now.size(); ++i)
            same = now[i].id == last[i].id && now[i].frame == last[i].frame && now[i].painted;
        if (!same) {
            last = now;
            stillSince = timer.elapsed();
        } else if (timer.elapsed() - stillSince >= 1000) {
            return now;
        }
    }
    return {};
}

double Scale() {
    const double scale = qgetenv("QT_SCALE_FACTOR").toDouble();
    return scale > 0 ? scale : 1;
}

QString LispText(const QString& text) {
    QString quoted = text;
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + quoted + u'"';
}

// A program folder as an installation leaves it (the example runner's), in
// work; its Sorvan program.
QString PrepareProgramFolder(const QString& work) {
    const QString program = work + QStringLiteral("/sorvan/Sorvan");
    if (QFile::exists(program))
        return program;
    const QString made = Output(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys; sys.path.insert(0, sys.argv[1]); import run_profile_job as j; "
                        "print(j.program_folder(sys.argv[2], sys.argv[3]))"),
         Examples, QCoreApplication::applicationDirPath() + QStringLiteral("/Sorvan"), work});
    EXPECT_EQ(made.trimmed(), program);
    QFile::copy(Examples + QStringLiteral("/survey_points.coo"),
                work + QStringLiteral("/sorvan/points.coo"));
    return program;
}

// A mode as the CAD-side commands start it.
struct HostMode {
    const char* name;
    QStringList arguments; // after the CAD window; %1 stands for the program folder
    bool exchange = false;
    bool pages = false;
    bool savesPlacement = false;
};

const HostMode Modes[] = {
    {"CFG", {}, false, false, true},
    {"PRV", {}, true},
    {"PDR", {}, true, true, true},
    {"DPT",
     {QStringLiteral("%1"), QStringLiteral("0"), QStringLiteral("24"),
      QStringLiteral("%1points.coo")},
     false,
     false,
     true},
    {"LAY", {QStringLiteral("%1Sorvan.lay")}, false, false, true},
    {"ABO", {}},
    {"MSG", {}},
};

class RealScreenHostTest : public ::testing::Test {
protected:
    // Runs the mode from the host with the program; looks at its windows and
    // closes them with Escape. Sorvan's windows as they showed.
    QList<XWindow> runFromHost(const HostMode& mode, const QString& program, const QString& tag) {
        const QRect area = WorkArea();
        EXPECT_TRUE(area.isValid());
        // The host's desktop in the program's coordinates, which the scale divides.
        const double scale = Scale();
        const QString workArea = QStringLiteral("%1,%2,%3,%4")
                                     .arg(qRound(area.left() / scale))
                                     .arg(qRound(area.top() / scale))
                                     .arg(qRound((area.left() + area.width()) / scale))
                                     .arg(qRound((area.top() + area.height()) / scale));
        const QString folder = QFileInfo(program).absolutePath() + u'/';
        QString arguments;
        for (const QString& argument : mode.arguments)
            arguments += u' ' + LispText(QString(argument).replace(QStringLiteral("%1"), folder));
        QTemporaryDir out;
        QProcess host;
        host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        host.setStandardOutputFile(QProcess::nullDevice());
        host.start(QStringLiteral(CADHOST_EXE),
                   {Examples + QStringLiteral("/road.dxf"),
                    QStringLiteral("--plugin"),
                    QStringLiteral(SORVAN_PLUGIN),
                    QStringLiteral("--work-area"),
                    workArea,
                    QStringLiteral("--eval"),
                    QStringLiteral("(setq *sorvan* %1)").arg(LispText(program)),
                    QStringLiteral("--eval"),
                    QStringLiteral("(setq *mode* \"%1\")").arg(QLatin1String(mode.name)),
                    QStringLiteral("--eval"),
                    QStringLiteral("(setq *mode-args* (list%1))").arg(arguments),
                    QStringLiteral("--eval"),
                    QStringLiteral("(setq *examples* %1)").arg(LispText(Examples)),
                    QStringLiteral("--eval"),
                    QStringLiteral("(setq *exchange* %1)").arg(mode.exchange ? "T" : "nil"),
                    QStringLiteral("--eval"),
                    QStringLiteral("(setq *pages* %1)").arg(mode.pages ? "T" : "nil"),
                    QStringLiteral("--load"),
                    QStringLiteral(SORVAN_REALX_DIR "/host_mode_job.lsp"),
                    QStringLiteral("--out"),
                    out.filePath(QStringLiteral("out.dxf"))});
        EXPECT_TRUE(host.waitForStarted());
        const QList<XWindow> windows = SettledWindows(host, 120000);
        EXPECT_FALSE(windows.isEmpty()) << mode.name << ": no window came";
        const int slack = scale > 1 ? 1 : 0;
        for (const XWindow& window : windows)
            EXPECT_TRUE(area.adjusted(-slack, -slack, slack, slack).contains(window.frame))
                << mode.name << " \"" << window.title.toStdString() << "\": frame "
                << window.frame.x() << "," << window.frame.y() << " " << window.frame.width() << "x"
                << window.frame.height() << " outside the work area " << area.width() << "x"
                << area.height();
        if (!windows.isEmpty()) {
            const QDir shots(QCoreApplication::applicationDirPath());
            shots.mkpath(QStringLiteral("screenshots/real-x"));
            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            QGuiApplication::primaryScreen()
                ->grabWindow(0, 0, 0, screen.width(), screen.height())
                .save(shots.filePath(QStringLiteral("screenshots/real-x/host-%1-%2x%3-%4%5.png")
                                         .arg(QLatin1String(mode.name))
                                         .arg(area.width())
                                         .arg(area.height() + area.top())
                                         .arg(ScaleName(), tag)));
        }
        close(host, mode.name);
        return windows;
    }

    // Escape on the newest window until the host ends; what stays is killed.
    static void close(QProcess& host, const char* name) {
        for (int attempt = 0; attempt < 4 && host.state() != QProcess::NotRunning; ++attempt) {
            const QList<XWindow> windows = OtherWindows();
            if (!windows.isEmpty())
                QProcess::execute(QStringLiteral("xdotool"),
                                  {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                   windows.back().id, QStringLiteral("key"),
                                   QStringLiteral("--clearmodifiers"), QStringLiteral("Escape")});
            host.waitForFinished(10000);
        }
        if (host.state() != QProcess::NotRunning) {
            ADD_FAILURE() << name << ": Escape did not close Sorvan's windows";
            for (const XWindow& window : OtherWindows())
                if (window.pid > 0)
                    QProcess::execute(QStringLiteral("kill"), {QString::number(window.pid)});
            host.waitForFinished(30000);
        }
    }
};

// Each mode in a new program folder, then, where it saves its placement, in
// the folder carried from the screen before: every window inside the work
// area, and none smaller with a placement kept from the other screen than it
// opens without one. On the first screen the carried folder is the new one.
TEST_F(RealScreenHostTest, EveryModeStartedFromTheHostFitsTheScreen) {
    const QByteArray carried = qgetenv("SORVAN_REALX_HOST_FOLDER");
    const bool carries = !carried.isEmpty() && QFile::exists(QString::fromLocal8Bit(carried) +
                                                             QStringLiteral("/sorvan/Sorvan"));
    QTemporaryDir fresh;
    const QString freshProgram = PrepareProgramFolder(
        carried.isEmpty() || carries ? fresh.path() : QString::fromLocal8Bit(carried));
    const QString carriedProgram =
        carries ? PrepareProgramFolder(QString::fromLocal8Bit(carried)) : QString();
    for (const HostMode& mode : Modes) {
        SCOPED_TRACE(mode.name);
        const QList<XWindow> opened = runFromHost(mode, freshProgram, QString());
        if (carriedProgram.isEmpty() || opened.isEmpty() || !mode.savesPlacement)
            continue;
        const QList<XWindow> kept = runFromHost(mode, carriedProgram, QStringLiteral("-kept"));
        if (kept.isEmpty())
            continue;
        const QRect area = WorkArea();
        const QSize least = opened.front().least.boundedTo(
            area.size() - (opened.front().frame.size() - opened.front().client.size()));
        EXPECT_GE(kept.front().client.width(), least.width()) << "with the kept placement";
        EXPECT_GE(kept.front().client.height(), least.height()) << "with the kept placement";
    }
}

} // namespace
