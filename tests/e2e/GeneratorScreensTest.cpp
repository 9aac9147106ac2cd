// The generator's screens driven by taps against the local services: inspiration, Generate with
// the progress panel, Regenerate with the edited text, Back with the discard dialog, Use, and a
// failure that leaves a notice on a usable prompt screen. Screenshots go to tessery-screens/.
#include <gtest/gtest.h>

#include "app/GeneratorLayout.h"
#include "engine/core/Scene.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/services/Settings.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/UIInputModule.h"
#include "tessery/controllers/DatabaseController.h"
#include "tessery/controllers/DialogController.h"
#include "tessery/controllers/DrawingGeneratorController.h"
#include "tessery/controllers/PlayerPrefsController.h"
#include "tessery/controllers/ProgressController.h"
#include "tessery/data/DrawingItem.h"
#include "tessery/data/DrawingsDB.h"
#include "tessery/ui/NoticeController.h"
#include "tests/support/InterfaceKit.h"
#include "tests/support/LocalServices.h"
#include "tests/support/ScreensTest.h"
#include "tests/support/ScreenshotFile.h"
#include "tests/support/StepUntilReal.h"

namespace tessery::testing {
namespace {

namespace fs = std::filesystem;
using app::GeneratorLayout;

// The real app's screens with the local services: the gallery's generate button opens the
// generator, and Use opens the new page in the painting screen.
class GeneratorScreensTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        services_ = std::make_unique<LocalServices>(dataDir());
        // Built again, now that the settings point at the services.
        StartRun();
    }
    void TearDown() override {
        services_.reset();
        engine::Settings::Reset();
        ScreensTest::TearDown();
    }

    DrawingGeneratorController& generator() { return *layout.online.generator.generator; }
    ProgressController& progress() { return *layout.online.generator.progress; }
    DialogController& discardDialog() { return *layout.online.generator.discardDialog; }
    bool PromptShowing() { return generator().mainPanel->activeInHierarchy(); }
    bool ResultShowing() { return generator().generatedImagePanel->activeInHierarchy(); }
    engine::Ref<engine::Button> Inspiration(int index) {
        return generator().inspirationPanel->GetChild(index).gameObject()->GetComponent<engine::Button>();
    }
    // The gallery's generate button, and the wait for the login it may need.
    void Open() {
        Tap(layout.generateImageButton);
        ASSERT_TRUE(StepUntilReal([&] { return PromptShowing(); }));
        Step(2);
    }
    // Taps `button` and waits until the generation it starts has ended one way or the other.
    void GenerateWith(const engine::Ref<engine::Button>& button) {
        Tap(button);
        EXPECT_TRUE(progress().blockPanelInstance && progress().blockPanelInstance->activeSelf());
        ASSERT_TRUE(StepUntilReal([&] { return !progress().animatedPanel->gameObject()->activeSelf(); }));
        Step(2);
    }
    std::vector<fs::path> StoredPictures() {
        std::vector<fs::path> found;
        for (const auto& file : fs::directory_iterator(dataDir()))
            if (file.path().string().ends_with("-Original.png")) found.push_back(file.path());
        return found;
    }

    std::unique_ptr<LocalServices> services_;
};

