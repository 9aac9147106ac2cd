// Opening a 2048^2 drawing: decode of the line art file, the texture load (decode bottom row first
// and upload), the working copy the bucket keeps, and the upload, beside stb_image and libpng doing
// the same with the same file and a plain copy of the same bytes.
#define STB_IMAGE_IMPLEMENTATION
#include <png.h>
#include <stb_image.h>

#include <cstring>

#include "bench/Comparison.h"
#include "bench/Drawing2048.h"
#include "bench/GpuSetup.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/Texture2D.h"
#include "engine/graphics/TextureFormat.h"
#include "engine/graphics/gl/GLTexture.h"
#include "tessery/other/CodedPixel.h"
#include "tessery/other/RedBytes.h"

namespace {

using engine::Ref;
using engine::Texture2D;

// libpng's simplified reader; a negative stride lays the rows bottom-up.
void LibpngDecode(const std::vector<uint8_t>& file, std::vector<uint8_t>& pixels, bool bottomRowFirst) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&image, file.data(), file.size());
    image.format = PNG_FORMAT_RGBA;
    const auto stride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    png_image_finish_read(&image, nullptr, pixels.data(), bottomRowFirst ? -stride : stride, nullptr);
    benchmark::DoNotOptimize(pixels.data());
}

// The line art as an RGBA PNG, or as a grey one (its reds) as the shipped pages are.
std::vector<uint8_t> LibpngFile(const bench::LineArt& art, bool grey = false) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = uint32_t(art.side);
    image.format = grey ? PNG_FORMAT_GRAY : PNG_FORMAT_RGBA;
    std::vector<uint8_t> reds;
    if (grey)
        for (const auto& p : art.pixels) reds.push_back(p.r);
    std::vector<uint8_t> out(art.pixels.size() * 8);
    png_alloc_size_t bytes = out.size();
    const void* pixels = grey ? static_cast<const void*>(reds.data()) : art.pixels.data();
    if (!png_image_write_to_memory(&image, out.data(), &bytes, 0, pixels, 0, nullptr))
        throw std::runtime_error("libpng could not write the line art");
    out.resize(bytes);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    bench::OpenHeadlessWindow();
    const bench::LineArt art = bench::MakeLineArt(bench::Region::Page, 2048);
    const std::vector<uint8_t> file = LibpngFile(art);
    const size_t bytes = art.pixels.size() * 4;
    Ref<Texture2D> lineArt = Texture2D::Create(art.side, art.side);
    lineArt->LoadImage(file);
    auto ms = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); };

    ms(benchmark::RegisterBenchmark("open/decode/ours", [&](benchmark::State& st) {
        for (auto _ : st) benchmark::DoNotOptimize(engine::ImageCodec::Decode(file).pixels.data());
    }));
    ms(benchmark::RegisterBenchmark("open/decode/stb_image", [&](benchmark::State& st) {
        for (auto _ : st) {
            int w = 0, h = 0, n = 0;
            stbi_uc* pixels = stbi_load_from_memory(file.data(), int(file.size()), &w, &h, &n, 4);
            benchmark::DoNotOptimize(pixels);
            stbi_image_free(pixels);
        }
    }));
    ms(benchmark::RegisterBenchmark("open/decode/libpng", [&](benchmark::State& st) {
        std::vector<uint8_t> pixels(bytes);
        for (auto _ : st) LibpngDecode(file, pixels, false);
    }));
    ms(benchmark::RegisterBenchmark("open/load_image_with_upload/ours", [&](benchmark::State& st) {
        for (auto _ : st) lineArt->LoadImage(file);
    }));
    // The baselines flip the rows, as a texture wants them, and upload.
    engine::gl::GLTexture texture;
    ms(benchmark::RegisterBenchmark("open/load_image_with_upload/stb_image", [&](benchmark::State& st) {
        stbi_set_flip_vertically_on_load(1);
        for (auto _ : st) {
            int w = 0, h = 0, n = 0;
            stbi_uc* pixels = stbi_load_from_memory(file.data(), int(file.size()), &w, &h, &n, 4);
            texture.Upload(w, h, engine::TextureFormat::RGBA32, pixels);
            stbi_image_free(pixels);
        }
        stbi_set_flip_vertically_on_load(0);
    }));
    ms(benchmark::RegisterBenchmark("open/load_image_with_upload/libpng", [&](benchmark::State& st) {
        for (auto _ : st) {
            std::vector<uint8_t> pixels(bytes);
            LibpngDecode(file, pixels, true);
            texture.Upload(art.side, art.side, engine::TextureFormat::RGBA32, pixels.data());
        }
    }));
    // A grey file, as the shipped pages are, decoded straight to a byte a pixel; beside it the same
    // file decoded to four bytes and turned grey, as opening did before.
    const std::vector<uint8_t> greyFile = LibpngFile(art, true);
    ms(benchmark::RegisterBenchmark("open/grey_file/ours", [&](benchmark::State& st) {
        for (auto _ : st) benchmark::DoNotOptimize(engine::ImageCodec::Decode(greyFile, true, true).pixels.data());
    }));
    ms(benchmark::RegisterBenchmark("open/grey_file/four_bytes_then_grey", [&](benchmark::State& st) {
        for (auto _ : st) {
            const auto rgba = engine::ImageCodec::Decode(greyFile, true);
            std::vector<uint8_t> grey(rgba.pixels.size() / 4);
            benchmark::DoNotOptimize(engine::PixelFormat::CopyRedOfGrey(rgba.pixels.data(), grey.size(), grey.data()));
        }
    }));
    // The bucket's working copy, two bytes a pixel, made from the line art's reds.
    ms(benchmark::RegisterBenchmark("open/working_copy/ours", [&](benchmark::State& st) {
        for (auto _ : st) benchmark::DoNotOptimize(tessery::CodedPixel::WorkingCopyOf(tessery::RedBytes::Of(*lineArt)));
    }));
    ms(benchmark::RegisterBenchmark("open/working_copy/memcpy_floor",
                                    [&](benchmark::State& st) { bench::CopyFloor(st, bytes / 2); }));
    ms(benchmark::RegisterBenchmark("open/upload/ours", [&](benchmark::State& st) {
        for (auto _ : st) lineArt->Apply();
    }));
    ms(benchmark::RegisterBenchmark("open/upload/memcpy_floor",
                                    [&](benchmark::State& st) { bench::CopyFloor(st, bytes); }));
    return bench::RunComparisons(argc, argv);
}
