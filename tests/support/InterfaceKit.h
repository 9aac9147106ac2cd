// Builders for interface test scenes: elements with the house look (soft colours, rounded cards,
// Quicksand type) so that tests and screenshots read like the app.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInputModule.h"

namespace tessery::testing {

namespace palette {
constexpr engine::Color kBackground{0.965f, 0.953f, 0.984f};
constexpr engine::Color kCard{1, 1, 1};
constexpr engine::Color kShadow{0.29f, 0.22f, 0.45f, 0.10f};
constexpr engine::Color kAccent{0.486f, 0.424f, 0.949f};
constexpr engine::Color kAccentSoft{0.898f, 0.882f, 0.992f};
constexpr engine::Color kInk{0.18f, 0.165f, 0.24f};
constexpr engine::Color kMuted{0.54f, 0.52f, 0.61f};
}  // namespace palette

// A full-screen canvas (reference 1080 x 1920) on the interface layer.
inline engine::Ref<engine::GameObject> MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    auto go = engine::GameObject::Create<engine::RectTransform>(name);
    go->layer = engine::GameObject::kUILayer;
    go->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    return go;
}

// A canvas of one interface unit per screen pixel that takes the first finger's touches, so that
// tests can give positions in pixels.
inline engine::Ref<engine::GameObject> MakePixelCanvasWithInput() {
    auto go = MakeCanvas();
    go->GetComponent<engine::Canvas>()->scaleMode = engine::Canvas::ScaleMode::ConstantPixelSize;
    go->GetComponent<engine::Canvas>()->UpdateLayout();
    go->AddComponent<engine::UIInputModule>();
    return go;
}

inline engine::RectTransform& RectOf(const engine::Ref<engine::GameObject>& go) {
    return static_cast<engine::RectTransform&>(go->transform());
}

// The centre of an element in screen pixels.
inline engine::Vector2 CentreOf(const engine::Ref<engine::GameObject>& go) {
    const auto corners = RectOf(go).GetWorldCorners();
    return (corners[0].XY() + corners[2].XY()) / 2;
}

// An element of `size` at `position` from its parent's centre.
inline engine::Ref<engine::GameObject> MakeElement(const std::string& name, engine::Transform& parent,
                                                   engine::Vector2 size = {100, 100}, engine::Vector2 position = {}) {
    auto go = engine::GameObject::Create<engine::RectTransform>(name, &parent);
    go->layer = engine::GameObject::kUILayer;
    RectOf(go).SetSizeDelta(size);
    RectOf(go).SetAnchoredPosition(position);
    return go;
}

// Stretches the element over its parent, inset by `inset` on every side.
inline void Stretch(const engine::Ref<engine::GameObject>& go, float inset = 0) {
    RectOf(go).SetAnchors({0, 0}, {1, 1});
    RectOf(go).SetSizeDelta({-2 * inset, -2 * inset});
    RectOf(go).SetAnchoredPosition({});
}

inline engine::Ref<engine::Image> AddPanel(const engine::Ref<engine::GameObject>& go, engine::Color color,
                                           float radius = 0) {
    auto image = go->AddComponent<engine::Image>();
    image->color = color;
    image->cornerRadius = radius;
    return image;
}

// A rounded card with a soft shadow below it: the shadow is a blurred sibling drawn first.
inline engine::Ref<engine::GameObject> MakeCard(const std::string& name, engine::Transform& parent, float radius = 40) {
    auto card = MakeElement(name, parent);
    auto shadow = MakeElement(name + " Shadow", card->transform());
    Stretch(shadow, -6);
    RectOf(shadow).SetAnchoredPosition({0, -10});
    auto s = AddPanel(shadow, palette::kShadow, radius + 6);
    s->softness = 28;
    s->raycastTarget = false;
    auto face = MakeElement(name + " Face", card->transform());
    Stretch(face);
    AddPanel(face, palette::kCard, radius);
    return card;
}

inline engine::Ref<engine::Text> AddLabel(const engine::Ref<engine::GameObject>& go, const std::string& text,
                                          float size, engine::Color color = palette::kInk,
                                          engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft,
                                          engine::FontStyle style = engine::FontStyle::Normal) {
    auto label = go->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->alignment = alignment;
    label->fontStyle = style;
    return label;
}

}  // namespace tessery::testing
