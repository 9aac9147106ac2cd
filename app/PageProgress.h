// The painting screen's bar of how much of the open page is coloured, brought up to date whenever
// the page changes (not every frame: working it out reads the whole picture).
#pragma once

#include "engine/core/Component.h"

namespace tessery {
class PaintController;
class ProgressBar;
}  // namespace tessery

namespace tessery::app {

class PageProgress : public engine::ComponentBase<PageProgress> {
public:
    engine::Ref<PaintController> paintController;
    engine::Ref<ProgressBar> bar;

    void LateUpdate() override;

private:
    int shownChange_ = -1;
};

}  // namespace tessery::app
