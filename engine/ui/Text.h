// UTF-8 text in the element's rectangle: a TrueType font at a size in interface units, a colour,
// nine-way alignment and optional wrapping at the rectangle's width. The text is rasterised at the
// screen's pixel size when it, its size or the space it has change, and drawn as a tinted picture.
#pragma once

#include <string>

#include "engine/graphics/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold };

class Text : public ComponentBase<Text, Graphic> {
public:
    static constexpr const char* kDefaultFont = "Quicksand-Regular";
    static constexpr const char* kBoldFont = "Quicksand-Bold";

    std::string text;
    // A font file under assets/fonts/, without ".ttf"; the style picks the bold default when unset.
    std::string font;
    FontStyle fontStyle = FontStyle::Normal;
    float fontSize = 36;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Break lines at the rectangle's width; otherwise one line per line break.
    bool wrap = true;

    Text() { raycastTarget = false; }
    Text(const Text& other)
        : ComponentBase(other),
          text(other.text),
          font(other.font),
          fontStyle(other.fontStyle),
          fontSize(other.fontSize),
          alignment(other.alignment),
          wrap(other.wrap) {}

    // The size the rasterised text takes, in interface units (at the current screen scale).
    Vector2 PreferredSize() const;
    // The width one unwrapped line of `utf8` takes in this text's font and size, in interface units.
    float LineWidth(const std::string& utf8) const;
    void AddDrawCommands(std::vector<UIDrawCommand>& out) const override;

protected:
    void OnDestroyObject() override;

private:
    std::string FontName() const;
    // Interface units to screen pixels for this element.
    float PixelScale() const;
    // Re-rasterises when anything that shapes the picture changed.
    const Ref<Texture2D>& Rasterized() const;

    struct Key {
        std::string text, font;
        int pixelSize = 0, wrapWidth = 0, alignment = 0;
        bool operator==(const Key&) const = default;
    };
    mutable Key key_;
    mutable Ref<Texture2D> texture_;
};

}  // namespace engine
