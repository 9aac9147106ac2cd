/*
 * Plays one buffer at a time through an OpenAL source. The constructor registers the source with
 * AlDevice, whose Close stops and deletes it; from then on IsValid is false and the methods leave
 * OpenAL alone. A buffer has to be set before Play can be heard.
 */
#include "engine/audio/al/AlSource.h"

#include <AL/al.h>

#include <algorithm>

#include "engine/audio/al/AlDevice.h"

namespace engine::al {

namespace {
constexpr float kMinPitch = 0.01f;
}

AlSource::AlSource() {
    if (!AlDevice::Ensure()) return;
    alGetError();
    alGenSources(1, &id_);
    if (alGetError() != AL_NO_ERROR) {
        id_ = 0;
        return;
    }
    generation_ = AlDevice::Generation();
    AlDevice::AddSource(id_);
    // Sounds are not placed in space: the listener hears every source as it is.
    alSourcei(id_, AL_SOURCE_RELATIVE, AL_TRUE);
}

AlSource::~AlSource() {
    // After Close the id is already deleted, and a reopened device may have given its number to
    // another source.
    if (!IsValid()) return;
    alSourceStop(id_);
    AlDevice::RemoveSource(id_);
    alDeleteSources(1, &id_);
}

bool AlSource::IsValid() const { return id_ != 0 && generation_ == AlDevice::Generation() && AlDevice::IsOpen(); }

void AlSource::SetBuffer(unsigned buffer) {
    if (!IsValid()) return;
    // OpenAL rejects a buffer change on a playing source.
    alSourceStop(id_);
    alSourcei(id_, AL_BUFFER, static_cast<ALint>(buffer));
}

void AlSource::SetGain(float gain) {
    if (IsValid()) alSourcef(id_, AL_GAIN, gain);
}

void AlSource::SetPitch(float pitch) {
    // A pitch of 0 or -1 becomes 0.01.
    if (IsValid()) alSourcef(id_, AL_PITCH, std::max(pitch, kMinPitch));
}

void AlSource::SetLooping(bool looping) {
    if (IsValid()) alSourcei(id_, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

void AlSource::Play() {
    if (IsValid()) alSourcePlay(id_);
}

void AlSource::Stop() {
    if (IsValid()) alSourceStop(id_);
}

bool AlSource::IsPlaying() const {
    if (!IsValid()) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(id_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace engine::al
