// Draws the brush palette's icons: for each brush of assets/brushes/brushes.json with a
// "brushIcon", a picture of the brush's kind (a paint bucket for the bucket, a paintbrush for
// the shader brush) wearing the first colours of the brush's colour catalogue, so the palette
// tells brushes of one kind apart at a glance.
// 128 x 128 RGBA on transparent.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kSize = 128;

struct Rgb {
    double r, g, b;
};

Rgb ParseHex(const std::string& hex) {
    if (hex.size() != 7 || hex[0] != '#') throw std::runtime_error("\"" + hex + "\" is not a colour");
    const auto channel = [&](int at) { return std::stoi(hex.substr(static_cast<size_t>(at), 2), nullptr, 16) / 255.0; };
    return {channel(1), channel(3), channel(5)};
}

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return nlohmann::json::parse(in);
}

// The main colours of a catalogue, in palette order.
std::vector<Rgb> CatalogueColours(const fs::path& catalogue) {
    std::vector<Rgb> colours;
    const auto json = ReadJson(catalogue);
    for (const auto& entry : json.at("colors")) colours.push_back(ParseHex(entry.value("color", "#FFFFFF")));
    return colours;
}

const Rgb kOutline{0x2B / 255.0, 0x2A / 255.0, 0x33 / 255.0};  // the interface's ink

void BucketBody(cairo_t* cr) {
    cairo_move_to(cr, 26, 50);
    cairo_line_to(cr, 102, 50);
    cairo_line_to(cr, 92, 114);
    cairo_curve_to(cr, 80, 120, 48, 120, 36, 114);
    cairo_close_path(cr);
}

// A pail with a handle; its side striped with up to five of the colours, paint brimming over
// the rim in the first.
void DrawBucket(cairo_t* cr, const std::vector<Rgb>& colours) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Handle.
    cairo_set_source_rgb(cr, kOutline.r, kOutline.g, kOutline.b);
    cairo_set_line_width(cr, 6);
    cairo_arc(cr, 64, 50, 34, std::numbers::pi, 2 * std::numbers::pi);
    cairo_stroke(cr);
    // Stripes clipped to the body.
    cairo_save(cr);
    BucketBody(cr);
    cairo_clip(cr);
    const size_t stripes = std::min<size_t>(5, colours.size());
    for (size_t i = 0; i < stripes; ++i) {
        const Rgb& c = colours[i];
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        const double x0 = 20 + 88.0 * i / stripes;
        cairo_rectangle(cr, x0, 40, 88.0 / stripes + 0.5, 90);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_set_source_rgb(cr, kOutline.r, kOutline.g, kOutline.b);
    cairo_set_line_width(cr, 5);
    BucketBody(cr);
    cairo_stroke(cr);
    // Paint at the rim, with a drip down the side.
    const Rgb& paint = colours.front();
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 64, 50);
    cairo_scale(cr, 40, 9);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
    cairo_move_to(cr, 84, 54);
    cairo_curve_to(cr, 86, 66, 92, 66, 92, 76);
    cairo_arc(cr, 86, 76, 6, 0, std::numbers::pi);
    cairo_curve_to(cr, 80, 66, 74, 62, 74, 56);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, paint.r, paint.g, paint.b);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, kOutline.r, kOutline.g, kOutline.b);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// A round brush lying diagonally: wooden handle, metal ferrule, a tip dipped in the first colour,
// and a stroke of the next colours beneath it.
void DrawPaintbrush(cairo_t* cr, const std::vector<Rgb>& colours) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const size_t strokes = std::min<size_t>(3, colours.size());
    for (size_t i = 0; i < strokes; ++i) {
        const Rgb& c = colours[(i + 1) % colours.size()];
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        cairo_set_line_width(cr, 10);
        const double y = 98 + 10.0 * i;
        cairo_move_to(cr, 16, y);
        cairo_curve_to(cr, 40, y - 10, 56, y + 8, 80 - 12.0 * i, y - 4);
        cairo_stroke(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, 64, 60);
    cairo_rotate(cr, std::numbers::pi / 4);
    const auto shape = [&](double x0, double x1, double half, const Rgb& fill) {
        cairo_rectangle(cr, x0, -half, x1 - x0, 2 * half);
        cairo_set_source_rgb(cr, fill.r, fill.g, fill.b);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, kOutline.r, kOutline.g, kOutline.b);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    };
    shape(-8, 52, 7, {0.80, 0.58, 0.36});   // handle
    shape(-24, -8, 9, {0.75, 0.77, 0.80});  // ferrule
    // The tip, tapering to a point.
    cairo_move_to(cr, -24, -9);
    cairo_curve_to(cr, -38, -9, -46, -3, -52, 0);
    cairo_curve_to(cr, -46, 3, -38, 9, -24, 9);
    cairo_close_path(cr);
    const Rgb& paint = colours.front();
    cairo_set_source_rgb(cr, paint.r, paint.g, paint.b);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, kOutline.r, kOutline.g, kOutline.b);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_restore(cr);
}

using Drawing = void (*)(cairo_t*, const std::vector<Rgb>&);

void WriteIcon(const fs::path& file, Drawing draw, const std::vector<Rgb>& colours) {
    if (colours.empty()) throw std::runtime_error(file.string() + ": the brush's catalogue has no colours");
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    draw(cr, colours);
    cairo_destroy(cr);
    fs::create_directories(file.parent_path());
    const cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + file.string());
    std::printf("%s\n", file.string().c_str());
}

int Run(const fs::path& assets) {
    const auto catalogue = ReadJson(assets / "brushes" / "brushes.json");
    for (const auto& entry : catalogue.at("brushesDescriptors")) {
        if (!entry.contains("brushIcon")) continue;
        const std::string kind = entry.at("kind").get<std::string>();
        const Drawing draw = kind == "FloodFillBrush"     ? DrawBucket
                             : kind == "ShaderBasedBrush" ? DrawPaintbrush
                                                          : nullptr;
        if (!draw) {
            std::fprintf(stderr, "brush_icons: no picture for a %s; %s keeps its icon\n", kind.c_str(),
                         entry.at("name").get<std::string>().c_str());
            continue;
        }
        const auto brush = ReadJson(assets / entry.at("asset").get<std::string>());
        WriteIcon(assets / entry.at("brushIcon").get<std::string>(), draw,
                  CatalogueColours(assets / brush.at("colorsAsset").get<std::string>()));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        std::fprintf(stderr,
                     "usage: brush_icons [ASSETS_DIR]\ndraws the brush palette's icons named in "
                     "ASSETS_DIR/brushes/brushes.json\n");
        return argc == 2 && std::string(argv[1]) == "--help" ? 0 : 2;
    }
    try {
        return Run(argc > 1 ? fs::path(argv[1]) : fs::path(TESSERY_SOURCE_DIR) / "assets");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brush_icons: %s\n", e.what());
        return 1;
    }
}
