// The one audio component: a looping music track whose volume follows the screen, the current
// brush's sound with volume and pitch following the finger's speed, and one-shot effect sounds.
// The music and effects switches live in the stored preferences.
//
// Choices where the behaviour was open:
// - The music switch reaches the music sources only; it never starts or stops the brush or
//   effect source, so `musicAudioSources` holds music sources alone.
// - Brush sounds follow the stored effects switch from the start of the run, as effect sounds do.
// - A new brush sound cancels a brush fade-out still running, so the old fade cannot silence or
//   stop it.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "tessery/brushes/IBrushSoundPlayer.h"
#include "tessery/ui/IEffectSoundPlayer.h"

namespace tessery {

class PlayerPrefsController;

class AudioController : public engine::ComponentBase<AudioController>,
                        public IBrushSoundPlayer,
                        public IEffectSoundPlayer {
public:
    bool IsDestroyed() const override { return engine::Component::IsDestroyed(); }

    // Settings.
    engine::Ref<PlayerPrefsController> playerPrefsController;
    engine::Ref<engine::AudioClip> backgroundAudioClip;
    // The music's volume while painting.
    float musicVolume = 0.5f;
    float effectsSoundsVolume = 1.f;
    // Brush sound volume at full speed.
    float brushesSoundsVolume = 1.f;
    // Volume under which a fade that asks for it stops the music.
    float lowVolumeThreshold = 0.01f;

    // Run-time state, made in Start.
    engine::Ref<engine::AudioSource> effectsAudioSource;
    engine::Ref<engine::AudioSource> brushesAudioSource;
    std::vector<engine::Ref<engine::AudioSource>> musicAudioSources;
    bool brushesAreMutes = false;
    bool wasInitializedBefore = false;

    // The stored switches; not muted without a preferences controller.
    // Read by the screen flow for its music toggle.
    bool ShouldMuteMusicSound() const;
    bool ShouldMuteEffectsSound() const;

    // Stops or starts every music source, then stores the switch.
    // Called by the screen flow's music toggle.
    void ChangeMusicMuteStatus(bool shouldStop);
    // Stops or starts the effect and brush sources and switches brush sounds, then stores it.
    // No flow calls it: offered to the screen layout's controls.
    void ChangeEffectsSoundStatus(bool shouldStop);
    // Fades the background music toward volume - (1 - musicVolume) over `duration` seconds,
    // starting it first unless the music is muted. With `stopIfVolumeIsLow` the music stops
    // when the fade ends below lowVolumeThreshold.
    // Called by the screen flow when a drawing opens and when it is left.
    void UpdateMusicVolume(float volume, float duration, bool stopIfVolumeIsLow, engine::Ease increaseEase);
    // The brush's sound at `speed` (0..1; more counts as 1), or silence for a brush without one.
    void PlayBrushSound(const ISoundingBrush& brush, float speed) override;
    // Fades the brush sound out over the brush's fadeDelay, then stops it.
    // No brush calls it yet: for brushes that sound while the finger moves.
    void StopBrusheSound(const ISoundingBrush& brush);
    // One effect sound, unless the stored effects switch says muted.
    void PlayEffectSound(const engine::Ref<engine::AudioClip>& effectSound) override;
    // One more music source: looping, volume 0, not playing.
    // Nothing adds music yet: offered to the screen layout.
    void AddMusicSound(const engine::Ref<engine::AudioClip>& musicClip);

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Ref<engine::AudioSource> CreateSource(const engine::Ref<engine::AudioClip>& clip, bool loop, float volume);
};

}  // namespace tessery
