// The app's command line as a person meets it: --help lists every command with its line, and a
// mistake says what is wrong, shows the help and ends with status 2.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "tests/support/AppOutput.h"

namespace tessery::testing {
namespace {

// A line of the help that names `command` and says in words what it does.
bool ListsCommand(const std::string& help, const std::string& command) {
    const std::string start = "\n  " + command + " ";
    const size_t at = help.find(start);
    if (at == std::string::npos) return false;
    const size_t words = help.find_first_not_of(' ', at + start.size());
    const size_t end = help.find('\n', at + 1);
    return words != std::string::npos && end != std::string::npos && words < end && std::islower(help[words]) &&
           end - words > 10;
}

TEST(CommandLineTest, HelpListsEveryCommandWithOneLineEach) {
    const AppOutput run = AppOutput::Run("--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.text.find("Usage: tessery"), std::string::npos) << run.text;
    for (const char* command : {"open", "fill", "demo", "generate", "timelapse"})
        EXPECT_TRUE(ListsCommand(run.text, command)) << command << "\n" << run.text;
}

TEST(CommandLineTest, AMistakeSaysWhatIsWrongShowsTheHelpAndEndsWithStatusTwo) {
    struct Case {
        const char* arguments;
        const char* names;  // what the message points at
    };
    for (const auto& c : {Case{"--bogus", "--bogus"}, Case{"--frames 0", "--frames"}, Case{"fill --name page", "--art"},
                          Case{"open", "art"}}) {
        SCOPED_TRACE(c.arguments);
        const AppOutput run = AppOutput::Run(c.arguments);
        EXPECT_EQ(run.status, 2);
        const auto firstLine = run.text.substr(0, run.text.find('\n'));
        EXPECT_EQ(firstLine.rfind("tessery: ", 0), 0u) << run.text;
        EXPECT_NE(firstLine.find(c.names), std::string::npos) << run.text;
        EXPECT_NE(run.text.find("Usage: tessery"), std::string::npos) << run.text;
    }
}

}  // namespace
}  // namespace tessery::testing
