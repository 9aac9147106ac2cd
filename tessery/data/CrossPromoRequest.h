// The cross-promotion in force: the button's image variant and the promoted app's link.
#pragma once

#include <string>

#include "tessery/data/AB_Request.h"

namespace tessery {

struct CrossPromoRequest : AB_Request {
    std::string appUrl;

    template <class Self, class Visit>
    static void VisitFields(Self& self, Visit&& field) {
        AB_Request::VisitFields(self, field);
        field("appUrl", self.appUrl);
    }
};

}  // namespace tessery
