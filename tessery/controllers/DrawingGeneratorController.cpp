/*
 * Turns a typed description into a picture the user can approve and keep. ExecutePrompt wraps a
 * run: ExecuteAsync calls GeneratePictureAsync, which logs in, asks for the picture's address,
 * downloads it and leaves it in lastGeneratedTexture, where the result screen and
 * StoreGeneratedPictureAsync pick it up. Failures meant for the user travel up as
 * GenerationFailed, and ExecutePrompt turns them into a notice. The login and the generation
 * request share lastToken, which is dropped when the service answers 401.
 */
#include "tessery/controllers/DrawingGeneratorController.h"

#include <nlohmann/json.hpp>

#include <exception>

#include "engine/graphics/Texture2D.h"
#include "engine/net/JsonUtility.h"
#include "engine/net/WebRequest.h"
#include "engine/services/Settings.h"
#include "tessery/controllers/DatabaseController.h"
#include "tessery/controllers/DialogController.h"
#include "tessery/controllers/GalleryController.h"
#include "tessery/controllers/HUDController.h"
#include "tessery/controllers/ProgressController.h"
#include "tessery/data/API_Response.h"
#include "tessery/data/DrawingFileName.h"
#include "tessery/data/DrawingItem.h"
#include "tessery/other/Utilities.h"
#include "tessery/ui/LoaderController.h"

