// Colouring pages from a description: the themes named by its words (mandalas, flowers,
// patterns, stars, hearts, waves, suns) are composed inside a frame, a big motif in the middle
// and small ones in the corners over a background, all from closed outlines. When the other
// words name something the clip-art library has ("a pizza among flowers"), that drawing takes
// the middle inside a closed ring, framed by the themes' motifs. The same description always
// gives the same picture.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/tessery-services/ClipArtLibrary.h"
#include "tools/tessery-services/LineArtCanvas.h"

namespace tessery::services {

class LineArtComposer {
public:
    static constexpr int kDefaultSize = 1024;

    // The themes in the order the words name them; a mandala when none is named.
    static std::vector<std::string> Themes(std::string_view prompt);
    // The clip art the prompt's words other than theme words name best, or none.
    static const ClipArt* ClipArtFor(std::string_view prompt, const ClipArtLibrary& library);
    // A page of patterns only when `library` is none or has nothing the prompt names.
    static LineArtCanvas Compose(std::string_view prompt, int size = kDefaultSize,
                                 const ClipArtLibrary* library = nullptr);
    // A file name without extension: the themes and a hash of the prompt, e.g. "flower-star-1a2b3c4d".
    static std::string PictureName(std::string_view prompt);
};

}  // namespace tessery::services
