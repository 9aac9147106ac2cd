/*
 * Rasterises a string into a texture and emits it as one quad. PreferredSize and AddDrawCommands
 * both go through Rasterized, which renders again only when its cached key no longer matches. The
 * texture is measured in screen pixels, so sizes are divided by PixelScale to return to interface
 * units.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/ttf/FontRasterizer.h"

namespace engine {

std::string Text::FontName() const {
    if (!font.empty()) return font;
    return fontStyle == FontStyle::Bold ? kBoldFont : kDefaultFont;
}

float Text::PixelScale() const {
    const RectTransform* rt = rectTransform();
    if (!rt) return 1;
    const Vector3 s = rt->LossyScale();
    // A zero scale falls back to 1 because callers divide by the result; the sign is dropped so
    // that a mirrored element still gets a positive size.
    return std::abs(s.x) > 0 ? std::abs(s.x) : 1.f;
}

const Ref<Texture2D>& Text::Rasterized() const {
    const RectTransform* rt = rectTransform();
    const float scale = PixelScale();
    const int column = int(alignment) % 3;
    // The key holds rounded pixel values, so a change too small to alter them reuses the texture.
    // A font size of 36 at scale 1.5 asks for 54 pixels. Only the column is included, since the
    // row moves the quad without changing the picture.
    Key key{text, FontName(), int(std::lround(fontSize * scale)),
            wrap && rt ? int(std::floor(rt->rect().width * scale)) : 0, column};
    // A dead texture forces a new render even when the key matches, except for empty text, which
    // may have none.
    if (key == key_ && (IsAlive(texture_) || text.empty())) return texture_;
    key_ = key;
    const auto lines =
        column == 0 ? ttf::LineAlignment::Left : (column == 1 ? ttf::LineAlignment::Center : ttf::LineAlignment::Right);
    auto raster = ttf::FontRasterizer::Render(key.font, key.pixelSize, text, key.wrapWidth, lines);
    if (raster.width <= 0 || raster.height <= 0) {
        if (texture_) Destroy(texture_);
        texture_ = nullptr;
        return texture_;
    }
    if (!IsAlive(texture_))
        texture_ = Texture2D::Create(raster.width, raster.height, TextureFormat::RGBA32, "Text");
    else
        texture_->Reinitialize(raster.width, raster.height);
    texture_->LoadRawTextureData(raster.pixels);
    texture_->Apply();
    return texture_;
}

Vector2 Text::PreferredSize() const {
    const auto& t = Rasterized();
    if (!IsAlive(t)) return {};
    const float scale = PixelScale();
    return {float(t->width()) / scale, float(t->height()) / scale};
}

float Text::LineWidth(const std::string& utf8) const {
    const float scale = PixelScale();
    return float(ttf::FontRasterizer::Measure(FontName(), int(std::lround(fontSize * scale)), utf8).first) / scale;
}

void Text::AddDrawCommands(std::vector<UIDrawCommand>& out) const {
    const RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    const auto& t = Rasterized();
    if (!IsAlive(t)) return;
    const Rect r = rt->rect();
    const Vector2 size = PreferredSize();
    // Anchors count three to a row: LowerCenter is 7, so its column is 7 % 3 = 1 and its row 7 / 3
    // = 2.
    const int column = int(alignment) % 3, row = int(alignment) / 3;
    const float x = column == 0 ? r.xMin() : (column == 1 ? r.Center().x - size.x / 2 : r.xMax() - size.x);
    const float y = row == 0 ? r.yMax() - size.y : (row == 1 ? r.Center().y - size.y / 2 : r.yMin());
    // Whole pixels keep the glyphs sharp.
    const float scale = PixelScale();
    // Rounding happens in pixels and is then converted back: at scale 2, x = 10.3 becomes 20.6,
    // then 21, then 10.5.
    UIDrawCommand quad = QuadOver({std::round(x * scale) / scale, std::round(y * scale) / scale, size.x, size.y});
    quad.texture = t;
    out.push_back(std::move(quad));
}

// The copy constructor leaves the texture out, so a clone renders its own and does not lose it
// here.
void Text::OnDestroyObject() {
    if (texture_) Destroy(texture_);
    texture_ = nullptr;
    Graphic::OnDestroyObject();
}

}  // namespace engine
