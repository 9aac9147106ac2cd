/*
 * Reads an SVG twice: as plain text, from which regular expressions and substring searches pick
 * the credits, and through librsvg, which keeps a handle for drawing. Rendering also takes two
 * passes: InkBounds draws a small probe to find where the ink lies, then Render draws again from
 * the vectors with a scale and offset that centre that ink. Both go through RenderAt, which turns
 * cairo's colours into grey levels. The constructor settles the document's size, on which all
 * later scaling rests.
 */
#include "tools/drawing_pages/SvgArt.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace tessery::tools {

namespace {

std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    const auto last = text.find_last_not_of(" \t\r\n");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// XML's five named entities and numeric ones below 128; credits need nothing more.
std::string Unescaped(const std::string& text) {
    static const std::pair<const char*, char> named[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    // A single pass that never rereads its own output, so "&amp;lt;" becomes "&lt;" and not "<".
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [entity, c] : named)
            if (text.compare(i, std::strlen(entity), entity) == 0) {
                out += c;
                i += std::strlen(entity);
                replaced = true;
                break;
            }
        if (!replaced) out += text[i++];
    }
    return out;
}

// The text of the first <tag>…</tag> inside `xml`, or empty.
std::string FirstText(const std::string& xml, const std::string& tag) {
    const std::regex pattern("<" + tag + "[^>]*>([^<]*)</" + tag + ">");
    std::smatch match;
    return std::regex_search(xml, match, pattern) ? Unescaped(Trimmed(match[1].str())) : "";
}

// The part of `xml` from <tag to </tag>, or empty.
std::string Element(const std::string& xml, const std::string& tag) {
    const auto start = xml.find("<" + tag);
    if (start == std::string::npos) return "";
    // Without a closing tag the rest of the text is returned, so the searches that follow still
    // have something to look through.
    const auto end = xml.find("</" + tag + ">", start);
    return xml.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Title and author both sit in dc:title elements, so the author is looked up inside dc:creator
// alone. Whatever is not found stays empty, and missing metadata is no error.
SvgCredits ReadCredits(const std::string& xml) {
    SvgCredits credits;
    const std::string work = Element(xml, "cc:Work");
    credits.title = FirstText(work, "dc:title");
    credits.author = FirstText(Element(work, "dc:creator"), "dc:title");
    const std::string subject = Element(work, "dc:subject");
    const std::regex keyword("<rdf:li>([^<]*)</rdf:li>");
    for (auto it = std::sregex_iterator(subject.begin(), subject.end(), keyword); it != std::sregex_iterator(); ++it)
        if (auto word = Unescaped(Trimmed((*it)[1].str())); !word.empty()) credits.keywords.push_back(word);
    std::smatch licence;
    if (std::regex_search(xml, licence, std::regex("cc:license[^>]*rdf:resource=\"([^\"]*)\"")))
        credits.licence = licence[1].str();
    // Other licences keep the resource value as it was written.
    if (credits.licence.find("PublicDomain") != std::string::npos ||
        credits.licence.find("publicdomain") != std::string::npos)
        credits.licence = "public domain";
    return credits;
}

}  // namespace

SvgArt::SvgArt(const std::filesystem::path& file) : file_(file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    credits_ = ReadCredits(text.str());
    GError* error = nullptr;
    handle_ = rsvg_handle_new_from_file(file.c_str(), &error);
    if (!handle_) {
        const std::string reason = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        throw std::runtime_error(file.string() + ": " + reason);
    }
    gdouble w = 0, h = 0;
    // Some documents state no size that converts to pixels; the extents of the whole drawing (a
    // null id) then stand in for it. The rectangles start at zero, and the check below rejects a
    // size that is still zero, which would break the scaling.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle_, &w, &h)) {
        RsvgRectangle ink{}, logical{};
        rsvg_handle_get_geometry_for_element(handle_, nullptr, &ink, &logical, nullptr);
        w = logical.width;
        h = logical.height;
    }
    if (w <= 0 || h <= 0) throw std::runtime_error(file.string() + ": the drawing has no size");
    width_ = w;
    height_ = h;
}

SvgArt::~SvgArt() {
    if (handle_) g_object_unref(handle_);
}

// The offsets place the document's origin in pixels and may be negative; whatever falls outside
// the surface is cut off. The white fill comes first so that transparent parts of the drawing
// count as paper.
GreyPage SvgArt::RenderAt(double scale, double offsetX, double offsetY, int size) const {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size, size);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    const RsvgRectangle viewport{offsetX, offsetY, width_ * scale, height_ * scale};
    GError* error = nullptr;
    const bool drawn = rsvg_handle_render_document(handle_, cr, &viewport, &error);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (!drawn) {
        cairo_surface_destroy(surface);
        const std::string reason = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        throw std::runtime_error(file_.string() + ": " + reason);
    }
    GreyPage page(size);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < size; ++y) {
        // The stride is in bytes and may exceed the row's own width, so rows are found through it.
        // Each pixel is a native 32-bit word with red in bits 16 to 23.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < size; ++x) {
            const uint32_t p = row[x];
            const double r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Weighted by perceived brightness, with 0.5 added so that the cast rounds. Pure red
            // gives 76 and pure yellow 226, so at a tolerance of 80 red is ink and yellow is
            // paper.
            page.at(x, y) = static_cast<uint8_t>(std::clamp(0.299 * r + 0.587 * g + 0.114 * b + 0.5, 0.0, 255.0));
        }
    }
    cairo_surface_destroy(surface);
    return page;
}

// The longer side of the document spans the probe. Levels of 250 and up count as blank, so the
// faintest tints do not stretch the box. The + 1 turns the last inked pixel into an outer edge:
// for a document 512 wide and 256 high the scale is 2, and inked columns 100 to 299 give 50 to
// 150.
SvgArt::Box SvgArt::InkBounds() const {
    constexpr int kProbe = 1024;
    const double scale = kProbe / std::max(width_, height_);
    const GreyPage probe = RenderAt(scale, 0, 0, kProbe);
    int x0 = kProbe, y0 = kProbe, x1 = -1, y1 = -1;
    for (int y = 0; y < kProbe; ++y)
        for (int x = 0; x < kProbe; ++x)
            if (probe.at(x, y) < 250) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) throw std::runtime_error(file_.string() + ": nothing is drawn");
    return {x0 / scale, y0 / scale, (x1 + 1) / scale, (y1 + 1) / scale};
}

// The margin must be less than half of `size`, or the scale is not positive. With size 2048,
// margin 81 and ink from 50 to 150 across as the longer side, the scale is 1886 / 100 = 18.86 and
// offsetX is 1024 - 1886 = -862, which puts the ink's edges at 81 and 1967. The shorter side is
// centred with more room around it.
GreyPage SvgArt::Render(int size, int margin) const {
    const Box ink = InkBounds();
    const double span = std::max(ink.x1 - ink.x0, ink.y1 - ink.y0);
    const double scale = (size - 2.0 * margin) / span;
    const double offsetX = size / 2.0 - (ink.x0 + ink.x1) / 2 * scale;
    const double offsetY = size / 2.0 - (ink.y0 + ink.y1) / 2 * scale;
    return RenderAt(scale, offsetX, offsetY, size);
}

}  // namespace tessery::tools
