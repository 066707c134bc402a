// A fixture over the process's host: drawings opened through it are closed
// and plug-ins unloaded after each test; LISP text runs in the current
// drawing and its value comes back as prin1 writes it, or "error: ..." .
#pragma once

#include "LispPrinter.h"
#include "SdkHost.h"

#include <gtest/gtest.h>

#include <string>

class SdkTestHost : public ::testing::Test {
protected:
    void TearDown() override {
        cadhost::sdk::Host& host = cadhost::sdk::Host::instance();
        host.log = nullptr;
        host.unloadAll();
        for (cadhost::lisp::CadSession* session : host.documents()) {
            host.closeDocument(*session);
        }
        // The scripted user and what the host recorded start afresh for the
        // next test, whatever its fixture.
        host.progressMeter = {};
        host.breakAfter = 0;
        host.breakChecks = 0;
        host.messageBoxAnswers.clear();
        host.dpiAvailable = true;
    }

    static cadhost::sdk::Host& host() { return cadhost::sdk::Host::instance(); }

    cadhost::sdk::PluginModule& load(const std::string& path) {
        std::string error;
        cadhost::sdk::PluginModule* module = host().load(path, error);
        if (!module) {
            ADD_FAILURE() << error;
            throw std::runtime_error(error);
        }
        return *module;
    }

    static std::string eval(const std::string& text) {
        cadhost::lisp::CadSession* session = host().currentDocument();
        if (!session) {
            return "error: no drawing";
        }
        const cadhost::lisp::RunResult r = session->run(text);
        if (!r.ok) {
            return "error: " + r.error;
        }
        return cadhost::lisp::printValue(r.value, cadhost::lisp::PrintStyle::Prin1);
    }
};
