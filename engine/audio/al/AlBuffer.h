// One OpenAL buffer of 16-bit samples, deleted with the object. Without a device it holds no id.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::al {

class AlBuffer {
public:
    // Uploads interleaved samples of one or two channels.
    AlBuffer(const std::vector<int16_t>& samples, int channels, int frequency);
    AlBuffer(const AlBuffer&) = delete;
    AlBuffer& operator=(const AlBuffer&) = delete;
    ~AlBuffer();

    // 0 when there is no device or the device was closed since the upload.
    unsigned id() const;

private:
    unsigned id_ = 0;
    unsigned generation_ = 0;
};

}  // namespace engine::al
