// How a texture's or a material's look came to be what it is, for a frame that wants to redraw only
// what changed: its version at each change, and whether the latest changes all happened inside
// one material's declaration (Material::ChangeWithin) and within which of its areas.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Math.h"

namespace engine {

class ChangeRecord {
public:
    // After each change, with the version it made (one more than the one before).
    void Changed(uint64_t version);
    // The area (in the declarer's texture coordinates) that holds every change made since
    // `version` when all of them were made inside `declarer`'s declarations; none otherwise.
    std::optional<Rect> DeclaredSince(uint64_t version, uint64_t current, const void* declarer) const;

    // Changes made while `change` runs count as `declarer`'s, within `area`.
    template <class Change>
    static void Declare(const void* declarer, Rect area, Change&& change) {
        const Scope previous = scope_;
        scope_ = {declarer, area};
        change();
        scope_ = previous;
    }

private:
    struct Scope {
        const void* declarer = nullptr;
        Rect area;
    };
    static thread_local Scope scope_;

    uint64_t last_ = 0;               // the version of the last change noted
    uint64_t runStart_ = 0;           // the version before the run of declared changes that ends at last_
    const void* declarer_ = nullptr;  // whose run it is: none when the last change was undeclared
    Rect area_;
};

}  // namespace engine
