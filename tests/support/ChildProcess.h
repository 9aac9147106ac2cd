// A helper executable started by a test: spawn with arguments, wait with a bound, kill.
// The destructor kills and reaps a child that is still running, so none outlives its test.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tessery::testing {

class ChildProcess {
public:
    ChildProcess(const std::string& executable, const std::vector<std::string>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The exit code, or none when the child has not ended within `timeout` (it keeps running).
    // A child ended by a signal yields 128 + the signal number.
    std::optional<int> Wait(std::chrono::milliseconds timeout);
    // Kills the child with SIGKILL and reaps it.
    void Kill();

private:
    pid_t pid_ = -1;
};

}  // namespace tessery::testing
