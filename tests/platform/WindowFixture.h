#pragma once

#include "MessageQueue.h"
#include "SocketWindowSystem.h"
#include "TempFolder.h"
#include "Window.h"

#include <gtest/gtest.h>

// A window folder of the test's own with the calling thread's queue on it.
class WindowFixture : public ::testing::Test {
protected:
    ~WindowFixture() override { platform::setSendTimeout(std::chrono::seconds(10)); }

    static platform::WindowAttributes attributes(const std::u16string& title,
                                                 const std::u16string& className = u"TestWindow") {
        platform::WindowAttributes result;
        result.title = title;
        result.className = className;
        result.rect = {10, 20, 410, 320};
        result.clientRect = {0, 0, 384, 262};
        return result;
    }

    // Pumps until `done` or a few seconds have passed.
    template <typename Done> bool pumpUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            queue_.pumpFor(std::chrono::milliseconds(10));
        return done();
    }

    TempFolder folder_;
    platform::SocketWindowSystem system_{folder_ / "windows"};
    platform::MessageQueue queue_{system_};
};
