// The record an analytics event is written from; members in this order.
#pragma once

#include <string>

namespace tessery {

struct AnalyticsRequest {
    std::string eventName;
    // The properties, pre-formatted by OurAnalytics::ConvertDictToString.
    std::string custom_params;

    template <class Self, class Visit>
    static void VisitFields(Self& self, Visit&& field) {
        field("eventName", self.eventName);
        field("custom_params", self.custom_params);
    }
};

}  // namespace tessery
