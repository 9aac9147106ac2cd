// `tessery timelapse NAME --out FILE.webp`: replays a drawing's history headless, fill by fill with
// each splash, into an animated WebP that ends on the finished page.
#pragma once

#include <string>

namespace CLI {
class App;
}

namespace tessery::app {

struct TimelapseOptions {
    std::string name;     // the drawing, shipped or the user's own
    std::string dataDir;  // empty: the usual data directory
    std::string out;
    float seconds = 20;  // at most this long, the last frame's hold included
    int size = 0;        // frames this many pixels square; 0: the drawing's size, at most 720
    int framesPerSecond = 24;
};

// Adds the `timelapse` subcommand to `cli`; the options fill `options` when it is chosen.
CLI::App* AddTimelapseCommand(CLI::App& cli, TimelapseOptions& options);
// Runs it; returns the process exit code. Prints the file written, its frames and length.
int RunTimelapse(const TimelapseOptions& options);

}  // namespace tessery::app
