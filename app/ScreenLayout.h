// The app's scene: creates every component and wires their settings, as a game engine's screen
// layout would. The window (or headless surface) must be open first.
#pragma once

#include "app/OnlineLayout.h"
#include "engine/core/GameObject.h"

namespace engine {
class Camera;
}

namespace tessery {
class AudioController;
class BrushFactory;
class DatabaseController;
class PaintController;
class PlayerPrefsController;
class ZoomAndPanController;
}  // namespace tessery

namespace tessery::app {

class KeyboardShortcuts;

struct ScreenLayout {
    engine::Ref<engine::Camera> camera;
    engine::Ref<PlayerPrefsController> playerPrefsController;
    engine::Ref<DatabaseController> databaseController;
    engine::Ref<AudioController> audioController;
    engine::Ref<BrushFactory> brushFactory;
    engine::Ref<ZoomAndPanController> zoomAndPanController;
    engine::Ref<PaintController> paintController;
    engine::Ref<KeyboardShortcuts> keyboardShortcuts;
    OnlineLayout online;

    // Builds the scene in the active scene and selects the default brush.
    static ScreenLayout Build();
    // Destroys the scene's objects.
    void Destroy();
};

}  // namespace tessery::app
