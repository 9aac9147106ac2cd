// Renders the shipped colouring pages from public-domain clip art (Debian's openclipart-svg) and
// writes the catalogue that lists them. The page list (pages.tsv) says, per page, its gallery
// category, name, source SVG and how to mend it: lines widened, gaps closed. Each SVG's drawing is
// fitted to the square with a margin, turned to grey line art, and written with its 256-pixel
// thumbnail; every page's credits go to drawings/CREDITS.tsv, and data/DrawingsDB.json lists
// the pages category by category, in the order of the list. Pages drawn by drawing_patterns are
// only listed and credited. Pages of the category "generator" are clip art for the line-art
// generator alone: they go, without thumbnails, to tools/tessery-services/clipart with their credits.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/drawing_pages/GreyPage.h"
#include "tools/drawing_pages/SvgArt.h"

namespace fs = std::filesystem;
using tessery::tools::GreyPage;
using tessery::tools::SvgArt;

namespace {

constexpr int kThumbnail = 256;
constexpr const char* kGenerated = "drawing_patterns";
// Pages not in the gallery: clip art only the line-art generator places on its pages.
constexpr const char* kGeneratorOnly = "generator";

struct PageEntry {
    std::string category, name, source;
    int tolerance = 80, expand = 1, thicken = 0, close = 0, size = 2048;
    std::string title;  // for generated pages, which have no metadata
};

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    return fields;
}

std::vector<PageEntry> ReadList(const fs::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::vector<PageEntry> pages;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        const auto f = Fields(line);
        if (f.size() < 8)
            throw std::runtime_error(file.string() + ":" + std::to_string(number) + ": expected 8 or 9 fields");
        PageEntry page{
            f[0], f[1], f[2], std::stoi(f[3]), std::stoi(f[4]), std::stoi(f[5]), std::stoi(f[6]), std::stoi(f[7]), ""};
        if (f.size() > 8) page.title = f[8];
        if (page.name.find(page.category) != 0)
            throw std::runtime_error(file.string() + ":" + std::to_string(number) +
                                     ": the name must begin with its category");
        pages.push_back(page);
    }
    return pages;
}

std::string Joined(const std::vector<std::string>& words, const char* separator) {
    std::string text;
    for (const auto& w : words) text += (text.empty() ? "" : separator) + w;
    return text;
}

// One tap per fillable region, in the form `tessery fill --steps` reads, colours taking turns.
std::string FillSteps(const std::vector<tessery::tools::PageRegion>& regions) {
    static const char* colours[] = {"#E57373", "#64B5F6", "#FFD54F", "#81C784", "#BA68C8", "#FF8A65", "#4DD0E1"};
    std::string steps;
    for (size_t i = 0; i < regions.size(); ++i)
        steps += (i ? "; " : "") + std::string("tap ") + std::to_string(regions[i].x) + " " +
                 std::to_string(regions[i].y) + " " + colours[i % 7];
    return steps;
}

// Up to 100 thumbnails, ten a row, for looking over the pages at a glance.
class ContactSheet {
public:
    void Add(const GreyPage& page) {
        const int cell = kCell + 4, column = count_ % 10, row = count_ / 10;
        if (row >= 10) return;
        const GreyPage small = page.Shrunk(kCell);
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) sheet_.at(column * cell + 2 + x, row * cell + 2 + y) = small.at(x, y);
        ++count_;
    }
    void Write(const fs::path& file) const { sheet_.WritePng(file); }

private:
    static constexpr int kCell = 128;
    GreyPage sheet_{10 * (kCell + 4)};
    int count_ = 0;
};

struct Destinations {
    fs::path assets;   // the app's: drawings/, thumbnails, credits, data/DrawingsDB.json
    fs::path clipArt;  // the generator's own clip art and its credits
    fs::path steps, sheet;
};

std::ofstream OpenCredits(const fs::path& file) {
    std::ofstream credits(file);
    credits << "page\ttitle\tauthor\tlicence\tsource\tkeywords\n";
    return credits;
}

