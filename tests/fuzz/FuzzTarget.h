// Fuzz targets: one entry function per decoder and JSON reader, taking any bytes. Built with
// clang's libFuzzer when TESSERY_FUZZ is on (one program a target, FuzzMain.cpp); the unit suite
// runs every entry over its seed corpus and the inputs that once broke it (tests/fuzz/regressions).
// An entry returns 0; a fault is a crash, a sanitizer report, or an abort on a broken promise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tessery::fuzz {

using Entry = int (*)(const uint8_t* data, size_t size);

struct FuzzTarget {
    const char* name;  // also the folder of its inputs under tests/fuzz/regressions
    Entry entry;
    // Seed corpora from Debian packages the bootstrap installs, and from the package's own assets;
    // folders that are missing are skipped.
    std::vector<std::filesystem::path> seeds;
    std::vector<std::string> extensions;  // of the seed files taken, lower case
};

int FuzzPngDecode(const uint8_t* data, size_t size);
int FuzzJpegDecode(const uint8_t* data, size_t size);
int FuzzJsonRecord(const uint8_t* data, size_t size);
int FuzzRemoteConfig(const uint8_t* data, size_t size);
int FuzzColorCatalogue(const uint8_t* data, size_t size);
int FuzzAnimationAsset(const uint8_t* data, size_t size);
int FuzzStrokeHistory(const uint8_t* data, size_t size);

const std::vector<FuzzTarget>& FuzzTargets();

}  // namespace tessery::fuzz
