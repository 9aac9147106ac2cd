/*
 * Load turns each accepted credits row into a ClipArt whose title, name and keywords are reduced
 * to stems. BestMatch reduces the prompt's words with the same Stem, so matching is plain string
 * equality, and a change to Stem affects both sides alike. The pointer it returns points into the
 * library's own vector: a later Add may invalidate it, and it must not outlive the library.
 */
#include "tools/tessery-services/ClipArtLibrary.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/storage/AssetDirectory.h"

namespace tessery::services {

namespace {

// An empty last field is not produced: a line that ends in a tab comes out one field shorter.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    return fields;
}

// The stems of the words of `text`; CamelCase counts as separate words ("ConeOneScoop").
std::vector<std::string> StemsOf(std::string_view text) {
    std::vector<std::string> stems;
    std::string word;
    const auto flush = [&] {
        // Words of one or two letters, such as "of", are dropped.
        if (word.size() > 2) stems.push_back(ClipArtLibrary::Stem(word));
        word.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!std::isalpha(c)) {
            flush();
            continue;
        }
        // A capital starts a new word only after a small letter, so a run of capitals such as
        // "BBQ" stays whole.
        if (std::isupper(c) && i > 0 && std::islower(static_cast<unsigned char>(text[i - 1]))) flush();
        word += static_cast<char>(c);
    }
    flush();
    return stems;
}

bool Contains(const std::vector<std::string>& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

}  // namespace

std::string ClipArtLibrary::Stem(std::string_view word) {
    std::string stem;
    for (char c : word) stem += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto endsWith = [&](std::string_view end) {
        // At least two letters must remain before the ending. "pies" therefore skips the "ies"
        // rule and loses only its "s", giving "pie".
        return stem.size() > end.size() + 1 && stem.compare(stem.size() - end.size(), end.size(), end) == 0;
    };
    // The longer endings are tried before the bare "s": "glasses" becomes "glass", while "glass"
    // and "cactus" stay as they are.
    if (endsWith("ies"))
        stem.replace(stem.size() - 3, 3, "y");
    else if (endsWith("ches") || endsWith("shes") || endsWith("xes") || endsWith("sses"))
        stem.resize(stem.size() - 2);
    else if (stem.size() > 3 && endsWith("s") && !endsWith("ss") && !endsWith("us"))
        stem.pop_back();
    return stem;
}

ClipArtLibrary ClipArtLibrary::Load(const std::vector<std::filesystem::path>& directories) {
    ClipArtLibrary library;
    for (const auto& directory : directories) {
        std::ifstream in(directory / "CREDITS.tsv");
        std::string line;
        std::getline(in, line);  // the header: page, title, author, licence, source, keywords
        while (std::getline(in, line)) {
            const auto f = Fields(line);
            // Skips rows with fewer than six fields and those whose source does not begin with
            // this prefix.
            if (f.size() < 6 || f[4].rfind("openclipart-svg", 0) != 0) continue;
            ClipArt art{f[0], f[1], directory / (f[0] + ".png"), StemsOf(f[1]), StemsOf(f[5])};
            // The name after its tab: "Food-OnionRings" also answers to "onion" and "ring".
            const auto dash = f[0].find('-');
            for (auto& stem : StemsOf(dash == std::string::npos ? f[0] : f[0].substr(dash + 1)))
                if (!Contains(art.titleWords, stem)) art.titleWords.push_back(std::move(stem));
            library.Add(std::move(art));
        }
    }
    return library;
}

ClipArtLibrary ClipArtLibrary::Installed() {
    return Load({engine::AssetDirectory::Resolve("drawings"), TESSERY_SERVICES_CLIPART_DIR});
}

const ClipArt* ClipArtLibrary::BestMatch(const std::vector<std::string>& words) const {
    const ClipArt* best = nullptr;
    int bestScore = 0;
    for (const auto& art : arts_) {
        int score = 0;
        for (const auto& word : words) {
            const auto stem = Stem(word);
            // A word found in both lists scores 3, not 5. A word repeated in the prompt counts
            // each time.
            if (Contains(art.titleWords, stem))
                score += 3;
            else if (Contains(art.keywords, stem))
                score += 2;
        }
        // The strict comparison keeps the earlier art on a tie and leaves the result null when all
        // scores are 0.
        if (score > bestScore) {
            best = &art;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace tessery::services
