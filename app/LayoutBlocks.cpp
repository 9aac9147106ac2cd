/*
 * Builds UI objects in code from small helpers: Element and Stretched create and place a rect,
 * Fill, RaisedFill and Label put graphics on it, and Pill and DialogCard combine these. Children
 * added later are drawn later, so a surface is created before its label. Nothing is kept between
 * calls.
 */
#include "app/LayoutBlocks.h"

#include "tessery/controllers/DialogController.h"

namespace tessery::app::kit {

using namespace engine;

// The cast is unchecked: `go` must have been created with a RectTransform, as the helpers here do,
// or the behaviour is undefined.
RectTransform& RectOf(const Ref<GameObject>& go) { return static_cast<RectTransform&>(go->transform()); }

Ref<GameObject> Element(const std::string& name, Transform& parent, Vector2 anchor, Vector2 position, Vector2 size) {
    auto go = GameObject::Create<RectTransform>(name, &parent);
    go->layer = GameObject::kUILayer;
    auto& rect = RectOf(go);
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return go;
}

Ref<GameObject> Stretched(const std::string& name, Transform& parent, float inset) {
    auto go = GameObject::Create<RectTransform>(name, &parent);
    go->layer = GameObject::kUILayer;
    RectOf(go).SetAnchors({0, 0}, {1, 1});
    // Under anchors that span the parent, the size delta is the difference from the parent's size:
    // an inset of 16 gives -32, and an inset of -8 makes the element 16 larger.
    RectOf(go).SetSizeDelta({-2 * inset, -2 * inset});
    return go;
}

Ref<Image> Fill(const Ref<GameObject>& go, Color color, float radius) {
    auto image = go->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = radius;
    return image;
}

Ref<Image> RaisedFill(const Ref<GameObject>& go, Color color, float radius) {
    // Eight larger on each side than the face and eight lower. The radius grows by the same 8, so
    // the corners keep the face's shape.
    auto shadow = Stretched("Shadow", go->transform(), -8);
    RectOf(shadow).SetAnchoredPosition({0, -8});
    auto blur = Fill(shadow, look::kShadow, radius + 8);
    blur->softness = 24;
    blur->raycastTarget = false;
    return Fill(Stretched("Face", go->transform()), color, radius);
}

Ref<Text> Label(const Ref<GameObject>& go, const std::string& text, float size, Color color,
                TextAnchor alignment, FontStyle style) {
    auto label = go->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->alignment = alignment;
    label->fontStyle = style;
    return label;
}

Ref<Button> Pill(const std::string& text, Transform& parent, Vector2 anchor, Vector2 position, Vector2 size, Color face,
                 Color ink, bool raised, float fontSize, FontStyle style) {
    auto go = Element(text, parent, anchor, position, size);
    // Half the height as radius rounds the ends fully. When raised, `image` is on the Face child,
    // otherwise on the pill itself, and the button targets whichever it is.
    auto image = raised ? RaisedFill(go, face, size.y / 2) : Fill(go, face, size.y / 2);
    auto caption = Stretched("Label", go->transform(), 16);
    Label(caption, text, fontSize, ink, TextAnchor::MiddleCenter, style);
    auto button = go->AddComponent<Button>();
    button->targetGraphic = image;
    return button;
}

Ref<GameObject> Scrim(const std::string& name) {
    auto block = GameObject::CreateTemplate<RectTransform>(name);
    RectOf(block).SetAnchors({0, 0}, {1, 1});
    RectOf(block).SetSizeDelta({});
    Fill(block, look::kScrim);
    return block;
}

Ref<DialogController> DialogCard(Transform& canvas, const std::string& name, const std::string& title,
                                 const std::string& body, float height,
                                 const std::function<void(DialogController&, Transform& card)>& addButtons) {
    auto holder = Stretched(name, canvas);
    // Set up while inactive, so that the dialog's Awake sees its panel and buttons.
    holder->SetActive(false);
    // 856 less 56 at either side leaves the 744 of the title and body.
    auto card = Element("Card", holder->transform(), {0.5f, 0.5f}, {}, {856, height});
    RaisedFill(card, look::kSurface, 32);
    Label(Element("Title", card->transform(), {0, 1}, {56, -56}, {744, 72}), title, 56, look::kInk, TextAnchor::MiddleLeft,
          FontStyle::Bold);
    Label(Element("Body", card->transform(), {0, 1}, {56, -144}, {744, 96}), body, 36, look::kInkQuiet,
          TextAnchor::UpperLeft);
    auto dialog = holder->AddComponent<DialogController>();
    dialog->mainPanel = card;
    dialog->blockPanelTemplate = Scrim(name + " Block");
    // Called once, within this call, so the function may capture locals by reference. An empty one
    // throws std::bad_function_call.
    addButtons(*dialog, card->transform());
    holder->SetActive(true);
    return dialog;
}

}  // namespace tessery::app::kit