TEST_F(GeneratorScreensTest, InspirationGenerateRegenerateDiscardAndUse) {
    EXPECT_FALSE(PromptShowing());
    Open();
    EXPECT_TRUE(PromptShowing());
    generator().promptInputField->SetText("something typed");
    Tap(Inspiration(0));
    EXPECT_EQ(generator().promptInputField->text(), GeneratorLayout::InspirationPrompts()[0]);
    CaptureScreenshotFile("generator-prompt");

    Tap(generator().executePromptBtn);
    Step(16);
    CaptureScreenshotFile("generator-progress");
    ASSERT_TRUE(StepUntilReal([&] { return ResultShowing(); }));
    Step(2);
    EXPECT_EQ(generator().lastPrompt, GeneratorLayout::InspirationPrompts()[0]);
    EXPECT_TRUE(generator().lastGeneratedTexture->name.starts_with("flower-star-"))
        << generator().lastGeneratedTexture->name;
    EXPECT_TRUE(generator().generatedImage->sprite);
    CaptureScreenshotFile("generator-result");

    // Regenerate sends what the field holds now.
    generator().promptInputField->SetText("A mandala of hearts");
    GenerateWith(generator().regenerateBtn);
    EXPECT_EQ(generator().lastPrompt, "A mandala of hearts");
    EXPECT_FALSE(generator().lastGeneratedTexture->name.starts_with("flower"))
        << generator().lastGeneratedTexture->name;

    // Back asks first: keeping leaves the result up, discarding closes both and stores nothing.
    Tap(generator().backButton);
    Step(2);
    CaptureScreenshotFile("generator-discard");
    Tap(discardDialog().buttons[1]);
    Step(2);
    EXPECT_TRUE(ResultShowing());
    Tap(generator().backButton);
    Step(2);
    Tap(discardDialog().buttons[0]);
    Step(2);
    EXPECT_FALSE(ResultShowing());
    EXPECT_FALSE(PromptShowing());
    EXPECT_TRUE(StoredPictures().empty());

    Open();
    GenerateWith(generator().executePromptBtn);
    ASSERT_TRUE(ResultShowing());
    Tap(generator().useGeneratedImageBtn);
    ASSERT_TRUE(StepUntil([&] { return !PromptShowing() && !hud->IsBusy(); }));
    Step(3);
    EXPECT_TRUE(hud->IsPainting());
    const auto opened = paint->currentDrawingItem();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->artworkName, generator().lastGeneratedTexture->name);
    EXPECT_EQ(StoredPictures(), std::vector<fs::path>{dataDir() / (opened->artworkName + "-Original.png")});
    EXPECT_FALSE(ResultShowing());
    CaptureScreenshotFile("generator-use");
    const auto mine = layout.databaseController->GetDrawingItems(DatabaseController::userDrawingCategory);
    EXPECT_EQ(mine, std::vector<engine::Ref<DrawingItem>>{opened});
}

TEST_F(GeneratorScreensTest, AFailedGenerationLeavesANoticeOnAUsablePromptScreen) {
    Open();
    services_->Stop();
    generator().promptInputField->SetText("owl");
    GenerateWith(generator().executePromptBtn);
    EXPECT_TRUE(PromptShowing());
    EXPECT_FALSE(ResultShowing());
    EXPECT_FALSE(progress().blockPanelInstance->activeSelf());
    EXPECT_EQ(generator().noticeText->text, DrawingGeneratorController::kUnreachableNotice);
    CaptureScreenshotFile("generator-notice");

    // The prompt still takes taps: the next try works once the service is back.
    services_->Restart();
    GenerateWith(generator().executePromptBtn);
    EXPECT_TRUE(ResultShowing());
    EXPECT_EQ(generator().noticeText->text, "");

    // A regeneration that fails keeps the last picture up and says why there.
    const auto shown = generator().generatedImage->sprite;
    services_->Stop();
    GenerateWith(generator().regenerateBtn);
    EXPECT_TRUE(ResultShowing());
    EXPECT_EQ(generator().generatedImage->sprite, shown);
    EXPECT_EQ(generator().resultNoticeText->text, DrawingGeneratorController::kUnreachableNotice);
    CaptureScreenshotFile("generator-result-notice");
}

TEST_F(GeneratorScreensTest, WithoutTheServiceTheGalleryButtonSaysItCannotBeReached) {
    services_->Stop();
    Tap(layout.generateImageButton);
    ASSERT_TRUE(StepUntilReal([&] { return layout.noticeController->IsShowing(); }));
    EXPECT_EQ(layout.noticeController->LastMessage(), DrawingGeneratorController::kUnreachableNotice);
    EXPECT_FALSE(PromptShowing());
}

}  // namespace
}  // namespace tessery::testing
