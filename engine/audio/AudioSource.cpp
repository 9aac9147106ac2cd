/*
 * Plays one main clip and any number of overlapping one-shots through device sources held in a
 * Playback, which is built when something is first played. The settings live in the component and
 * are pushed to the device sources when they change or when a Playback is built, so setters also
 * work before that. Whether something sounds is asked of the device source if it is valid, and
 * otherwise judged by comparing game time with an end time stored at the start.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/al/AlDevice.h"
#include "engine/audio/al/AlSource.h"
#include "engine/core/Time.h"

namespace engine {

// What sounds now. `endsAt` (game time) says when a clip that does not loop is over while no
// device reports it.
struct AudioSource::Playback {
    struct OneShot {
        std::unique_ptr<al::AlSource> source;
        Ref<AudioClip> clip;  // kept alive while it sounds
        float volumeScale;
        double endsAt;
    };
    std::unique_ptr<al::AlSource> main = std::make_unique<al::AlSource>();
    // Set by Play and cleared by Stop or a clip change, but not when the clip runs out, so
    // ClipSounds also has to ask the source or the clock.
    bool playing = false;
    double endsAt = 0;
    std::vector<OneShot> oneShots;
};

namespace {

bool Sounds(const al::AlSource& source, double endsAt) {
    return source.IsValid() ? source.IsPlaying() : Time::timeAsDouble() < endsAt;
}

}  // namespace

AudioSource::AudioSource() = default;

// playback_ is left out, so the copy starts with none and builds its own device sources when it
// first plays.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentBase(other),
      playOnAwake(other.playOnAwake),
      clip_(other.clip_),
      loop_(other.loop_),
      volume_(other.volume_),
      pitch_(other.pitch_) {}

AudioSource::~AudioSource() = default;

AudioSource::Playback& AudioSource::playback() {
    // A device that was closed and opened again needs a new source with the same settings.
    if (!playback_ || (al::AlDevice::IsOpen() && !playback_->main->IsValid())) {
        // Replacing the Playback also drops its one-shots and its playing flag; only the settings
        // below carry over.
        playback_ = std::make_unique<Playback>();
        playback_->main->SetGain(volume_);
        playback_->main->SetPitch(pitch_);
        playback_->main->SetLooping(loop_);
    }
    return *playback_;
}

void AudioSource::SetClip(Ref<AudioClip> clip) {
    if (clip == clip_) return;
    if (playback_) {
        // Detached while clip_ still holds the old clip, because letting go of the last reference
        // destroys the device buffer too.
        playback_->main->SetBuffer(0);
        playback_->playing = false;
    }
    clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (playback_) playback_->main->SetLooping(loop);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    if (!playback_) return;
    playback_->main->SetGain(volume_);
    // Each one-shot keeps its own scale, so volume 0.5 with scale 0.4 gives a gain of 0.2.
    for (auto& shot : playback_->oneShots) shot.source->SetGain(volume_ * shot.volumeScale);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch;
    if (!playback_) return;
    playback_->main->SetPitch(pitch_);
    for (auto& shot : playback_->oneShots) shot.source->SetPitch(pitch_);
}

void AudioSource::Play() {
    if (!IsAlive(clip_)) return;
    auto& p = playback();
    p.main->SetBuffer(clip_->BufferId());
    p.main->Play();
    p.playing = true;
    // The floor of 0.01 keeps a zero or negative pitch out of the division: a 3 s clip ends after
    // 1.5 s at pitch 2, and after 300 s at pitch 0.
    p.endsAt = Time::timeAsDouble() + clip_->length() / std::max(pitch_, 0.01f);
}

void AudioSource::Stop() {
    if (!playback_) return;
    playback_->main->Stop();
    playback_->playing = false;
    playback_->oneShots.clear();
}

bool AudioSource::ClipSounds() const {
    if (!playback_ || !playback_->playing || !IsAlive(clip_)) return false;
    // endsAt covers a single pass, so without a valid source a looping clip counts as sounding
    // until it is stopped, changed or no longer looped.
    if (!playback_->main->IsValid() && loop_) return true;
    return Sounds(*playback_->main, playback_->endsAt);
}

bool AudioSource::isPlaying() const {
    if (ClipSounds()) return true;
    if (!playback_) return false;
    return std::any_of(playback_->oneShots.begin(), playback_->oneShots.end(),
                       [](const auto& shot) { return Sounds(*shot.source, shot.endsAt); });
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& clip, float volumeScale) {
    if (!IsAlive(clip)) return;
    auto& p = playback();
    DropFinishedOneShots();
    auto source = std::make_unique<al::AlSource>();
    source->SetBuffer(clip->BufferId());
    source->SetGain(volume_ * volumeScale);
    source->SetPitch(pitch_);
    source->Play();
    p.oneShots.push_back(
        {std::move(source), clip, volumeScale, Time::timeAsDouble() + clip->length() / std::max(pitch_, 0.01f)});
}

void AudioSource::DropFinishedOneShots() {
    if (!playback_) return;
    auto& shots = playback_->oneShots;
    shots.erase(
        std::remove_if(shots.begin(), shots.end(), [](const auto& shot) { return !Sounds(*shot.source, shot.endsAt); }),
        shots.end());
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() { DropFinishedOneShots(); }

void AudioSource::OnDestroy() { playback_.reset(); }

}  // namespace engine
