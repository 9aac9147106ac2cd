/*
 * Uploads samples into an OpenAL buffer and remembers the device generation, so that an id from a
 * closed device reads as 0.
 */
#include "engine/audio/al/AlBuffer.h"

#include <AL/al.h>

#include "engine/audio/al/AlDevice.h"

namespace engine::al {

AlBuffer::AlBuffer(const std::vector<int16_t>& samples, int channels, int frequency) {
    if (!AlDevice::Ensure()) return;
    // Clears any earlier error, so the check below judges this upload alone.
    alGetError();
    alGenBuffers(1, &id_);
    alBufferData(id_, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(int16_t)), frequency);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id_);
        id_ = 0;
        return;
    }
    generation_ = AlDevice::Generation();
}

AlBuffer::~AlBuffer() {
    if (id() == 0) return;
    // OpenAL refuses to delete a buffer that a source still holds.
    AlDevice::DetachBuffer(id_);
    alDeleteBuffers(1, &id_);
}

unsigned AlBuffer::id() const {
    return id_ != 0 && generation_ == AlDevice::Generation() && AlDevice::IsOpen() ? id_ : 0;
}

}  // namespace engine::al
