// A component that plays audio clips: one clip at a time with looping, volume and pitch, plus
// one-shots that overlap it. Without an audio device it keeps its state and plays silently.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public ComponentBase<AudioSource> {
public:
    AudioSource();
    // Copies the settings; the copy is not playing.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    // Plays the clip when the source is enabled.
    bool playOnAwake = true;

    const Ref<AudioClip>& clip() const { return clip_; }
    // A different clip stops the source.
    void SetClip(Ref<AudioClip> clip);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    // Kept within 0..1.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    // 1 is the recorded speed and tone; 2 an octave up at twice the speed.
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);

    // Plays the clip from its start; nothing without a live clip.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // The clip or a one-shot is sounding. A clip that does not loop ends after length / pitch.
    bool isPlaying() const;
    // Plays `clip` once over whatever plays, at volume × volumeScale; it follows later volume
    // changes. Nothing for a dead clip.
    void PlayOneShot(const Ref<AudioClip>& clip, float volumeScale = 1.f);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Playback;
    Playback& playback();
    bool ClipSounds() const;
    void DropFinishedOneShots();

    Ref<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.f;
    float pitch_ = 1.f;
    std::unique_ptr<Playback> playback_;
};

}  // namespace engine
