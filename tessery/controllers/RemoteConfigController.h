// Remote configuration, fetched once at start-up: signs in anonymously, reads the cross-promotion
// record and the experiment variant under keys prefixed with the store's name, reports a new
// variant to the event analytics, and fetches the cross-promotion image through a cache under
// "AbTest/" in the persistent-data directory (one subdirectory per variant key).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "tessery/controllers/IRemoteConfiguration.h"
#include "tessery/data/CrossPromoRequest.h"
#include "tessery/data/TargetStore.h"
#include "tessery/other/OurAnalytics.h"

namespace engine {
class Texture2D;
}

namespace tessery {

class LoaderController;
class PlayerPrefsController;

class RemoteConfigController : public engine::ComponentBase<RemoteConfigController>, public IRemoteConfiguration {
public:
    static constexpr const char* kCrossPromoKey = "crossPromo";
    static constexpr const char* kCacheDirectory = "AbTest";
    static constexpr size_t kMaxImageBytes = size_t{4} << 20;
    static constexpr int kImageTimeoutSeconds = 10;

    engine::Ref<PlayerPrefsController> playerPrefsController;
    engine::Ref<LoaderController> loaderController;
    engine::Ref<OurAnalytics> ourAnalytics;

    // Build settings "target_store", "default_cross_promo" and "cdn_host_suffix".
    TargetStore targetStore = TargetStore::GoogleStore;
    std::string defaultCrossPromoJson;
    bool dontApplyNewSkins = false;
    std::string cdnHostSuffix;

    bool weAreUsingCashedOrNewValues = false;
    std::string current_other_event;
    std::optional<CrossPromoRequest> crossPromo_Request;
    // Owned here.
    engine::Ref<engine::Texture2D> crossPromo_Tex;
    int TasksCount = 0;
    std::map<std::string, bool> ui_UsingDefaultSkins;

    RemoteConfigController();

    // The whole start-up step; true when cached or fresh remote values are in force.
    engine::Task<bool> InititlizeAsync(bool isConnectedToInternet) override;
    std::string CrossPromoAppUrl() const override { return crossPromo_Request ? crossPromo_Request->appUrl : ""; }
    engine::Ref<engine::Texture2D> CrossPromoTexture() const override { return crossPromo_Tex; }
    engine::Task<bool> InitializeRemoteConfigAndFetchValuesAsync();
    // A failure is reported to the crash reporter, never passed on.
    engine::Task<void> SignInAnonymouslyAsync();
    engine::Task<bool> FetchValuesAsync(TargetStore target_Store);
    engine::Task<void> DownloadSkinsAndApplyAync();

    // Downloads the request's image and caches it; none on failure. The caller owns the texture.
    engine::Task<engine::Ref<engine::Texture2D>> GetTexture(std::optional<CrossPromoRequest> ab_request);
    void SaveTexture(const engine::Texture2D& texture, const AB_Request& request) const;
    // The cached image, or none; the caller owns it.
    engine::Ref<engine::Texture2D> LoadTexture(const std::optional<CrossPromoRequest>& request) const;
    std::string ConvertUrlToFileName(std::string url) const;

    // The cross-promotion record of `defaultCrossPromoJson` (empty when it does not read).
    CrossPromoRequest DefaultCrossPromo() const;

    void Log_CrossPromo_Clicked();
    void LogEvent(const std::string& eventName, const std::string& eventTrigger,
                  const EventProperties& eventProperties);
    void Log_We_Received_New_Event(const std::string& eventName, const EventProperties& eventProperties);
    EventProperties Generate_Properties(
        const std::vector<std::pair<std::string, std::string>>& stringValueEntries) const;
    EventProperties Generate_Other_Properties() const;
    EventProperties Generate_CrossPromo_Properties() const;
    void SetIfIsUsingDefaultSkin(const std::string& ui_remoteKey, bool isUsingDefaultSkin);
    bool IsUsingDefaultSkin(const std::string& ui_remoteKey) const;
    static bool IsJsonNull(const std::optional<std::string>& json);

    void OnDestroy() override;

private:
    // The cache directory of a variant key; none for a key that is not a plain file name, whose
    // image is then never cached.
    std::optional<std::filesystem::path> CacheDirectory(const std::string& key) const;
    static std::optional<CrossPromoRequest> ReadCrossPromo(const std::string& json);

    bool fetchCompleted_ = false;
    int fetchListener_ = 0;
};

}  // namespace tessery
