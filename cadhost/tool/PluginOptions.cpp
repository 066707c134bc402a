#include "PluginOptions.h"

#include "SdkHost.h"

#include <charconv>
#include <fstream>
#include <memory>
#include <ostream>

namespace cadhost::tool {

const char* const pluginUsage = "       [--plugin FILE]... [--break-after N] [--log FILE]\n";

std::optional<PluginOptions> takePluginOptions(std::vector<std::string>& arguments,
                                               std::string& error) {
    PluginOptions options;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option != "--plugin" && option != "--break-after" && option != "--log") {
            rest.push_back(option);
            continue;
        }
        if (i + 1 >= arguments.size()) {
            error = option + " needs a value";
            return std::nullopt;
        }
        const std::string& value = arguments[++i];
        if (option == "--plugin") {
            options.plugins.push_back(value);
        } else if (option == "--log") {
            options.logFile = value;
        } else {
            const auto [end, ec] =
                std::from_chars(value.data(), value.data() + value.size(), options.breakAfter);
            if (ec != std::errc() || end != value.data() + value.size() || options.breakAfter < 1) {
                error = "--break-after needs a count of 1 or more: " + value;
                return std::nullopt;
            }
        }
    }
    arguments = std::move(rest);
    return options;
}

lisp::HostProgramHooks pluginHooks(const PluginOptions& options, std::ostream& err) {
    lisp::HostProgramHooks hooks;
    auto log = std::make_shared<std::ofstream>();
    hooks.opened = [options, log, &err](lisp::CadSession& session) {
        sdk::Host& host = sdk::Host::instance();
        host.breakAfter = options.breakAfter;
        if (!options.logFile.empty()) {
            log->open(options.logFile);
            if (!*log) {
                err << "cadhost: cannot write the log " << options.logFile << "\n";
                return false;
            }
            host.log = [log](const std::string& line) { *log << line << "\n" << std::flush; };
        }
        host.adoptDocument(session);
        for (const std::string& plugin : options.plugins) {
            std::string error;
            if (!host.load(plugin, error)) {
                err << "cadhost: " << error << "\n";
                return false;
            }
        }
        return true;
    };
    hooks.closing = [](lisp::CadSession& session) {
        sdk::Host& host = sdk::Host::instance();
        for (const lisp::CommandRecord& command : session.commands()) {
            std::string line = "command " + command.name;
            for (const std::string& answer : command.answers) {
                line += " " + answer;
            }
            host.report(line);
        }
        host.unloadAll();
        host.closeDocument(session);
        host.log = nullptr;
    };
    return hooks;
}

} // namespace cadhost::tool
