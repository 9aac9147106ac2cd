#include "tessery/controllers/ShareController.h"

#include <cstdlib>
#include <system_error>

#include "engine/services/UrlOpener.h"
#include "engine/storage/File.h"
#include "tessery/other/UtilitiesGeneral.h"
#include "tessery/ui/NoticeController.h"

namespace tessery {

namespace fs = std::filesystem;

namespace {

fs::path FreeFileName(const fs::path& folder, const std::string& name) {
    fs::path file = folder / (name + ".jpg");
    for (int n = 2; fs::exists(file); ++n) file = folder / (name + " " + std::to_string(n) + ".jpg");
    return file;
}

// What a person recognises: the folder's last two parts and the file, "Pictures/Tessery/page.jpg".
std::string ShortName(const fs::path& file) {
    const fs::path folder = file.parent_path();
    return (folder.parent_path().filename() / folder.filename() / file.filename()).generic_string();
}

}  // namespace

fs::path ShareController::PicturesFolder() {
    if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); pictures && *pictures)
        return fs::path(pictures) / kFolderName;
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / "Pictures" / kFolderName;
}

fs::path ShareController::ShareImage(engine::Ref<engine::Texture2D> imageToShare, const std::string& appURL) {
    fs::path file;
    try {
        const auto jpeg = imageToShare->EncodeToJPG(kJpegQuality);
        const fs::path folder = PicturesFolder();
        fs::create_directories(folder);
        file = FreeFileName(folder, pictureName);
        engine::File::WriteAllBytes(file, jpeg);
    } catch (const std::exception& error) {
        engine::Destroy(imageToShare);
        UtilitiesGeneral::PrintWarning(std::string("sharing failed: ") + error.what());
        if (noticeController)
            noticeController->Show("Couldn't save the picture. Check that there is room and try again.");
        return {};
    }
    engine::Destroy(imageToShare);
    UtilitiesGeneral::Print("shared '" + file.string() + "' (" + appURL + ")");
    if (noticeController) noticeController->Show("Saved to " + ShortName(file));
    engine::UrlOpener::Open("file://" + file.parent_path().string());
    return file;
}

}  // namespace tessery
