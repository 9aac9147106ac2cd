/*
 * Writes the finished picture, or a time-lapse of the drawing, into the pictures folder, tells the
 * user through a notice and reveals the file. Both ways share the folder lookup and the free-name
 * search. The picture is encoded and written in place, while the time-lapse is made by a separate
 * program that a worker waits for.
 */
#include "tessery/controllers/ShareController.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/async/Scheduler.h"
#include "engine/storage/PersistentData.h"

#include "engine/services/FileReveal.h"
#include "engine/storage/File.h"
#include "tessery/other/UtilitiesGeneral.h"
#include "tessery/ui/NoticeController.h"

namespace tessery {

namespace fs = std::filesystem;

namespace {

// With "Tessery.jpg" and "Tessery 2.jpg" present the result is "Tessery 3.jpg". Each extension
// counts separately, so a JPEG does not push a ".webp" name to 2.
fs::path FreeFileName(const fs::path& folder, const std::string& name, const std::string& extension = ".jpg") {
    fs::path file = folder / (name + extension);
    for (int n = 2; fs::exists(file); ++n) file = folder / (name + " " + std::to_string(n) + extension);
    return file;
}

// Runs `program` with `arguments` and waits for it; whether it ended with status 0.
bool RunToSuccess(const std::string& program, const std::vector<std::string>& arguments) {
#ifdef __EMSCRIPTEN__
    return false;  // a page starts no programs
#endif
    // argv only borrows the strings' characters, so `program` and `arguments` must stay unchanged
    // until the spawn. No shell is involved: a drawing name with spaces arrives as one argument.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = -1;
    // posix_spawn does not search PATH, so `program` has to be a path.
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    // A signal can interrupt the wait; only then is it repeated, as the child is still to be
    // collected.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    // A child killed by a signal has no exit status and counts as a failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What a person recognises: the folder's last two parts and the file, "Pictures/Tessery/page.jpg".
std::string ShortName(const fs::path& file) {
    const fs::path folder = file.parent_path();
    return (folder.parent_path().filename() / folder.filename() / file.filename()).generic_string();
}

}  // namespace

// A variable that is set but empty counts as unset. Without HOME the folder is relative to the
// working directory.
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
        // The picture is destroyed on the failure path too, so the caller must not use it after
        // either outcome.
        engine::Destroy(imageToShare);
        UtilitiesGeneral::PrintWarning(std::string("sharing failed: ") + error.what());
        if (noticeController)
            noticeController->Show("Couldn't save the picture. Check that there is room and try again.");
        return {};
    }
    engine::Destroy(imageToShare);
    UtilitiesGeneral::Print("shared '" + file.string() + "' (" + appURL + ")");
    if (noticeController) noticeController->Show("Saved to " + ShortName(file));
    engine::FileReveal::Reveal(file);
    return file;
}

engine::Task<fs::path> ShareController::ShareTimelapseAsync(std::string drawingName) {
    const fs::path folder = PicturesFolder();
    std::error_code ec;
    // The error code keeps a failure here from throwing; whether a file came out is checked after
    // the run.
    fs::create_directories(folder, ec);
    const fs::path file = FreeFileName(folder, pictureName, ".webp");
    if (noticeController) noticeController->Show("Making the time-lapse…");
    const std::vector<std::string> arguments = {
        "timelapse", drawingName, "--data-dir", engine::PersistentData::Path().string(), "--out", file.string()};
    // A named task: GCC 12 frees a lambda temporary inside a co_await expression twice.
    auto run =
        engine::RunOnWorker([program = timelapseProgram, arguments] { return RunToSuccess(program, arguments); });
    const bool made = co_await run;
    // Both are required: exit status 0 and a file at the chosen path.
    if (!made || !fs::exists(file)) {
        UtilitiesGeneral::PrintWarning("the time-lapse of '" + drawingName + "' could not be made");
        if (noticeController) noticeController->Show("Couldn't make the time-lapse. Please try again.");
        co_return fs::path();
    }
    UtilitiesGeneral::Print("shared '" + file.string() + "'");
    if (noticeController) noticeController->Show("Saved to " + ShortName(file));
    engine::FileReveal::Reveal(file);
    co_return file;
}

}  // namespace tessery
