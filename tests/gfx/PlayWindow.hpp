#pragma once

#include <cstdlib>
#include <string>

namespace rb::test {

/// True when the shell command exits with status 0.
inline bool Succeeds(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

/// Why `ragbots play` cannot run under a virtual X server here (no xvfb-run, or a build without
/// the play command); empty when it can.
inline std::string PlayWindowMissing() {
    if (!Succeeds("command -v xvfb-run >/dev/null 2>&1")) return "xvfb-run is not installed";
    if (!Succeeds(std::string(RAGBOTS_CLI) + " play --help >/dev/null 2>&1"))
        return "built without the play command";
    return "";
}

/// The start of a command line that runs `ragbots play` under a virtual X server (leak checks
/// off: Mesa's and X's own allocations outlive the process).
inline std::string PlayUnderXvfb() {
    return "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 640x960x24' " +
           std::string(RAGBOTS_CLI) + " play";
}

}  // namespace rb::test
