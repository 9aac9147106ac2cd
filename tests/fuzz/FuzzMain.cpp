// The libFuzzer program of one target: TESSERY_FUZZ_ENTRY names its entry function.
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return tessery::fuzz::TESSERY_FUZZ_ENTRY(data, size);
}
