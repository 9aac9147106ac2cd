/*
 * Exercises a single audio source: its clamped settings, playback of its clip and of one-shots,
 * copying, volume tweens, and its behaviour when the device closes or cannot be opened. NewSource
 * gives each test a source that does not start by itself, and Tone supplies a clip whose length
 * suits the test. Thirty-second tones keep sounding throughout, while the short ones are meant to
 * run out as frames are stepped. The silent fixture at the end replaces the device with one that
 * does not exist, so playback is timed by the game clock.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSourceTweens.h"
#include "engine/audio/al/AlDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::Ref;

// The sample count is the length times 8000, cut to a whole number, so 0.5 s gives 4000 samples.
Ref<AudioClip> Tone(float seconds, std::string name = "tone") {
    const int rate = 8000;
    std::vector<float> samples(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i % 40 < 20) ? 0.3f : -0.3f;
    return AudioClip::Create(std::move(name), samples, 1, rate);
}

class AudioSourceTest : public tessery::testing::EngineTest {
protected:
    Ref<AudioSource> NewSource() {
        auto go = engine::GameObject::Create("Audio");
        auto source = go->AddComponent<AudioSource>();
        // The new source has no clip yet, so nothing could have started before this line. Clearing
        // the flag leaves starting to the test's own Play calls.
        source->playOnAwake = false;
        return source;
    }
};

TEST_F(AudioSourceTest, VolumeIsKeptWithinZeroAndOne) {
    auto source = NewSource();
    const struct { float given, kept; } cases[] = {{-0.5f, 0.f}, {0.f, 0.f}, {0.3f, 0.3f}, {1.f, 1.f}, {1.7f, 1.f}};
    for (auto c : cases) {
        source->SetVolume(c.given);
        EXPECT_FLOAT_EQ(source->volume(), c.kept) << c.given;
    }
}

TEST_F(AudioSourceTest, PlaysAndStopsItsClipAndOneShots) {
    auto source = NewSource();
    source->Play();
    EXPECT_FALSE(source->isPlaying()) << "no clip, nothing to play";

    source->SetClip(Tone(30));
    source->SetLoop(true);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    source->PlayOneShot(Tone(30, "shot"), 0.5f);
    EXPECT_TRUE(source->isPlaying()) << "a one-shot counts as playing";
    EXPECT_FALSE(source->clip()->name == "shot") << "a one-shot leaves the clip alone";
    // Stop ends one-shots as well as the source's own clip.
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ChangingOrDestroyingTheClipEndsPlayback) {
    auto source = NewSource();
    auto first = Tone(30);
    source->SetClip(first);
    source->Play();
    source->SetClip(first);
    EXPECT_TRUE(source->isPlaying()) << "the same clip again changes nothing";
    source->SetClip(Tone(30, "other"));
    EXPECT_FALSE(source->isPlaying());

    source->Play();
    // The source keeps its reference to the clip but must treat it as gone: playback ends at once
    // and a later Play does nothing.
    engine::Destroy(source->clip());
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeAndDisabling) {
    auto go = engine::GameObject::Create("Audio");
    // Adding the source to an inactive object puts off its awake step until SetActive(true), which
    // leaves time to give it a clip first.
    go->SetActive(false);
    auto source = go->AddComponent<AudioSource>();
    source->SetClip(Tone(30));
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, CopyKeepsSettingsNotPlayback) {
    auto source = NewSource();
    source->SetClip(Tone(30));
    source->SetVolume(0.25f);
    source->SetPitch(1.5f);
    source->SetLoop(true);
    source->Play();
    auto copy = std::dynamic_pointer_cast<AudioSource>(source->Clone());
    EXPECT_EQ(copy->clip(), source->clip());
    EXPECT_FLOAT_EQ(copy->volume(), 0.25f);
    EXPECT_FLOAT_EQ(copy->pitch(), 1.5f);
    EXPECT_TRUE(copy->loop());
    // NewSource cleared this flag, so the copy must carry over the cleared value. Playback is
    // state of the original alone.
    EXPECT_FALSE(copy->playOnAwake);
    EXPECT_FALSE(copy->isPlaying());
}

TEST_F(AudioSourceTest, VolumeTweenEndsClampedAndDiesWithItsSource) {
    auto source = NewSource();
    engine::AudioSourceTweens::Fade(source, -0.5f, 1.f).SetEase(engine::Ease::Linear);
    Step(15);
    // From the starting volume of 1 the tween covers -1.5 in one second, so 15 frames, or 0.25 s,
    // give 1 - 0.375 = 0.625.
    EXPECT_NEAR(source->volume(), 0.625f, 1e-4f);
    Step(30);
    // At 45 frames the raw value is 1 - 1.125 = -0.125, which the source holds at 0. The tween
    // still has a quarter of a second to run.
    EXPECT_FLOAT_EQ(source->volume(), 0.f) << "the source keeps its volume within 0..1";
    EXPECT_TRUE(engine::Tweens::IsTweening(source.get()));

    engine::Destroy(source->gameObject());
    // One more frame lets the tween system drop the tween whose target is gone.
    Step();
    EXPECT_FALSE(engine::Tweens::IsTweening(source.get()));
}

TEST_F(AudioSourceTest, SourcesAndClipsOutliveAClosedDevice) {
    auto source = NewSource();
    auto clip = Tone(30);
    source->SetClip(clip);
    source->SetLoop(true);
    source->SetVolume(0.4f);
    source->Play();
    ASSERT_NE(clip->BufferId(), 0u);

    engine::al::AlDevice::Close();
    // Asking for the buffer opens the device again and uploads the samples, so a clip must keep
    // its samples after the first upload.
    EXPECT_NE(clip->BufferId(), 0u) << "the clip uploads again to the reopened device";
    source->Play();
    EXPECT_TRUE(engine::al::AlDevice::IsOpen());
    EXPECT_TRUE(source->isPlaying());
    // The volume lives in the source object, so it survives the loss of the device.
    EXPECT_FLOAT_EQ(source->volume(), 0.4f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

// No device at all: one warning, and sources keep time by the game clock.
class SilentAudioTest : public AudioSourceTest {
protected:
    void SetUp() override {
        AudioSourceTest::SetUp();
        // The name is set before closing, so the next attempt to open the device uses it and
        // fails.
        engine::al::AlDevice::SetDeviceName("no such audio device");
        engine::al::AlDevice::Close();
        // This counts every warning logged, whatever its subject, so an unrelated one would also
        // upset the expected total of 1.
        listener_ = engine::Log::AddListener(
            [this](engine::LogLevel level, std::string_view) { warnings_ += level == engine::LogLevel::Warning; });
    }
    void TearDown() override {
        // The listener captures this fixture, so it must be gone before the fixture is destroyed.
        engine::Log::RemoveListener(listener_);
        // Sources go before the device closes.
        engine::GlobalState::ResetAll();
        engine::al::AlDevice::SetDeviceName("");
        engine::al::AlDevice::Close();
        AudioSourceTest::TearDown();
    }
    int warnings_ = 0;

private:
    int listener_ = 0;
};

TEST_F(SilentAudioTest, RunsSilentWithOneWarning) {
    auto once = NewSource();
    once->SetClip(Tone(0.5f));
    once->Play();
    auto looping = NewSource();
    looping->SetClip(Tone(0.5f));
    looping->SetLoop(true);
    looping->Play();
    looping->PlayOneShot(Tone(0.2f));

    EXPECT_FALSE(engine::al::AlDevice::IsOpen());
    // Three sounds were started on two sources, yet the failed opening is reported just once.
    EXPECT_EQ(warnings_, 1);
    EXPECT_TRUE(once->isPlaying());
    // 36 frames outlast the 0.5 s clip. The looping source has passed its clip's end too and must
    // carry on.
    Step(36);  // 0.6 s
    EXPECT_FALSE(once->isPlaying()) << "a clip that does not loop ends after its length";
    EXPECT_TRUE(looping->isPlaying());
    once->SetPitch(2.f);
    once->Play();
    Step(18);  // 0.3 s: the half-second clip lasts 0.25 s at twice the speed
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(warnings_, 1);
}

}  // namespace
