/*
 * Compares the page's change count with the one last shown and works out the progress when they
 * differ.
 */
#include "app/PageProgress.h"

#include "tessery/controllers/PaintController.h"
#include "tessery/other/PaintingProgress.h"
#include "tessery/ui/ProgressBar.h"

namespace tessery::app {

void PageProgress::LateUpdate() {
    // The stored count starts at -1, so an untouched page at 0 is shown once too.
    if (!paintController || !bar || paintController->ChangeCount() == shownChange_) return;
    shownChange_ = paintController->ChangeCount();
    bar->Show(PaintingProgress::Shown(paintController->Progress()));
}

}  // namespace tessery::app
