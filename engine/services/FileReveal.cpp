/*
 * Opens the file's parent folder through UrlOpener, since Application refuses file addresses.
 */
#include "engine/services/FileReveal.h"

#include "engine/services/UrlOpener.h"

namespace engine {

bool FileReveal::Reveal(const std::filesystem::path& file) {
    return UrlOpener::Open("file://" + file.parent_path().string());
}

}  // namespace engine
