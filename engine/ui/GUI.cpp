/*
 * Collects labels and pictures as draw commands while Scene's OnGUI callbacks run. RunPass points
 * commands_ at a local list, lets the scene run and returns the list, and Label and DrawTexture
 * append to whatever list is current. Both work in top-left screen coordinates and share QuadAt
 * for the flip to a bottom-left origin. Labels are rasterised on the CPU once, then reused from a
 * cache held for the life of the process.
 */
#include "engine/ui/GUI.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "engine/core/Scene.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/Texture2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/ttf/FontRasterizer.h"

namespace engine {

namespace {

// A screen rectangle (top-left origin) as a quad.
UIDrawCommand QuadAt(Rect r) {
    // Flips y against the screen height: on a screen 1080 high, a rectangle at y 10 with height 30
    // spans 1040 to 1070 from the bottom. Corners run bottom-left, top-left, top-right,
    // bottom-right.
    const float h = float(Screen::height());
    UIDrawCommand c;
    c.corners = {Vector2{r.xMin(), h - r.yMax()}, Vector2{r.xMin(), h - r.yMin()}, Vector2{r.xMax(), h - r.yMin()},
                 Vector2{r.xMax(), h - r.yMax()}};
    c.pixelSize = r.Size();
    return c;
}

// Label pictures, kept while the same labels are drawn frame after frame.
Ref<Texture2D> LabelTexture(const std::string& text, const GUIStyle& style) {
    static std::map<std::tuple<std::string, int, bool>, Ref<Texture2D>> cache;
    // The colour is left out of the key because Label applies it as a tint, so one picture serves
    // every colour. The size is cut to a whole number, the same one the rasteriser gets.
    const auto key = std::make_tuple(text, int(style.fontSize), style.bold);
    // A cached texture may have been destroyed since; it is then rendered again and replaces the
    // entry.
    if (auto it = cache.find(key); it != cache.end() && IsAlive(it->second)) return it->second;
    const auto raster = ttf::FontRasterizer::Render(style.bold ? Text::kBoldFont : Text::kDefaultFont,
                                                    int(style.fontSize), text, 0, ttf::LineAlignment::Left);
    if (raster.width <= 0) return nullptr;
    auto texture = Texture2D::Create(raster.width, raster.height, TextureFormat::RGBA32, "Label");
    texture->LoadRawTextureData(raster.pixels);
    texture->Apply();
    return cache[key] = texture;
}

}  // namespace

void GUI::Label(Rect position, const std::string& text, const GUIStyle& style) {
    if (!commands_) return;
    auto texture = LabelTexture(text, style);
    if (!texture) return;
    // The label's top-left corner, clipped to its rectangle.
    const Rect r{position.x, position.y, std::min(float(texture->width()), position.width),
                 std::min(float(texture->height()), position.height)};
    UIDrawCommand c = QuadAt(r);
    c.texture = texture;
    c.color = style.color;
    // When the rectangle clips the picture, its top-left part is kept. A 200x40 picture in a
    // 100x30 rectangle gets uv {0, 0.25, 0.5, 0.75}.
    c.uv = {0, 1 - r.height / float(texture->height()), r.width / float(texture->width()),
            r.height / float(texture->height())};
    commands_->push_back(std::move(c));
}

void GUI::DrawTexture(Rect position, const Ref<Texture>& texture, bool alphaBlend) {
    if (!commands_ || !IsAlive(texture) || texture->width() <= 0 || texture->height() <= 0) return;
    const float aspect = float(texture->width()) / float(texture->height());
    // The tighter side decides. In a 200x100 area a square picture has aspect 1, less than 2, so
    // it becomes 100x100 and is centred.
    Vector2 size = position.width / position.height > aspect ? Vector2{position.height * aspect, position.height}
                                                             : Vector2{position.width, position.width / aspect};
    const Vector2 centre = position.Center();
    UIDrawCommand c = QuadAt({centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y});
    c.texture = texture;
    c.alphaBlend = alphaBlend;
    commands_->push_back(std::move(c));
}

std::vector<UIDrawCommand> GUI::RunPass() {
    std::vector<UIDrawCommand> out;
    commands_ = &out;
    try {
        Scene::Active().RunOnGUI();
    } catch (...) {
        // The list is local, so commands_ must be cleared on this path too; otherwise later calls
        // would write through a dangling pointer.
        commands_ = nullptr;
        throw;
    }
    commands_ = nullptr;
    return out;
}

}  // namespace engine
