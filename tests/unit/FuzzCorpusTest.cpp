// Every fuzz target's entry over its seed corpus and the inputs that once broke it, so that a
// regression shows in the ordinary suite, without clang. A fault is a crash or a sanitizer report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/storage/File.h"
#include "tests/fuzz/FuzzTarget.h"

namespace tessery::fuzz {
namespace {

namespace fs = std::filesystem;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Returns 1 whatever the outcome, so callers can add it to a count of files run; a non-zero result
// is recorded without stopping the rest.
int RunOn(const FuzzTarget& target, const fs::path& file) {
    const auto bytes = engine::File::ReadAllBytes(file);
    EXPECT_EQ(target.entry(bytes.data(), bytes.size()), 0) << file;
    return 1;
}

TEST(FuzzCorpusTest, EveryTargetTakesItsSeedsAndPastBreakers) {
    const fs::path regressions = fs::path(TESSERY_SOURCE_DIR) / "tests" / "fuzz" / "regressions";
    for (const auto& target : FuzzTargets()) {
        SCOPED_TRACE(target.name);
        int breakers = 0, seeds = 0, folders = 0;
        // This iterator throws when the target has no regressions folder, which fails the test;
        // the seed roots below go through an error code and are skipped instead.
        for (const auto& entry : fs::directory_iterator(regressions / target.name))
            if (entry.is_regular_file()) breakers += RunOn(target, entry.path());
        EXPECT_GT(breakers, 0) << "no inputs that once broke " << target.name;
        for (const auto& root : target.seeds) {
            std::error_code ec;
            if (!fs::is_directory(root, ec)) continue;
            ++folders;
            for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
                 it != fs::recursive_directory_iterator(); it.increment(ec)) {
                if (ec) break;
                const auto extension = Lower(it->path().extension().string());
                // The file's extension is lowered first, so ".PNG" matches a listed ".png"; the
                // target's list must hold lower-case extensions with the dot.
                if (it->is_regular_file(ec) &&
                    std::find(target.extensions.begin(), target.extensions.end(), extension) != target.extensions.end())
                    seeds += RunOn(target, it->path());
            }
        }
        // Seeds are demanded only where a seed folder exists, so a machine with none of them still
        // passes.
        if (folders > 0) {
            EXPECT_GT(seeds, 0) << "no seeds for " << target.name;
        }
        RecordProperty(std::string(target.name) + "_seeds", seeds);
    }
}

}  // namespace
}  // namespace tessery::fuzz
