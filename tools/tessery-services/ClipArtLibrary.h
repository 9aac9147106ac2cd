// The clip art a generated page can show: the shipped pages drawn from public-domain clip art
// and the generator's own plainer drawings from the same package, indexed by the title and
// keywords their SVG metadata gave them (a CREDITS.tsv beside the pictures) and by their names.
// A prompt's words pick the best match; the line art is read when needed.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tessery::services {

struct ClipArt {
    std::string page;
    std::string title;
    std::filesystem::path picture;  // square grey line art, PNG
    std::vector<std::string> titleWords, keywords;
};

class ClipArtLibrary {
public:
    ClipArtLibrary() = default;
    // Reads DIR/CREDITS.tsv of each directory in turn, the first ones winning ties; a missing or
    // unreadable file adds nothing.
    static ClipArtLibrary Load(const std::vector<std::filesystem::path>& directories);
    // The shipped pages (ASSETS/drawings) and the generator's own clip art.
    static ClipArtLibrary Installed();

    void Add(ClipArt art) { arts_.push_back(std::move(art)); }
    bool empty() const { return arts_.empty(); }

    // The art whose title, name or keywords share most with `words` (a title or name word
    // counts more than a keyword; plurals match their singular), or none when nothing is shared.
    // Ties go to the art listed first, so the same words always pick the same art.
    const ClipArt* BestMatch(const std::vector<std::string>& words) const;

    // Lower-case, singular: "Cherries" -> "cherry", "Boxes" -> "box", "Cats" -> "cat".
    static std::string Stem(std::string_view word);

private:
    std::vector<ClipArt> arts_;
};

}  // namespace tessery::services
