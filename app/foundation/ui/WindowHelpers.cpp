/*
 * Finds, inspects and steers windows of any process through the platform's window system, and
 * manages the program's own taskbar button, restart and desktop identity. The two searches walk
 * the top-level windows and compare upper-cased captions; one also checks the executable name read
 * from /proc. Window handles are only passed on, so a window may vanish between two calls and each
 * query has to cope with a missing answer. The identity is kept by one event filter on the
 * application, which stamps windows that exist already and those shown later.
 */
#include "WindowHelpers.h"

#include "MsgDlg.h"
#include "ProgramForm.h"
#include "QtText.h"
#include "WindowSystem.h"
#include "X11Taskbar.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

namespace {

constexpr int MaxCaptionLength = 256;

platform::WindowSystem& windows() {
    return platform::windowSystem();
}

// Gives every top-level window, as it is shown (before the window manager
// maps it), the process's identity as its window class.
class WindowClassSetter : public QObject {
public:
    explicit WindowClassSetter(QObject* parent) : QObject(parent) {}

    void SetClassName(const QString& name) {
        FClassName = name;
        // Only windows that have a native window are stamped here, because asking for the id of
        // another would create it early. The rest are caught by the event filter when they are
        // shown.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->testAttribute(Qt::WA_WState_Created))
                SetWindowClass(*window, FClassName);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Show events also reach child widgets and non-widget objects; only real windows carry a
        // window class.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow())
                SetWindowClass(*widget, FClassName);
        }
        // The event is only observed, so it must go on to its receiver.
        return false;
    }

private:
    QString FClassName;
};

WindowClassSetter* windowClassSetter() {
    // The application owns the setter. The QPointer turns null when it is destroyed with the
    // application, so a later call neither uses a dangling pointer nor installs a second filter
    // beside a living one.
    static QPointer<WindowClassSetter> setter;
    if (!setter && qApp) {
        setter = new WindowClassSetter(qApp);
        qApp->installEventFilter(setter);
    }
    return setter;
}

void reportTaskbarError(const QString& text, const QString& message) {
    ShowMsgError(text + message, false, true, false);
}

void setTaskbarButton(bool shown, const QString& errorText) {
    ProgramForm* main = ProgramForm::mainForm();
    if (!main)
        return;
    const QString error = SetSkipTaskbar(*main, !shown);
    if (!error.isEmpty())
        reportTaskbarError(errorText, error);
}

} // namespace

WindowHandle FindWindowByTitleAndExe(WindowHandle skip, const QStringList& titles,
                                     const QStringList& exes) {
    if (titles.isEmpty() || titles.size() != exes.size())
        return 0;
    // Title and executable are matched as pairs: titles[1] counts only together with exes[1]. Both
    // lists are upper-cased once, before the loop over the windows.
    QStringList upperTitles;
    QStringList upperExes;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        upperTitles.append(titles[i].toUpper());
        upperExes.append(exes[i].toUpper());
    }
    for (const WindowHandle window : windows().topLevelWindows()) {
        if (window == skip || !windows().isWindow(window) || !windows().isVisible(window))
            continue;
        const QString title = GetWindowCaption(window).toUpper();
        if (title.isEmpty())
            continue;
        for (qsizetype i = 0; i < upperTitles.size(); ++i) {
            // An empty title would be contained in every caption, so such a pair is skipped rather
            // than matching everything.
            if (upperTitles[i].isEmpty() || !title.contains(upperTitles[i]))
                continue;
            // The process is looked up only after the title fits, which spares reading /proc for
            // every window.
            const int processId = GetWindowProcessId(window);
            if (processId != 0 && !upperExes[i].isEmpty() &&
                upperExes[i] == GetProcessExeName(processId).toUpper())
                return window;
        }
    }
    return 0;
}

