// `tessery demo --data-dir DIR --shots OUT`: a short tour of the real app, headless, through taps
// on the screen as a person makes them: accept the terms, wait for the gallery, open the first
// drawing, fill five regions in five colours, undo one, go back to the gallery. Writes what the
// screen showed at each stop to OUT/01-terms.png ... OUT/05-gallery-after.png and prints each
// path. DIR must be new or empty, so that the tour starts as a first launch does.
#pragma once

#include <string>

namespace CLI {
class App;
}

namespace tessery::app {

struct DemoOptions {
    std::string dataDir;
    std::string shots;
};

// Adds the `demo` command to `cli`; its options fill `options` when it is chosen.
CLI::App* AddDemoCommand(CLI::App& cli, DemoOptions& options);
// Runs the tour; 0 only when every stop was reached.
int RunDemo(const DemoOptions& options);

}  // namespace tessery::app
