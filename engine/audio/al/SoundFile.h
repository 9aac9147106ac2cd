// Reads a sound file (OGG Vorbis, WAV: anything libsndfile reads) as interleaved 16-bit samples.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine::al {

struct SoundFile {
    std::vector<int16_t> samples;  // interleaved
    int channels = 0;
    int frequency = 0;

    // None, with a warning logged, for a file that cannot be read or holds no samples.
    static std::optional<SoundFile> Read(const std::filesystem::path& path);
};

}  // namespace engine::al
