// The process's one OpenAL device and context, opened on first use. With no device to open the
// app runs silent: one warning, and every later call finds the device closed.
// Ids made by OpenAL belong to one opening of the device: Close makes them stale, which the
// generation number tells.
#pragma once

namespace engine::al {

class AlDevice {
public:
    // Opens the device unless it is open or has already failed; whether it is open now.
    static bool Ensure();
    static bool IsOpen();
    // Closes the device: every id made so far goes stale, and the next Ensure opens it again
    // (a failed open is tried again too). Also runs at exit, so a file back end is finished.
    static void Close();
    // The output device Ensure opens: empty for the system's default. Takes effect at the next
    // opening.
    static void SetDeviceName(const char* name);
    // Changes with every Close; an id is valid only in the generation that made it.
    static unsigned Generation() { return generation_; }

    // Live source ids, so that a buffer can be taken off every source before it is deleted.
    static void AddSource(unsigned source);
    static void RemoveSource(unsigned source);
    static void DetachBuffer(unsigned buffer);

private:
    static inline unsigned generation_ = 1;
};

}  // namespace engine::al
