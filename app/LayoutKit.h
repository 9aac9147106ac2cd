// Builders for the app's interface in its one look: paper and surface colours, ink text in
// Quicksand, rounded cards with a soft shadow, pill buttons in the accent colour. Sizes are
// reference units of the 1080 x 1920 canvas.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tessery::app {

// A colour written as 0xRRGGBB.
constexpr engine::Color Hex(unsigned rgb, float alpha = 1) {
    return {float((rgb >> 16) & 0xFF) / 255.f, float((rgb >> 8) & 0xFF) / 255.f, float(rgb & 0xFF) / 255.f, alpha};
}

class LayoutKit {
public:
    static constexpr engine::Color kPaper = Hex(0xF4F1EA);
    static constexpr engine::Color kSurface = Hex(0xFFFFFF);
    static constexpr engine::Color kInk = Hex(0x2B2A33);
    static constexpr engine::Color kInkQuiet = Hex(0x6E6B78);
    static constexpr engine::Color kAccent = Hex(0xE2725B);
    static constexpr engine::Color kScrim = Hex(0x2B2A33, 0.45f);
    static constexpr engine::Color kShadow = Hex(0x2B2A33, 0.12f);

    static constexpr float kTitleSize = 56, kBodySize = 36, kButtonSize = 40, kCaptionSize = 30;

    // A full-screen canvas on the interface layer; higher orders draw on top.
    static engine::Ref<engine::GameObject> Canvas(const std::string& name, int sortingOrder) {
        auto go = engine::GameObject::Create<engine::RectTransform>(name);
        go->layer = engine::GameObject::kUILayer;
        go->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
        return go;
    }
    static engine::RectTransform& Rect(const engine::Ref<engine::GameObject>& go) {
        return static_cast<engine::RectTransform&>(go->transform());
    }
    // An element of `size` at `position` from its parent's centre.
    static engine::Ref<engine::GameObject> Element(const std::string& name, engine::Transform& parent,
                                                   engine::Vector2 size = {100, 100}, engine::Vector2 position = {}) {
        auto go = engine::GameObject::Create<engine::RectTransform>(name, &parent);
        go->layer = engine::GameObject::kUILayer;
        Rect(go).SetSizeDelta(size);
        Rect(go).SetAnchoredPosition(position);
        return go;
    }
    // Stretches the element over its parent, inset by `inset` on every side.
    static void Stretch(const engine::Ref<engine::GameObject>& go, float inset = 0) {
        Rect(go).SetAnchors({0, 0}, {1, 1});
        Rect(go).SetSizeDelta({-2 * inset, -2 * inset});
        Rect(go).SetAnchoredPosition({});
    }
    static engine::Ref<engine::Image> Panel(const engine::Ref<engine::GameObject>& go, engine::Color color, float radius = 0) {
        auto image = go->AddComponent<engine::Image>();
        image->color = color;
        image->cornerRadius = radius;
        return image;
    }
    // A surface card with the one soft shadow (0 8 24 at 12% ink) under it.
    static engine::Ref<engine::GameObject> Card(const std::string& name, engine::Transform& parent, engine::Vector2 size,
                                                float radius) {
        auto card = Element(name, parent, size);
        auto shadow = Element(name + " Shadow", card->transform());
        Stretch(shadow, -12);
        Rect(shadow).SetAnchoredPosition({0, -8});
        auto s = Panel(shadow, kShadow, radius + 12);
        s->softness = 24;
        s->raycastTarget = false;
        auto face = Element(name + " Face", card->transform());
        Stretch(face);
        Panel(face, kSurface, radius);
        return card;
    }
    static engine::Ref<engine::Text> Label(const engine::Ref<engine::GameObject>& go, const std::string& text, float size,
                                           engine::Color color = kInk,
                                           engine::TextAnchor alignment = engine::TextAnchor::UpperLeft,
                                           engine::FontStyle style = engine::FontStyle::Normal) {
        auto label = go->AddComponent<engine::Text>();
        label->text = text;
        label->fontSize = size;
        label->color = color;
        label->alignment = alignment;
        label->fontStyle = style;
        return label;
    }
    // The primary button: an accent pill with its label in white.
    static engine::Ref<engine::Button> PillButton(const std::string& label, engine::Transform& parent, engine::Vector2 size,
                                                  engine::Vector2 position) {
        auto go = Element(label, parent, size, position);
        auto face = Panel(go, kAccent, 48);
        auto button = go->AddComponent<engine::Button>();
        button->targetGraphic = face;
        auto text = Element(label + " Label", go->transform());
        Stretch(text);
        Label(text, label, kButtonSize, kSurface, engine::TextAnchor::MiddleCenter, engine::FontStyle::Bold);
        return button;
    }
};

}  // namespace tessery::app
