/*
 * Turns sound files or float samples into interleaved 16-bit data and uploads that data to the
 * audio device on demand. Both factories end in the same constructor, which stores what it gets
 * without checks, so Create validates its arguments first and Load reduces the channel count
 * first. The samples stay in memory after an upload, which lets the device buffer be rebuilt until
 * the clip is destroyed.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/al/AlBuffer.h"
#include "engine/audio/al/SoundFile.h"

namespace engine {

namespace {

// Clamping before scaling keeps the result within 16 bits: 1.5 becomes 1 and then 32767, while -1
// gives -32767.
int16_t ToSample(float v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f)); }

std::vector<int16_t> MixDownToMono(const std::vector<int16_t>& interleaved, int channels) {
    // The division rounds down, so an incomplete last frame is dropped and the loop never reads
    // past the input.
    std::vector<int16_t> mono(interleaved.size() / channels);
    for (size_t frame = 0; frame < mono.size(); ++frame) {
        int sum = 0;
        for (int c = 0; c < channels; ++c) sum += interleaved[frame * channels + c];
        // Summing in an int avoids 16-bit overflow, and the average fits again: 100, 200 and 301
        // give 601 / 3 = 200.
        mono[frame] = static_cast<int16_t>(sum / channels);
    }
    return mono;
}

}  // namespace

Ref<AudioClip> AudioClip::Load(const std::filesystem::path& path) {
    auto sound = al::SoundFile::Read(path);
    if (!sound) return nullptr;
    if (sound->channels > 2) {
        sound->samples = MixDownToMono(sound->samples, sound->channels);
        sound->channels = 1;
    }
    return std::make_shared<AudioClip>(path.stem().string(), std::move(sound->samples), sound->channels,
                                       sound->frequency);
}

Ref<AudioClip> AudioClip::Create(std::string name, const std::vector<float>& samples, int channels, int frequency) {
    if (channels != 1 && channels != 2) throw std::invalid_argument("a clip has one or two channels");
    if (frequency <= 0) throw std::invalid_argument("a clip needs a positive frequency");
    std::vector<int16_t> data(samples.size());
    std::transform(samples.begin(), samples.end(), data.begin(), ToSample);
    return std::make_shared<AudioClip>(std::move(name), std::move(data), channels, frequency);
}

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency)
    : Object(std::move(name)), data_(std::move(samples)), channels_(channels), frequency_(frequency) {}

AudioClip::~AudioClip() = default;

std::vector<float> AudioClip::GetData() const {
    std::vector<float> out(data_.size());
    std::transform(data_.begin(), data_.end(), out.begin(), [](int16_t s) { return s / 32767.f; });
    return out;
}

unsigned AudioClip::BufferId() {
    if (IsDestroyed() || data_.empty()) return 0;
    // An id of 0 counts as not uploaded, so each later call tries again from data_.
    if (!buffer_ || buffer_->id() == 0) buffer_ = std::make_unique<al::AlBuffer>(data_, channels_, frequency_);
    return buffer_->id();
}

void AudioClip::OnDestroyObject() {
    buffer_.reset();
    data_.clear();
    data_.shrink_to_fit();
}

}  // namespace engine
