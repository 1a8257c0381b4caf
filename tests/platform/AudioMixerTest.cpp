// The software mixer without a device: voices that overlap, the limiter, the buses, the music bed, and
// clips made off the main thread (and not at all without a device).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>

#include "platform/Threads.h"
#include "platform/audio/Limiter.h"
#include "platform/audio/Mixer.h"
#include "support/Harness.h"

namespace sw {
namespace {

// Mixer and test clips share this rate, so one clip sample lasts one output frame and 0.1 seconds
// is 800 frames.
constexpr int kRate = 8000;

// A steady level, so that what the mixer sums can be read off its output.
AudioClipRef level(const char* name, float value, float seconds) {
    std::vector<float> s(static_cast<std::size_t>(seconds * kRate), value);
    return AudioClip::fromSamples(name, kRate, std::move(s));
}

// One rendered stretch of sound, left and right samples interleaved, with the measures the tests
// read from it.
struct Rendered {
    std::vector<float> stereo;
    float peak() const {
        float p = 0;
        for (float v : stereo) {
            p = std::max(p, std::fabs(v));
        }
        return p;
    }
    // The left channel's mean over its last quarter (clear of ramps at the start).
    float settled() const {
        // Of 800 frames this averages 600 to 799, by which time a start or a fade has run its
        // course.
        std::size_t frames = stereo.size() / 2, from = frames * 3 / 4;
        double sum = 0;
        for (std::size_t f = from; f < frames; ++f) {
            sum += stereo[2 * f];
        }
        return static_cast<float>(sum / static_cast<double>(frames - from));
    }
    // The largest jump between neighbouring left samples, which lie two floats apart. It looks
    // inside this stretch alone: the join with the stretch rendered before is not measured.
    float biggestStep() const {
        float step = 0;
        for (std::size_t i = 2; i < stereo.size(); i += 2) {
            step = std::max(step, std::fabs(stereo[i] - stereo[i - 2]));
        }
        return step;
    }
};

// Runs a real Mixer inside a harness and pulls its output by hand, so sound time moves when
// render() is called and not with the game's frames.
class MixerTest : public ::testing::Test {
protected:
    MixerTest() : h(test::Harness::bare()) {
        auto m = std::make_unique<Mixer>(kRate);
        // The runtime takes ownership below. This plain pointer stays good as long as the harness
        // lives and no other backend replaces the mixer.
        mixer = m.get();
        h.runtime().setAudio(std::move(m));
        h.loadFixture([](Scene& s) {
            s.createObject("Camera");
            s.createObject("Gun").addComponent<AudioSource>();
        });
    }
    AudioSource& gun() { return *h.object("Gun").getComponent<AudioSource>(); }
    Rendered render(float seconds) {
        Rendered r;
        // Two floats a frame: 0.1 seconds gives 1600 floats, while render() is told 800 frames.
        // Each call goes on from where the last one ended.
        r.stereo.resize(2 * static_cast<std::size_t>(seconds * kRate));
        mixer->render(r.stereo.data(), r.stereo.size() / 2);
        return r;
    }
    test::Harness h;
    Mixer* mixer = nullptr;
};

TEST_F(MixerTest, ShotsOverlapAndAFourthFadesOutTheOldestWithoutAClick) {
    // What one shot adds to the output. The clip lasts a full second and the whole test renders
    // half of one, so no voice ends by itself and each change of level comes from play() or
    // stop().
    const float one = 0.2f * Mixer::kHeadroom;
    gun().setClip(level("shot", 0.2f, 1.0f));
    gun().play();
    EXPECT_NEAR(render(0.1f).settled(), one, 1e-3f);
    gun().play();
    Rendered two = render(0.1f);
    EXPECT_NEAR(two.settled(), 2 * one, 1e-3f) << "the first shot rings on under the second";
    gun().play();
    EXPECT_NEAR(render(0.1f).settled(), 3 * one, 1e-3f);
    gun().play();
    Rendered four = render(0.1f);
    EXPECT_NEAR(four.settled(), 3 * one, 1e-3f) << "three of a clip at most";
    EXPECT_EQ(mixer->voiceCount(), 3u);
    // The oldest faded rather than stopped dead: no step bigger than a new shot's own start.
    EXPECT_LE(four.biggestStep(), one + 1e-3f);
    EXPECT_TRUE(gun().isPlaying());
    gun().stop();
    EXPECT_FALSE(gun().isPlaying());
    Rendered after = render(0.1f);
    EXPECT_LT(after.biggestStep(), one) << "stopping fades too";
    EXPECT_NEAR(after.settled(), 0, 1e-4f);
}

TEST_F(MixerTest, ALoopPlaysOneVoiceAndAGoneSourceLetsItsShotsRingOn) {
    // The clip is 0.05 seconds long and 0.2 are rendered, so a voice still counted afterwards must
    // have looped.
    gun().setClip(level("loop", 0.2f, 0.05f));
    gun().setLoop(true);
    gun().play();
    gun().play();
    render(0.2f);
    EXPECT_EQ(mixer->voiceCount(), 1u) << "a loop restarts instead of doubling";
    gun().setLoop(false);
    gun().setClip(level("shot", 0.2f, 1.0f));
    gun().play();
    destroy(h.object("Gun"));
    // The frame carries out the destruction, so the sound below is rendered with the source gone.
    h.step();
    Rendered r = render(0.3f);
    // Both clips have the level 0.2, so a loop still sounding beside the shot would read twice the
    // expected value.
    EXPECT_NEAR(r.settled(), 0.2f * Mixer::kHeadroom, 1e-3f) << "the shot goes on, the loop has faded";
    EXPECT_EQ(mixer->voiceCount(), 1u);
}

// Runs the limiter by itself, first on signals far over the ceiling and then on one below it.
TEST(Limiter, HoldsEveryPeakUnderItsCeilingAndLeavesQuietSoundAlone) {
    struct Case {
        const char* name;
        float (*signal)(std::size_t i);
    };
    const Case cases[] = {
        {"a sine at +6 dBFS", [](std::size_t i) { return 2.0f * std::sin(static_cast<float>(i) * 0.05f); }},
        {"lone spikes of 5", [](std::size_t i) { return i % 997 == 3 ? 5.0f : 0.1f; }},
        {"a square burst", [](std::size_t i) { return (i / 40) % 2 ? 3.0f : -3.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Limiter limiter(44100);
        std::vector<float> s(2 * 44100);
        for (std::size_t f = 0; f < s.size() / 2; ++f) {
            s[2 * f] = c.signal(f);
            // The right channel is the left one inverted and seven frames ahead, so the two peak
            // at different moments and both have to be held.
            s[2 * f + 1] = -c.signal(f + 7);
        }
        limiter.process(s.data(), s.size() / 2);
        float peak = 0;
        for (float v : s) {
            peak = std::max(peak, std::fabs(v));
        }
        // No tolerance: a single sample above the ceiling, in either channel, fails.
        EXPECT_LE(peak, Limiter::kCeiling);
        EXPECT_GT(peak, 0.7f * Limiter::kCeiling) << "turned down, not silenced";
    }
    // Below the ceiling the sound comes out as it went in, only later.
    Limiter limiter(44100);
    std::vector<float> quiet(2 * 4410);
    for (std::size_t i = 0; i < quiet.size(); ++i) {
        quiet[i] = 0.5f * std::sin(static_cast<float>(i) * 0.01f);
    }
    // process() works in place, so the input is kept in `quiet` for the comparison.
    std::vector<float> out = quiet;
    limiter.process(out.data(), out.size() / 2);
    // The delay is counted in frames and the samples are interleaved, so it doubles as an offset
    // into the buffer. The first `lag` outputs have no input to match and are skipped.
    const std::size_t lag = 2 * limiter.latencyFrames();
    for (std::size_t i = lag; i < out.size(); ++i) {
        ASSERT_NEAR(out[i], quiet[i - lag], 1e-5f) << i;
    }
}

TEST_F(MixerTest, APileOfShotsComesOutUnderTheCeiling) {
    gun().setClip(level("shot", 0.9f, 0.5f));
    for (int k = 0; k < 3; ++k) {
        gun().play();
    }
    // A second clip gets past the limit of three voices for one clip. Five voices of 0.9 sum to
    // 4.5 times the headroom before limiting.
    auto& other = h.object("Camera").addComponent<AudioSource>(level("boom", 0.9f, 0.5f));
    other.play();
    other.play();
    Rendered r = render(0.4f);
    EXPECT_LE(r.peak(), Limiter::kCeiling);
    EXPECT_GT(r.peak(), 0.8f * Limiter::kCeiling);
}

TEST_F(MixerTest, BusVolumesAndMutesReachTheMixThroughTheAudioApi) {
    Audio& audio = h.runtime().audio();
    EXPECT_EQ(audio.busVolume(Bus::Effects), Audio::kDefaultBusVolume);
    EXPECT_EQ(audio.busVolume(Bus::Music), Audio::kDefaultBusVolume);
    EXPECT_FALSE(audio.busMuted(Bus::Music));
    auto& music = h.object("Camera").addComponent<AudioSource>(level("tune", 0.2f, 5.0f));
    music.setBus(Bus::Music);
    gun().setClip(level("shot", 0.1f, 5.0f));
    struct Case {
        float effects, music;
        bool muteMusic;
        // The level before headroom. A bus setting counts by its square: with the shot at 0.1 and
        // effects at one half, 0.1 * 0.25 + 0.2 gives 0.225; with music at one half instead, 0.1 +
        // 0.2 * 0.25 gives 0.15.
        float expected;
    };
    const Case cases[] = {
        {1, 1, false, 0.3f}, {0.5f, 1, false, 0.225f}, {1, 0.5f, false, 0.15f},
        {1, 1, true, 0.1f},  {0, 1, true, 0},          {2, -1, false, 0.1f}, // clamped to the slider's range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.effects << " " << c.music << " " << c.muteMusic);
        // All three settings are written for each case, so none is inherited from the case before.
        audio.setBusVolume(Bus::Effects, c.effects);
        audio.setBusVolume(Bus::Music, c.music);
        audio.setBusMuted(Bus::Music, c.muteMusic);
        gun().play();
        music.play();
        EXPECT_NEAR(render(0.2f).settled(), c.expected * Mixer::kHeadroom, 2e-3f);
        gun().stop();
        music.stop();
        // Stopped voices fade, so this short stretch lets them run out before the next case starts
        // its own.
        render(0.05f);
    }
}

TEST(Mixer, TakesOverTheSettingsOfTheSilentBackendAndKeepsOneMusicAcrossScenes) {
    test::Harness h(test::Harness::bare());
    // Set on the backend in place before any mixer exists; the checks after setAudio() show that
    // the settings and the chosen music moved across.
    h.runtime().audio().setBusVolume(Bus::Music, 0.25f);
    h.runtime().audio().setBusMuted(Bus::Effects, true);
    AudioClipRef tune = level("tune", 0.4f, 1.0f);
    h.runtime().audio().playMusic(tune);
    auto m = std::make_unique<Mixer>(kRate);
    Mixer& mixer = *m;
    h.runtime().setAudio(std::move(m));
    EXPECT_EQ(mixer.busVolume(Bus::Music), 0.25f);
    EXPECT_TRUE(mixer.busMuted(Bus::Effects));
    EXPECT_EQ(mixer.music(), tune);
    mixer.setBusVolume(Bus::Music, 1);
    mixer.playMusic(tune);
    // One voice also shows that taking over the music started it, as this second request for the
    // same clip adds none.
    EXPECT_EQ(mixer.voiceCount(), 1u) << "the same music again changes nothing";
    // Four seconds of stereo against a tune of one second, so the last sample is reached by
    // looping.
    std::vector<float> out(2 * 4 * kRate);
    mixer.render(out.data(), out.size() / 2);
    EXPECT_NEAR(out[out.size() - 2], 0.4f * Mixer::kHeadroom, 1e-3f) << "faded in, looping";
    mixer.playMusic(nullptr);
    // Music that is ended may still have a fade to play, so the voices are counted after another
    // four seconds.
    mixer.render(out.data(), out.size() / 2);
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST(Mixer, MakesClipsOnItsOwnThreadAndPlaysThemWhenReady) {
    if (!kHasThreads) {
        GTEST_SKIP() << "without threads a clip is made where it is first wanted";
    }
    test::Harness h(test::Harness::bare());
    auto m = std::make_unique<Mixer>(kRate);
    Mixer& mixer = *m;
    h.runtime().setAudio(std::move(m));
    h.loadFixture([](Scene& s) { s.createObject("Gun").addComponent<AudioSource>(); });
    const std::thread::id main = std::this_thread::get_id();
    // Atomic because the making thread writes it while the test's thread goes on.
    std::atomic<bool> madeOnMain{false};
    // The maker holds references to locals of this test, so the test must not end before the clip
    // is made; the loop on ready() below sees to that.
    AudioClipRef slow = AudioClip::make("slow", kRate, 1, [&] {
        madeOnMain = std::this_thread::get_id() == main;
        // Twice the 50 milliseconds allowed to play(), so a play() that waited for the samples
        // could not pass.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return std::vector<float>(kRate, 0.2f);
    });
    auto& gun = *h.object("Gun").getComponent<AudioSource>();
    gun.setClip(slow);
    auto t = std::chrono::steady_clock::now();
    gun.play();
    EXPECT_LT(std::chrono::steady_clock::now() - t, std::chrono::milliseconds(50)) << "play() does not wait";
    EXPECT_TRUE(gun.isPlaying()) << "waiting for its clip counts as playing";
    std::vector<float> out(2 * kRate / 10);
    // Rendering goes on while the clip is being made, as a device would keep asking for sound.
    while (!slow->ready()) {
        mixer.render(out.data(), out.size() / 2);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The clip may have become ready after the loop's last render, so one more tenth of a second
    // is drawn before its level is read.
    mixer.render(out.data(), out.size() / 2);
    EXPECT_FALSE(madeOnMain);
    EXPECT_NEAR(out[out.size() - 2], 0.2f * Mixer::kHeadroom, 1e-3f);
}

TEST(AudioClip, KeepsSamplesInSixteenBitsClampedAndWithoutNonFiniteValues) {
    const float inf = std::numeric_limits<float>::infinity();
    AudioClipRef clip = AudioClip::fromSamples(
        "edges", kRate,
        {0, 0.5f, -0.5f, 1, -1, 1.5f, -2, std::numeric_limits<float>::quiet_NaN(), inf, -inf});
    // Values scale by 32767 and round, so 0.5 gives 16383.5 and becomes 16384. Finite values past
    // the range clamp to 32767 on both sides, which leaves -32768 unused; infinities become 0 like
    // the NaN and do not clamp.
    EXPECT_EQ(clip->samples(),
              (std::vector<std::int16_t>{0, 16384, -16384, 32767, -32767, 32767, -32767, 0, 0, 0}));
    EXPECT_FLOAT_EQ(clip->seconds(), 10.0f / kRate);
}

TEST(Mixer, TheSilentBackendNeverAsksForSamples) {
    // A minute of the play scene and a trip to the menu with no sound device.
    long before = AudioClip::sampleRequests();
    test::Harness h;
    h.load("Game");
    h.advance(60);
    h.load("Menu");
    h.step(10);
    EXPECT_EQ(AudioClip::sampleRequests(), before);
    EXPECT_TRUE(h.runtime().audio().music()) << "the music is chosen all the same";
}

} // namespace
} // namespace sw
