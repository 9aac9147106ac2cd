// Where the packaged assets live: $TESSERY_ASSETS when set, else an assets/ folder beside the
// executable's folder (an installed app), else the source tree's assets/ (a build tree).
#pragma once

#include <filesystem>

namespace engine {

class AssetDirectory {
public:
    static std::filesystem::path Path();
    // Path() / relative; no check that it exists.
    static std::filesystem::path Resolve(const std::filesystem::path& relative) { return Path() / relative; }
};

}  // namespace engine
