/*
 * Keeps music, brush and effect audio sources on one game object and drives them with direct calls
 * and tweens. Start must have run first, since it creates the sources the other methods look up:
 * until then brush and effect calls make no sound and the music fade finds nothing to fade. Music
 * sources begin at volume 0, and UpdateMusicVolume fades the background one up. Muting is read
 * from the preferences, apart from brush sounds, which use the copy held in brushesAreMutes.
 */
#include "tessery/controllers/AudioController.h"

#include <algorithm>

#include "engine/audio/AudioSourceTweens.h"
#include "engine/core/GameObject.h"
#include "tessery/controllers/PlayerPrefsController.h"

namespace tessery {

using engine::AudioSource;
using engine::Ref;

bool AudioController::ShouldMuteMusicSound() const {
    return playerPrefsController && playerPrefsController->IsMusicMuted();
}

bool AudioController::ShouldMuteEffectsSound() const {
    return playerPrefsController && playerPrefsController->IsSoundEffectsMuted();
}

void AudioController::ChangeMusicMuteStatus(bool shouldStop) {
    for (auto& source : musicAudioSources) shouldStop ? source->Stop() : source->Play();
    if (playerPrefsController) playerPrefsController->SetMusicStatus(shouldStop);
}

void AudioController::ChangeEffectsSoundStatus(bool shouldStop) {
    // Both references are null until Start has made them, so an earlier call only sets the flag
    // and the stored switch.
    for (auto& source : {effectsAudioSource, brushesAudioSource})
        if (source) shouldStop ? source->Stop() : source->Play();
    brushesAreMutes = shouldStop;
    if (playerPrefsController) playerPrefsController->SetSoundEffectsStatus(shouldStop);
}

void AudioController::UpdateMusicVolume(float volume, float duration, bool stopIfVolumeIsLow,
                                        engine::Ease increaseEase) {
    // The live-clip test keeps an unset background clip from matching a music source that has no
    // clip either.
    const auto found = std::find_if(musicAudioSources.begin(), musicAudioSources.end(), [this](auto& s) {
        return engine::IsAlive(backgroundAudioClip) && s->clip() == backgroundAudioClip;
    });
    if (found == musicAudioSources.end()) return;
    const Ref<AudioSource> music = *found;
    if (!ShouldMuteMusicSound() && !music->isPlaying()) music->Play();

    // The callback may run after the controller or the source is gone, so it holds a weak
    // reference and a copy of the threshold instead of `this`.
    engine::WeakRef<AudioSource> weak = music;
    const float threshold = lowVolumeThreshold;
    // The target is lowered by what musicVolume lacks to 1: with musicVolume 0.5, a volume of 1
    // fades to 0.5 and a volume of 0.5 fades to 0.
    engine::AudioSourceTweens::Fade(music, volume - (1.f - musicVolume), duration)
        .SetEase(increaseEase)
        .OnComplete([weak, stopIfVolumeIsLow, threshold] {
            auto source = engine::Lock(weak);
            if (source && stopIfVolumeIsLow && source->volume() < threshold && source->isPlaying()) source->Stop();
        });
}

void AudioController::PlayBrushSound(const ISoundingBrush& brush, float speed) {
    if (!brushesAudioSource) return;
    const BrushSoundSettings& sound = brush.SoundSettings();
    if (brushesAreMutes || !sound.hasSound) {
        brushesAudioSource->Stop();
        return;
    }
    engine::Tweens::Kill(brushesAudioSource.get());
    brushesAudioSource->SetClip(sound.brushSound);
    if (!brushesAudioSource->isPlaying()) brushesAudioSource->Play();
    const float a = std::clamp(speed, 0.f, 1.f);
    brushesAudioSource->SetVolume(a * brushesSoundsVolume);
    // The base pitch is chosen by the raw speed, then drawn toward 1 as the clamped speed rises.
    // With a base of 0.8, speed 0.5 gives 0.8 + 0.5 * 0.2 = 0.9, and full speed gives 1 whatever
    // the base.
    const float p = speed > sound.slowSpeedThreshold ? sound.maxPitch : sound.minPitch;
    brushesAudioSource->SetPitch(p + a * (1.f - p));
}

void AudioController::StopBrusheSound(const ISoundingBrush& brush) {
    if (!brushesAudioSource || !brushesAudioSource->isPlaying() || brush.SoundSettings().doNotPlayWhilePainting) return;
    engine::WeakRef<AudioSource> weak = brushesAudioSource;
    engine::AudioSourceTweens::Fade(brushesAudioSource, 0.f, brush.SoundSettings().fadeDelay).OnComplete([weak] {
        if (auto source = engine::Lock(weak)) source->Stop();
    });
}

void AudioController::PlayEffectSound(const Ref<engine::AudioClip>& effectSound) {
    if (effectsAudioSource && !ShouldMuteEffectsSound()) effectsAudioSource->PlayOneShot(effectSound);
}

void AudioController::AddMusicSound(const Ref<engine::AudioClip>& musicClip) {
    musicAudioSources.push_back(CreateSource(musicClip, true, 0.f));
}

void AudioController::Start() {
    if (!wasInitializedBefore) {
        effectsAudioSource = CreateSource(nullptr, false, effectsSoundsVolume);
        brushesAudioSource = CreateSource(nullptr, false, brushesSoundsVolume);
        // Effect sounds ask the preferences at each shot; brush sounds use this copy, which
        // ChangeEffectsSoundStatus updates later.
        brushesAreMutes = ShouldMuteEffectsSound();
        wasInitializedBefore = true;
    }
    AddMusicSound(backgroundAudioClip);
}

void AudioController::RemapReferences(const engine::CloneMap& map) {
    playerPrefsController = map.Map(playerPrefsController);
}

Ref<AudioSource> AudioController::CreateSource(const Ref<engine::AudioClip>& clip, bool loop, float volume) {
    auto source = gameObject()->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->SetLoop(loop);
    source->SetVolume(volume);
    source->SetClip(clip);
    return source;
}

}  // namespace tessery
