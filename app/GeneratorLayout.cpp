// The generator's screens in the house look (LayoutBlocks).
//   [screens]  a paper screen with Back and a title
//   [prompt]   title, text field, notice, inspiration grid, Generate
//   [result]   the picture card, Regenerate and Use
//   [dialogs]  the discard dialog and the progress panel
#include "app/GeneratorLayout.h"

#include "app/LayoutBlocks.h"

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
using namespace kit;

namespace {

// [screens]
Ref<GameObject> Screen(const std::string& name, Transform& parent, const std::string& title, Ref<Button>& back) {
    auto panel = Stretched(name, parent);
    Fill(panel, look::kPaper);
    back = Pill("Back", panel->transform(), {0, 1}, {look::kMargin - 16, -48}, {200, 96}, look::kPaper, look::kInk);
    auto heading = Element("Title", panel->transform(), {0, 1}, {look::kMargin, -176}, {look::kWidth, 80});
    Label(heading, title, 56, look::kInk, TextAnchor::MiddleLeft, FontStyle::Bold);
    return panel;
}

// [prompt]
Ref<InputField> PromptField(Transform& parent) {
    auto card = Element("Prompt Field", parent, {0, 1}, {look::kMargin, -352}, {look::kWidth, 176});
    RaisedFill(card, look::kSurface, 24);
    auto textArea = Stretched("Text", card->transform(), 32);
    auto text = Label(textArea, "", 36, look::kInk, TextAnchor::MiddleLeft);
    auto hintArea = Stretched("Placeholder", card->transform(), 32);
    auto hint = Label(hintArea, "A cat among flowers", 36, look::kInkQuiet, TextAnchor::MiddleLeft);
    auto field = card->AddComponent<InputField>();
    field->textComponent = text;
    field->placeholder = hint;
    field->characterLimit = 200;
    return field;
}

Ref<RectTransform> Inspirations(Transform& parent) {
    auto heading = Element("Ideas Heading", parent, {0, 1}, {look::kMargin, -664}, {look::kWidth, 64});
    Label(heading, "Need an idea?", 40, look::kInk, TextAnchor::MiddleLeft, FontStyle::Bold);
    auto grid = Element("Ideas", parent, {0, 1}, {look::kMargin, -744}, {look::kWidth, 3 * 112 + 2 * 24});
    auto layout = grid->AddComponent<GridLayoutGroup>();
    layout->cellSize = {(look::kWidth - 24) / 2, 112};
    layout->spacing = {24, 24};
    layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 2;
    for (const auto& prompt : GeneratorLayout::InspirationPrompts()) {
        Pill(prompt, grid->transform(), {0, 1}, {}, layout->cellSize, look::kSurface, look::kInk, true, 32, FontStyle::Normal);
    }
    return std::dynamic_pointer_cast<RectTransform>(grid->transformRef());
}

// [result]
Ref<Image> PictureCard(Transform& parent) {
    auto card = Element("Picture Card", parent, {0.5f, 1}, {0, -288}, {look::kWidth, look::kWidth});
    RaisedFill(card, look::kSurface, 24);
    auto picture = Stretched("Picture", card->transform(), 16);
    auto image = Fill(picture, {1, 1, 1});
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

// [dialogs]
Ref<DialogController> DiscardDialog(Transform& canvas) {
    return DialogCard(canvas, "Discard Dialog", "Discard this page?", "The new page won't be kept.", 464,
                      [](DialogController& dialog, Transform& card) {
                          // Button 0 discards; the confirming button sits on the right.
                          dialog.buttons.push_back(
                              Pill("Discard", card, {1, 0}, {-56, 56}, {320, 112}, look::kDanger, {1, 1, 1}));
                          dialog.buttons.push_back(Pill("Keep it", card, {0, 0}, {56, 56}, {320, 112}, look::kLine, look::kInk));
                      });
}

Ref<ProgressController> ProgressPanel(Transform& canvas) {
    auto root = Stretched("Progress", canvas);
    auto card = Element("Progress Card", root->transform(), {0.5f, 0.5f}, {}, {856, 336});
    RaisedFill(card, look::kSurface, 32);
    auto content = Stretched("Content", card->transform(), 56);
    auto caption = Element("Caption", content->transform(), {0.5f, 1}, {0, 0}, {744, 72});
    Label(caption, "Processing", 40, look::kInk, TextAnchor::MiddleCenter, FontStyle::Bold);
    auto track = Element("Bar", content->transform(), {0.5f, 0}, {0, 24}, {744, 24});
    Fill(track, look::kLine, 12);
    auto fill = Stretched("Fill", track->transform());
    Fill(fill, look::kAccent, 12);
    auto slider = track->AddComponent<Slider>();
    slider->interactable = false;
    slider->fillRect = std::dynamic_pointer_cast<RectTransform>(fill->transformRef());

    auto animated = card->AddComponent<Animated>();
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
    progress->blockPanelTemplate = Scrim("Progress Block");
    // Hidden from the start; the hide is immediate, so the task is done on return.
    [[maybe_unused]] auto hidden = progress->InitializeIfApplicableAsync();
    return progress;
}

}  // namespace

const std::vector<std::string>& GeneratorLayout::InspirationPrompts() {
    static const std::vector<std::string> prompts = {
        "Roses and stars in a garden", "A mandala of hearts",      "Waves under a sunny sky",
        "A geometric pattern",         "Sunflowers in the sun",    "Hearts and stars at night",
    };
    return prompts;
}

GeneratorLayout GeneratorLayout::Build(Ref<DatabaseController> database, Ref<LoaderController> loader) {
    GeneratorLayout layout;
    layout.canvas = GameObject::Create<RectTransform>("Generator Canvas");
    layout.canvas->layer = GameObject::kUILayer;
    layout.canvas->AddComponent<Canvas>()->sortingOrder = look::kCanvasOrder;
    auto& canvas = layout.canvas->transform();

    Ref<Button> promptBack, resultBack;
    auto prompt = Screen("Prompt Screen", canvas, "New page", promptBack);
    auto intro = Element("Intro", prompt->transform(), {0, 1}, {look::kMargin, -256}, {look::kWidth, 64});
    Label(intro, "Describe the page you'd like to colour.", 36, look::kInkQuiet);
    auto field = PromptField(prompt->transform());
    auto noticeArea = Element("Notice", prompt->transform(), {0, 1}, {look::kMargin, -552}, {look::kWidth, 88});
    auto notice = Label(noticeArea, "", 30, look::kInk, TextAnchor::UpperLeft);
    auto ideas = Inspirations(prompt->transform());
    auto generate = Pill("Generate", prompt->transform(), {0.5f, 0}, {0, 96}, {look::kWidth, 128}, look::kAccent, {1, 1, 1});

    auto result = Screen("Result Screen", canvas, "Your new page", resultBack);
    auto picture = PictureCard(result->transform());
    const Vector2 half{(look::kWidth - 32) / 2, 128};
    auto regenerate = Pill("Regenerate", result->transform(), {0, 0}, {look::kMargin, 96}, half, look::kSurface, look::kInk, true);
    auto use = Pill("Use", result->transform(), {1, 0}, {-look::kMargin, 96}, half, look::kAccent, {1, 1, 1});

    layout.discardDialog = DiscardDialog(canvas);
    layout.progress = ProgressPanel(canvas);

    // One back button serves both screens, as the controller decides by what is showing.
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
    layout.generator = generator;
    return layout;
}

}  // namespace tessery::app
