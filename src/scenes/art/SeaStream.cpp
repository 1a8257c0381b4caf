// The sea around the ship, made as it plays so that it never comes round again: a low wash that swells
// and settles, waves that rise and break at unpatterned times from either side, water lapping at the hull
// and a breath of wind. Stereo.
#include <memory>
#include <vector>

#include "scenes/art/SoundSynth.h"
#include "scenes/art/Sounds.h"

namespace sw::art {

namespace {

using namespace synth;

class SeaStream final : public SoundStream {
public:
    // Filter coefficients that never change are worked out here, which spares an exponential per
    // sample in render(). The first wave and lap come within 1.5 s, so the stream does not open on
    // the bed alone.
    SeaStream(int rate, std::uint32_t seed)
        : rate_(rate), dt_(1.0f / static_cast<float>(rate)), noise_(seed), bedLevel_(0.45f, 1.0f, 2.5f, 7.0f),
          windLevel_(0.0f, 1.0f, 3.0f, 9.0f), bedAl_(OnePole::coefficient(380, rate)),
          bedA2_(OnePole::coefficient(700, rate)), air_(OnePole::coefficient(7000, rate)) {
        nextWave_ = noise_.range(0.3f, 1.5f);
        nextLap_ = noise_.range(0.2f, 1.0f);
    }

    void render(float* out, std::size_t frames) override {
        for (std::size_t f = 0; f < frames; ++f) {
            // Retunes every 32 samples, since the sines and cosines are too costly for each one.
            // The counter starts at 0, so the wind filter is tuned before its first use.
            if ((counter_++ & 31) == 0) {
                retune();
            }
            float bed = bedLevel_.next(noise_, dt_);
            // Left and right draw separate noise, which makes the bed wide instead of a point in
            // the middle. The factor 2.6 restores level lost in the two low-passes.
            float l = bedL2_.lowpassBy(bedL1_.lowpassBy(noise_.next(), bedAl_), bedA2_) * 2.6f * bed;
            float r = bedR2_.lowpassBy(bedR1_.lowpassBy(noise_.next(), bedAl_), bedA2_) * 2.6f * bed;
            float wind = windLevel_.next(noise_, dt_);
            // Squaring the drift keeps the wind faint most of the time: half level gives a quarter
            // of the loudness.
            float w = windBand_.run(noise_.next()) * 0.035f * wind * wind;
            l += w;
            r += w * 0.8f;
            for (Wave& wave : waves_) {
                // A wave past its length is idle. A default one has t and length both 0, so the
                // pool starts out silent without a separate flag.
                if (wave.t >= wave.length) {
                    continue;
                }
                float e = waveEnvelope(wave);
                float white = noise_.next();
                float body = wave.band.run(white) * e;
                // The cube holds the hiss back to the crest: at half envelope the foam has an
                // eighth of its strength.
                float foam = wave.foam.run(white) * e * e * e * wave.fizz;
                float s = (body + foam) * wave.amplitude;
                l += s * (1 - wave.pan);
                r += s * (1 + wave.pan);
                wave.t += dt_;
            }
            for (Lap& lap : laps_) {
                if (lap.t >= lap.length) {
                    continue;
                }
                float e = attack(lap.t, 0.006f) * std::exp(-lap.t / (0.3f * lap.length));
                float s = lap.band.run(noise_.next()) * e * lap.amplitude;
                l += s * (1 - lap.pan);
                r += s * (1 + lap.pan);
                lap.t += dt_;
            }
            time_ += static_cast<double>(dt_);
            if (time_ >= nextWave_) {
                startWave();
            }
            if (time_ >= nextLap_) {
                startLap();
            }
            // The air takes the top off; soft saturation keeps a pile of breaking waves inside [-1, 1].
            l = airL2_.lowpassBy(airL1_.lowpassBy(l, air_), air_);
            r = airR2_.lowpassBy(airR1_.lowpassBy(r, air_), air_);
            out[2 * f] = std::tanh(l * 0.55f);
            out[2 * f + 1] = std::tanh(r * 0.55f);
        }
    }

private:
    // rise and length are in seconds, and length must exceed rise for the fall in waveEnvelope()
    // to have a span.
    struct Wave {
        float t = 0, length = 0, rise = 1, amplitude = 0, pan = 0, bright = 1000, fizz = 0;
        BandPass band;
        BandPass foam;
    };
    struct Lap {
        float t = 0, length = 0, amplitude = 0, pan = 0, centre = 400;
        BandPass band;
    };

