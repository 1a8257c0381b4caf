// The synthesized clips, and the OpenAL backend playing them (through OpenAL Soft's null device, which
// needs no sound card).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/Audio.h"
#include "scenes/art/Sounds.h"
#include "support/Harness.h"
#ifdef SALTWIND_WINDOW
#include "platform/SoundDevice.h"
#endif

namespace sw {
namespace {

// Reduces each clip to a few numbers and bounds them: length, peak, loudness over time, and the
// step where a loop joins. The two helpers here feed the clip tests, which read samples straight
// from the art functions and need no device. The last test, built only with SALTWIND_WINDOW, opens
// a real backend, hands it to a harness and drives two sources through play, stop and destruction.
// Its checks run in sequence, each resting on the state the one before left behind.
float peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) {
        p = std::max(p, std::fabs(v));
    }
    return p;
}

// Sums in double so that many small squares are not lost to float rounding. The caller keeps from
// + count within the samples and count above zero: a count of 0 would divide 0 by 0.
float rms(const std::vector<float>& s, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        sum += static_cast<double>(s[i]) * s[i];
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
}

TEST(Sounds, EveryClipIsLoudEnoughNeverClipsAndStartsAndEndsInSilence) {
    struct Case {
        AudioClipRef clip;
        float minSeconds, maxSeconds;
        bool loops;
    };
    const Case cases[] = {{art::cannonShot(0), 0.8f, 3, false}, {art::cannonShot(1), 0.8f, 3, false},
                          {art::cannonShot(2), 0.8f, 3, false}, {art::splash(), 0.5f, 2, false},
                          {art::coinChime(), 0.4f, 2, false},   {art::buttonClick(), 0.02f, 0.2f, false},
                          {art::seaAmbience(), 4, 20, true}};
    for (const Case& c : cases) {
        // Stops the test on an empty ref, since the next line already dereferences it.
        ASSERT_TRUE(c.clip);
        SCOPED_TRACE(c.clip->name);
        EXPECT_GE(c.clip->seconds(), c.minSeconds);
        EXPECT_LE(c.clip->seconds(), c.maxSeconds);
        float p = peak(c.clip->samples);
        EXPECT_GT(p, 0.3f);
        EXPECT_LE(p, 0.95f);
        // Needed besides the peak check: std::max keeps its first argument when compared with NaN,
        // so peak() would pass over a bad sample unnoticed.
        for (float v : c.clip->samples) {
            ASSERT_TRUE(std::isfinite(v));
        }
        // The loop is exempt, as fading to silence at its ends would be heard as a gap on every
        // round; its join has a test of its own.
        if (!c.loops) {
            EXPECT_EQ(c.clip->samples.front(), 0.0f);
            EXPECT_LT(std::fabs(c.clip->samples.back()), 0.01f) << "no click at the end";
        }
    }
    EXPECT_EQ(art::cannonShot(3), art::cannonShot(0)) << "variants wrap";
    EXPECT_EQ(art::splash(), art::splash()) << "made once, then shared";
}

TEST(Sounds, TheThreeCannonShotsSoundDifferent) {
    // Compare loudness envelopes in 20 ms windows: each shot decays in its own way.
    auto envelope = [](const AudioClip& c) {
        std::vector<float> e;
        std::size_t w = static_cast<std::size_t>(c.sampleRate / 50);
        // A last window that would run past the end is dropped, so rms() stays in bounds. At 16000
        // Hz, w is 320 samples, and 40 windows cover the first 0.8 s, the shortest length the
        // first test allows a shot.
        for (std::size_t i = 0; i + w <= c.samples.size() && e.size() < 40; i += w) {
            e.push_back(rms(c.samples, i, w));
        }
        return e;
    };
    std::vector<std::vector<float>> shots;
    for (int v = 0; v < 3; ++v) {
        shots.push_back(envelope(*art::cannonShot(v)));
    }
    for (int a = 0; a < 3; ++a) {
        for (int b = a + 1; b < 3; ++b) {
            float diff = 0;
            for (std::size_t i = 0; i < std::min(shots[a].size(), shots[b].size()); ++i) {
                diff += std::fabs(shots[a][i] - shots[b][i]);
            }
            // The sum, not the mean, is bounded: over 40 windows, 0.5 is an average gap of just
            // 0.0125 in loudness.
            EXPECT_GT(diff, 0.5f) << "shots " << a << " and " << b;
        }
    }
}

TEST(Sounds, TheSeaLoopJoinsWithoutASeam) {
    const AudioClip& sea = *art::seaAmbience();
    const auto& s = sea.samples;
    // The step across the seam is no bigger than the steps inside the clip.
    float biggestStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        biggestStep = std::max(biggestStep, std::fabs(s[i] - s[i - 1]));
    }
    // Looped playback goes from the last sample straight to the first, so this difference is the
    // step heard at the join.
    EXPECT_LE(std::fabs(s.front() - s.back()), biggestStep);
    // And the loudness on either side of the seam matches.
    std::size_t w = static_cast<std::size_t>(sea.sampleRate / 5);
    float head = rms(s, 0, w), tail = rms(s, s.size() - w, w);
    // Passes for ratios from 0.65 to 1.35; the floor on the next line keeps two near-silent ends
    // from counting as a match.
    EXPECT_NEAR(head / tail, 1.0f, 0.35f);
    EXPECT_GT(head, 0.03f);
}

#ifdef SALTWIND_WINDOW
TEST(OpenAlAudio, PlaysLoopsStopsAndForgetsSources) {
    // OpenAL Soft's silent null device stands in for a sound card.
    setenv("ALSOFT_DRIVERS", "null", 0);
    // Opened after the variable is set, because OpenAL Soft reads it when choosing its driver. The
    // 0 passed to setenv lets a value already in the environment win.
    SoundOpen sound = openSound();
    ASSERT_TRUE(sound.audio) << sound.error;
    EXPECT_TRUE(sound.audio->hasDevice());
    test::Harness harness(test::Harness::bare());
    // Installed before the fixture loads, so the sea's start goes to this backend. The local
    // pointer is moved from here; later calls go through the runtime.
    harness.runtime().setAudio(std::move(sound.audio));
    harness.loadFixture([](Scene& scene) {
        GameObject& cam = scene.createObject("Camera");
        GameObject& boat = scene.createObject("Boat");
        boat.transform().setPosition({10, 0, 5});
        auto& sea = boat.addComponent<AudioSource>(art::seaAmbience(), true, 0.7f);
        sea.setSpatialBlend(1);
        sea.setPlayOnStart(true);
        cam.addComponent<AudioSource>(art::buttonClick());
    });
    harness.step();
    auto* sea = harness.object("Boat").getComponent<AudioSource>();
    auto* click = harness.object("Camera").getComponent<AudioSource>();
    EXPECT_TRUE(sea->isPlaying());
    EXPECT_EQ(sea->played(), std::vector<std::string>{"sea"});
    harness.runtime().audio().update({0, 0, 0}, Quat{});
    click->play();
    EXPECT_TRUE(click->isPlaying());
    sea->stop();
    EXPECT_FALSE(sea->isPlaying());
    sea->play();
    EXPECT_TRUE(sea->isPlaying()) << "a loop plays again from its start";
    // A gone source is forgotten: moving the listener touches only the live ones (the sanitizer
    // build catches a stale one).
    destroy(harness.object("Boat"));
    // The sea pointer belongs to the destroyed boat and must not be used from here on; only click
    // is.
    harness.step();
    harness.runtime().audio().update({1, 0, 0}, Quat{});
    click->play();
    EXPECT_TRUE(click->isPlaying());
}
#endif

} // namespace
} // namespace sw
