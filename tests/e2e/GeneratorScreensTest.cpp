// The generator's screens driven by taps against the local services: inspiration, Generate with
// the progress panel, Regenerate with the edited text, Back with the discard dialog, Use, and a
// failure that leaves a notice on a usable prompt screen. Screenshots go to tessery-screens/.
#include <gtest/gtest.h>

#include "app/GeneratorLayout.h"
#include "engine/core/Scene.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/platform/PlatformWindow.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/UIInputModule.h"
#include "tessery/controllers/DatabaseController.h"
#include "tessery/controllers/DialogController.h"
#include "tessery/controllers/DrawingGeneratorController.h"
#include "tessery/controllers/PlayerPrefsController.h"
#include "tessery/controllers/ProgressController.h"
#include "tessery/data/DrawingItem.h"
#include "tessery/data/DrawingsDB.h"
#include "tests/support/InterfaceKit.h"
#include "tests/support/LocalServices.h"
#include "tests/support/NetworkTest.h"
#include "tests/support/ScreenshotFile.h"

namespace tessery::testing {
namespace {

namespace fs = std::filesystem;
using app::GeneratorLayout;

class GeneratorScreensTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        if (!engine::PlatformWindow::IsOpen()) engine::PlatformWindow::Open({.headless = true});
        services_ = std::make_unique<LocalServices>(dataDir());
        auto storage = engine::GameObject::Create("Storage");
        storage->AddComponent<engine::UIInputModule>();
        store_ = storage->AddComponent<DatabaseController>();
        store_->playerPrefsController = storage->AddComponent<PlayerPrefsController>();
        store_->databaseFile = std::make_shared<DrawingsDB>();
        store_->Initialize();
        layout_ = GeneratorLayout::Build(store_, nullptr);
        generator().refreshSelectedCategoryItems = [this] { ++refreshes_; };
        generator().openDrawingAsync = [this](engine::Ref<DrawingItem> item) -> engine::Task<void> {
            opened_.push_back(item);
            co_return;
        };
        Step();
    }
    void TearDown() override {
        layout_ = {};
        engine::Scene::Active().Clear();
        services_.reset();
        engine::PlayerPrefs::Close();
        engine::RenderTexture::SetActive(nullptr);
        engine::RenderTexture::ReleaseUnusedTemporaries();
        NetworkTest::TearDown();
    }

    DrawingGeneratorController& generator() { return *layout_.generator; }
    bool PromptShowing() { return generator().mainPanel->activeInHierarchy(); }
    bool ResultShowing() { return generator().generatedImagePanel->activeInHierarchy(); }
    void Tap(const engine::Ref<engine::Button>& button) { TapScreen(CentreOf(button->gameObject())); }
    engine::Ref<engine::Button> Inspiration(int index) {
        return generator().inspirationPanel->GetChild(index).gameObject()->GetComponent<engine::Button>();
    }
    void Open() {
        auto open = generator().ShowMainPanelAsync();
        ASSERT_TRUE(Finish(open));
        ASSERT_TRUE(open.Result());
        Step(2);
    }
    // Taps `button` and waits until the generation it starts has ended one way or the other.
    void GenerateWith(const engine::Ref<engine::Button>& button) {
        Tap(button);
        EXPECT_TRUE(layout_.progress->blockPanelInstance && layout_.progress->blockPanelInstance->activeSelf());
        ASSERT_TRUE(StepUntilWall([&] { return !layout_.progress->animatedPanel->gameObject()->activeSelf(); }));
        Step(2);
    }
    std::vector<fs::path> StoredPictures() {
        std::vector<fs::path> found;
        for (const auto& file : fs::directory_iterator(dataDir()))
            if (file.path().string().ends_with("-Original.png")) found.push_back(file.path());
        return found;
    }

    std::unique_ptr<LocalServices> services_;
    engine::Ref<DatabaseController> store_;
    GeneratorLayout layout_;
    int refreshes_ = 0;
    std::vector<engine::Ref<DrawingItem>> opened_;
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
    Step(8);
    CaptureScreenshotFile("generator-progress");
    ASSERT_TRUE(StepUntilWall([&] { return ResultShowing(); }));
    Step(2);
    EXPECT_EQ(generator().lastPrompt, GeneratorLayout::InspirationPrompts()[0]);
    EXPECT_TRUE(generator().lastGeneratedTexture->name.starts_with("flower-star-")) << generator().lastGeneratedTexture->name;
    EXPECT_TRUE(generator().generatedImage->sprite);
    CaptureScreenshotFile("generator-result");

    // Regenerate sends what the field holds now.
    generator().promptInputField->SetText("A mandala of hearts");
    GenerateWith(generator().regenerateBtn);
    EXPECT_EQ(generator().lastPrompt, "A mandala of hearts");
    EXPECT_FALSE(generator().lastGeneratedTexture->name.starts_with("flower")) << generator().lastGeneratedTexture->name;

    // Back asks first: keeping leaves the result up, discarding closes both and stores nothing.
    Tap(generator().backButton);
    Step(2);
    CaptureScreenshotFile("generator-discard");
    Tap(layout_.discardDialog->buttons[1]);
    Step(2);
    EXPECT_TRUE(ResultShowing());
    Tap(generator().backButton);
    Step(2);
    Tap(layout_.discardDialog->buttons[0]);
    Step(2);
    EXPECT_FALSE(ResultShowing());
    EXPECT_FALSE(PromptShowing());
    EXPECT_TRUE(StoredPictures().empty());

    Open();
    GenerateWith(generator().executePromptBtn);
    ASSERT_TRUE(ResultShowing());
    Tap(generator().useGeneratedImageBtn);
    ASSERT_TRUE(StepUntil([&] { return !opened_.empty(); }));
    Step(2);
    EXPECT_EQ(refreshes_, 1);
    EXPECT_EQ(opened_[0]->artworkName, generator().lastGeneratedTexture->name);
    EXPECT_EQ(StoredPictures(), std::vector<fs::path>{dataDir() / (opened_[0]->artworkName + "-Original.png")});
    EXPECT_FALSE(PromptShowing());
    EXPECT_FALSE(ResultShowing());
}

TEST_F(GeneratorScreensTest, AFailedGenerationLeavesANoticeOnAUsablePromptScreen) {
    Open();
    services_->Stop();
    generator().promptInputField->SetText("owl");
    GenerateWith(generator().executePromptBtn);
    EXPECT_TRUE(PromptShowing());
    EXPECT_FALSE(ResultShowing());
    EXPECT_FALSE(layout_.progress->blockPanelInstance->activeSelf());
    EXPECT_EQ(generator().noticeText->text, DrawingGeneratorController::kUnreachableNotice);
    CaptureScreenshotFile("generator-notice");

    // The prompt still takes taps: the next try works once the service is back.
    services_->Restart();
    GenerateWith(generator().executePromptBtn);
    EXPECT_TRUE(ResultShowing());
    EXPECT_EQ(generator().noticeText->text, "");
}

}  // namespace
}  // namespace tessery::testing
