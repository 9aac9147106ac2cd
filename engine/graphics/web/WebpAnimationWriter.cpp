// The page's twin: a page makes no time-lapse films (their maker is a program of its own, which a
// page cannot start), so the WebP encoder stays out of the page.
#include "engine/graphics/WebpAnimationWriter.h"

#include <stdexcept>

namespace engine {

WebpAnimationWriter::WebpAnimationWriter(int, int) : width_(0), height_(0) {
    throw std::runtime_error("time-lapse films are not made in a browser");
}

WebpAnimationWriter::~WebpAnimationWriter() = default;

void WebpAnimationWriter::AddFrame(std::span<const uint8_t>, bool, int) {}

std::vector<uint8_t> WebpAnimationWriter::Finish() { return {}; }

}  // namespace engine
