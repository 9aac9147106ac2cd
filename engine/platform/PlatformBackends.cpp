/*
 * Plugs the SDL input, SDL text entry and GL interface drawing into the engine's hooks, so that
 * the engine side reaches them only through what is registered here.
 */
#include "engine/platform/PlatformBackends.h"

#include <memory>

#include "engine/graphics/SceneRenderer.h"
#include "engine/input/TouchInput.h"
#include "engine/input/sdl/SdlInputSource.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/ui/InputField.h"
#include "engine/ui/gl/UIRenderer.h"
#include "engine/ui/sdl/SdlTextInput.h"

namespace engine {

void PlatformBackends::Connect() {
    static bool connected = false;
    // A second run would add the listeners again and replace the source that the first listener
    // still points to.
    if (connected) return;
    connected = true;
    auto source = std::make_unique<SdlInputSource>(TouchInput::Main());
    // TouchInput keeps the source for the life of the process; only this call installs one.
    SdlInputSource* sdl = source.get();
    TouchInput::Main().SetSource(std::move(source));
    PlatformEvents::AddListener([sdl](const SDL_Event& e) { sdl->Handle(e); });
    PlatformEvents::AddListener(&SdlTextInput::Handle);
    InputField::SetPlatformTextInput(&SdlTextInput::SetEnabled);
    SceneRenderer::SetInterfacePass(&UIRenderer::RenderScene);
}

}  // namespace engine
