// Builders for the app's interface elements in the house look: the colours, type sizes, radii and
// the one soft shadow that every screen shares. Sizes are reference units of the 1080 x 1920
// portrait canvas.
#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tessery {
class DialogController;
class ProgressBar;
}  // namespace tessery

namespace tessery::app {

struct Look {
    static constexpr engine::Color kPaper{0.957f, 0.945f, 0.918f};
    static constexpr engine::Color kSurface{1, 1, 1};
    static constexpr engine::Color kInk{0.169f, 0.165f, 0.2f};
    static constexpr engine::Color kInkQuiet{0.431f, 0.42f, 0.471f};
    static constexpr engine::Color kAccent{0.886f, 0.447f, 0.357f};
    static constexpr engine::Color kAccentSoft{0.965f, 0.835f, 0.8f};
    static constexpr engine::Color kLine{0.894f, 0.875f, 0.835f};
    static constexpr engine::Color kScrim{0.169f, 0.165f, 0.2f, 0.45f};
    static constexpr engine::Color kDanger{0.769f, 0.271f, 0.235f};
    static constexpr engine::Color kShadow{0.169f, 0.165f, 0.2f, 0.12f};

    static constexpr float kTitleSize = 56, kTabSize = 40, kBodySize = 36, kButtonSize = 40, kCaptionSize = 30;
    static constexpr float kIconSize = 56;
    static constexpr float kCardRadius = 24, kPillRadius = 48, kDialogRadius = 32;
    // Opacity of a control that cannot act now.
    static constexpr float kDisabledOpacity = 0.35f;
};

class LayoutKit {
public:
    // A full-screen canvas on the interface layer; higher orders draw, and take touches, on top.
    static engine::Ref<engine::GameObject> Canvas(const std::string& name, int sortingOrder);
    static engine::RectTransform& RectOf(const engine::Ref<engine::GameObject>& go) {
        return static_cast<engine::RectTransform&>(go->transform());
    }
    // An interface element of `size` under `parent`, anchored and pivoted at `anchor`, its pivot
    // `position` from the anchor.
    static engine::Ref<engine::GameObject> Element(const std::string& name, engine::Transform& parent,
                                                   engine::Vector2 size, engine::Vector2 anchor = {0.5f, 0.5f},
                                                   engine::Vector2 position = {});
    // An element stretched over its parent, inset on each side.
    static engine::Ref<engine::GameObject> Stretched(const std::string& name, engine::Transform& parent, float left = 0,
                                                     float right = 0, float top = 0, float bottom = 0);
    // Stretched across the parent's width, `height` high, at the top (`top` true) or bottom edge.
    static engine::Ref<engine::GameObject> Strip(const std::string& name, engine::Transform& parent, float height,
                                                 bool top, float offset = 0);
    static engine::Ref<engine::Image> Fill(const engine::Ref<engine::GameObject>& go, engine::Color color,
                                           float radius = 0);
    // A thin bar along the bottom of `parent`, `bottom` units above its edge and `inset` in from
    // each side: an accent fill on a track in the line colour, hidden until it shows progress.
    static engine::Ref<ProgressBar> Bar(engine::Transform& parent, float inset, float bottom);
    // A raised surface stretched over its parent (resize it as needed): the shadow, then the face.
    static engine::Ref<engine::GameObject> Card(const std::string& name, engine::Transform& parent, float radius);
    // The soft shadow under a raised element: a blurred first child, drawn before the others.
    static void Shadow(const engine::Ref<engine::GameObject>& go, float radius);
    static engine::Ref<engine::Text> Label(const engine::Ref<engine::GameObject>& go, const std::string& text,
                                           float size, engine::Color color, engine::TextAnchor alignment,
                                           engine::FontStyle style = engine::FontStyle::Normal);
    // One glyph of the icon font, centred in the element.
    static engine::Ref<engine::Text> Icon(const engine::Ref<engine::GameObject>& go, char32_t codePoint,
                                          engine::Color color = Look::kInk, float size = Look::kIconSize);
    // A round control: a surface disc ("Face") with the shadow and the glyph ("Icon") in ink.
    static engine::Ref<engine::GameObject> RoundControl(const std::string& name, engine::Transform& parent,
                                                        char32_t codePoint, engine::Vector2 anchor,
                                                        engine::Vector2 position);
    // A round control that is a button.
    static engine::Ref<engine::Button> IconButton(const std::string& name, engine::Transform& parent,
                                                  char32_t codePoint, engine::Vector2 anchor, engine::Vector2 position);
    // A pill button with a caption.
    static engine::Ref<engine::Button> PillButton(const std::string& name, engine::Transform& parent,
                                                  const std::string& caption, engine::Color face, engine::Color ink,
                                                  engine::Vector2 size, engine::Vector2 position);
    // Anchors and pivots an element at `anchor` of its parent, its pivot `position` from there.
    static void Place(const engine::Ref<engine::GameObject>& go, engine::Vector2 anchor, engine::Vector2 position);
    // A full-screen template in the scrim colour: the block behind a dialog or a panel.
    static engine::Ref<engine::GameObject> Scrim(const std::string& name);
    // A dialog on `canvas`: a centred card of `size` with a title and a line of body text before a
    // scrim. `addButtons` puts the buttons on the card and into the dialog's list, whose order is
    // the index the dialog yields.
    static engine::Ref<DialogController> Dialog(
        engine::Transform& canvas, const std::string& name, engine::Vector2 size, const std::string& title,
        const std::string& body, const std::function<void(DialogController&, engine::Transform& card)>& addButtons);
};

}  // namespace tessery::app
