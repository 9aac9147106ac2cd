/*
 * Joins the action, the path and the system's message into the exception text, and keeps the code
 * so that a short reason can be derived from it later.
 */
#include "engine/storage/FileError.h"

#include <cerrno>

namespace engine {

FileError::FileError(const std::string& what, const std::filesystem::path& path, std::error_code code)
    : std::runtime_error(what + " " + path.string() + ": " + code.message()), code_(code) {}

std::string FileError::ReasonFor(const std::error_code& code) {
    // The cases are errno values, which have that meaning only in these two categories; a code
    // from another one goes to the general text at the end.
    if (code.category() == std::generic_category() || code.category() == std::system_category()) {
        switch (code.value()) {
            case ENOSPC:
            case EDQUOT: return "the disk is full";
            case EROFS:
            case EACCES:
            case EPERM: return "the folder is read-only";
            case EISDIR: return "a folder is in the way of the file";
            case ENOTDIR: return "a file is in the way of the folder";
            case ENAMETOOLONG: return "the name is too long";
            case ENOENT: return "the folder is missing";
            case EIO: return "the disk could not be written";
            default: break;
        }
    }
    return "the file could not be written (" + code.message() + ")";
}

}  // namespace engine
