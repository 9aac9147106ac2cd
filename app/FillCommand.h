// `tessery fill`: colours one of the user's own drawings from a script, through the same path a
// tap takes in the app, and saves the result as leaving the drawing does.
#pragma once

#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace tessery::app {

struct FillOptions {
    std::string art;   // line art, PNG or JPEG
    std::string name;  // the drawing's name in the data directory
    std::string dataDir;
    std::string steps;  // "tap X Y #RRGGBB; undo; redo"
    std::optional<int> tolerance;
    std::optional<int> expand;
    std::optional<int> closeGaps;
    std::string composite;  // where to write the finished picture, if anywhere
};

// Adds the `fill` subcommand to `cli`; the options fill `options` when it is chosen.
CLI::App* AddFillCommand(CLI::App& cli, FillOptions& options);
// Runs it; returns the process exit code. Prints one line per step.
int RunFill(const FillOptions& options);

}  // namespace tessery::app
