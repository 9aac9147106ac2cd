// How the platform hands its GL context to graphics: it reports a context made current and one
// about to be destroyed, and names the renderer for its log line. Nothing of GL shows here.
#pragma once

#include <string>

namespace engine {

class GraphicsContext {
public:
    // Right after the platform made a new context current on the main thread.
    static void OnCreated();
    // Before the platform destroys the context: idle temporaries go while their names are valid.
    static void OnLost();
    // "llvmpipe" and the like.
    static std::string RendererName();
};

}  // namespace engine
