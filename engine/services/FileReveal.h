// Shows a person a file the app saved for them: on the desktop its folder opens (when there is a
// display), in a page the browser downloads it, since the page's files live in its memory.
#pragma once

#include <filesystem>

namespace engine {

class FileReveal {
public:
    // False when nothing showed it.
    static bool Reveal(const std::filesystem::path& file);
};

}  // namespace engine
