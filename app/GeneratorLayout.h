// The generator's screens: the prompt screen (text field, inspiration buttons, Generate), the
// result screen (the picture, Regenerate, Use, Back with the discard dialog) and the progress
// panel, on a canvas of their own above the other screens, wired to a DrawingGeneratorController.
// The screen flow opens it with ShowMainPanelAsync and wires refreshSelectedCategoryItems and
// openDrawingAsync; an input module must exist in the scene for touches to reach it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace tessery {
class DatabaseController;
class DialogController;
class DrawingGeneratorController;
class LoaderController;
class ProgressController;
}  // namespace tessery

namespace tessery::app {

struct GeneratorLayout {
    // Ideas that the local line-art service draws well.
    static const std::vector<std::string>& InspirationPrompts();

    engine::Ref<engine::GameObject> canvas;
    engine::Ref<DrawingGeneratorController> generator;
    engine::Ref<ProgressController> progress;
    engine::Ref<DialogController> discardDialog;

    // `loader` may be none: the result screen then appears without it.
    static GeneratorLayout Build(engine::Ref<DatabaseController> database, engine::Ref<LoaderController> loader);
};

}  // namespace tessery::app
