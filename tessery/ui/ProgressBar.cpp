/*
 * Clamps the share and uses it as the fill's right anchor, so 0.25 covers the track's left
 * quarter.
 */
#include "tessery/ui/ProgressBar.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace tessery {

void ProgressBar::Show(float share) {
    share_ = std::clamp(share, 0.f, 1.f);
    if (fill) fill->SetAnchors({0, 0}, {share_, 1});
    gameObject()->SetActive(share_ > 0);
}

void ProgressBar::RemapReferences(const engine::CloneMap& map) { fill = map.Map(fill); }

}  // namespace tessery
