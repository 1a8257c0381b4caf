// The synthesized clips, the endless sea and music, and the OpenAL backend playing them (through OpenAL
// Soft's null device, which needs no sound card).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/Audio.h"
#include "scenes/art/Sounds.h"
#include "support/Harness.h"
#ifdef SALTWIND_WINDOW
#include "platform/SoundDevice.h"
#endif

namespace sw {
namespace {

// A sample as a level in [-1, 1]: a clip's are stored in 16 bits, a stream's come as floats.
float level(std::int16_t v) {
    return static_cast<float>(v) / AudioClip::kSampleScale;
}
float level(float v) {
    return v;
}

template <typename Sample> float peak(const std::vector<Sample>& s) {
    float p = 0;
    for (Sample v : s) {
        p = std::max(p, std::fabs(level(v)));
    }
    return p;
}

template <typename Sample> float rms(const std::vector<Sample>& s, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        sum += static_cast<double>(level(s[i])) * level(s[i]);
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
}

TEST(Sounds, EveryClipIsLoudEnoughNeverClipsAndStartsAndEndsInSilence) {
    struct Case {
        AudioClipRef clip;
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {{art::cannonShot(0), 0.8f, 3},       {art::cannonShot(1), 0.8f, 3},
                          {art::cannonShot(2), 0.8f, 3},       {art::splash(), 0.5f, 2},
                          {art::coinChime(), 0.4f, 2},         {art::buttonClick(), 0.02f, 0.2f},
                          {art::hullHit(), 0.3f, 1.5f},        {art::shipSinking(), 1.5f, 5},
                          {art::chestFound(), 0.5f, 2},        {art::voyageAccepted(), 0.6f, 2.5f},
                          {art::voyageComplete(), 1.0f, 3.5f}, {art::sunkSting(), 1.5f, 3.5f},
                          {art::landBump(), 0.3f, 1.2f}};
    for (const Case& c : cases) {
        ASSERT_TRUE(c.clip);
        SCOPED_TRACE(c.clip->name());
        EXPECT_FALSE(c.clip->isEndless());
        EXPECT_GE(c.clip->seconds(), c.minSeconds);
        EXPECT_LE(c.clip->seconds(), c.maxSeconds);
        const auto& s = c.clip->samples();
        float p = peak(s);
        EXPECT_GT(p, 0.3f);
        EXPECT_LE(p, 0.95f);
        EXPECT_EQ(s.front(), 0);
        EXPECT_LT(std::fabs(level(s.back())), 0.01f) << "no click at the end";
    }
    EXPECT_EQ(art::cannonShot(3), art::cannonShot(0)) << "variants wrap";
    EXPECT_EQ(art::splash(), art::splash()) << "made once, then shared";
}

TEST(Sounds, EveryCueSoundsUnlikeTheOthers) {
    // Loudness envelopes in 20 ms windows over the first 0.8 s, scaled to their own peak: each clip
    // rises and falls its own way.
    auto envelope = [](const AudioClip& c) {
        std::vector<float> e;
        std::size_t w = static_cast<std::size_t>(c.sampleRate() / 50);
        for (std::size_t i = 0; i + w <= c.samples().size() && e.size() < 40; i += w) {
            e.push_back(rms(c.samples(), i, w));
        }
        e.resize(40, 0.0f);
        float top = *std::max_element(e.begin(), e.end());
        for (float& v : e) {
            v /= top;
        }
        return e;
    };
    const std::vector<std::vector<AudioClipRef>> families = {
        {art::cannonShot(0), art::cannonShot(1), art::cannonShot(2)},
        {art::hullHit(), art::shipSinking(), art::chestFound(), art::voyageAccepted(), art::voyageComplete(),
         art::coinChime(), art::splash(), art::sunkSting(), art::landBump()},
    };
    for (const auto& family : families) {
        for (std::size_t a = 0; a < family.size(); ++a) {
            for (std::size_t b = a + 1; b < family.size(); ++b) {
                std::vector<float> ea = envelope(*family[a]), eb = envelope(*family[b]);
                float diff = 0;
                for (std::size_t i = 0; i < ea.size(); ++i) {
                    diff += std::fabs(ea[i] - eb[i]);
                }
                EXPECT_GT(diff, 1.0f) << family[a]->name() << " and " << family[b]->name();
            }
        }
    }
}

// Renders `seconds` of an endless stream, interleaved stereo.
std::vector<float> renderStream(SoundStream& stream, int rate, float seconds) {
    std::vector<float> s(2 * static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t at = 0; at < s.size(); at += 2 * 1024) {
        stream.render(s.data() + at, std::min<std::size_t>(1024, (s.size() - at) / 2));
    }
    return s;
}

TEST(Sounds, TheSeaAndTheMusicNeverComeRoundAgainWithinAMinute) {
    constexpr int rate = 16000;
    struct Case {
        const char* name;
        std::unique_ptr<SoundStream> stream;
        float quietest, loudest; // RMS over the whole run
    };
    Case cases[] = {{"sea", art::openSea(rate, 7), 0.03f, 0.4f},
                    {"music", art::openMusic(rate, 7), 0.005f, 0.2f}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> s = renderStream(*c.stream, rate, 130);
        const std::size_t frames = s.size() / 2;
        float p = peak(s);
        EXPECT_LE(p, 1.0f);
        float whole = rms(s, 0, s.size());
        EXPECT_GT(whole, c.quietest);
        EXPECT_LT(whole, c.loudest);
        // No stretch of samples comes again within a minute: the 4096 frames from 5 s in (left channel)
        // are found nowhere else in the 65 s after them.
        const std::size_t from = 5 * rate, window = 4096;
        for (std::size_t lag = 1; lag <= 65u * rate && from + lag + window <= frames; ++lag) {
            bool same = true;
            for (std::size_t k = 0; k < window && same; ++k) {
                same = s[2 * (from + k)] == s[2 * (from + lag + k)];
            }
            ASSERT_FALSE(same) << "repeats after " << static_cast<float>(lag) / rate << " s";
        }
        // Nor does its loudness come round: half-second levels (dB) a lag apart differ on average by more
        // than half a decibel, for every lag from 1 s to 60 s. (An 8-second loop differs by 0 at 8 s.)
        const std::size_t w = rate / 2;
        std::vector<float> db;
        for (std::size_t i = 0; i + w <= frames; i += w) {
            db.push_back(20 * std::log10(std::max(rms(s, 2 * i, 2 * w), 1e-6f)));
        }
        float closest = 1e9f;
        for (std::size_t lag = 2; lag <= 120; ++lag) {
            float sum = 0;
            for (std::size_t i = 0; i + lag < db.size(); ++i) {
                sum += std::fabs(db[i] - db[i + lag]);
            }
            closest = std::min(closest, sum / static_cast<float>(db.size() - lag));
        }
        EXPECT_GT(closest, 0.5f);
    }
}

TEST(Sounds, AStreamReplaysFromItsSeedAndAnotherSeedSoundsOther) {
    auto a = art::openMusic(8000, 3), b = art::openMusic(8000, 3), c = art::openMusic(8000, 4);
    std::vector<float> sa = renderStream(*a, 8000, 20), sb = renderStream(*b, 8000, 20),
                       sc = renderStream(*c, 8000, 20);
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    EXPECT_NE(art::seaAmbience()->open(8000), nullptr);
    EXPECT_TRUE(art::musicBed()->isEndless());
}

#ifdef SALTWIND_WINDOW
TEST(OpenAlAudio, PlaysLoopsStopsAndForgetsSources) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "node has no sound device; the browser tests play through Web Audio";
#endif
    // OpenAL Soft's silent null device stands in for a sound card.
    setenv("ALSOFT_DRIVERS", "null", 0);
    SoundOpen sound = openSound();
    ASSERT_TRUE(sound.audio) << sound.error;
    EXPECT_TRUE(sound.audio->hasDevice());
    test::Harness harness(test::Harness::bare());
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
    harness.step();
    harness.runtime().audio().update({1, 0, 0}, Quat{});
    click->play();
    EXPECT_TRUE(click->isPlaying());
}
#endif

} // namespace
} // namespace sw
