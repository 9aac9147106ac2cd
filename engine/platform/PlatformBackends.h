// Connects the SDL-side backends to the front ends that know nothing of SDL, once: SDL's pointer
// and key events feed TouchInput, its text events the focused InputField, and the interface's GL
// renderer draws over the cameras. The event pump and the window connect them before first use.
#pragma once

namespace engine {

class PlatformBackends {
public:
    static void Connect();
};

}  // namespace engine
