// Sharing the finished picture. On the desktop there is no share sheet: the picture is written as
// a JPEG into the user's pictures folder ($XDG_PICTURES_DIR/Tessery, else ~/Pictures/Tessery), a
// notice names the file, and the folder opens when a display exists.
#pragma once

#include <filesystem>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/graphics/Texture2D.h"

namespace tessery {

class NoticeController;

class ShareController : public engine::ComponentBase<ShareController> {
public:
    static constexpr const char* kFolderName = "Tessery";
    static constexpr int kJpegQuality = 92;

    engine::Ref<NoticeController> noticeController;
    // The file's name without ".jpg"; a name already taken gets " 2", " 3", ...
    std::string pictureName = "Tessery";

    // The program that makes time-lapses (`tessery timelapse`): this one, unless set.
    std::string timelapseProgram = "/proc/self/exe";

    // Takes the picture over and destroys it once written. The file, or an empty path when it
    // could not be written (the notice then says why).
    std::filesystem::path ShareImage(engine::Ref<engine::Texture2D> imageToShare, const std::string& appURL);

    // The drawing's history replayed as an animated WebP beside the shared pictures, made by
    // `timelapseProgram` on a worker while the app goes on; the notice says where it went. The file,
    // or an empty path when it could not be made.
    engine::Task<std::filesystem::path> ShareTimelapseAsync(std::string drawingName);

    static std::filesystem::path PicturesFolder();
};

}  // namespace tessery
