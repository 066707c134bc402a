/*
 * Stands in for the desktop and registry that the link reaches through process-wide pointers, and
 * clears the globals it keeps between calls. The constructor installs the fakes before resetting;
 * the destructor resets while they are still installed and then removes them. Tests add windows
 * with scripted handlers, run the link and read back what it sent.
 */
#pragma once

#include "FakeRegistry.h"
#include "FakeWindowSystem.h"
#include "IdentCAD.h"
#include "OutputTestFixture.h"
#include "ProgramWindows.h"
#include "Registry.h"
#include "SendCAD.h"
#include "StartPoint.h"

#include <QString>

// The CAD link on a fake desktop and registry, its program-wide state reset
// before and after each test.
class CadLinkTest : public OutputTest {
protected:
    CadLinkTest() {
        platform::setWindowSystem(&windows);
        platform::setRegistry(&registry);
        resetLinkState();
    }
    ~CadLinkTest() override {
        // The pointers must be cleared in this body, since the fakes are members and are destroyed
        // right after it; otherwise the platform would keep dangling pointers.
        resetLinkState();
        platform::setRegistry(nullptr);
        platform::setWindowSystem(nullptr);
    }

    static void resetLinkState() {
        CadKind = CadKindUnidentified;
        CadVersion = 0;
        CadMainWndText.clear();
        CadMainWnd = 0;
        CadFoundWnd = 0;
        CfgSaveDone = false;
        CfgLoadDone = false;
        CfgAbort = false;
        SetMainFormWindow(0);
        SetApplicationWindow(0);
        ClearStartPoint();
    }

    platform::WindowHandle addWindow(const std::u16string& title,
                                     const std::u16string& className = u"CadMainWindow",
                                     platform::MessageHandler handler = {}) {
        platform::WindowInfo info;
        info.title = title;
        info.className = className;
        info.rect = {100, 50, 1380, 850};
        return windows.addWindow(info, std::move(handler));
    }

    // The texts of the copy-data messages sent so far, in order.
    std::vector<std::u16string> sentTexts() const {
        std::vector<std::u16string> texts;
        for (const platform::Message& message : windows.sentMessages())
            texts.push_back(platform::copyDataText(message.data));
        return texts;
    }

    platform::FakeWindowSystem windows;
    platform::FakeRegistry registry;
};
