// The page's twin: the file's bytes go to the browser as a download under the file's name.
#include "engine/services/FileReveal.h"

#include <emscripten.h>

#include <string>

namespace engine {

bool FileReveal::Reveal(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    const char* type = extension == ".jpg"    ? "image/jpeg"
                       : extension == ".webp" ? "image/webp"
                                              : "application/octet-stream";
    // clang-format off
    return EM_ASM_INT({
        try {
            var path = UTF8ToString($0);
            var url = URL.createObjectURL(new Blob([FS.readFile(path)], {type: UTF8ToString($1)}));
            var link = document.createElement('a');
            link.href = url;
            link.download = path.split('/').pop();
            document.body.appendChild(link);
            link.click();
            link.remove();
            setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
            return 1;
        } catch (error) {
            console.error('tessery: the download could not start: ' + error);
            return 0;
        }
    }, file.c_str(), type) != 0;
    // clang-format on
}

}  // namespace engine
