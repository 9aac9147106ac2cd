// The picture part of a line-art service response.
#pragma once

#include <string>

namespace tessery {

struct ImageData {
    // The address of the generated picture.
    std::string image;

    template <class Self, class Visit>
    static void VisitFields(Self& self, Visit&& field) {
        field("image", self.image);
    }
};

}  // namespace tessery
