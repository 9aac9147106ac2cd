// One remote interface element's variant: `key` names the variant, `link` is the HTTPS address
// of its PNG image.
#pragma once

#include <string>

namespace tessery {

struct AB_Request {
    std::string key;
    std::string link;

    template <class Self, class Visit>
    static void VisitFields(Self& self, Visit&& field) {
        field("key", self.key);
        field("link", self.link);
    }
};

}  // namespace tessery
