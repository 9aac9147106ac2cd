/*
 * Turns UTF-8 text into RGBA pixels, or only into a size, through SDL2_ttf. Render and Measure
 * both get their font from OpenFont, which looks in one shared cache by name and pixel size and,
 * on a miss, finds the file and opens it. The first request creates that cache and starts SDL2_ttf
 * with it. Render then copies the finished surface into a tightly packed block that owns its
 * memory, so no SDL surface outlives the call.
 */
#include "engine/ui/ttf/FontRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/storage/AssetDirectory.h"

namespace engine::ttf {

namespace {

// The open fonts of the run, closed at exit.
struct FontCache {
    // When this is false, OpenFont gives null for every request, so Render and Measure return
    // empty results.
    bool initialised = TTF_Init() == 0;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    std::set<std::string> missing;
    // The fonts must close before TTF_Quit shuts down the library they belong to.
    ~FontCache() {
        for (auto& [key, font] : fonts) TTF_CloseFont(font);
        if (initialised) TTF_Quit();
    }
};

// A packaged font, else one the system ships (an icon font from a Debian package, say) under
// /usr/share/fonts/truetype/<package>/<name>.ttf.
std::filesystem::path FontPath(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path file = name + ".ttf";
    auto packaged = AssetDirectory::Resolve("fonts" / file);
    if (fs::exists(packaged)) return packaged;
    std::error_code ec;
    // With the error code overload a directory that cannot be opened gives an empty loop instead
    // of an exception.
    for (const auto& dir : fs::directory_iterator("/usr/share/fonts/truetype", ec))
        if (fs::exists(dir.path() / file)) return dir.path() / file;
    // Nothing was found: the packaged path still goes back, so that opening it fails and OpenFont
    // reports it.
    return packaged;
}

TTF_Font* OpenFont(const std::string& name, int pixelSize) {
    static FontCache cache;
    auto& fonts = cache.fonts;
    auto& missing = cache.missing;
    if (!cache.initialised || pixelSize <= 0) return nullptr;
    auto key = std::make_pair(name, pixelSize);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    const auto path = FontPath(name);
    TTF_Font* font = TTF_OpenFont(path.string().c_str(), pixelSize);
    if (!font) {
        // Logged once per name, whatever the size: a missing font asked for at 20 and 40 pixels
        // gives one line. The failure itself is not cached, so a later call searches again.
        if (missing.insert(name).second) Log::Error("Font " + name + " could not be opened: " + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts[key] = font;
    return font;
}

int WrappedAlign(LineAlignment a) {
    switch (a) {
        case LineAlignment::Center: return TTF_WRAPPED_ALIGN_CENTER;
        case LineAlignment::Right: return TTF_WRAPPED_ALIGN_RIGHT;
        default: return TTF_WRAPPED_ALIGN_LEFT;
    }
}

}  // namespace

RasterizedText FontRasterizer::Render(const std::string& fontName, int pixelSize, const std::string& utf8,
                                      int wrapWidth, LineAlignment alignment) {
    RasterizedText out;
    TTF_Font* font = OpenFont(fontName, pixelSize);
    if (!font || utf8.empty()) return out;
    // Alignment is stored in the cached font, which other callers share, so it is set before every
    // render.
    TTF_SetFontWrappedAlign(font, WrappedAlign(alignment));
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white, wrapWidth > 0 ? uint32_t(wrapWidth) : 0);
    if (!rendered) return out;
    // On a little-endian machine this packed format lies in memory as R, G, B, A bytes.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return out;
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.resize(size_t(out.width) * size_t(out.height) * 4);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < out.height; ++y) {
        // Surfaces start at the top row, textures at the bottom.
        const uint8_t* row = src + size_t(out.height - 1 - y) * size_t(rgba->pitch);
        // Copies width * 4 bytes and not the pitch, because surface rows may end in padding. With
        // a height of 3, output row 0 comes from surface row 2.
        std::copy(row, row + size_t(out.width) * 4, out.pixels.begin() + ptrdiff_t(size_t(y) * size_t(out.width) * 4));
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

std::pair<int, int> FontRasterizer::Measure(const std::string& fontName, int pixelSize, const std::string& utf8) {
    TTF_Font* font = OpenFont(fontName, pixelSize);
    int w = 0, h = 0;
    if (font) TTF_SizeUTF8(font, utf8.c_str(), &w, &h);
    return {w, h};
}

}  // namespace engine::ttf
