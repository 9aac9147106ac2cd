// The generator's screens in the house look (LayoutKit), on their own canvas above the gallery.
//   [screens]  a paper screen with Back and a title
//   [prompt]   text field, notice, inspiration grid, Generate
//   [result]   the picture card, Regenerate and Use
//   [dialogs]  the discard dialog and the progress panel
#include "app/GeneratorLayout.h"

#include "app/Icons.h"
#include "app/LayoutKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tessery/controllers/DialogController.h"
#include "tessery/controllers/DrawingGeneratorController.h"
#include "tessery/controllers/ProgressController.h"
#include "tessery/data/AnimationAsset.h"
#include "tessery/ui/Animated.h"
#include "tessery/ui/TextSetter.h"

namespace tessery::app {

using namespace engine;

namespace {

// Above the gallery and its dialogs, below notices and the loader.
constexpr int kCanvasOrder = 20;
constexpr float kMargin = 64;
// 1080 less a margin of 64 at each side leaves 952, the width the full-width elements below share.
constexpr float kWidth = 1080 - 2 * kMargin;
constexpr Color kOnAccent{1, 1, 1};

// [screens]
// A pill placed at `anchor` of its parent.
Ref<Button> Pill(const std::string& caption, Transform& parent, Color face, Color ink, Vector2 size, Vector2 anchor,
                 Vector2 position) {
    // The empty position is temporary: PillButton centres its button in the parent, and Place then
    // sets anchors, pivot and position anew while leaving the size alone. The caption doubles as
    // the object's name.
    auto button = LayoutKit::PillButton(caption, parent, caption, face, ink, size, {});
    LayoutKit::Place(button->gameObject(), anchor, position);
    return button;
}

// Returns the panel and hands the back button out through `back`. Offsets count down from the top
// left corner: the 112 high button covers 32 to 144 and the title 168 to 248, so a screen's own
// content starts below 248.
Ref<GameObject> Screen(const std::string& name, Transform& parent, const std::string& title, Ref<Button>& back) {
    auto panel = LayoutKit::Stretched(name, parent);
    LayoutKit::Fill(panel, Look::kPaper);
    back = LayoutKit::IconButton("Back", panel->transform(), Icons::kArrowBack, {0, 1}, {48, -32});
    auto heading = LayoutKit::Element("Title", panel->transform(), {kWidth, 80}, {0, 1}, {kMargin, -168});
    LayoutKit::Label(heading, title, Look::kTitleSize, Look::kInk, TextAnchor::MiddleLeft, FontStyle::Bold);
    return panel;
}

// [prompt]
Ref<InputField> PromptField(Transform& parent) {
    auto field = LayoutKit::Element("Prompt Field", parent, {kWidth, 176}, {0, 1}, {kMargin, -352});
    LayoutKit::Card("Card", field->transform(), Look::kCardRadius);
    auto text = LayoutKit::Label(LayoutKit::Stretched("Text", field->transform(), 32, 32, 32, 32), "", Look::kBodySize,
                                 Look::kInk, TextAnchor::MiddleLeft);
    // Same insets, size and alignment as the text, so the hint stands where the typed words will
    // appear.
    auto hint = LayoutKit::Label(LayoutKit::Stretched("Placeholder", field->transform(), 32, 32, 32, 32),
                                 "A cat among flowers", Look::kBodySize, Look::kInkQuiet, TextAnchor::MiddleLeft);
    auto input = field->AddComponent<InputField>();
    input->textComponent = text;
    input->placeholder = hint;
    input->characterLimit = 200;
    return input;
}

// Returns the rect of the grid without the heading, which is a sibling of the grid. The buttons
// get no click listener here; Build passes the grid to the controller as its inspirationPanel.
Ref<RectTransform> Inspirations(Transform& parent) {
    auto heading = LayoutKit::Element("Ideas Heading", parent, {kWidth, 64}, {0, 1}, {kMargin, -664});
    LayoutKit::Label(heading, "Need an idea?", Look::kButtonSize, Look::kInk, TextAnchor::MiddleLeft, FontStyle::Bold);
    // Three rows of 112 with two gaps of 24 make 384, room for six prompts in two columns. A
    // seventh prompt would need a fourth row, below this rect.
    auto grid = LayoutKit::Element("Ideas", parent, {kWidth, 3 * 112 + 2 * 24}, {0, 1}, {kMargin, -744});
    auto layout = grid->AddComponent<GridLayoutGroup>();
    // (952 - 24) / 2 gives 464, so two cells and the gap between them fill the 952 exactly.
    layout->cellSize = {(kWidth - 24) / 2, 112};
    layout->spacing = {24, 24};
    layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 2;
    for (const auto& prompt : GeneratorLayout::InspirationPrompts()) {
        auto idea =
            LayoutKit::PillButton(prompt, grid->transform(), prompt, Look::kSurface, Look::kInk, layout->cellSize, {});
        // PillButton makes its caption bold at kButtonSize and takes no parameter for either, so
        // the label is looked up among the button's children and restyled afterwards.
        auto caption = idea->gameObject()->GetComponentInChildren<Text>();
        caption->fontSize = Look::kCaptionSize;
        caption->fontStyle = FontStyle::Normal;
    }
    // Element creates its object with a RectTransform, so this cast succeeds; for another kind of
    // transform it would give an empty Ref.
    return std::dynamic_pointer_cast<RectTransform>(grid->transformRef());
}

// [result]
Ref<Image> PictureCard(Transform& parent) {
    // A square of 952 hung from the top centre, covering 288 to 1240 below the top edge.
    auto card = LayoutKit::Element("Picture Card", parent, {kWidth, kWidth}, {0.5f, 1}, {0, -288});
    LayoutKit::Card("Card", card->transform(), Look::kCardRadius);
    auto image = LayoutKit::Fill(LayoutKit::Stretched("Picture", card->transform(), 16, 16, 16, 16), {1, 1, 1});
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

// [dialogs]
Ref<DialogController> DiscardDialog(Transform& canvas) {
    // The buttons are placed from the centre of the 888 by 464 card. At 368 wide and 200 to either
    // side they leave 32 between them and 60 to the card's edges; at 120 down they end 56 above
    // its bottom edge.
    return LayoutKit::Dialog(
        canvas, "Discard Dialog", {888, 464}, "Discard this page?", "The new page won't be kept.",
        [](DialogController& dialog, Transform& card) {
            // Button 0 discards; the confirming button sits on the right.
            dialog.buttons.push_back(
                LayoutKit::PillButton("Discard", card, "Discard", Look::kDanger, kOnAccent, {368, 112}, {200, -120}));
            // Pushed second, so its index is 1 although it stands on the left: the push order sets
            // the index, the position just the place.
            dialog.buttons.push_back(LayoutKit::PillButton("Keep It", card, "Keep it", Look::kAccentSoft, Look::kInk,
                                                           {368, 112}, {-200, -120}));
        });
}

// The slider sits on the track, the animation on the card and the controller on the root. The root
// is also the controller's main panel, so the card and its contents belong to what it shows and
// hides.
Ref<ProgressController> ProgressPanel(Transform& canvas) {
    auto root = LayoutKit::Stretched("Progress", canvas);
    auto card = LayoutKit::Element("Progress Card", root->transform(), {856, 336});
    LayoutKit::Card("Card", card->transform(), Look::kDialogRadius);
    auto content = LayoutKit::Stretched("Content", card->transform(), 56, 56, 56, 56);
    auto caption = LayoutKit::Element("Caption", content->transform(), {744, 72}, {0.5f, 1});
    LayoutKit::Label(caption, "Processing", Look::kButtonSize, Look::kInk, TextAnchor::MiddleCenter, FontStyle::Bold);
    auto track = LayoutKit::Element("Bar", content->transform(), {744, 24}, {0.5f, 0}, {0, 24});
    LayoutKit::Fill(track, Look::kLine, 12);
    auto fill = LayoutKit::Stretched("Fill", track->transform());
    LayoutKit::Fill(fill, Look::kAccent, 12);
    auto slider = track->AddComponent<Slider>();
    slider->interactable = false;
    slider->fillRect = std::dynamic_pointer_cast<RectTransform>(fill->transformRef());

    auto animated = card->AddComponent<Animated>();
    // The empty JSON object serves to create the asset; its scale animation is then set in code,
    // starting from 0.9 and slowing towards the end.
    auto arrive = AnimationAsset::FromJson("{}", "Progress Arrives");
    arrive->scaleFromValue = 0.9f;
    arrive->scaleDuration = 0.2f;
    arrive->scaleEase = Ease::OutCubic;
    animated->animationAsset.push_back(arrive);

    auto progress = root->AddComponent<ProgressController>();
    progress->mainPanel = std::dynamic_pointer_cast<RectTransform>(root->transformRef());
    progress->animatedPanel = animated;
    progress->progressContentPanel = content;
    progress->progressSlider = slider;
    progress->progressValueText = caption->AddComponent<TextSetter>();
    progress->blockPanelTemplate = LayoutKit::Scrim("Progress Scrim");
    // Hidden from the start; the hide is immediate, so the task is done on return.
    [[maybe_unused]] auto hidden = progress->InitializeIfApplicableAsync();
    return progress;
}

}  // namespace

const std::vector<std::string>& GeneratorLayout::InspirationPrompts() {
    // A function static: built once, on the first call, even with several threads, and alive until
    // the program ends, so the returned reference stays valid. The order here is the order in
    // which the buttons are added to the grid.
    static const std::vector<std::string> prompts = {
        "Roses and stars in a garden", "A mandala of hearts",   "Waves under a sunny sky",
        "A geometric pattern",         "Sunflowers in the sun", "Hearts and stars at night",
    };
    return prompts;
}

// The screens are made first, then the dialog card and the progress panel, so that these, as later
// children of the canvas, are drawn over the screens. The controller is added once the parts it
// needs exist.
GeneratorLayout GeneratorLayout::Build(Ref<DatabaseController> database, Ref<LoaderController> loader) {
    GeneratorLayout layout;
    layout.canvas = GameObject::Create<RectTransform>("Generator Canvas");
    layout.canvas->layer = GameObject::kUILayer;
    layout.canvas->AddComponent<Canvas>()->sortingOrder = kCanvasOrder;
    auto& canvas = layout.canvas->transform();

    Ref<Button> promptBack, resultBack;
    auto prompt = Screen("Prompt Screen", canvas, "New page", promptBack);
    auto intro = LayoutKit::Element("Intro", prompt->transform(), {kWidth, 64}, {0, 1}, {kMargin, -256});
    LayoutKit::Label(intro, "Describe the page you'd like to colour.", Look::kBodySize, Look::kInkQuiet,
                     TextAnchor::MiddleLeft);
    auto field = PromptField(prompt->transform());
    // Keeps a band of 88 to itself between the field, which ends at 528, and the ideas heading at
    // 664, so a notice can appear without moving anything.
    auto noticeArea = LayoutKit::Element("Notice", prompt->transform(), {kWidth, 88}, {0, 1}, {kMargin, -552});
    auto notice = LayoutKit::Label(noticeArea, "", Look::kCaptionSize, Look::kInk, TextAnchor::UpperLeft);
    auto ideas = Inspirations(prompt->transform());
    auto generate = Pill("Generate", prompt->transform(), Look::kAccent, kOnAccent, {kWidth, 128}, {0.5f, 0}, {0, 96});

    auto result = Screen("Result Screen", canvas, "Your new page", resultBack);
    auto picture = PictureCard(result->transform());
    // Two halves of (952 - 32) / 2 = 460 with 32 between them fill the 952 again. Each button
    // hangs from its own bottom corner, hence the inset of +64 on the left and -64 on the right.
    const Vector2 half{(kWidth - 32) / 2, 128};
    auto regenerate =
        Pill("Regenerate", result->transform(), Look::kAccentSoft, Look::kInk, half, {0, 0}, {kMargin, 96});
    auto use = Pill("Use", result->transform(), Look::kAccent, kOnAccent, half, {1, 0}, {-kMargin, 96});
    // The buttons reach from 96 to 224 above the bottom edge. The notice starts at 256, and its
    // lower alignment keeps a short text close to them.
    auto resultNoticeArea = LayoutKit::Element("Notice", result->transform(), {kWidth, 88}, {0, 0}, {kMargin, 256});
    auto resultNotice = LayoutKit::Label(resultNoticeArea, "", Look::kCaptionSize, Look::kInk, TextAnchor::LowerLeft);

    layout.discardDialog = DiscardDialog(canvas);
    layout.progress = ProgressPanel(canvas);

    // One back button serves both screens: the controller decides by what is showing.
    resultBack->onClick.AddListener([promptBack] { promptBack->Press(); });
    auto generator = layout.canvas->AddComponent<DrawingGeneratorController>();
    generator->databaseController = std::move(database);
    generator->loaderController = std::move(loader);
    generator->aiProgressPanel = layout.progress;
    generator->mainPanel = prompt;
    generator->generatedImagePanel = result;
    generator->inspirationPanel = ideas;
    generator->discardGeneratedImagePopup = layout.discardDialog;
    generator->generatedImage = picture;
    generator->backButton = promptBack;
    generator->executePromptBtn = generate;
    generator->regenerateBtn = regenerate;
    generator->useGeneratedImageBtn = use;
    generator->promptInputField = field;
    generator->noticeText = notice;
    generator->resultNoticeText = resultNotice;
    layout.generator = generator;
    return layout;
}

}  // namespace tessery::app
