/*
 * Fetches the remote configuration and the cross-promotion image, and names the analytics events
 * that go with them. InititlizeAsync drives it: sign in, fetch values, then load the image from
 * the disk cache or the network. FetchValuesAsync must come before DownloadSkinsAndApplyAync,
 * because it sets weAreUsingCashedOrNewValues and crossPromo_Request, which the image step and the
 * event methods read. The image step then records in ui_UsingDefaultSkins whether an image was
 * obtained, and Generate_Properties turns that into the reported variant.
 */
#include "tessery/controllers/RemoteConfigController.h"

#include <cctype>
#include <exception>
#include <filesystem>
#include <utility>

#include "engine/async/Scheduler.h"
#include "engine/core/NonFatal.h"
#include "engine/graphics/Texture2D.h"
#include "engine/net/JsonUtility.h"
#include "engine/services/AuthenticationService.h"
#include "engine/services/CrashReporter.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/services/Settings.h"
#include "engine/storage/File.h"
#include "engine/storage/PersistentData.h"
#include "tessery/controllers/PlayerPrefsController.h"
#include "tessery/other/Utilities.h"
#include "tessery/ui/LoaderController.h"

namespace tessery {

using namespace engine;

namespace {
// Passed for both attribute arguments of FetchConfigs; it visits no field, so the request carries
// no attributes.
struct NoAttributes {
    template <class Self, class Visit>
    static void VisitFields(Self&, Visit&&) {}
};

// Offline, or when the remote value is empty, the button shows its own pill and leads to more
// public-domain line art.
constexpr const char* kBuiltInCrossPromo = R"({"key":"more-line-art","link":"","appUrl":"https://openclipart.org/"})";

// Accepts 1 to 64 letters, digits, '-', '_' and '.'. A slash, "." or ".." would make the key lead
// out of its own cache subdirectory, which SaveTexture deletes with all its contents.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name == "." || name == "..") return false;
    // The cast is needed because std::isalnum is undefined for negative char values, which
    // non-ASCII bytes can be.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') return false;
    return true;
}
}  // namespace

RemoteConfigController::RemoteConfigController()
    : targetStore(TargetStoreFromSetting(Settings::GetOr("target_store", "GoogleStore"))),
      defaultCrossPromoJson(Settings::GetOr("default_cross_promo", kBuiltInCrossPromo)),
      cdnHostSuffix(Settings::GetOr("cdn_host_suffix", "")) {}

Task<bool> RemoteConfigController::InititlizeAsync(bool isConnectedToInternet) {
    // Offline, no service is touched and the members keep their initial values.
    if (!isConnectedToInternet) co_return false;
    const bool fetched = co_await InitializeRemoteConfigAndFetchValuesAsync();
    if (!fetched) co_return false;
    co_await DownloadSkinsAndApplyAync();
    co_return true;
}

Task<bool> RemoteConfigController::InitializeRemoteConfigAndFetchValuesAsync() {
    // A sign-in that fails with a std::exception is only logged, so the fetch is still attempted.
    co_await SignInAnonymouslyAsync();
    const bool fetched = co_await FetchValuesAsync(targetStore);
    co_return fetched;
}

Task<void> RemoteConfigController::SignInAnonymouslyAsync() {
    if (AuthenticationService::IsSignedIn()) co_return;
    std::exception_ptr failure;
    try {
        co_await AuthenticationService::SignInAnonymouslyAsync();
    } catch (const std::exception& e) {
        // Keeps the exception object alive past the handler, so it can be reported after the catch
        // block has ended.
        failure = std::current_exception();
        CrashReporter::DefaultInstance().Log(std::string("SignInAnonymouslyAsync throw an exception:") + e.what());
    }
    if (failure) CrashReporter::DefaultInstance().LogException(failure);
}

std::optional<CrossPromoRequest> RemoteConfigController::ReadCrossPromo(const std::string& json) {
    try {
        return JsonUtility::FromJson<CrossPromoRequest>(json);
    } catch (const JsonException& e) {
        Utilities::PrintWarning(std::string("cross-promotion record unreadable: ") + e.what());
        return std::nullopt;
    }
}

// An unreadable default yields a record with empty fields, so callers need no check for a missing
// one.
CrossPromoRequest RemoteConfigController::DefaultCrossPromo() const {
    return ReadCrossPromo(defaultCrossPromoJson).value_or(CrossPromoRequest{});
}

