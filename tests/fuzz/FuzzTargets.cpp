/*
 * Holds the table that ties the fuzz entries to their names, seed folders and file extensions, for
 * whichever program runs them.
 */
#include "tests/fuzz/FuzzTarget.h"

namespace tessery::fuzz {

namespace {
const std::filesystem::path kGoImages = "/usr/share/go-1.19/src/image";
const std::filesystem::path kPixbufImages = "/usr/libexec/installed-tests/gdk-pixbuf";
const std::filesystem::path kAssets = std::filesystem::path(TESSERY_SOURCE_DIR) / "assets";
}  // namespace

const std::vector<FuzzTarget>& FuzzTargets() {
    // Built on the first call and shared afterwards. It copies the path constants above, so that
    // call must come after they are initialised, not from another file's static initialiser.
    static const std::vector<FuzzTarget> targets = {
        {"png", FuzzPngDecode, {kGoImages, kPixbufImages, kAssets / "drawings"}, {".png"}},
        {"jpeg", FuzzJpegDecode, {kGoImages, kPixbufImages}, {".jpg", ".jpeg"}},
        {"json-record", FuzzJsonRecord, {kAssets / "data"}, {".json"}},
        {"remote-config", FuzzRemoteConfig, {kAssets / "data"}, {".json"}},
        {"color-catalogue", FuzzColorCatalogue, {kAssets / "data" / "colors"}, {".json"}},
        {"animation-asset", FuzzAnimationAsset, {kAssets}, {".json"}},
        {"stroke-history", FuzzStrokeHistory, {}, {".jsonl"}},
    };
    return targets;
}

}  // namespace tessery::fuzz
