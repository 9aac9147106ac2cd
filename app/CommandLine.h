// Reading the command line: --help lists every command with one line each; a mistake prints
// what is wrong and that help, for exit status 2.
#pragma once

#include <optional>

namespace CLI {
class App;
}

namespace tessery::app {

class CommandLine {
public:
    static constexpr int kUsageError = 2;

    // Call once every command is added. The exit status when the program should end now (help
    // asked for, or a mistake), none when it should go on.
    static std::optional<int> Parse(CLI::App& cli, int argc, const char* const* argv);
};

}  // namespace tessery::app
