// A fixture with a new drawing open in the process's host and a fresh module
// state; LISP text runs in the drawing.
#pragma once

#include "PluginState.h"
#include "SdkTestHost.h"

#include <string>

class CoreTestDrawing : public SdkTestHost {
protected:
    void SetUp() override {
        host().openDocument();
        sorvan::plugin::resetPluginState();
    }
    void TearDown() override {
        sorvan::plugin::destroyPluginState();
        SdkTestHost::TearDown();
    }

    // The value of a LISP text without the quotes of a string.
    static std::string evalText(const std::string& text) {
        std::string value = eval(text);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        return value;
    }

    static std::u16string wide(const std::string& text) {
        return std::u16string(text.begin(), text.end());
    }

    // The handle of the last entity made.
    static std::u16string lastHandle() {
        return wide(evalText("(cdr (assoc 5 (entget (entlast))))"));
    }

    static void lastEntity(SdkName name) { ASSERT_EQ(acdbEntLast(name), RTNORM); }
};
