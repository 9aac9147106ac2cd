// A thin bar that shows how far something has got: the fill takes that share of the track's
// width, and the bar hides while there is nothing to show.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace tessery {

class ProgressBar : public engine::ComponentBase<ProgressBar> {
public:
    // Wired with the layout: the fill, a child stretched over this bar's track.
    engine::Ref<engine::RectTransform> fill;

    // `share` from 0 to 1; 0 hides the bar.
    void Show(float share);
    float share() const { return share_; }

    void RemapReferences(const engine::CloneMap& map) override;

private:
    float share_ = 0;
};

}  // namespace tessery
