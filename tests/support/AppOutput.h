// Runs the app with a command line and collects what it prints (stdout and stderr together) and
// its exit status, as a person at a terminal sees them.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace tessery::testing {

struct AppOutput {
    int status = -1;  // -1 when the app did not exit normally
    std::string text;

    // `arguments` is passed to the shell as written.
    static AppOutput Run(const std::string& arguments) {
        AppOutput run;
        FILE* pipe = popen((std::string(TESSERY_APP) + " " + arguments + " 2>&1").c_str(), "r");
        if (!pipe) return run;
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.text.append(buffer, n);
        const int raw = pclose(pipe);
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return run;
    }
};

}  // namespace tessery::testing
