/*
 * Decodes a whole sound file into memory through libsndfile, in one read.
 */
#include "engine/audio/al/SoundFile.h"

#include <sndfile.h>

#include "engine/core/Log.h"

namespace engine::al {

std::optional<SoundFile> SoundFile::Read(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        Log::Warning("Tessery: cannot read sound " + path.string() + ": " + sf_strerror(nullptr));
        return std::nullopt;
    }
    // Float files are scaled into the 16-bit range instead of being clipped.
    sf_command(file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
    // One element per frame and channel: 1000 stereo frames take 2000.
    std::vector<int16_t> samples(static_cast<size_t>(info.frames) * info.channels);
    const sf_count_t read = sf_readf_short(file, samples.data(), info.frames);
    sf_close(file);
    // The file is closed before this check, so both outcomes release the handle.
    if (info.channels <= 0 || info.samplerate <= 0 || read <= 0) {
        Log::Warning("Tessery: sound " + path.string() + " holds no samples");
        return std::nullopt;
    }
    // A short read, say 900 of 1000 stereo frames, cuts the vector to 1800 and drops the unfilled
    // tail.
    samples.resize(static_cast<size_t>(read) * info.channels);
    return SoundFile{std::move(samples), info.channels, info.samplerate};
}

}  // namespace engine::al
