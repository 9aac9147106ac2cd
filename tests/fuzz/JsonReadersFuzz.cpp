// The JSON readers: any text reads or is refused with an error, whatever its depth or numbers.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/net/JsonUtility.h"
#include "engine/services/RemoteConfigService.h"
#include "tessery/data/AnimationAsset.h"
#include "tessery/data/ColorsAsset.h"
#include "tessery/replay/StrokeHistory.h"
#include "tests/fuzz/FuzzTarget.h"

namespace tessery::fuzz {

namespace {

// The shape of the services' answers: text, numbers of several widths, a nested record.
struct Inner {
    std::string image;
    uint8_t level = 0;
    template <class Self, class Visit>
    static void VisitFields(Self& self, Visit&& field) {
        field("image", self.image);
        field("level", self.level);
    }
};
struct Answer {
    int32_t status = 0;
    std::string message;
    float ratio = 0;
    long long big = 0;
    bool flag = false;
    Inner data;
    template <class Self, class Visit>
    static void VisitFields(Self& self, Visit&& field) {
        field("status", self.status);
        field("message", self.message);
        field("ratio", self.ratio);
        field("big", self.big);
        field("flag", self.flag);
        field("data", self.data);
    }
};

std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

}  // namespace

int FuzzJsonRecord(const uint8_t* data, size_t size) {
    try {
        const auto answer = engine::JsonUtility::FromJson<Answer>(Text(data, size));
        // What was read writes out and reads back the same.
        const auto again = engine::JsonUtility::FromJson<Answer>(engine::JsonUtility::ToJson(answer));
        if (again.status != answer.status || again.data.level != answer.data.level || again.big != answer.big)
            std::abort();
    } catch (const engine::JsonException&) {}
    return 0;
}

int FuzzRemoteConfig(const uint8_t* data, size_t size) {
    const engine::RuntimeConfig config(engine::ConfigOrigin::Remote, Text(data, size));
    for (const char* key : {"google_crosspromo", "google_other_event", "a"}) {
        config.GetJson(key);
        config.GetString(key);
        config.GetBool(key);
    }
    return 0;
}

namespace {
// Readers that read files get each input as one, private to this process.
std::filesystem::path WriteInput(const char* kind, const uint8_t* data, size_t size) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("tessery-fuzz-" + std::string(kind) + "-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return file;
}
}  // namespace

int FuzzColorCatalogue(const uint8_t* data, size_t size) {
    const auto file = WriteInput("colors", data, size);
    try {
        auto catalogue = ColorsAsset::Load(file);
        catalogue->GenerateSubColorsIfAny();
        catalogue->ResetIds();
    } catch (const std::exception&) {}
    std::filesystem::remove(file);
    return 0;
}

int FuzzStrokeHistory(const uint8_t* data, size_t size) {
    const auto file = WriteInput("history", data, size);
    const StrokeHistory history(file);
    // What was read is kept, the damaged rest dropped: a second read finds the same entries.
    const auto entries = history.Read();
    if (history.Read().size() != entries.size()) std::abort();
    std::filesystem::remove(file);
    return 0;
}

int FuzzAnimationAsset(const uint8_t* data, size_t size) {
    try {
        AnimationAsset::FromJson(std::string(Text(data, size)), "fuzz");
    } catch (const std::exception&) {}
    return 0;
}

}  // namespace tessery::fuzz