int Run(const fs::path& list, const fs::path& svgRoot, const Destinations& to, const std::string& only) {
    ContactSheet sheet;
    const auto pages = ReadList(list);
    fs::create_directories(to.assets / "drawings" / "thumbnails");
    fs::create_directories(to.clipArt);
    if (!to.steps.empty()) fs::create_directories(to.steps);
    nlohmann::ordered_json db{{"doNotPatchRemoteValuesInEditor", true}, {"categories", nlohmann::json::array()}};
    std::map<std::string, size_t> categoryIndex;
    std::ofstream pageCredits, clipArtCredits;
    if (only.empty()) {
        pageCredits = OpenCredits(to.assets / "drawings" / "CREDITS.tsv");
        clipArtCredits = OpenCredits(to.clipArt / "CREDITS.tsv");
    }
    for (const auto& page : pages) {
        const bool forGenerator = page.category == kGeneratorOnly;
        if (!forGenerator) {
            if (!categoryIndex.contains(page.category)) {
                categoryIndex[page.category] = db["categories"].size();
                db["categories"].push_back({{"name", page.category}, {"drawings", nlohmann::json::array()}});
            }
            db["categories"][categoryIndex[page.category]]["drawings"].push_back(
                {{"artworkName", page.name},
                 {"builtInArtwork", "drawings/" + page.name + ".png"},
                 {"builtInArtworkThumbnail", "drawings/thumbnails/" + page.name + ".png"},
                 {"tolerance", page.tolerance},
                 {"expandSize", page.expand}});
        }
        auto& credits = forGenerator ? clipArtCredits : pageCredits;
        if (page.source == kGenerated) {
            if (credits.is_open())
                credits << page.name << '\t' << page.title << "\tTessery\tTessery's own\ttools/drawing_patterns\t"
                        << page.title << '\n';
            continue;
        }
        if (!only.empty() && page.name.rfind(only, 0) != 0) continue;
        const SvgArt art(svgRoot / page.source);
        GreyPage grey = art.Render(page.size, page.size / 25);
        grey.Thicken(page.thicken);
        grey.CloseGaps(page.close);
        const int64_t minArea = static_cast<int64_t>(page.size / 128) * (page.size / 128);
        const auto regions = grey.Regions(page.tolerance, minArea);
        // Paper outside the drawing that shrinks once small gaps are closed was leaking inside.
        const auto Background = [&](const std::vector<tessery::tools::PageRegion>& found) {
            const auto outside = std::find_if(found.begin(), found.end(), [](const auto& r) { return r.touchesEdge; });
            return outside == found.end() ? 0.0 : static_cast<double>(outside->area) / page.size / page.size;
        };
        GreyPage closed = grey;
        closed.CloseGaps(page.size / 512);
        const double background = Background(regions),
                     backgroundClosed = Background(closed.Regions(page.tolerance, minArea));
        std::printf("%-28s %4zu regions, background %.3f of the page%s\n", page.name.c_str(), regions.size(),
                    background, background - backgroundClosed > 0.01 ? ", leaking inside through gaps" : "");
        if (forGenerator) {
            grey.WritePng(to.clipArt / (page.name + ".png"));
        } else {
            grey.WritePng(to.assets / "drawings" / (page.name + ".png"));
            grey.Shrunk(kThumbnail).WritePng(to.assets / "drawings" / "thumbnails" / (page.name + ".png"));
            sheet.Add(grey);
            if (!to.steps.empty()) std::ofstream(to.steps / (page.name + ".steps")) << FillSteps(regions) << '\n';
        }
        if (credits.is_open()) {
            const auto& c = art.credits();
            credits << page.name << '\t' << c.title << '\t' << c.author << '\t' << c.licence
                    << "\topenclipart-svg: " << page.source << '\t' << Joined(c.keywords, ", ") << '\n';
        }
    }
    if (only.empty()) std::ofstream(to.assets / "data" / "DrawingsDB.json") << db.dump(2) << '\n';
    if (!to.sheet.empty()) sheet.Write(to.sheet);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path list = fs::path(TESSERY_SOURCE_DIR) / "tools/drawing_pages/pages.tsv";
    fs::path svgRoot = "/usr/share/openclipart/svg";
    Destinations to{fs::path(TESSERY_SOURCE_DIR) / "assets",
                    fs::path(TESSERY_SOURCE_DIR) / "tools/tessery-services/clipart",
                    {},
                    {}};
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--list" && hasValue)
            list = argv[++i];
        else if (arg == "--svg-root" && hasValue)
            svgRoot = argv[++i];
        else if (arg == "--assets" && hasValue)
            to.assets = argv[++i];
        else if (arg == "--clip-art" && hasValue)
            to.clipArt = argv[++i];
        else if (arg == "--only" && hasValue)
            only = argv[++i];
        else if (arg == "--steps" && hasValue)
            to.steps = argv[++i];
        else if (arg == "--sheet" && hasValue)
            to.sheet = argv[++i];
        else {
            std::fprintf(stderr,
                         "usage: drawing_pages [--list pages.tsv] [--svg-root DIR] [--assets DIR] [--clip-art DIR] "
                         "[--only NAME] "
                         "[--steps DIR] [--sheet FILE]\n"
                         "renders the listed clip art to line art under ASSETS/drawings and writes the catalogue;\n"
                         "--only renders the pages whose names begin with NAME and writes no catalogue; --steps writes "
                         "one `tessery fill` step\n"
                         "list per page that taps every region; --sheet writes the rendered thumbnails side by side\n");
            return arg == "--help" ? 0 : 2;
        }
    }
    try {
        return Run(list, svgRoot, to, only);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "drawing_pages: %s\n", e.what());
        return 1;
    }
}
