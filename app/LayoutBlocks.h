// Building blocks of the app's screens in the house look: the palette and grid of the look, and
// elements, fills, raised surfaces, labels, pill buttons and scrims made with them.
#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/graphics/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tessery {
class DialogController;
}

namespace tessery::app::kit {

namespace look {
inline constexpr engine::Color kPaper{0.957f, 0.945f, 0.918f};
inline constexpr engine::Color kSurface{1, 1, 1};
inline constexpr engine::Color kInk{0.169f, 0.165f, 0.2f};
inline constexpr engine::Color kInkQuiet{0.431f, 0.42f, 0.471f};
inline constexpr engine::Color kAccent{0.886f, 0.447f, 0.357f};
inline constexpr engine::Color kLine{0.894f, 0.875f, 0.835f};
inline constexpr engine::Color kScrim{0.169f, 0.165f, 0.2f, 0.45f};
inline constexpr engine::Color kDanger{0.769f, 0.271f, 0.235f};
inline constexpr engine::Color kShadow{0.169f, 0.165f, 0.2f, 0.12f};
// Canvases of screens and dialogs over the gallery and the paint screen.
inline constexpr int kCanvasOrder = 20;
inline constexpr float kMargin = 64;
inline constexpr float kWidth = 1080 - 2 * kMargin;
}  // namespace look

engine::RectTransform& RectOf(const engine::Ref<engine::GameObject>& go);
// An element anchored at `anchor` of its parent (pivot there too), `position` away from it.
engine::Ref<engine::GameObject> Element(const std::string& name, engine::Transform& parent, engine::Vector2 anchor,
                                        engine::Vector2 position, engine::Vector2 size);
engine::Ref<engine::GameObject> Stretched(const std::string& name, engine::Transform& parent, float inset = 0);
engine::Ref<engine::Image> Fill(const engine::Ref<engine::GameObject>& go, engine::Color color, float radius = 0);
// A raised surface: the house's one soft shadow, then the face, both children of `go` so they
// are drawn before anything added to it later. Returns the face.
engine::Ref<engine::Image> RaisedFill(const engine::Ref<engine::GameObject>& go, engine::Color color, float radius);
engine::Ref<engine::Text> Label(const engine::Ref<engine::GameObject>& go, const std::string& text, float size,
                                engine::Color color, engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft,
                                engine::FontStyle style = engine::FontStyle::Normal);
// A pill button with a centred label; `face` is the pill's colour.
engine::Ref<engine::Button> Pill(const std::string& text, engine::Transform& parent, engine::Vector2 anchor,
                                 engine::Vector2 position, engine::Vector2 size, engine::Color face, engine::Color ink,
                                 bool raised = false, float fontSize = 40,
                                 engine::FontStyle style = engine::FontStyle::Bold);
// A full-screen scrim template, for the blocks behind dialogs and panels.
engine::Ref<engine::GameObject> Scrim(const std::string& name);
// A dialog: a centred card of `height` with a title and body text in front of a scrim.
// `addButtons` puts the buttons on the card and in the dialog's list, whose order is the index
// the dialog yields.
engine::Ref<DialogController> DialogCard(engine::Transform& canvas, const std::string& name, const std::string& title,
                                         const std::string& body, float height,
                                         const std::function<void(DialogController&, engine::Transform& card)>& addButtons);

}  // namespace tessery::app::kit
