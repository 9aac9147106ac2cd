/*
 * Checks how audio clips are decoded from files or built from floats, and what is left of them
 * once destroyed. WriteWav lays down a header and raw samples in the fixture's data folder,
 * AudioClip::Load reads them back, and the expectations compare format, length and interleaved
 * float data. Shipped Ogg files are compressed, so they are only checked for a plausible length
 * and loudness. Failures come in two forms: an unreadable file gives an empty result, while a bad
 * layout passed to Create throws.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/storage/AssetDirectory.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::AudioClip;

// Bytes go out in the host's own order, which matches the little-endian fields of a WAV file only
// on a little-endian machine.
void Put32(std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); }
void Put16(std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); }

// A 16-bit PCM WAV file, written by hand so the decoder is checked against known bytes.
void WriteWav(const std::filesystem::path& path, const std::vector<int16_t>& samples, int channels, int rate) {
    std::ofstream out(path, std::ios::binary);
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size counts everything after this field: 4 bytes for "WAVE", 24 for the format
    // chunk, 8 for the data chunk's header, then the samples.
    Put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, static_cast<uint32_t>(rate));
    Put32(out, static_cast<uint32_t>(rate * channels * 2));
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

float Peak(const std::vector<float>& data) {
    float peak = 0;
    for (float v : data) peak = std::max(peak, std::abs(v));
    return peak;
}

class AudioClipTest : public tessery::testing::EngineTest {};

TEST_F(AudioClipTest, DecodesWavSamplesExactly) {
    const auto path = dataDir() / "tone.wav";
    // Six values over two channels make three frames, hence samples() of 3 and a GetData size of
    // 6.
    WriteWav(path, {0, 16384, -16384, 32767, -32767, 1000}, 2, 8000);

    auto clip = AudioClip::Load(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "tone");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(clip->samples(), 3);
    EXPECT_FLOAT_EQ(clip->length(), 3.f / 8000.f);
    const auto data = clip->GetData();
    ASSERT_EQ(data.size(), 6u);
    EXPECT_FLOAT_EQ(data[1], 16384 / 32767.f);
    EXPECT_FLOAT_EQ(data[3], 1.f);
    EXPECT_FLOAT_EQ(data[4], -1.f);
}

TEST_F(AudioClipTest, DecodesTheShippedOggSounds) {
    for (const char* name : {"sounds/music.ogg", "sounds/fill.ogg"}) {
        SCOPED_TRACE(name);
        auto clip = AudioClip::Load(engine::AssetDirectory::Resolve(name));
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->length(), 0.05f);
        EXPECT_GT(Peak(clip->GetData()), 0.05f);
        EXPECT_NE(clip->BufferId(), 0u) << "uploads to the null device";
    }
}

TEST_F(AudioClipTest, MissingOrBrokenFileGivesNone) {
    std::ofstream(dataDir() / "broken.wav") << "RIFF but not really a wave file";
    // The temporary stream is destroyed at once, which leaves a file of zero bytes.
    std::ofstream(dataDir() / "empty.ogg");
    for (const char* name : {"missing.wav", "broken.wav", "empty.ogg"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(AudioClip::Load(dataDir() / name));
    }
}

TEST_F(AudioClipTest, CreateClampsSamplesAndChecksTheLayout) {
    auto clip = AudioClip::Create("made", {0.5f, 2.f, -3.f}, 1, 100);
    const auto data = clip->GetData();
    EXPECT_NEAR(data[0], 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(data[1], 1.f);
    EXPECT_FLOAT_EQ(data[2], -1.f);
    EXPECT_FLOAT_EQ(clip->length(), 0.03f);
    // Six values divide evenly into three channels, so it is the channel count itself that is
    // refused.
    EXPECT_THROW(AudioClip::Create("surround", std::vector<float>(6), 3, 100), std::invalid_argument);
    EXPECT_THROW(AudioClip::Create("still", std::vector<float>(2), 1, 0), std::invalid_argument);
}

TEST_F(AudioClipTest, DestroyedClipHoldsNothing) {
    auto clip = AudioClip::Create("made", std::vector<float>(100, 0.1f), 1, 100);
    ASSERT_NE(clip->BufferId(), 0u);
    engine::Destroy(clip);
    EXPECT_FALSE(engine::IsAlive(clip));
    // The local reference still keeps the object in memory, so its members can be called after
    // Destroy.
    EXPECT_TRUE(clip->GetData().empty());
    EXPECT_EQ(clip->BufferId(), 0u);
}

}  // namespace
