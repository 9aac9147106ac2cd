// `tessery open ART`: opens a line-art file for colouring in the window, as a drawing of the
// user's own: stored the first time, continued from the saved colours when opened again, and
// saved when the window closes; back leads to the gallery. Without a command the app shows the
// gallery, or opens a shipped drawing named with --drawing.
#pragma once

#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace tessery::app {

struct MainLoopOptions;

struct OpenOptions {
    std::string art;  // line art, PNG or JPEG
    std::optional<int> closeGaps{};
};

// Adds the `open` subcommand to `cli`; its argument fills `options` when it is chosen.
CLI::App* AddOpenCommand(CLI::App& cli, OpenOptions& options);
// Opens the drawing, runs the frame loop as `loop` says, and saves on leaving; returns the
// process exit code.
int RunOpen(const OpenOptions& options, const MainLoopOptions& loop);
// The same for a drawing that ships with the app, by name.
int RunShippedDrawing(const std::string& name, const MainLoopOptions& loop);

}  // namespace tessery::app
