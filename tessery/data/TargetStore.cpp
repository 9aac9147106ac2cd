/*
 * Converts between the target store and text; setting texts are matched exactly, including case,
 * so "amazonstore" ends up as GoogleStore, just as an empty text does.
 */
#include "tessery/data/TargetStore.h"

namespace tessery {

std::string StoreName(TargetStore store) {
    switch (store) {
        case TargetStore::GoogleStore: return "google";
        case TargetStore::AmazonStore: return "amazon";
        case TargetStore::AppStore: return "apple";
    }
    return "unknown";
}

TargetStore TargetStoreFromSetting(const std::string& text) {
    if (text == "AmazonStore" || text == "1") return TargetStore::AmazonStore;
    if (text == "AppStore" || text == "2") return TargetStore::AppStore;
    return TargetStore::GoogleStore;
}

}  // namespace tessery
