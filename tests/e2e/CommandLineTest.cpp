// The app's command line as a person meets it: --help lists every command with its line, and a
// mistake says what is wrong, shows the help and ends with status 2.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <regex>
#include <string>

namespace tessery::testing {
namespace {

struct AppRun {
    int status = -1;
    std::string output;  // stdout and stderr together
};

AppRun RunApp(const std::string& arguments) {
    AppRun run;
    FILE* pipe = popen((std::string(TESSERY_APP) + " " + arguments + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// A line of the help that names `command` and says in words what it does.
bool ListsCommand(const std::string& help, const std::string& command) {
    return std::regex_search(help, std::regex("\\n  " + command + " +[a-z][^\\n]{10,}\\n"));
}

TEST(CommandLineTest, HelpListsEveryCommandWithOneLineEach) {
    const AppRun run = RunApp("--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("Usage: tessery"), std::string::npos) << run.output;
    for (const char* command : {"open", "fill"}) EXPECT_TRUE(ListsCommand(run.output, command)) << command << "\n" << run.output;
}

TEST(CommandLineTest, AMistakeSaysWhatIsWrongShowsTheHelpAndEndsWithStatusTwo) {
    struct Case {
        const char* arguments;
        const char* names;  // what the message points at
    };
    for (const auto& c : {Case{"--bogus", "--bogus"}, Case{"--frames 0", "--frames"}, Case{"fill --name page", "--art"},
                          Case{"open", "art"}}) {
        SCOPED_TRACE(c.arguments);
        const AppRun run = RunApp(c.arguments);
        EXPECT_EQ(run.status, 2);
        const auto firstLine = run.output.substr(0, run.output.find('\n'));
        EXPECT_EQ(firstLine.rfind("tessery: ", 0), 0u) << run.output;
        EXPECT_NE(firstLine.find(c.names), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("Usage: tessery"), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace tessery::testing
