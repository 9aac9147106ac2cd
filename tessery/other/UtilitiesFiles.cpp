/*
 * Moves textures between files and memory and takes file names apart by string work alone.
 * Decoding and file writing run on worker threads, while PNG encoding and scaling run in the
 * coroutine itself before it awaits the write. A thumbnail is cloned, scaled and then passed
 * through the same save as a full picture, so it shares that save's directory creation and error
 * reporting.
 */
#include "tessery/other/UtilitiesFiles.h"

#include <filesystem>
#include <stdexcept>

#include "engine/assets/TextureLoader.h"
#include "engine/async/Scheduler.h"
#include "engine/core/NonFatal.h"
#include "engine/graphics/Texture2D.h"
#include "engine/storage/Directory.h"
#include "engine/storage/File.h"
#include "engine/storage/FileError.h"
#include "engine/storage/PersistentData.h"
#include "tessery/other/UtilitiesTexture.h"

namespace tessery {

std::string UtilitiesFiles::GenerateUserFilesDirectoryPath() { return engine::PersistentData::Path().string() + "/"; }

engine::Task<engine::Ref<engine::Texture2D>> UtilitiesFiles::LoadTextureAsync(std::string fullFileName, bool keepGrey) {
    if (!engine::File::Exists(fullFileName)) co_return nullptr;
    // A large picture takes many frames to decode: the frame loop runs on meanwhile.
    auto decode = engine::RunOnWorker([fullFileName, keepGrey] {
        return engine::TextureLoader::Decode(engine::File::ReadAllBytes(fullFileName), fullFileName, keepGrey);
    });
    co_return co_await decode;
}

engine::Task<> UtilitiesFiles::SaveTextureAsync(engine::Ref<engine::Texture2D> texture2D, std::string fullFileName) {
    // The handlers only record text here. The throw after them gives the caller the short reason,
    // while the full exception has already gone to the report.
    std::string reason;
    try {
        if (!engine::IsAlive(texture2D)) throw std::invalid_argument("no texture to save as " + fullFileName);
        const auto directory = std::filesystem::path(fullFileName).parent_path();
        if (!engine::Directory::Exists(directory)) engine::Directory::CreateDirectory(directory);
        // The worker's lambda gets the finished bytes and a path, so the write does not touch the
        // texture.
        auto png = texture2D->EncodeToPNG();
        // A named task: GCC 12 frees a lambda temporary inside a co_await expression twice.
        auto write = engine::RunOnWorker(
            [png = std::move(png), path = fullFileName] { engine::File::WriteAllBytes(path, png); });
        co_await write;
    } catch (const engine::FileError& e) {
        engine::NonFatal::Report(std::current_exception());
        reason = e.Reason();
    } catch (...) {
        engine::NonFatal::Report(std::current_exception());
        reason = "the picture could not be made";
    }
    if (!reason.empty()) throw std::runtime_error(reason);
}

engine::Task<> UtilitiesFiles::SaveThumbnailVersionAsync(engine::Ref<engine::Texture2D> artwork,
                                                         std::string artworkNameFullFileName, int thumbnailWidth,
                                                         int thumbnailHeight) {
    // `artwork` must not be null: its name is read here, before SaveTextureAsync makes its own
    // check.
    auto clone = UtilitiesTexture::Clone(artwork, false, artwork->name + ".Clone");
    auto scaled = UtilitiesTexture::ScaleTo(clone, clone->name + ".ScaleTo", false, thumbnailWidth, thumbnailHeight);
    co_await SaveTextureAsync(scaled, std::move(artworkNameFullFileName));
    engine::Destroy(clone);
    engine::Destroy(scaled);
}

std::string UtilitiesFiles::OnlyFileName(std::string_view fullFileName) {
    // Only the last extension goes: "art/cat.v1.png" gives "cat.v1".
    return std::filesystem::path(fullFileName).stem().string();
}

std::string UtilitiesFiles::OnlyFileNameWithExtension(std::string_view fullFileName) {
    return std::filesystem::path(fullFileName).filename().string();
}

bool UtilitiesFiles::IsEqualWithoutExtention(std::string_view firstFileName, std::string_view secondFileName) {
    // The cut is at the first '.', so "cat.v1.png" and "cat.png" both reduce to "cat" and match. A
    // name with no '.' is compared whole, because substr accepts npos as its length.
    return firstFileName.substr(0, firstFileName.find('.')) == secondFileName.substr(0, secondFileName.find('.'));
}

std::string UtilitiesFiles::Without(std::string_view target, std::string_view term) {
    // An empty term would be found at `at` itself and advance it by 0, so the loop below would
    // never end.
    if (term.empty()) return std::string(target);
    std::string out;
    // One pass from left to right; text joined by a removal is not searched again. "aabb" without
    // "ab" finds it at 1, appends "a", goes on at 3 and appends "b", giving "ab".
    for (size_t at = 0;;) {
        const size_t found = target.find(term, at);
        out.append(target.substr(at, found == std::string_view::npos ? std::string_view::npos : found - at));
        if (found == std::string_view::npos) return out;
        at = found + term.size();
    }
}

}  // namespace tessery
