// ridgefall: the desktop host that plays the part of the phone's activity.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/core/EventLog.h"
#include "hosts/desktop/HeadlessRunner.h"
#include "hosts/desktop/HostOptions.h"
#include "hosts/desktop/Script.h"
#include "hosts/desktop/WindowRunner.h"

// Returns 2 when the options, the needed files or the script are bad, before anything runs;
// otherwise the runner's own code is passed on.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    host::OptionsError error;
    auto options = host::parseHostOptions(args, error);
    if (!options) {
        std::cerr << "ridgefall: " << error.message << "\n" << host::hostUsage();
        return 2;
    }
    // Help is answered before the files are checked, so it works without any assets.
    if (options->help) {
        std::cout << host::hostUsage();
        return 0;
    }
    // The executable's own path (not argv[0], which may be a bare name found on PATH) locates the assets.
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, argv[0] is the best path left.
    const std::string exe = ec ? std::string(argv[0]) : self.string();
    if (!host::checkHostFiles(*options, exe, error)) {
        std::cerr << "ridgefall: " << error.message << "\n";
        return 2;
    }
    std::vector<host::ScriptCommand> script;
    if (!options->scriptPath.empty()) {
        // Binary mode hands the parser the bytes unchanged.
        std::ifstream in(options->scriptPath, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string why;
        auto parsed = host::parseScript(text.str(), options->scriptPath, why);
        if (!parsed) {
            std::cerr << "ridgefall: " << why << "\n";
            return 2;
        }
        script = std::move(*parsed);
    }
    // Events go to standard output and errors to standard error, so a reader can separate them.
    if (options->events) engine::EventLog::setStream(&std::cout);
    const int code = options->headless ? host::runHeadless(*options, std::move(script))
                                       : host::runWindow(*options, std::move(script));
    // The output is flushed while the stream is still attached; after that the log no longer
    // points at it.
    std::cout.flush();
    engine::EventLog::setStream(nullptr);
    return code;
}
