/*
 * Creates the objects of the screens and sets their rects and graphics in code. Element is the
 * base: Stretched, Bar and Strip start from it and then replace its anchors, while cards, round
 * controls and pills are composed of these helpers plus Fill, Shadow and Label. The order of
 * children is the drawing order, so surfaces go in before captions. No state is kept between
 * calls.
 */
#include "app/LayoutKit.h"

#include "app/Icons.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RaycastTarget.h"
#include "tessery/controllers/DialogController.h"
#include "tessery/ui/ProgressBar.h"

namespace tessery::app {

using engine::GameObject;
using engine::Ref;
using engine::Vector2;

namespace {

constexpr float kIconButtonSize = 112;
// The shadow: 0 8 24 at 12% ink.
constexpr float kShadowDrop = 8, kShadowBlur = 24;

}  // namespace

Ref<GameObject> LayoutKit::Canvas(const std::string& name, int sortingOrder) {
    auto canvas = GameObject::Create<engine::RectTransform>(name);
    canvas->layer = GameObject::kUILayer;
    canvas->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    return canvas;
}

Ref<GameObject> LayoutKit::Element(const std::string& name, engine::Transform& parent, Vector2 size, Vector2 anchor,
                                   Vector2 position) {
    auto go = GameObject::Create<engine::RectTransform>(name, &parent);
    go->layer = GameObject::kUILayer;
    auto& rect = RectOf(go);
    // With both anchors on one point the size delta is the real size, and with the pivot there too
    // the position is the distance from that point: anchor {0, 1} with position {48, -32} puts the
    // top left corner 48 right of the parent's and 32 below it.
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return go;
}

Ref<GameObject> LayoutKit::Stretched(const std::string& name, engine::Transform& parent, float left, float right,
                                     float top, float bottom) {
    auto go = Element(name, parent, {});
    auto& rect = RectOf(go);
    rect.SetAnchors({0, 0}, {1, 1});
    // Shrinks by the sum of the insets and shifts by half their difference, which holds for a
    // centred pivot. Left 10 and right 30 make the element 40 narrower and move it by -10, to the
    // left.
    rect.SetSizeDelta({-(left + right), -(top + bottom)});
    rect.SetAnchoredPosition({(left - right) / 2, (bottom - top) / 2});
    return go;
}

Ref<ProgressBar> LayoutKit::Bar(engine::Transform& parent, float inset, float bottom) {
    constexpr float kHeight = 8;
    auto track = Element("Progress", parent, {});
    auto& rect = RectOf(track);
    // Pinned to the bottom edge and as wide as the parent: the size delta takes `inset` off each
    // side, while the height is the plain 8 because the vertical anchors coincide.
    rect.SetAnchors({0, 0}, {1, 0});
    rect.SetPivot({0.5f, 0});
    rect.SetSizeDelta({-2 * inset, kHeight});
    rect.SetAnchoredPosition({0, bottom});
    Fill(track, Look::kLine, kHeight / 2)->raycastTarget = false;
    auto fill = Stretched("Done", track->transform());
    Fill(fill, Look::kAccent, kHeight / 2)->raycastTarget = false;
    auto bar = track->AddComponent<ProgressBar>();
    bar->fill = Ref<engine::RectTransform>(fill, &RectOf(fill));
    // Stretched left the fill covering the whole track; this sets the bar back to zero.
    bar->Show(0);
    return bar;
}

Ref<GameObject> LayoutKit::Strip(const std::string& name, engine::Transform& parent, float height, bool top,
                                 float offset) {
    auto go = Element(name, parent, {});
    auto& rect = RectOf(go);
    const float edge = top ? 1.f : 0.f;
    rect.SetAnchors({0, edge}, {1, edge});
    rect.SetPivot({0.5f, edge});
    rect.SetSizeDelta({0, height});
    // A positive offset moves the strip inward from either edge: 40 gives y = -40 at the top and
    // 40 at the bottom.
    rect.SetAnchoredPosition({0, top ? -offset : offset});
    return go;
}

Ref<engine::Image> LayoutKit::Fill(const Ref<GameObject>& go, engine::Color color, float radius) {
    auto image = go->AddComponent<engine::Image>();
    image->color = color;
    image->cornerRadius = radius;
    return image;
}

Ref<GameObject> LayoutKit::Card(const std::string& name, engine::Transform& parent, float radius) {
    auto card = Stretched(name, parent);
    Shadow(card, radius);
    Fill(Stretched("Face", card->transform()), Look::kSurface, radius);
    return card;
}

void LayoutKit::Shadow(const Ref<GameObject>& go, float radius) {
    // The top inset is -12 + 8 = -4 and the bottom one -12 - 8 = -20, so the shadow is 24 larger
    // than `go` both ways and its centre lies 8 lower.
    auto shadow = Stretched(go->name + " Shadow", go->transform(), -kShadowBlur / 2, -kShadowBlur / 2,
                            -kShadowBlur / 2 + kShadowDrop, -kShadowBlur / 2 - kShadowDrop);
    // First among the children, so it is drawn beneath the face and contents even when `go`
    // already has some.
    shadow->transform().SetSiblingIndex(0);
    auto image = Fill(shadow, Look::kShadow, radius + kShadowBlur / 2);
    image->softness = kShadowBlur;
    // The shadow reaches past the surface; touches on that rim must not count as touches on the
    // control.
    image->raycastTarget = false;
}

Ref<engine::Text> LayoutKit::Label(const Ref<GameObject>& go, const std::string& text, float size, engine::Color color,
                                   engine::TextAnchor alignment, engine::FontStyle style) {
    auto label = go->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->alignment = alignment;
    label->fontStyle = style;
    return label;
}

Ref<engine::Text> LayoutKit::Icon(const Ref<GameObject>& go, char32_t codePoint, engine::Color color, float size) {
    auto glyph = Label(go, Icons::Glyph(codePoint), size, color, engine::TextAnchor::MiddleCenter);
    glyph->font = Icons::kFont;
    glyph->wrap = false;
    return glyph;
}

Ref<GameObject> LayoutKit::RoundControl(const std::string& name, engine::Transform& parent, char32_t codePoint,
                                        Vector2 anchor, Vector2 position) {
    auto go = Element(name, parent, {kIconButtonSize, kIconButtonSize}, anchor, position);
    // Half of 112 as radius turns the square into a circle.
    Shadow(go, kIconButtonSize / 2);
    Fill(Stretched("Face", go->transform()), Look::kSurface, kIconButtonSize / 2);
    Icon(Stretched("Icon", go->transform()), codePoint);
    return go;
}

Ref<engine::Button> LayoutKit::IconButton(const std::string& name, engine::Transform& parent, char32_t codePoint,
                                          Vector2 anchor, Vector2 position) {
    auto go = RoundControl(name, parent, codePoint, anchor, position);
    auto button = go->AddComponent<engine::Button>();
    // Relies on RoundControl naming its surface "Face". The result is used without a check, so a
    // new name there has to be carried over here.
    button->targetGraphic = go->FindChild("Face")->GetComponent<engine::Image>();
    return button;
}

Ref<engine::Button> LayoutKit::PillButton(const std::string& name, engine::Transform& parent,
                                          const std::string& caption, engine::Color face, engine::Color ink,
                                          Vector2 size, Vector2 position) {
    auto go = Element(name, parent, size, {0.5f, 0.5f}, position);
    auto fill = Fill(go, face, Look::kPillRadius);
    Label(Stretched("Caption", go->transform()), caption, Look::kButtonSize, ink, engine::TextAnchor::MiddleCenter,
          engine::FontStyle::Bold);
    auto button = go->AddComponent<engine::Button>();
    button->targetGraphic = fill;
    return button;
}

// Leaves the size delta alone, so it suits elements whose anchors meet in one point. On a
// stretched element the delta is a difference from the parent and would now be read as the size.
void LayoutKit::Place(const Ref<GameObject>& go, Vector2 anchor, Vector2 position) {
    auto& rect = RectOf(go);
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(anchor);
    rect.SetAnchoredPosition(position);
}

Ref<GameObject> LayoutKit::Scrim(const std::string& name) {
    auto scrim = GameObject::CreateTemplate<engine::RectTransform>(name);
    scrim->layer = GameObject::kUILayer;
    RectOf(scrim).SetAnchors({0, 0}, {1, 1});
    RectOf(scrim).SetSizeDelta({});
    Fill(scrim, Look::kScrim);
    return scrim;
}

Ref<DialogController> LayoutKit::Dialog(
    engine::Transform& canvas, const std::string& name, Vector2 size, const std::string& title, const std::string& body,
    const std::function<void(DialogController&, engine::Transform& card)>& addButtons) {
    // Set up while inactive, so that the dialog's Awake sees its panel and buttons.
    auto host = GameObject::Create(name + " Controller");
    host->SetActive(false);
    // The card goes on the canvas while the controller lives on a host without a parent, so
    // switching the host off does not touch the card.
    auto card = Element(name, canvas, size);
    Card("Card", card->transform(), Look::kDialogRadius);
    const float textWidth = size.x - 2 * 56;
    Label(Element("Title", card->transform(), {textWidth, 80}, {0.5f, 1}, {0, -56}), title, Look::kTitleSize,
          Look::kInk, engine::TextAnchor::MiddleLeft, engine::FontStyle::Bold);
    Label(Element("Body", card->transform(), {textWidth, 112}, {0.5f, 1}, {0, -144}), body, Look::kBodySize,
          Look::kInkQuiet, engine::TextAnchor::UpperLeft);
    auto dialog = host->AddComponent<DialogController>();
    dialog->mainPanel = card;
    dialog->blockPanelTemplate = Scrim(name + " Scrim");
    // Runs once, within this call and before the host is activated, so it may capture locals by
    // reference. An empty function throws std::bad_function_call.
    addButtons(*dialog, card->transform());
    host->SetActive(true);
    return dialog;
}

}  // namespace tessery::app
