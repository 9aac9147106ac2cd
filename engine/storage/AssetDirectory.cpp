/*
 * Finds the assets folder afresh on each call, so a change of the environment variable takes
 * effect at once.
 */
#include "engine/storage/AssetDirectory.h"

#include <cstdlib>

namespace engine {

std::filesystem::path AssetDirectory::Path() {
    if (const char* env = std::getenv("TESSERY_ASSETS"); env && *env) return env;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto installed = exe.parent_path().parent_path() / "assets";
        // Requiring the shaders subfolder keeps an unrelated folder named assets from being taken
        // for the installed one.
        if (std::filesystem::is_directory(installed / "shaders", ec)) return installed;
    }
    return std::filesystem::path(TESSERY_SOURCE_DIR) / "assets";
}

}  // namespace engine