    // Rises like a swell, breaks at its crest and drains away.
    static float waveEnvelope(const Wave& w) {
        if (w.t < w.rise) {
            float u = w.t / w.rise;
            return u * u * (3 - 2 * u);
        }
        // Starts the fall at 1, where the rise ended. The factor (1 - u) brings it to exactly 0 at
        // the end, so freeing the slot makes no click.
        float u = (w.t - w.rise) / (w.length - w.rise);
        return std::exp(-3.2f * u) * (1 - u);
    }

    // Lets the pitch follow the swell: with bright 1000 the body climbs from 220 to 1220 Hz at the
    // crest. A new wave's filters put out nothing until this has run, but its envelope is then
    // still close to 0.
    void retune() {
        for (Wave& w : waves_) {
            if (w.t < w.length) {
                w.band.tune(220 + w.bright * waveEnvelope(w), 0.55f, rate_);
                w.foam.tune(2200 + 1800 * waveEnvelope(w), 0.7f, rate_);
            }
        }
        windBand_.tune(3200, 0.5f, rate_);
    }

    void startWave() {
        Wave* slot = freeSlot(waves_);
        // Sets of two or three close together, ordinary gaps, and now and then a calm spell.
        float pick = noise_.range(0, 1);
        float gap = pick < 0.25f  ? noise_.range(1.0f, 2.5f)
                    : pick < 0.8f ? noise_.range(3.0f, 7.5f)
                                  : noise_.range(8.0f, 14.0f);
        // Set before the slot test, so with all slots busy this wave is skipped and not tried
        // again on every sample.
        nextWave_ = time_ + gap;
        if (!slot) {
            return;
        }
        *slot = Wave{};
        slot->rise = noise_.range(0.7f, 2.2f);
        slot->length = slot->rise + noise_.range(1.4f, 4.0f);
        slot->amplitude = noise_.range(0.35f, 1.0f);
        slot->pan = noise_.range(-0.6f, 0.6f);
        slot->bright = noise_.range(450, 1500);
        slot->fizz = noise_.range(0.05f, 0.45f);
    }

    void startLap() {
        nextLap_ = time_ + noise_.range(0.35f, 2.6f);
        Lap* slot = freeSlot(laps_);
        if (!slot) {
            return;
        }
        *slot = Lap{};
        slot->length = noise_.range(0.07f, 0.22f);
        slot->amplitude = noise_.range(0.25f, 0.9f);
        slot->pan = noise_.range(-0.8f, 0.8f);
        // Tuned once, because a lap is too short for its pitch to need to move.
        slot->band.tune(noise_.range(260, 620), 1.4f, rate_);
    }

    // The first idle slot, or null when all are sounding; it uses the same test as render().
    template <typename T, std::size_t N> static T* freeSlot(std::array<T, N>& slots) {
        for (T& s : slots) {
            if (s.t >= s.length) {
                return &s;
            }
        }
        return nullptr;
    }

    int rate_;
    float dt_;
    Noise noise_;
    Drift bedLevel_, windLevel_;
    float bedAl_, bedA2_, air_;
    // Each filter holds its own past, so every stage and side needs a separate one.
    OnePole bedL1_, bedL2_, bedR1_, bedR2_, airL1_, airL2_, airR1_, airR2_;
    BandPass windBand_;
    std::array<Wave, 4> waves_{};
    std::array<Lap, 3> laps_{};
    // Seconds since the stream opened: double, so that it still counts after hours.
    double time_ = 0, nextWave_ = 0, nextLap_ = 0;
    // Wrapping round is harmless, because the unsigned range is a multiple of 32.
    unsigned counter_ = 0;
};

} // namespace

std::unique_ptr<SoundStream> openSea(int sampleRate, std::uint32_t seed) {
    return std::make_unique<SeaStream>(sampleRate, seed);
}

} // namespace sw::art
