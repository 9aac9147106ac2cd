/*
 * Maps each setting to one key of the stored preferences through three small helpers, so that
 * flags share one encoding and integer writes share one flush.
 */
#include "tessery/controllers/PlayerPrefsController.h"

#include "engine/storage/PlayerPrefs.h"

namespace tessery {

namespace {

// A key that was never written reads as 0 and so as false; a stored 2 would be false too, since
// just 1 counts as true.
bool ReadFlag(const char* key) { return engine::PlayerPrefs::GetInt(key, 0) == 1; }

void WriteInt(const char* key, int32_t value) {
    engine::PlayerPrefs::SetInt(key, value);
    engine::PlayerPrefs::Save();
}

void WriteFlag(const char* key, bool value) { WriteInt(key, value ? 1 : 0); }

}  // namespace

bool PlayerPrefsController::HasAcceptedAgreement() const { return ReadFlag(kAgreementKey); }
void PlayerPrefsController::SaveHasAcceptedAgreement(bool value) { WriteFlag(kAgreementKey, value); }
bool PlayerPrefsController::IsMusicMuted() const { return ReadFlag(kMuteMusicKey); }
void PlayerPrefsController::SetMusicStatus(bool isMute) { WriteFlag(kMuteMusicKey, isMute); }
bool PlayerPrefsController::IsSoundEffectsMuted() const { return ReadFlag(kMuteEffectsKey); }
void PlayerPrefsController::SetSoundEffectsStatus(bool isMute) { WriteFlag(kMuteEffectsKey, isMute); }
bool PlayerPrefsController::WasRatedBefore() const { return ReadFlag(kWasRatedBeforeKey); }
void PlayerPrefsController::SetWasRatedBefore(bool value) { WriteFlag(kWasRatedBeforeKey, value); }

int32_t PlayerPrefsController::LastGeneratedNumber() const {
    return engine::PlayerPrefs::GetInt(kLastGeneratedNumberKey, 0);
}
// Reads, adds one and writes back, so the first call on a fresh install stores 1 and the next 2.
void PlayerPrefsController::IncreaseLastGeneratedNumber() {
    WriteInt(kLastGeneratedNumberKey, LastGeneratedNumber() + 1);
}

// The key check comes first, so that before the first SaveOtherEvent the answer is true whatever
// name is passed.
bool PlayerPrefsController::OtherEventWasChanged(const std::string& other_event) const {
    return !engine::PlayerPrefs::HasKey(kOtherEventKey) ||
           engine::PlayerPrefs::GetString(kOtherEventKey) != other_event;
}
void PlayerPrefsController::SaveOtherEvent(const std::string& other_event) {
    engine::PlayerPrefs::SetString(kOtherEventKey, other_event);
    engine::PlayerPrefs::Save();
}

// Afterwards the flags read false, the number is 0 and OtherEventWasChanged answers true again.
void PlayerPrefsController::DeleteEverything() {
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
}

}  // namespace tessery
