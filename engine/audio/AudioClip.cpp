#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/al/AlBuffer.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

int16_t ToSample(float v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f)); }

std::vector<int16_t> MixDownToMono(const std::vector<int16_t>& interleaved, int channels) {
    std::vector<int16_t> mono(interleaved.size() / channels);
    for (size_t frame = 0; frame < mono.size(); ++frame) {
        int sum = 0;
        for (int c = 0; c < channels; ++c) sum += interleaved[frame * channels + c];
        mono[frame] = static_cast<int16_t>(sum / channels);
    }
    return mono;
}

}  // namespace

Ref<AudioClip> AudioClip::Load(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        Log::Warning("Tessery: cannot read sound " + path.string() + ": " + sf_strerror(nullptr));
        return nullptr;
    }
    // Float files are scaled into the 16-bit range instead of being clipped.
    sf_command(file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
    std::vector<int16_t> samples(static_cast<size_t>(info.frames) * info.channels);
    const sf_count_t read = sf_readf_short(file, samples.data(), info.frames);
    sf_close(file);
    if (info.channels <= 0 || info.samplerate <= 0 || read <= 0) {
        Log::Warning("Tessery: sound " + path.string() + " holds no samples");
        return nullptr;
    }
    samples.resize(static_cast<size_t>(read) * info.channels);
    int channels = info.channels;
    if (channels > 2) {
        samples = MixDownToMono(samples, channels);
        channels = 1;
    }
    return std::make_shared<AudioClip>(path.stem().string(), std::move(samples), channels, info.samplerate);
}

Ref<AudioClip> AudioClip::Create(std::string name, const std::vector<float>& samples, int channels,
                                 int frequency) {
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
    if (!buffer_ || buffer_->id() == 0) buffer_ = std::make_unique<al::AlBuffer>(data_, channels_, frequency_);
    return buffer_->id();
}

void AudioClip::OnDestroyObject() {
    buffer_.reset();
    data_.clear();
    data_.shrink_to_fit();
}

}  // namespace engine
