#include "engine/graphics/ChangeRecord.h"

namespace engine {

thread_local ChangeRecord::Scope ChangeRecord::scope_;

void ChangeRecord::Changed(uint64_t version) {
    const bool continues = scope_.declarer && scope_.declarer == declarer_ && version == last_ + 1;
    if (!scope_.declarer) {
        declarer_ = nullptr;
    } else if (continues) {
        area_ = Rect::Union(area_, scope_.area);
    } else {
        declarer_ = scope_.declarer;
        runStart_ = version - 1;
        area_ = scope_.area;
    }
    last_ = version;
}

std::optional<Rect> ChangeRecord::DeclaredSince(uint64_t version, uint64_t current, const void* declarer) const {
    // A change not noted here (the version moved on without Changed) breaks the run too.
    if (!declarer || declarer_ != declarer || last_ != current || runStart_ > version) return std::nullopt;
    return area_;
}

}  // namespace engine
