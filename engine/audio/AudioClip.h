// A decoded sound: 16-bit samples, one or two channels, kept in memory and uploaded to the audio
// device when a source first plays it (again after the device reopens).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

namespace al {
class AlBuffer;
}

class AudioClip : public Object {
public:
    // Decodes an OGG Vorbis or WAV file (anything libsndfile reads). More than two channels are
    // mixed down to one. None, with a warning, for a missing or unreadable file.
    static Ref<AudioClip> Load(const std::filesystem::path& path);
    // A clip from interleaved samples in -1..1 (clamped). Throws std::invalid_argument unless
    // there are one or two channels and a positive frequency.
    static Ref<AudioClip> Create(std::string name, const std::vector<float>& samples, int channels, int frequency);

    AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency);
    ~AudioClip() override;

    // Sample frames (one sample of every channel) in the clip.
    int samples() const { return channels_ ? static_cast<int>(data_.size()) / channels_ : 0; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Seconds at pitch 1.
    float length() const { return frequency_ ? static_cast<float>(samples()) / frequency_ : 0.f; }
    // Interleaved samples in -1..1; empty once destroyed.
    std::vector<float> GetData() const;

    // The device buffer holding the samples, uploaded on first use; 0 without a device or once
    // destroyed.
    unsigned BufferId();

protected:
    void OnDestroyObject() override;

private:
    std::vector<int16_t> data_;
    int channels_;
    int frequency_;
    std::unique_ptr<al::AlBuffer> buffer_;
};

}  // namespace engine
