// A headless run whose audio goes to OpenAL Soft's wave-file writer: after a drawing opens, the
// written file holds the music. The back end is picked when OpenAL first starts, so this test
// needs a process of its own (ctest runs every test alone).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/al/AlDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/GlobalState.h"
#include "engine/storage/AssetDirectory.h"
#include "tessery/controllers/AudioController.h"
#include "tessery/controllers/PlayerPrefsController.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::AudioClip;

class MusicWaveOutputTest : public tessery::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        wave_ = dataDir() / "output.wav";
        const auto conf = dataDir() / "alsoft.conf";
        std::ofstream(conf)
            << "[general]\ndrivers=wave\nsample-type=int16\nfrequency=44100\nchannels=stereo\n[wave]\nfile="
            << wave_.string() << "\n";
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        engine::al::AlDevice::Close();
    }
    void TearDown() override {
        // Sources go before the device closes.
        engine::GlobalState::ResetAll();
        engine::al::AlDevice::Close();
        EngineTest::TearDown();
    }

    // The writer mixes in real time: wait, bounded, until it has written `seconds` of sound.
    bool WaitForWrittenAudio(float seconds) {
        const auto bytes = static_cast<std::uintmax_t>(seconds * 44100 * 2 * 2);
        for (int i = 0; i < 500; ++i) {
            std::error_code ec;
            if (std::filesystem::file_size(wave_, ec) > bytes) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    std::filesystem::path wave_;
};

float Peak(const std::vector<float>& samples, size_t from) {
    float peak = 0;
    for (size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

TEST_F(MusicWaveOutputTest, WrittenOutputHoldsTheMusicAfterADrawingOpens) {
    auto go = engine::GameObject::Create("Audio");
    auto audio = go->AddComponent<tessery::AudioController>();
    audio->playerPrefsController = go->AddComponent<tessery::PlayerPrefsController>();
    audio->backgroundAudioClip = AudioClip::Load(engine::AssetDirectory::Resolve("sounds/music.ogg"));
    ASSERT_TRUE(audio->backgroundAudioClip);
    Step();

    audio->UpdateMusicVolume(1, 4, false, engine::Ease::InQuint);
    ASSERT_TRUE(engine::al::AlDevice::IsOpen()) << "the wave writer opens as the audio device";
    Step(250);
    ASSERT_FLOAT_EQ(audio->musicAudioSources.at(0)->volume(), 0.5f);
    ASSERT_TRUE(WaitForWrittenAudio(1.5f)) << "no wave output at " << wave_;

    engine::GlobalState::ResetAll();
    engine::al::AlDevice::Close();  // finishes the file's header
    auto written = AudioClip::Load(wave_);
    ASSERT_TRUE(written);
    const auto samples = written->GetData();
    EXPECT_GT(Peak(samples, samples.size() / 2), 0.05f) << "the music is audible in the output";
}

}  // namespace
