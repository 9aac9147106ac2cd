/*
 * Runs the audio controller on a real game object and watches the three kinds of source it makes:
 * music, effects and brushes. StartController wires the preferences and clips and steps one frame,
 * which lets the controller create its sources, so it must come before any use of music() or the
 * other sources. Fades are driven by stepping the game clock, while the clips themselves sound in
 * real time. Mute switches pass through the controller into the stored preferences, and the tests
 * check both ends.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "tessery/brushes/FloodFillBrush.h"
#include "tessery/controllers/AudioController.h"
#include "tessery/controllers/PlayerPrefsController.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::AudioClip;
using engine::Ease;
using engine::Ref;
using tessery::AudioController;
using tessery::BrushSoundSettings;

// Long enough to keep sounding on the real-time null device for the whole test.
Ref<AudioClip> Tone(const char* name) {
    // 240000 samples at 8000 Hz give 30 seconds. The wave flips sign every 20 samples, so one
    // period is 40 samples, a 200 Hz square wave.
    std::vector<float> samples(8000 * 30);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i % 40 < 20) ? 0.3f : -0.3f;
    return AudioClip::Create(name, samples, 1, 8000);
}

// Left with its default settings this stands for a brush without sound. The fixture fills in the
// settings of its own copy in SetUp.
struct TestBrush : tessery::ISoundingBrush {
    BrushSoundSettings settings;
    const BrushSoundSettings& SoundSettings() const override { return settings; }
};

class AudioControllerTest : public tessery::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The pitch range and speed threshold set here are the ones the expected values in the
        // speed test are worked out from.
        brush.settings.hasSound = true;
        brush.settings.brushSound = Tone("brush");
        brush.settings.slowSpeedThreshold = 0.3f;
        brush.settings.minPitch = 0.8f;
        brush.settings.maxPitch = 1.f;
    }

    // A new run: the controller starts on the first frame, reading whatever is stored.
    void StartController(const std::function<void(AudioController&)>& configure = {}) {
        // Everything is assigned before the Step, because the controller reads its fields when it
        // starts on that frame. A change made through configure therefore still takes effect,
        // while one made after this call may come too late for the start.
        auto go = engine::GameObject::Create("Audio");
        prefs = go->AddComponent<tessery::PlayerPrefsController>();
        audio = go->AddComponent<AudioController>();
        audio->playerPrefsController = prefs;
        audio->backgroundAudioClip = Tone("music");
        if (configure) configure(*audio);
        Step();
    }
    // Adding 0.5 rounds to the nearest frame at 60 frames a second. Without it, a product that
    // lands just under a whole number, such as 2.9999 for 0.05 s, would lose a frame.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.f + 0.5f)); }
    // The controller's first source plays the background clip. at() throws if the controller has
    // not started yet, rather than reading past the end.
    engine::AudioSource& music() { return *audio->musicAudioSources.at(0); }
    // The first argument is a share of the controller's music volume, not the volume itself: 1
    // ends at 0.5 in these tests. The second is the fade time in seconds.
    void OpenDrawing() { audio->UpdateMusicVolume(1, 4, false, Ease::InQuint); }
    void LeaveDrawing(bool stopIfVolumeIsLow = false) {
        audio->UpdateMusicVolume(0, 4, stopIfVolumeIsLow, Ease::OutQuint);
    }

    Ref<tessery::PlayerPrefsController> prefs;
    Ref<AudioController> audio;
    TestBrush brush;
};

TEST_F(AudioControllerTest, StartMakesSilentSourcesOnItsObject) {
    StartController();
    ASSERT_TRUE(audio->wasInitializedBefore);
    ASSERT_EQ(audio->musicAudioSources.size(), 1u);
    EXPECT_EQ(music().clip(), audio->backgroundAudioClip);
    EXPECT_TRUE(music().loop());
    EXPECT_FLOAT_EQ(music().volume(), 0.f);
    EXPECT_FALSE(music().isPlaying()) << "no music before the first drawing opens";
    EXPECT_FALSE(audio->effectsAudioSource->loop());
    EXPECT_FALSE(audio->brushesAudioSource->loop());
    EXPECT_FLOAT_EQ(audio->effectsAudioSource->volume(), audio->effectsSoundsVolume);
    EXPECT_FLOAT_EQ(audio->brushesAudioSource->volume(), audio->brushesSoundsVolume);
    // One music source, one for effects and one for brushes, all on the controller's own object.
    EXPECT_EQ(audio->gameObject()->GetComponents<engine::AudioSource>().size(), 3u);
}

TEST_F(AudioControllerTest, CopyFromATemplateUsesTheCopiedPreferences) {
    auto templ = engine::GameObject::CreateTemplate("Audio");
    auto templAudio = templ->AddComponent<AudioController>();
    templAudio->playerPrefsController = templ->AddComponent<tessery::PlayerPrefsController>();
    // The controller's reference must be redirected to the copy's own preferences component. If it
    // still pointed into the template, the copy would share the template's component.
    auto copy = engine::Instantiate(templ);
    auto copyAudio = copy->GetComponent<AudioController>();
    EXPECT_EQ(copyAudio->playerPrefsController, copy->GetComponent<tessery::PlayerPrefsController>());
    EXPECT_NE(copyAudio->playerPrefsController, templAudio->playerPrefsController);
}

TEST_F(AudioControllerTest, OpeningADrawingRaisesTheMusicToMusicVolume) {
    StartController();
    OpenDrawing();
    EXPECT_TRUE(music().isPlaying());
    StepSeconds(2);
    // Half of the 4 seconds gives 0.5 to the fifth power, 0.03125, times the music volume of 0.5:
    // about 0.0156.
    EXPECT_NEAR(music().volume(), 0.5f * 0.03125f, 1e-3f) << "quintic ease-in, half way";
    // Brings the total to 4.1 s, just past the end of the 4 second fade.
    StepSeconds(2.1f);
    EXPECT_FLOAT_EQ(music().volume(), 0.5f);
}

TEST_F(AudioControllerTest, FadeOutReachesSilenceWhileTheMusicKeepsPlaying) {
    StartController();
    OpenDrawing();
    StepSeconds(4.1f);
    LeaveDrawing();
    StepSeconds(0.5f);
    // The curve 1 - (1 - t)^5 passes one half at t of about 0.13, which is 0.52 s of 4. The checks
    // at 0.50 s and 0.55 s lie on either side of that moment, so the volume is expected at zero
    // long before the fade itself ends.
    EXPECT_GT(music().volume(), 0.f) << "the ease-out reaches one half at about 0.52 s";
    StepSeconds(0.05f);
    EXPECT_FLOAT_EQ(music().volume(), 0.f);
    StepSeconds(3.5f);
    // 0.5 + 0.05 + 3.5 s is 4.05 s, so the fade has finished. Silence alone does not stop the
    // source, since this fade was not asked to.
    EXPECT_FALSE(engine::Tweens::IsTweening(&music()));
    EXPECT_FLOAT_EQ(music().volume(), 0.f);
    EXPECT_TRUE(music().isPlaying());

    OpenDrawing();
    StepSeconds(4.1f);
    LeaveDrawing(true);
    StepSeconds(4.1f);
    EXPECT_FALSE(music().isPlaying()) << "a fade that asks for it stops the silent music";
}

TEST_F(AudioControllerTest, MutedMusicIsNotStartedButStillFaded) {
    StartController();
    audio->ChangeMusicMuteStatus(true);
    EXPECT_TRUE(prefs->IsMusicMuted());
    OpenDrawing();
    EXPECT_FALSE(music().isPlaying());
    StepSeconds(4.1f);
    // The fade runs even while muted, so the right volume is already in place when the music is
    // switched back on.
    EXPECT_FLOAT_EQ(music().volume(), 0.5f);

    audio->ChangeMusicMuteStatus(false);
    EXPECT_FALSE(prefs->IsMusicMuted());
    // Unmuting starts the source itself; no drawing has to be opened again.
    EXPECT_TRUE(music().isPlaying());
    EXPECT_FLOAT_EQ(music().volume(), 0.5f);
}

TEST_F(AudioControllerTest, MusicSwitchReachesEveryMusicSourceAndNothingElse) {
    StartController();
    audio->AddMusicSound(Tone("second"));
    ASSERT_EQ(audio->musicAudioSources.size(), 2u);
    EXPECT_TRUE(audio->musicAudioSources[1]->loop());
    EXPECT_FLOAT_EQ(audio->musicAudioSources[1]->volume(), 0.f);
    audio->PlayBrushSound(brush, 1);

    // No drawing was opened here, so the sources are silent and stopped until this call starts
    // them. Turning the switch off and on in turn shows it reaches the added source as well as the
    // first.
    audio->ChangeMusicMuteStatus(false);
    for (auto& source : audio->musicAudioSources) EXPECT_TRUE(source->isPlaying());
    audio->ChangeMusicMuteStatus(true);
    for (auto& source : audio->musicAudioSources) EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(audio->brushesAudioSource->isPlaying());
}

TEST_F(AudioControllerTest, NoMusicClipMeansFadesDoNothing) {
    // The clip is cleared before the first frame. The controller still makes a music source, which
    // music() relies on below, but the fade leaves its volume at zero.
    StartController([](AudioController& a) { a.backgroundAudioClip = nullptr; });
    OpenDrawing();
    StepSeconds(4.1f);
    EXPECT_FALSE(music().isPlaying());
    EXPECT_FLOAT_EQ(music().volume(), 0.f);
}

TEST_F(AudioControllerTest, BrushSoundFollowsTheFingersSpeed) {
    StartController([](AudioController& a) { a.brushesSoundsVolume = 0.5f; });
    // Volume is the speed, held to at most 1, times the brushes' volume of 0.5. Up to the
    // threshold of 0.3 the pitch climbs from minPitch towards maxPitch by the speed; above it the
    // pitch goes from maxPitch towards 1.
    const struct {
        float speed, maxPitch, volume, pitch;
    } cases[] = {
        {1.f, 1.f, 0.5f, 1.f},      // a fast stroke: full volume, pitch 1
        {1.5f, 1.f, 0.5f, 1.f},     // faster still is clamped to 1
        {0.2f, 1.f, 0.1f, 0.84f},   // slow: minPitch 0.8 + 0.2 x 0.2
        {0.3f, 1.f, 0.15f, 0.86f},  // at the threshold is still slow
        {0.5f, 1.2f, 0.25f, 1.1f},  // above it: maxPitch 1.2 + 0.5 x (1 - 1.2)
        {0.f, 1.f, 0.f, 0.8f},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.speed);
        // The same brush is changed between calls, so PlayBrushSound has to read the settings
        // afresh each time.
        brush.settings.maxPitch = c.maxPitch;
        audio->PlayBrushSound(brush, c.speed);
        EXPECT_TRUE(audio->brushesAudioSource->isPlaying());
        EXPECT_EQ(audio->brushesAudioSource->clip(), brush.settings.brushSound);
        EXPECT_NEAR(audio->brushesAudioSource->volume(), c.volume, 1e-5f);
        EXPECT_NEAR(audio->brushesAudioSource->pitch(), c.pitch, 1e-5f);
    }
}

TEST_F(AudioControllerTest, ABrushFindsTheControllerAsItsSoundPlayerUntilItIsDestroyed) {
    StartController();
    // This local brush hides the fixture's member of the same name. The controller must exist
    // beforehand, because the brush looks for it once, on Awake.
    auto brush = engine::GameObject::Create("Bucket")->AddComponent<tessery::FloodFillBrush>();
    ASSERT_TRUE(engine::IsAlive(brush->audioController)) << "found on Awake through the brushes' own interface";
    // The cast moves the pointer to the interface part of the controller, so both sides compare
    // the same address.
    EXPECT_EQ(brush->audioController.get(), static_cast<tessery::IBrushSoundPlayer*>(audio.get()));
    // Destroying the object takes its components with it, and the brush's reference has to notice
    // that without being cleared by hand.
    engine::Destroy(audio->gameObject());
    EXPECT_FALSE(engine::IsAlive(brush->audioController)) << "a destroyed controller reads as none";
}

TEST_F(AudioControllerTest, BrushWithoutSoundSilencesTheBrushSource) {
    StartController();
    audio->PlayBrushSound(brush, 1);
    TestBrush silent;
    // A brush without sound does more than skip its own: it also stops what the previous brush
    // left playing.
    audio->PlayBrushSound(silent, 1);
    EXPECT_FALSE(audio->brushesAudioSource->isPlaying());
}

TEST_F(AudioControllerTest, StoppingFadesTheBrushSoundOutThenStopsIt) {
    StartController();
    brush.settings.fadeDelay = 0.5f;
    audio->PlayBrushSound(brush, 1);
    audio->StopBrusheSound(brush);
    // Half of the 0.5 s fade, so the volume must lie strictly between silence and full. The next
    // 0.3 s pass its end.
    StepSeconds(0.25f);
    EXPECT_GT(audio->brushesAudioSource->volume(), 0.f);
    EXPECT_LT(audio->brushesAudioSource->volume(), 1.f);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(audio->brushesAudioSource->volume(), 0.f);
    EXPECT_FALSE(audio->brushesAudioSource->isPlaying());

    audio->PlayBrushSound(brush, 1);
    audio->StopBrusheSound(brush);
    StepSeconds(0.25f);
    // The new stroke starts halfway through the old fade. The 0.5 s that follow run well past the
    // point where that fade would have ended and stopped the source.
    audio->PlayBrushSound(brush, 1);
    StepSeconds(0.5f);
    EXPECT_TRUE(audio->brushesAudioSource->isPlaying()) << "a new stroke's sound outlives the old fade";
    EXPECT_FLOAT_EQ(audio->brushesAudioSource->volume(), 1.f);
}

TEST_F(AudioControllerTest, StrokeStartSoundOfABrushThatDoesNotPlayWhilePaintingIsNotCutShort) {
    StartController();
    brush.settings.doNotPlayWhilePainting = true;
    brush.settings.fadeDelay = 0.2f;
    audio->PlayBrushSound(brush, 1);
    // With doNotPlayWhilePainting set, stopping starts no fade: after 0.5 s, more than twice the
    // fade time, the sound still plays at full volume.
    audio->StopBrusheSound(brush);
    StepSeconds(0.5f);
    EXPECT_TRUE(audio->brushesAudioSource->isPlaying());
    EXPECT_FLOAT_EQ(audio->brushesAudioSource->volume(), 1.f);
}

TEST_F(AudioControllerTest, StoredEffectsSwitchSilencesEffectsAndBrushesFromTheFirstSound) {
    // A separate component writes the preference before any controller exists. StartController
    // then replaces prefs with a new component, which shows that the value travels through the
    // store and not through the object.
    prefs = std::make_shared<tessery::PlayerPrefsController>();
    // True means muted here, as it does for ChangeEffectsSoundStatus and ChangeMusicMuteStatus.
    prefs->SetSoundEffectsStatus(true);
    StartController();
    auto fill = Tone("fill");
    audio->PlayEffectSound(fill);
    EXPECT_FALSE(audio->effectsAudioSource->isPlaying());
    EXPECT_TRUE(audio->brushesAreMutes);
    audio->PlayBrushSound(brush, 1);
    EXPECT_FALSE(audio->brushesAudioSource->isPlaying());

    audio->ChangeEffectsSoundStatus(false);
    EXPECT_FALSE(prefs->IsSoundEffectsMuted());
    audio->PlayEffectSound(fill);
    EXPECT_TRUE(audio->effectsAudioSource->isPlaying());
    audio->PlayBrushSound(brush, 1);
    EXPECT_TRUE(audio->brushesAudioSource->isPlaying());

    // Switching effects off has to stop sounds already playing on both sources, not just refuse
    // later ones.
    audio->ChangeEffectsSoundStatus(true);
    EXPECT_TRUE(prefs->IsSoundEffectsMuted());
    EXPECT_FALSE(audio->effectsAudioSource->isPlaying());
    EXPECT_FALSE(audio->brushesAudioSource->isPlaying());
}

}  // namespace
