// Texture file input and output and file-name helpers of Utilities: the user-files directory,
// loading and saving textures as PNG files, thumbnails, and name matching.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Object.h"

namespace engine {
class Texture2D;
}

namespace tessery {

class UtilitiesFiles {
public:
    // The persistent-data directory followed by "/".
    static std::string GenerateUserFilesDirectoryPath();

    // None at once when the file does not exist. Otherwise reads and decodes it (PNG or JPEG) on a
    // worker thread into a new RGBA texture (`keepGrey`: see TextureLoader::Decode), readable and
    // owned by the caller, uploaded at its first use on the GPU. A file that cannot be read or
    // decoded fails the task with an error naming it; the file is not touched.
    static engine::Task<engine::Ref<engine::Texture2D>> LoadTextureAsync(std::string fullFileName,
                                                                         bool keepGrey = false);
    // Encodes the texture's pixels as PNG here and writes them on a worker thread, replacing the
    // file atomically; creates the directory when missing. An error is reported to the
    // crash-reporting service with the file's name and fails the task with an error whose
    // what() is the short reason a person can act on; the file is then as it was.
    static engine::Task<> SaveTextureAsync(engine::Ref<engine::Texture2D> texture2D, std::string fullFileName);
    // Saves `artwork` scaled to thumbnailWidth x thumbnailHeight (bilinear) with SaveTextureAsync.
    static engine::Task<> SaveThumbnailVersionAsync(engine::Ref<engine::Texture2D> artwork,
                                                    std::string artworkNameFullFileName, int thumbnailWidth,
                                                    int thumbnailHeight);

    // The file name without directory and without its last extension.
    static std::string OnlyFileName(std::string_view fullFileName);
    // The file name without directory.
    static std::string OnlyFileNameWithExtension(std::string_view fullFileName);
    // Whether the parts of the two names before their first '.' are equal.
    static bool IsEqualWithoutExtention(std::string_view firstFileName, std::string_view secondFileName);
    // `target` with every occurrence of `term` removed.
    static std::string Without(std::string_view target, std::string_view term);

    // The first element whose comparedProperty equals `item`, or none.
    template <class T>
    static std::optional<T> ItemMatching(const std::vector<T>& list, std::string_view item,
                                         const std::function<std::string(const T&)>& comparedProperty) {
        for (const auto& element : list)
            if (comparedProperty(element) == item) return element;
        return std::nullopt;
    }
    template <class T>
    static bool IsIncludedIn(std::string_view item, const std::vector<T>& list,
                             const std::function<std::string(const T&)>& comparedProperty) {
        return ItemMatching(list, item, comparedProperty).has_value();
    }
};

}  // namespace tessery