Task<bool> RemoteConfigController::FetchValuesAsync(TargetStore target_Store) {
    targetStore = target_Store;
    const std::string storeName = StoreName(targetStore);
    // Reset before the listener is added and the fetch starts; a later reset could erase a
    // completion that had already arrived and leave the wait below hanging.
    fetchCompleted_ = false;
    // Captures stay trivial: GCC 12 may destroy a coroutine's lambda temporaries twice.
    fetchListener_ = RemoteConfigService::AddFetchCompletedListener([this](const ConfigResponse& response) {
        // Only the Default origin counts as having no remote values; a cached response is as good
        // as a fresh one here.
        weAreUsingCashedOrNewValues = response.requestOrigin != ConfigOrigin::Default;
        fetchCompleted_ = true;
    });
    RemoteConfigService::FetchConfigs(NoAttributes{}, NoAttributes{});
    co_await WaitUntil([this] { return fetchCompleted_; });
    // Zero means no listener is registered, so after this exchange OnDestroy will not remove it a
    // second time.
    RemoteConfigService::RemoveFetchCompletedListener(std::exchange(fetchListener_, 0));

    const auto& config = RemoteConfigService::appConfig();
    current_other_event = config.GetString(storeName + "_other_event", "");
    const std::string crossPromoJson = config.GetJson(storeName + "_crosspromo", "{}");
    if (weAreUsingCashedOrNewValues) {
        // An empty or "{}" remote value selects the default record. A value that is present but
        // unreadable does not: it leaves no request, hence no image and an empty app URL.
        crossPromo_Request = ReadCrossPromo(IsJsonNull(crossPromoJson) ? defaultCrossPromoJson : crossPromoJson);
        // One unit of loader progress, for the single image; DownloadSkinsAndApplyAync hands it to
        // the loader.
        TasksCount = 1;
    }
    // Saving the name after logging makes a later start with the same variant skip the log. On the
    // first fetch no default-skin flag is recorded yet, so the properties carry the record's key.
    if (weAreUsingCashedOrNewValues && playerPrefsController->OtherEventWasChanged(current_other_event)) {
        Log_We_Received_New_Event(current_other_event, Generate_Other_Properties());
        playerPrefsController->SaveOtherEvent(current_other_event);
    }
    co_return weAreUsingCashedOrNewValues;
}

// The comparison is with the exact text "{}", which is also the fallback FetchValuesAsync passes
// to GetJson.
bool RemoteConfigController::IsJsonNull(const std::optional<std::string>& json) {
    return !json || json->empty() || *json == "{}";
}

Task<void> RemoteConfigController::DownloadSkinsAndApplyAync() {
    if (dontApplyNewSkins || !weAreUsingCashedOrNewValues) co_return;
    // The cache is tried first, so the network is used only when no readable image is stored for
    // this key and link.
    crossPromo_Tex = LoadTexture(crossPromo_Request);
    if (!crossPromo_Tex && crossPromo_Request) crossPromo_Tex = co_await GetTexture(crossPromo_Request);
    // True when both the cache and the download gave nothing; progress is added below in either
    // case.
    SetIfIsUsingDefaultSkin(kCrossPromoKey, !crossPromo_Tex);
    if (loaderController) co_await loaderController->AddProgressAsync(TasksCount);
}

// The request is taken by value so that it survives the suspension. A failed save does not matter
// to the caller, who still gets the downloaded texture.
Task<Ref<Texture2D>> RemoteConfigController::GetTexture(std::optional<CrossPromoRequest> ab_request) {
    if (!ab_request || ab_request->link.empty()) co_return nullptr;
    auto texture = co_await Utilities::GetTextureAsync(ab_request->link, kImageTimeoutSeconds, kMaxImageBytes);
    if (texture) SaveTexture(*texture, *ab_request);
    co_return texture;
}

// A key "fox-2" gives "AbTest/fox-2" under the persistent-data path, while "a/b" gives none.
std::optional<std::filesystem::path> RemoteConfigController::CacheDirectory(const std::string& key) const {
    if (!IsPlainName(key)) return std::nullopt;
    return PersistentData::Path() / kCacheDirectory / key;
}