namespace tessery {

using namespace engine;

namespace {

// A missing setting becomes an empty string, which LogInAsync and GeneratePictureAsync look for in
// the addresses before posting to them.
std::string Setting(const char* key) { return Settings::Require(key, "the page generator").value_or(""); }

// `text` as a JSON string; bytes that are not UTF-8 become U+FFFD rather than failing the body.
std::string Quoted(std::string_view text) {
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool IsWebAddress(std::string_view url) { return url.starts_with("https://") || url.starts_with("http://"); }

// What the transfer's failure means to the user. libcurl names a time-out so.
std::string NoticeFor(const WebRequest& request) {
    // The error text is compared because ConnectionError alone does not tell a time-out from other
    // transfer failures. Those fall through to the last line, as would a success, so the answer
    // means something only for a failed request.
    if (request.result() == WebRequestResult::ConnectionError && request.error() == "Timeout was reached")
        return DrawingGeneratorController::kTooSlowNotice;
    if (request.result() == WebRequestResult::DataProcessingError) return DrawingGeneratorController::kUnreadableNotice;
    if (request.result() == WebRequestResult::ProtocolError) return DrawingGeneratorController::kRefusedNotice;
    return DrawingGeneratorController::kUnreachableNotice;
}

}  // namespace

DrawingGeneratorController::DrawingGeneratorController()
    : API_logIn_Url(Setting("line_art_login_url")),
      API_Promopt_Url(Setting("line_art_prompt_url")),
      API_logInPass(Setting("line_art_auth")),
      API_serviceUserName(Setting("line_art_user_name")),
      API_servicePassword(Setting("line_art_password")) {}

std::string DrawingGeneratorController::LogInBody() const {
    return "{\"username\": " + Quoted(API_serviceUserName) + ", \"password\": " + Quoted(API_servicePassword) + "}";
}

// Joined first and quoted as a whole, so a quotation mark in the prompt is escaped and cannot end
// the JSON string. The prompt cat is sent as "cat, perfect edges, ...".
std::string DrawingGeneratorController::PromptBody(std::string_view prompt) {
    return "{\"prompt\":" + Quoted(std::string(prompt) + ", " + ourCommands) + "}";
}

std::string DrawingGeneratorController::ArtworkNameFromUrl(std::string_view url) {
    // The query and fragment go first, since either may hold slashes: a path /a/cat.png?s=1/2 is
    // cut to /a/cat.png, so the last segment is cat.png and not 2.
    url = url.substr(0, url.find_first_of("?#"));
    if (const size_t scheme = url.find("://"); scheme != std::string_view::npos) {
        url.remove_prefix(scheme + 3);
        // A bare origin has no path segment to name the drawing after.
        const size_t path = url.find('/');
        url = path == std::string_view::npos ? std::string_view() : url.substr(path);
    }
    return DrawingFileName::Clean(Utilities::OnlyFileName(url));
}

Task<bool> DrawingGeneratorController::LogInAsync() {
    // A held token is taken as valid without asking the service. RequestPictureUrlAsync finds out
    // when it has expired and clears it, which makes the next call here log in for real.
    if (!lastToken.empty()) {
        wasLoggedIn = true;
        co_return true;
    }
    wasLoggedIn = false;
    if (API_logIn_Url.empty() || API_logInPass.empty()) co_return false;
    auto request = WebRequest::Post(API_logIn_Url, LogInBody(), "application/json");
    request->SetRequestHeader("x-user-auth", API_logInPass);
    request->timeout = requestTimeoutSeconds;
    request->maxResponseBytes = kMaxResponseBytes;
    co_await request->SendWebRequest();
    const bool answered = request->result() == WebRequestResult::Success;
    const std::string body = answered ? request->text() : std::string();
    if (!answered) Utilities::PrintWarning(std::string("page generator login failed: ") + request->error());
    request->Dispose();
    if (!answered) co_return false;
    try {
        // An answer that cannot be parsed leaves lastToken empty, so it ends as a failed login
        // rather than an exception.
        lastToken = API_Response::FromJson(body).token;
    } catch (const std::exception& e) {
        Utilities::PrintWarning(std::string("page generator login answer unreadable: ") + e.what());
    }
    wasLoggedIn = !lastToken.empty();
    co_return wasLoggedIn;
}

Task<bool> DrawingGeneratorController::ShowMainPanelAsync() {
    // Awaited results go through locals: GCC 12 mishandles a task awaited inside a condition.
    bool loggedIn = wasLoggedIn;
    // wasLoggedIn goes back to false when a later login fails, so the next opening tries again.
    if (!loggedIn) loggedIn = co_await LogInAsync();
    if (loggedIn) ShowMainPanel();
    co_return loggedIn;
}

void DrawingGeneratorController::ShowMainPanel() {
    ShowNotice("");
    mainPanel->SetActive(true);
}

void DrawingGeneratorController::ShowNotice(const std::string& notice) {
    for (const auto& line : {noticeText, resultNoticeText})
        if (line) line->text = notice;
}

// body is a reference kept across suspensions, so the caller must hold the string until the task
// ends, as GeneratePictureAsync does with its local.
Task<std::string> DrawingGeneratorController::RequestPictureUrlAsync(const std::string& body) {
    for (int attempt = 0;; ++attempt) {
        auto request = WebRequest::Post(API_Promopt_Url, body, "application/json");
        request->SetRequestHeader("x-user-auth", API_logInPass);
        request->SetRequestHeader("x-user-token", lastToken);
        request->timeout = generationTimeoutSeconds;
        request->maxResponseBytes = kMaxResponseBytes;
        co_await request->SendWebRequest();
        const auto result = request->result();
        const long status = request->responseCode();
        // What is needed later is copied before Dispose. The notice is worked out even on success
        // but used only by the final throw.
        const std::string text = request->text();
        const std::string notice = NoticeFor(*request);
        if (result != WebRequestResult::Success) Utilities::PrintWarning("page generation failed: " + request->error());
        request->Dispose();

        if (result == WebRequestResult::Success) {
            std::optional<API_Response> response;
            try {
                response = API_Response::FromJson(text);
            } catch (const std::exception& e) {
                Utilities::PrintWarning(std::string("page generation answer unreadable: ") + e.what());
            }
            if (!response || !response->data || response->data->image.empty())
                throw GenerationFailed(kUnreadableNotice);
            co_return response->data->image;
        }
        // The service forgets tokens: log in again once, then give up.
        if (result == WebRequestResult::ProtocolError && status == 401 && attempt == 0) {
            // Without the clear, LogInAsync would return true at once with the refused token. The
            // next round builds a new request with the fresh token; attempt is then 1, so a second
            // 401 reaches the final throw.
            lastToken.clear();
            const bool loggedIn = co_await LogInAsync();
            if (loggedIn) continue;
            throw GenerationFailed(kRefusedNotice);
        }
        throw GenerationFailed(notice);
    }
}

Task<void> DrawingGeneratorController::GeneratePictureAsync(std::string prompt) {
    // Tested before the login, so that none is sent when there is nowhere to post the prompt.
    if (API_Promopt_Url.empty()) throw GenerationFailed(kUnreachableNotice);
    const bool loggedIn = co_await LogInAsync();
    if (!loggedIn) throw GenerationFailed(kUnreachableNotice);
    const std::string body = PromptBody(prompt);
    if (aiProgressPanel) aiProgressPanel->AnimateProgress(0.5f, 1);
    const std::string url = co_await RequestPictureUrlAsync(body);
    if (aiProgressPanel) aiProgressPanel->AnimateProgress(1, 1);
    if (!IsWebAddress(url)) {
        Utilities::PrintWarning("page generator answered an address that is not http or https");
        throw GenerationFailed(kPictureNotice);
    }
    auto texture = co_await Utilities::GetTextureAsync(url, requestTimeoutSeconds, kMaxPictureBytes);
    if (!texture) throw GenerationFailed(kPictureNotice);
    // The old picture goes only once the new one has arrived, so a failed regeneration leaves the
    // one on the result screen in place.
    if (IsAlive(lastGeneratedTexture)) Destroy(lastGeneratedTexture);
    lastGeneratedTexture = texture;
    // The running number keeps apart two pictures that share a file name: cat becomes cat_7 when
    // the stored number goes from 6 to 7. SaveOriginalArtworkAsync names the drawing after this.
    lastGeneratedTexture->name = databaseController->GetUniqueArtworkName(ArtworkNameFromUrl(url));
}

Task<Ref<DrawingItem>> DrawingGeneratorController::StoreGeneratedPictureAsync() {
    if (!IsAlive(lastGeneratedTexture)) throw std::logic_error("no generated picture to store");
    co_return co_await databaseController->SaveOriginalArtworkAsync(lastGeneratedTexture);
}

Task<void> DrawingGeneratorController::ExecutePrompt(std::string prompt) {
    lastPrompt = std::move(prompt);
    ShowNotice("");
    co_await aiProgressPanel->ShowAsync();
    aiProgressPanel->ResetProgress();
    aiProgressPanel->SetReportedValuesFormat("P0");
    aiProgressPanel->SetReportedTextWhileProgressing("Processing {blabla}");
    std::string failure;
    try {
        co_await ExecuteAsync(lastPrompt);
    } catch (const GenerationFailed& e) {
        // co_await is not allowed inside a catch handler, so the notice is carried out in a string
        // and the panel is hidden below.
        failure = e.what();
    }
    // An empty string stands for success, so a GenerationFailed must carry some text. ExecuteAsync
    // has by then hidden the panel itself.
    if (failure.empty()) co_return;
    if (loaderController) loaderController->Hide();
    co_await aiProgressPanel->HideAsync(true);
    ShowNotice(failure);
}

Task<void> DrawingGeneratorController::ExecuteAsync(std::string prompt) {
    co_await GeneratePictureAsync(std::move(prompt));
    // The loader goes up before the progress panel goes away and comes down only after the sprite
    // is set, which covers the change of screen.
    if (loaderController) loaderController->Show(false, false, true, false, false, false, true, false);
    co_await aiProgressPanel->HideAsync(true);
    generatedImagePanel->SetActive(true);
    generatedImage->sprite = Utilities::CreateSprite(lastGeneratedTexture);
    if (loaderController) loaderController->Hide();
}

Task<void> DrawingGeneratorController::OnBackAsync() {
    if (generatedImagePanel->activeSelf()) {
        const int pressed = co_await discardGeneratedImagePopup->ShowDialogAsync();
        // Button 0 of the popup discards; any other answer leaves both screens as they are.
        // Discarding only hides the picture: lastGeneratedTexture stays until the next generation
        // or OnDestroy.
        if (pressed != 0) co_return;
        generatedImagePanel->SetActive(false);
    }
    mainPanel->SetActive(false);
}

Task<void> DrawingGeneratorController::UseGeneratedImageAsync() {
    // Stored before either panel closes: if the write fails, the exception leaves here and the
    // picture stays on screen.
    auto item = co_await StoreGeneratedPictureAsync();
    if (galleryController) galleryController->RefreshSelectedCategoryItems();
    // A drawing that does not open is the screen flow's to tell; the generator closes either way.
    const auto flow = hUDController.lock();
    if (IsAlive(flow)) {
        [[maybe_unused]] const bool opened = co_await flow->OpenDrawingAsync(item);
    }
    mainPanel->SetActive(false);
    generatedImagePanel->SetActive(false);
}

void DrawingGeneratorController::Start() {
    if (mainPanel) mainPanel->SetActive(false);
    if (generatedImagePanel) generatedImagePanel->SetActive(false);
    // Shared by both buttons. It reads the input field at the press, so a regeneration uses the
    // text as it stands then, not lastPrompt.
    auto generate = [this] { [[maybe_unused]] auto task = ExecutePrompt(promptInputField->text()); };
    if (executePromptBtn) executePromptBtn->onClick.AddListener(generate);
    if (regenerateBtn) regenerateBtn->onClick.AddListener(generate);
    if (backButton) backButton->onClick.AddListener([this] { [[maybe_unused]] auto task = OnBackAsync(); });
    if (useGeneratedImageBtn)
        useGeneratedImageBtn->onClick.AddListener([this] { [[maybe_unused]] auto task = UseGeneratedImageAsync(); });
    if (!inspirationPanel) return;
    for (int i = 0; i < inspirationPanel->childCount(); ++i) {
        auto child = inspirationPanel->GetChild(i).gameObject();
        // Only children active at this moment, with a button and a label, become suggestions; the
        // label's text is read at the press.
        auto button = child && child->activeSelf() ? child->GetComponent<Button>() : nullptr;
        auto label = button ? child->GetComponentInChildren<Text>(true) : nullptr;
        if (!label) continue;
        button->onClick.AddListener([this, label] { promptInputField->SetText(label->text); });
    }
}

void DrawingGeneratorController::OnDestroy() {
    if (IsAlive(lastGeneratedTexture)) Destroy(lastGeneratedTexture);
}

void DrawingGeneratorController::RemapReferences(const CloneMap& map) {
    mainPanel = map.Map(mainPanel);
    generatedImagePanel = map.Map(generatedImagePanel);
    inspirationPanel = map.Map(inspirationPanel);
    discardGeneratedImagePopup = map.Map(discardGeneratedImagePopup);
    generatedImage = map.Map(generatedImage);
    backButton = map.Map(backButton);
    executePromptBtn = map.Map(executePromptBtn);
    regenerateBtn = map.Map(regenerateBtn);
    useGeneratedImageBtn = map.Map(useGeneratedImageBtn);
    promptInputField = map.Map(promptInputField);
    noticeText = map.Map(noticeText);
    resultNoticeText = map.Map(resultNoticeText);
}

}  // namespace tessery
