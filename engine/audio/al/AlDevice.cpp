/*
 * Opens the process-wide OpenAL device and context on demand and tracks the sources made on it.
 * Ensure does the opening and remembers a failure; Close releases everything and moves the
 * generation on, which invalidates ids held elsewhere. The source list lets Close delete the
 * sources and DetachBuffer free a buffer for deletion.
 */
#include "engine/audio/al/AlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine::al {

namespace {

// Plain pointers and flags: they stay valid during static destruction, when Close runs last.
ALCdevice* device = nullptr;
ALCcontext* context = nullptr;
bool failed = false;
std::string deviceName;

std::vector<unsigned>& Sources() {
    static auto* sources = new std::vector<unsigned>();  // outlives every static that may release
    return *sources;
}

struct CloseAtExit {
    ~CloseAtExit() { AlDevice::Close(); }
};

}  // namespace

bool AlDevice::Ensure() {
    if (device || failed) return device != nullptr;
    // Only a process that tries to open a device gets the Close at exit.
    static CloseAtExit closer;
    device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
        device = nullptr;
        context = nullptr;
        failed = true;
        Log::Warning("Tessery: no audio device, running silent");
        return false;
    }
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    Log::Info(std::string("Tessery: audio device ") + (name ? name : "?"));
    return true;
}

void AlDevice::SetDeviceName(const char* name) { deviceName = name ? name : ""; }

bool AlDevice::IsOpen() { return device != nullptr; }

void AlDevice::Close() {
    // Cleared before the early return, so that Close after a failed open lets Ensure try again.
    failed = false;
    if (!device) return;
    // The sources go while their context is still current, since AL calls act on the current one.
    for (unsigned s : Sources()) alSourceStop(s);
    alDeleteSources(static_cast<ALsizei>(Sources().size()), Sources().data());
    Sources().clear();
    // A context must not be current when it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    device = nullptr;
    context = nullptr;
    // An id made in generation 1 stays stale in generation 2, even if the reopened device hands
    // out the same number.
    ++generation_;
}

void AlDevice::AddSource(unsigned source) { Sources().push_back(source); }

void AlDevice::RemoveSource(unsigned source) {
    auto& s = Sources();
    s.erase(std::remove(s.begin(), s.end(), source), s.end());
}

void AlDevice::DetachBuffer(unsigned buffer) {
    for (unsigned s : Sources()) {
        ALint current = 0;
        alGetSourcei(s, AL_BUFFER, &current);
        if (static_cast<unsigned>(current) != buffer) continue;
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, 0);
    }
}

}  // namespace engine::al
