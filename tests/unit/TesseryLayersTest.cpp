// Inside tessery/, includes run one way: data, other and replay at the bottom, brushes and ui on
// them, controllers (the screens and their flow) on top. A lower folder that must call up declares
// an interface instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folders each top folder of tessery/ may include from.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"data", {"data", "other", "replay"}},
    {"other", {"data", "other", "replay"}},
    {"replay", {"data", "other", "replay"}},
    {"crash_reporting", {"crash_reporting", "data", "other", "replay"}},
    {"brushes", {"brushes", "data", "other", "replay"}},
    {"ui", {"ui", "data", "other", "replay"}},
    {"fill_tool", {"fill_tool", "data", "other", "replay"}},
    {"controllers", {"controllers", "brushes", "ui", "data", "other", "replay"}},
};

// "file -> included" for each include of `text` that `folder` may not make; an unknown folder may
// include nothing of tessery/ until it is given a place above.
std::vector<std::string> WrongWayIncludes(const std::string& folder, const std::string& file, const std::string& text) {
    static const std::regex include(R"re(#include\s+"tessery/([A-Za-z_]+)/[^"]+")re");
    std::vector<std::string> wrong;
    const auto allowed = kMayInclude.find(folder);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), include); it != std::sregex_iterator(); ++it)
        if (allowed == kMayInclude.end() || !allowed->second.contains((*it)[1].str()))
            wrong.push_back(file + " -> " + (*it)[0].str());
    return wrong;
}

TEST(TesseryLayersTest, TheCheckSeesAnIncludeUpALayer) {
    EXPECT_EQ(WrongWayIncludes("brushes", "b.cpp", "#include \"tessery/controllers/AudioController.h\"\n").size(), 1u);
    EXPECT_EQ(WrongWayIncludes("controllers", "c.cpp", "#include \"tessery/brushes/BrushBase.h\"\n").size(), 0u);
}

TEST(TesseryLayersTest, NoFileIncludesAFolderAboveItsOwn) {
    ASSERT_TRUE(fs::is_directory("tessery")) << "run from the repository root";
    std::vector<std::string> wrong;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator("tessery")) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
        const fs::path relative = fs::relative(path, "tessery");
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        for (auto& w : WrongWayIncludes(relative.begin()->string(), path.string(), text.str())) wrong.push_back(w);
        ++files;
    }
    EXPECT_GT(files, 0);
    for (const auto& w : wrong) ADD_FAILURE() << w;
}

}  // namespace
