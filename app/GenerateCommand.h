// `tessery generate "a cat among flowers"`: the generator's client path without a screen (login,
// generation, download, store), printing the new drawing's name; the exit status says whether
// it worked.
#pragma once

#include <string>

namespace CLI {
class App;
}

namespace tessery::app {

struct GenerateOptions {
    std::string prompt;
};

CLI::App* AddGenerateCommand(CLI::App& cli, GenerateOptions& options);
// Returns the process exit code; a failure prints the notice the prompt screen would show.
int RunGenerate(const GenerateOptions& options);

}  // namespace tessery::app
