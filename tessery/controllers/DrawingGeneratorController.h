// The line-art generator: logs in to the line-art service once a run, posts the user's
// description with a fixed style suffix, downloads the picture it answers, shows it for approval
// and, on Use, stores it as a new drawing in "My Creations" and opens it for painting. While the
// service works the progress panel covers the screens. A failed generation ends with a short
// notice on the prompt screen and the panel hidden, so the prompt stays usable.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tessery/controllers/IDrawingGeneratorController.h"
#include "tessery/controllers/ILineArtLogin.h"

namespace engine {
class Texture2D;
class WebRequest;
}  // namespace engine

namespace tessery {

class DatabaseController;
class DialogController;
class DrawingItem;
class GalleryController;
class HUDController;
class LoaderController;
class ProgressController;

class DrawingGeneratorController : public engine::ComponentBase<DrawingGeneratorController>,
                                   public IDrawingGeneratorController,
                                   public ILineArtLogin {
public:
    static constexpr const char* ourCommands =
        "perfect edges, simple Cartoon drawing, clean and sharp lines, no open lines, black lines must touch, "
        "closed loops, multi sections";
    // Caps on what the service may send back.
    static constexpr size_t kMaxResponseBytes = size_t{1} << 20;
    static constexpr size_t kMaxPictureBytes = size_t{16} << 20;

    static constexpr const char* kTooSlowNotice = "The page generator took too long to answer. Please try again.";
    static constexpr const char* kRefusedNotice = "The page generator turned the request down. Please try again later.";
    static constexpr const char* kUnreadableNotice = "The page generator's answer couldn't be read. Please try again.";
    static constexpr const char* kPictureNotice = "The new page couldn't be loaded. Please try again.";

    // A generation that stopped; what() is the notice for the user.
    class GenerationFailed : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    engine::Ref<DatabaseController> databaseController;
    // None: the result screen appears without the short loader.
    engine::Ref<LoaderController> loaderController;
    engine::Ref<ProgressController> aiProgressPanel;
    // Refreshed after a picture is stored; may be none (headless).
    engine::Ref<GalleryController> galleryController;
    // Opens the stored picture for painting; may be none (headless). Weak: the screen flow holds
    // the generator.
    engine::WeakRef<HUDController> hUDController;
    engine::Ref<engine::GameObject> mainPanel;
    engine::Ref<engine::GameObject> generatedImagePanel;
    engine::Ref<engine::RectTransform> inspirationPanel;
    engine::Ref<DialogController> discardGeneratedImagePopup;
    engine::Ref<engine::Image> generatedImage;
    engine::Ref<engine::Button> backButton;
    engine::Ref<engine::Button> executePromptBtn;
    engine::Ref<engine::Button> regenerateBtn;
    engine::Ref<engine::Button> useGeneratedImageBtn;
    engine::Ref<engine::InputField> promptInputField;
    // The prompt screen's and the result screen's lines for notices (a regeneration fails over
    // the result); empty while all is well. Either may be none.
    engine::Ref<engine::Text> noticeText;
    engine::Ref<engine::Text> resultNoticeText;

    // Build settings "line_art_login_url", "line_art_prompt_url", "line_art_auth" (secret),
    // "line_art_user_name" and "line_art_password" (secret); a missing one turns the generator off.
    std::string API_logIn_Url;
    std::string API_Promopt_Url;
    std::string API_logInPass;
    std::string API_serviceUserName;
    std::string API_servicePassword;

    // Time limits, in seconds, of the generation and of the other requests (login, download).
    int generationTimeoutSeconds = 30;
    int requestTimeoutSeconds = 10;

    // For the life of the process; nothing of it is stored.
    std::string lastToken;
    bool wasLoggedIn = false;
    std::string lastPrompt;
    // Owned here: replaced (and the old one destroyed) by the next generation.
    engine::Ref<engine::Texture2D> lastGeneratedTexture;

    DrawingGeneratorController();

    // True when a token is held afterwards; sends the login only when none is held.
    engine::Task<bool> LogInAsync() override;
    // Opens the prompt screen, logging in first if needed; false leaves it closed.
    engine::Task<bool> ShowMainPanelAsync() override;
    void ShowMainPanel();
    // One whole generation with the progress panel; a failure ends with a notice, not an error.
    engine::Task<void> ExecutePrompt(std::string prompt);
    // The network part and the result screen; throws GenerationFailed.
    engine::Task<void> ExecuteAsync(std::string prompt);

    // Request and download: `lastGeneratedTexture` holds the picture, named as the drawing it
    // will become. Throws GenerationFailed.
    engine::Task<void> GeneratePictureAsync(std::string prompt);
    // Stores `lastGeneratedTexture` as a new drawing of the user's own.
    engine::Task<engine::Ref<DrawingItem>> StoreGeneratedPictureAsync();

    // {"username": "...", "password": "..."}
    std::string LogInBody() const;
    // {"prompt":"<prompt>, <ourCommands>"}
    static std::string PromptBody(std::string_view prompt);
    // The last path segment of the picture's address as a drawing name (see
    // DrawingFileName::Clean).
    static std::string ArtworkNameFromUrl(std::string_view url);

    void Start() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Task<void> OnBackAsync();
    engine::Task<void> UseGeneratedImageAsync();
    // The generation request, logging in again once when the service has expired the token.
    engine::Task<std::string> RequestPictureUrlAsync(const std::string& body);
    void ShowNotice(const std::string& notice);
};

}  // namespace tessery
