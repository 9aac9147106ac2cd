// The app's small persistent settings, read from and written to the stored preferences each time
// (nothing is cached). Booleans are stored as 1 and 0 and read as "equals 1". Every write is
// flushed at once. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace tessery {

class PlayerPrefsController : public engine::ComponentBase<PlayerPrefsController> {
public:
    static constexpr const char* kAgreementKey = "WasAcceptedAgreement";
    static constexpr const char* kMuteMusicKey = "MuteMusic";
    static constexpr const char* kMuteEffectsKey = "MuteEffects";
    static constexpr const char* kWasRatedBeforeKey = "WasRatedBefore";
    static constexpr const char* kLastGeneratedNumberKey = "LastGeneratedNumber";
    static constexpr const char* kOtherEventKey = "other_event";

    // Both called by start-up and the terms screen.
    bool HasAcceptedAgreement() const;
    void SaveHasAcceptedAgreement(bool hasAcceptedAgreement);
    bool IsMusicMuted() const;
    void SetMusicStatus(bool isMute);
    bool IsSoundEffectsMuted() const;
    void SetSoundEffectsStatus(bool isMute);
    // Both called by the rate-us prompt.
    bool WasRatedBefore() const;
    void SetWasRatedBefore(bool wasRatedBefore);
    // 0 when never set.
    int32_t LastGeneratedNumber() const;
    void IncreaseLastGeneratedNumber();
    // True when no variant name is stored or the stored one differs (ordinal) from `other_event`.
    // Both called by remote configuration.
    bool OtherEventWasChanged(const std::string& other_event) const;
    void SaveOtherEvent(const std::string& other_event);
    // Removes every stored preference of the app.
    // Nothing in the app calls it.
    void DeleteEverything();
};

}  // namespace tessery
