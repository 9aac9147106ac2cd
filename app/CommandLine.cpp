/*
 * Runs CLI11's parser over the finished command tree and turns its exceptions into an exit status.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace tessery::app {

std::optional<int> CommandLine::Parse(CLI::App& cli, int argc, const char* const* argv) {
    cli.name("tessery");
    cli.get_formatter()->label("SUBCOMMAND", "COMMAND");
    // The filter accepts every command; without one, CLI11 returns only those already parsed,
    // which is none yet.
    for (auto* command : cli.get_subcommands([](CLI::App*) { return true; })) command->group("Commands");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // After a command, the help is that command's own.
        std::cout << cli.help();
        // CallForHelp is itself a ParseError, so it must be caught first.
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "tessery: " << e.what() << "\n\n" << cli.help();
        return kUsageError;
    }
    return std::nullopt;
}

}  // namespace tessery::app
