// The main-program link under libFuzzer: what other processes send to the
// CAD main window while the link is open. The input is a sequence of steps,
// each a byte choosing what happens: a start with or without waiting (the
// program ends at once), the window parked, the host activated, a mouse
// event, or a copy-data message with a code from a table, a sender and a
// payload (a length byte, then that many bytes, odd counts included). After
// each step the link's rules must hold; at the end the link is released and
// the window must be the host's own again.
#include "FakeClock.h"
#include "FakeProcessLauncher.h"
#include "MainProgramSession.h"
#include "SdkDesktop.h"
#include "SdkHost.h"
#include "SocketWindowSystem.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace sorvan::plugin;

// Code 1 is left out: the host would run its payload as LISP input.
constexpr std::int64_t codes[] = {LinkReply,
                                  LinkMainWindow,
                                  LinkEnableCad,
                                  LinkProgressStart,
                                  LinkProgressStep,
                                  LinkProgressEnd,
                                  109,
                                  LinkReleaseNesting,
                                  LinkRedraw,
                                  112,
                                  LinkEndWait,
                                  2,
                                  101,
                                  -1,
                                  0x7FFFFFFF};

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool atEnd() const { return position_ >= size_; }
    std::uint8_t byte() { return atEnd() ? 0 : data_[position_++]; }
    std::vector<std::uint8_t> bytes(std::size_t count) {
        std::vector<std::uint8_t> result;
        while (count-- > 0 && !atEnd()) {
            result.push_back(byte());
        }
        return result;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// The host's windows on a window system of the harness's own, made once.
struct Desk {
    std::filesystem::path folder;
    std::unique_ptr<platform::SocketWindowSystem> system;
    platform::WindowPlacement placement;

    Desk() {
        // Every change of the window is published through a synced file:
        // memory-backed when the system has such a folder.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "sorvan-fuzz-link-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        system = std::make_unique<platform::SocketWindowSystem>(folder / "windows");
        platform::setWindowSystem(system.get());
        std::string error;
        cadhost::sdk::Host& host = cadhost::sdk::Host::instance();
        if (!host.openWindows(*system, error)) {
            std::abort();
        }
        host.openDocument();
        placement = host.windows()->mainWindow().placement();
    }
    ~Desk() {
        cadhost::sdk::Host& host = cadhost::sdk::Host::instance();
        for (cadhost::lisp::CadSession* session : host.documents()) {
            host.closeDocument(*session);
        }
        host.closeWindows();
        platform::setWindowSystem(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

void check(bool rule) {
    if (!rule) {
        std::abort();
    }
}

void start(bool modal) {
    mainProgramSession().ModalWait = modal ? 1 : 0;
    LaunchMainProgram(u"prog \"QDR\" \"1\"");
}

void step(Input& in, platform::HostWindow& main, platform::HostDesktop& desktop) {
    const std::uint8_t choice = in.byte();
    switch (choice % 8) {
    case 0:
        start(false);
        return;
    case 1:
        start(true);
        return;
    case 2:
        mainProgramSession().PlacementSaved = SaveCadWindowPlacement(in.byte() % 2, 220000);
        return;
    case 3:
        desktop.activateApplication(in.byte() % 2 == 0);
        return;
    case 4:
        desktop.mouseEvent({platform::MouseEvent::Kind(in.byte() % 4), main.handle()});
        return;
    default:
        break;
    }
    platform::Message message;
    message.target = main.handle();
    message.code = codes[in.byte() % std::size(codes)];
    message.sender = in.byte() % 2 == 0 ? 0 : main.handle() + in.byte();
    message.data = in.bytes(std::size_t(in.byte()) * 3);
    main.dispatch(message);
}

} // namespace

int FuzzLinkMessages(const std::uint8_t* data, std::size_t size) {
    static Desk desk;
    cadhost::sdk::HostWindowSet& windows = *cadhost::sdk::Host::instance().windows();
    platform::HostWindow& main = windows.mainWindow();
    platform::HostDesktop& desktop = windows.desktop();
    // A clock and a launcher per input: both record what they did.
    platform::FakeClock clock;
    platform::FakeProcessLauncher launcher(clock);
    setMainProgramClock(&clock);
    setMainProgramLauncher(&launcher);
    Input in(data, size);
    while (!in.atEnd()) {
        step(in, main, desktop);
        const MainProgramSession& session = mainProgramSession();
        check(session.Nesting >= 0);
        check(windows.subclassed() == (session.Nesting > 0));
        check(session.ReplyReceived == 0 || session.ReplyReceived == 1);
        check(session.ModalWait == 0 || session.ModalWait == 1);
        check(desktop.mouseHookCount() == (session.MouseHook != 0 ? 1u : 0u));
    }
    ReleaseMainProgramLink();
    check(!windows.subclassed());
    check(desktop.mouseHookCount() == 0);
    main.enable(true);
    main.setPlacement(desk.placement);
    setMainProgramClock(nullptr);
    setMainProgramLauncher(nullptr);
    return 0;
}
