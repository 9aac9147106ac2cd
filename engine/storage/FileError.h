// A file operation that failed: what() names the file and the system's error, for the log;
// Reason() says in a few words what a person can do something about ("the disk is full").
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine {

class FileError : public std::runtime_error {
public:
    // `what` is the action ("cannot write"); the message reads "cannot write PATH: error".
    FileError(const std::string& what, const std::filesystem::path& path, std::error_code code);

    const std::error_code& code() const { return code_; }
    std::string Reason() const { return ReasonFor(code_); }
    // The short reason for a system error: "the disk is full", "the folder is read-only", ...
    static std::string ReasonFor(const std::error_code& code);

private:
    std::error_code code_;
};

}  // namespace engine
