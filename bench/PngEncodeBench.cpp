// Saving a colour layer: the engine's PNG writer (unfiltered rows, fast deflate) against libspng's
// encoder at its defaults, on a 2048 x 2048 flat layer and on noise. Compare the times side by side.
#include <benchmark/benchmark.h>
#include <spng.h>

#include <random>

#include "engine/graphics/PngCodec.h"

namespace {

using engine::RgbaImage;

RgbaImage Layer(bool noise) {
    RgbaImage image{2048, 2048, std::vector<uint8_t>(size_t(2048) * 2048 * 4, 255)};
    if (noise) {
        std::mt19937 rng(1);
        for (auto& b : image.pixels) b = static_cast<uint8_t>(rng());
    }
    return image;
}

void EngineWriter(benchmark::State& state) {
    const RgbaImage image = Layer(state.range(0) != 0);
    size_t bytes = 0;
    for (auto _ : state) bytes = engine::PngCodec::Encode(image).size();
    state.counters["file_bytes"] = double(bytes);
}

void SpngBaseline(benchmark::State& state) {
    const RgbaImage image = Layer(state.range(0) != 0);
    size_t bytes = 0;
    for (auto _ : state) {
        spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
        spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
        spng_ihdr ihdr{2048, 2048, 8, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 0, 0, 0};
        spng_set_ihdr(ctx, &ihdr);
        spng_encode_image(ctx, image.pixels.data(), image.pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
        int error = 0;
        void* out = spng_get_png_buffer(ctx, &bytes, &error);
        free(out);
        spng_ctx_free(ctx);
    }
    state.counters["file_bytes"] = double(bytes);
}

}  // namespace

BENCHMARK(EngineWriter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SpngBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