void RemoteConfigController::SaveTexture(const Texture2D& texture, const AB_Request& request) const {
    const auto directory = CacheDirectory(request.key);
    if (!directory) {
        Utilities::PrintWarning("remote image not cached: its key is not a plain name");
        return;
    }
    try {
        // Encoding comes before the removal, so a failure to encode leaves the earlier cached
        // image in place. The removal then keeps one image per key, dropping the file of a
        // previous link.
        const auto png = texture.EncodeToPNG();
        std::filesystem::remove_all(*directory);
        std::filesystem::create_directories(*directory);
        File::WriteAllBytes(*directory / ConvertUrlToFileName(request.link), png);
    } catch (const std::exception& e) {
        // Without the cache the image is downloaded again next time.
        Utilities::PrintWarning(std::string("remote image not cached: ") + e.what());
    }
}

Ref<Texture2D> RemoteConfigController::LoadTexture(const std::optional<CrossPromoRequest>& request) const {
    if (!request) return nullptr;
    const auto directory = CacheDirectory(request->key);
    if (!directory) return nullptr;
    // The file name comes from the link, so a new link under the same key misses the cache and
    // leads to a download.
    const auto file = *directory / ConvertUrlToFileName(request->link);
    if (!File::Exists(file)) return nullptr;
    try {
        auto texture = Texture2D::Create(2, 2);
        if (texture->LoadImage(File::ReadAllBytes(file))) return texture;
        // The bytes did not decode: the texture is released here because the caller receives none.
        Destroy(texture);
    } catch (const std::exception& e) {
        Utilities::PrintWarning(std::string("cached remote image unreadable: ") + e.what());
    }
    return nullptr;
}

// SaveTexture and LoadTexture both name files through this method, so a change to its rules or to
// cdnHostSuffix leaves images cached earlier unfound. The ".png" is stripped with the other terms
// and put back once at the end.
std::string RemoteConfigController::ConvertUrlToFileName(std::string url) const {
    for (std::string_view term : {"/", ":", ".png", "https"}) url = Utilities::Without(url, term);
    return Utilities::Without(url, cdnHostSuffix) + ".png";
}

void RemoteConfigController::SetIfIsUsingDefaultSkin(const std::string& ui_remoteKey, bool isUsingDefaultSkin) {
    ui_UsingDefaultSkins[ui_remoteKey] = isUsingDefaultSkin;
}

// A key that was never recorded counts as not using the default skin.
bool RemoteConfigController::IsUsingDefaultSkin(const std::string& ui_remoteKey) const {
    const auto it = ui_UsingDefaultSkins.find(ui_remoteKey);
    return it != ui_UsingDefaultSkins.end() && it->second;
}

// For the entry {"crossPromo", "fox"} the result is "fox", or "default_skin_crossPromo" when that
// element's default-skin flag is set. Entries keep their order.
EventProperties RemoteConfigController::Generate_Properties(
    const std::vector<std::pair<std::string, std::string>>& stringValueEntries) const {
    EventProperties properties;
    for (const auto& [element, variant] : stringValueEntries)
        properties.emplace_back(element, IsUsingDefaultSkin(element) ? "default_skin_" + element : variant);
    return properties;
}

EventProperties RemoteConfigController::Generate_Other_Properties() const {
    return Generate_Properties({{kCrossPromoKey, crossPromo_Request ? crossPromo_Request->key : std::string()}});
}

EventProperties RemoteConfigController::Generate_CrossPromo_Properties() const { return Generate_Other_Properties(); }

// Does not test for remote values itself; FetchValuesAsync calls it only when they are in force.
void RemoteConfigController::Log_We_Received_New_Event(const std::string& eventName,
                                                       const EventProperties& eventProperties) {
    if (ourAnalytics) ourAnalytics->LogAnalytics(eventName + "_properties", eventProperties);
}

// Drops the event while only defaults are in force. A current event "promoA" clicked is logged as
// "promoA_ckd".
void RemoteConfigController::LogEvent(const std::string& eventName, const std::string& eventTrigger,
                                      const EventProperties& eventProperties) {
    if (weAreUsingCashedOrNewValues && ourAnalytics)
        ourAnalytics->LogAnalytics(eventName + eventTrigger, eventProperties);
}

void RemoteConfigController::Log_CrossPromo_Clicked() {
    LogEvent(current_other_event, "_ckd", Generate_CrossPromo_Properties());
}

void RemoteConfigController::OnDestroy() {
    // The listener captures `this`, so it must go if the component is destroyed during a fetch.
    if (fetchListener_) RemoteConfigService::RemoveFetchCompletedListener(std::exchange(fetchListener_, 0));
    // CrossPromoTexture hands out the same reference, so the texture may already have been
    // destroyed elsewhere.
    if (IsAlive(crossPromo_Tex)) Destroy(crossPromo_Tex);
}

}  // namespace tessery
