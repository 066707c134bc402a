// A fixture for the link in process: the host shows its windows on a window
// system of its own (SdkWindowsTestHost), with a drawing open; the SDK's
// probe plug-in passes (probe ...) to qvse and (probe-b) to qvec of the
// plug-in's core linked into the test; the link waits on a fake clock and starts fake programs. A
// published window stands in for the main program's form and records the
// requests to activate it. Scripted messages reach the CAD main window
// during a modal wait, each after the sleep of the clock it is set for.
#pragma once

#include "FakeClock.h"
#include "FakeProcessLauncher.h"
#include "LispHandlers.h"
#include "MainProgramSession.h"
#include "SdkDesktop.h"
#include "SdkWindowsTestHost.h"

#include <dlfcn.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

class LinkTestHost : public SdkWindowsTestHost {
protected:
    void SetUp() override {
        SdkWindowsTestHost::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        host().openDocument().interpreter().setOutput(nullptr);
        load(SDK_PROBE_PLUGIN);
        setProbeHandler(&callLinkFunction);
        sorvan::plugin::mainProgramSession() = sorvan::plugin::MainProgramSession();
        sorvan::plugin::setMainProgramClock(&clock_);
        sorvan::plugin::setMainProgramLauncher(&launcher_);
        clock_.onSleep([this](int count) { runScript(count); });

        platform::WindowAttributes attributes;
        attributes.className = u"TFormMain";
        attributes.title = u"Sorvan";
        programWindow_ = std::make_unique<platform::Window>(
            host().windows()->queue(), attributes, [this](const platform::Message& message) {
                if (message.type == platform::MessageType::Activate) {
                    ++programActivations_;
                }
                return std::int64_t(1);
            });
    }

    void TearDown() override {
        sorvan::plugin::ReleaseMainProgramLink();
        sorvan::plugin::setMainProgramClock(nullptr);
        sorvan::plugin::setMainProgramLauncher(nullptr);
        setProbeHandler(nullptr);
        programWindow_.reset();
        SdkWindowsTestHost::TearDown();
    }

    static sorvan::plugin::MainProgramSession& session() {
        return sorvan::plugin::mainProgramSession();
    }
    static platform::HostDesktop& desktop() { return host().windows()->desktop(); }
    static bool subclassed() { return host().windows()->subclassed(); }
    static platform::HostWindow& viewWindow() { return *desktop().findWindow(adsw_acadDocWnd()); }
    platform::WindowHandle programWindow() const { return programWindow_->handle(); }

    // A copy-data text to the CAD main window, from the main program's window.
    platform::SendResult sendLink(std::int64_t code, const std::u16string& text = u"") {
        return system_.sendText(adsw_acadMainWnd(), programWindow(), code, text);
    }
    // The same through the link's procedure with any payload.
    static std::int64_t handle(std::int64_t code, std::vector<std::uint8_t> data = {},
                               platform::WindowHandle sender = 0) {
        platform::Message message;
        message.target = adsw_acadMainWnd();
        message.sender = sender;
        message.code = code;
        message.data = std::move(data);
        return sorvan::plugin::CadMainWndProc(mainWindow(), message);
    }

    // What to do after the n-th sleep of the clock.
    void at(int sleep, std::function<void()> action) { script_[sleep] = std::move(action); }

    // The handler's return code of the last (probe ...) or (probe-b).
    static int& lastResult() {
        static int result = 0;
        return result;
    }

    platform::FakeClock clock_;
    platform::FakeProcessLauncher launcher_{clock_};
    std::unique_ptr<platform::Window> programWindow_;
    int programActivations_ = 0;

private:
    static void callLinkFunction() {
        lastResult() = acedGetFunCode() == 0 ? sorvan::plugin::qvse() : sorvan::plugin::qvec();
    }

    static void setProbeHandler(void (*handler)()) {
        void* probe = dlopen(SDK_PROBE_PLUGIN, RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(probe, nullptr);
        reinterpret_cast<void (*)(void (*)())>(dlsym(probe, "sdkProbeSetHandler"))(handler);
        dlclose(probe);
    }

    void runScript(int count) {
        const auto action = script_.find(count);
        if (action != script_.end()) {
            action->second();
        }
    }

    std::map<int, std::function<void()>> script_;
};
