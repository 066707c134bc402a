#include "PluginOptions.h"

#include "SdkHost.h"

#include <ostream>

namespace cadhost::tool {

const char* const pluginUsage = "       [--plugin FILE]...\n";

std::optional<PluginOptions> takePluginOptions(std::vector<std::string>& arguments,
                                               std::string& error) {
    PluginOptions options;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != "--plugin") {
            rest.push_back(arguments[i]);
            continue;
        }
        if (i + 1 >= arguments.size()) {
            error = arguments[i] + " needs a value";
            return std::nullopt;
        }
        options.plugins.push_back(arguments[++i]);
    }
    arguments = std::move(rest);
    return options;
}

lisp::HostProgramHooks pluginHooks(const PluginOptions& options, std::ostream& err) {
    lisp::HostProgramHooks hooks;
    hooks.opened = [plugins = options.plugins, &err](lisp::CadSession& session) {
        sdk::Host& host = sdk::Host::instance();
        host.adoptDocument(session);
        for (const std::string& plugin : plugins) {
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
        host.unloadAll();
        host.closeDocument(session);
    };
    return hooks;
}

} // namespace cadhost::tool