WindowHandle FindWindowByClassAndTitle(const QString& className, const QString& titlePart) {
    const QString part = titlePart.toUpper();
    WindowHandle found = 0;
    for (const WindowHandle window : windows().topLevelWindows()) {
        const std::optional<platform::WindowInfo> info = windows().windowInfo(window);
        if (!info || !info->visible || info->className.empty())
            continue;
        if (platform::toQString(info->className) != className)
            continue;
        const QString title = GetWindowCaption(window).toUpper();
        // There is no early return: each later match replaces the earlier one, so the order of the
        // window list decides.
        if (part.isEmpty() || (!title.isEmpty() && title.contains(part)))
            found = window;
    }
    return found;
}

QString GetWindowCaption(WindowHandle window) {
    return platform::toQString(windows().title(window)).left(MaxCaptionLength);
}

int GetWindowProcessId(WindowHandle window) {
    return window ? windows().processId(window) : 0;
}

QString GetProcessExeName(int processId) {
    if (processId <= 0)
        return QString();
    const QString folder = QStringLiteral("/proc/%1/").arg(processId);
    // The kernel appends " (deleted)" to the link's target when the file was removed or replaced
    // while running, as after an update; without stripping it the name would no longer compare
    // equal.
    QString exe = QFileInfo(QFile::symLinkTarget(folder + QStringLiteral("exe"))).fileName();
    exe.remove(QStringLiteral(" (deleted)"));
    if (!exe.isEmpty())
        return exe;
    // The executable of another user's process cannot be read; its name can.
    QFile comm(folder + QStringLiteral("comm"));
    if (!comm.open(QIODevice::ReadOnly))
        return QString();
    // The kernel ends this name with a newline, hence the trimming, and cuts it to 15 characters,
    // so a long executable name comes back shortened.
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

MonitorInfo GetMonitorOfWindow(WindowHandle window) {
    const std::optional<platform::WindowRect> rect = windows().rect(window);
    if (!rect)
        return Monitors::primary();
    return Monitors::nearestToRect({rect->left, rect->top, rect->right, rect->bottom});
}

void RestoreMinimizedWindow(WindowHandle window) {
    windows().request(window, platform::MessageType::Restore);
}

void ActivateWindow(WindowHandle window) {
    windows().request(window, platform::MessageType::Activate);
    windows().request(window, platform::MessageType::BringToFront);
}

void HideTaskbarButton() {
    setTaskbarButton(false, QStringLiteral("Error on hiding taskbar!\r\nPlease update the Windows "
                                           "operating system.\r\n\r\nMessage: "));
}

void ShowTaskbarButton() {
    setTaskbarButton(true, QStringLiteral("Error on showing taskbar!\r\nPlease update the Windows "
                                          "operating system.\r\n\r\nMessage: "));
}

void RestartApplication(const QString& parameters, platform::ProcessLauncher& launcher) {
    // The path is quoted because it may contain spaces. The parameters are appended as they are,
    // so the caller has to quote its own.
    QString commandLine =
        QLatin1Char('"') + QCoreApplication::applicationFilePath() + QLatin1Char('"');
    if (!parameters.isEmpty())
        commandLine += QLatin1Char(' ') + parameters;
    // The new process is started before this one quits, so both can run at the same time for a
    // moment.
    launcher.startDetached(platform::toU16String(commandLine));
    QCoreApplication::quit();
}

QString AppUserModelID(const QString& text, int number) {
    // The application name is read at each call, so it must be set beforehand. Text "Main" and
    // number 2 give an id ending in ".Main.V2".
    return QStringLiteral("Orvane.") + QCoreApplication::applicationName() + QLatin1Char('.') +
           text + QStringLiteral(".V") + QString::number(number);
}

void SetProcessAppUserModelID(const QString& text, int number) {
    const QString id = AppUserModelID(text, number);
    QGuiApplication::setDesktopFileName(id);
    // The window class exists only under X11, so on other platforms no event filter is installed.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        if (WindowClassSetter* setter = windowClassSetter())
            setter->SetClassName(id);
}
