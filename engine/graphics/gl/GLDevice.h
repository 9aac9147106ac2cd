// The GL context as the renderer sees it: whether one is current, a generation number that changes
// with each new context (GL names from an older one are never deleted), and capabilities.
// The platform layer reports context creation and loss; nothing else here touches SDL.
#pragma once

#include <string>
#include <thread>

namespace engine::gl {

class GLDevice {
public:
    // A context exists and is current on this thread (the main thread).
    static bool IsAvailable() { return available_ && std::this_thread::get_id() == thread_; }
    static int Generation() { return generation_; }

    // Called by the platform layer right after it made a context current, and before it destroys it.
    static void OnContextCreated();
    static void OnContextLost();

    static bool HasExtension(const std::string& name);
    static bool CanRenderToFloat();
    // "llvmpipe" and the like, for the start-up log line.
    static std::string RendererName();

    // Throws std::runtime_error naming `what` when the context is missing.
    static void Require(const char* what);

private:
    static inline bool available_ = false;
    static inline int generation_ = 0;
    static inline std::thread::id thread_;
};

}  // namespace engine::gl
