/*
 * Notes are summed into a stereo float buffer, the buffer is then processed as a whole, and the
 * result is encoded to MP3. Sums may go beyond -1..1 on the way; normalise or loudness brings the
 * level to a target, and encodeMp3 clamps whatever is still outside. Level setting therefore
 * belongs after the notes and the reverb, since both change the peak and the RMS.
 */
#include "tools/art/Synth.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace art {

namespace {

// Phase counts cycles, and only its fraction matters, so it may grow without limit. The caller
// owns the noise state, which advances only for Wave::NOISE.
double oscillate(Wave w, double phase, unsigned& noise) {
    double p = phase - std::floor(phase);
    switch (w) {
        case Wave::SINE:
            return std::sin(2 * M_PI * p);
        case Wave::TRIANGLE:
            return 4 * std::fabs(p - 0.5) - 1;
        case Wave::SQUARE:
            return p < 0.5 ? 0.8 : -0.8;
        case Wave::SAW:
            return 2 * p - 1;
        case Wave::NOISE:
            // Unsigned overflow is the intended modulus here. The top 24 bits divided by 2^23 give
            // 0 up to just under 2, which the subtraction moves to -1..1.
            noise = noise * 1664525u + 1013904223u;
            return (noise >> 8) / double(1 << 23) - 1;
    }
    return 0;
}

}  // namespace

double Synth::midiToHz(double n) {
    // Twelve semitones double the frequency: 69 gives 440 Hz, 81 gives 880 and 57 gives 220.
    // Fractions are allowed.
    return 440.0 * std::pow(2.0, (n - 69) / 12.0);
}

void Synth::note(Buffer& out, const Voice& v, double start, double length, bool wrap) {
    size_t n = size_t((length + v.release) * SAMPLE_RATE);
    size_t s0 = size_t(start * SAMPLE_RATE);
    double phase = 0, lp = 0;
    // The seed depends only on the start sample, so a noise note repeats exactly at the same place
    // while notes at different places normally differ.
    unsigned noise = unsigned(s0 * 2654435761u + 12345u);
    // This is the share of the gap to the input that the filter closes per sample: a 900 Hz
    // cut-off gives about 0.12. With no cut-off it is 1, and the signal passes through.
    double lpCoef = v.lowpass > 0 ? 1 - std::exp(-2 * M_PI * v.lowpass / SAMPLE_RATE) : 1;
    // Equal-power panning: the squares of both gains add up to gain squared, so the centre gives
    // each side about 0.707 of it. A pan outside -1..1 would take the root of a negative number.
    double gl = v.gain * std::sqrt(0.5 * (1 - v.pan)), gr = v.gain * std::sqrt(0.5 * (1 + v.pan));
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / SAMPLE_RATE;
        double env;
        // A zero attack or decay makes its branch unreachable, so neither division can be by zero.
        if (t < v.attack)
            env = t / v.attack;
        else if (t < v.attack + v.decay)
            env = 1 - (1 - v.sustain) * (t - v.attack) / v.decay;
        else
            env = v.sustain;
        // The release scales whatever level the envelope has at that moment, so a note that ends
        // during its attack or decay fades without a jump. The 1e-4 floor avoids dividing by a
        // zero release.
        if (t > length) env *= std::max(0.0, 1 - (t - length) / std::max(v.release, 1e-4));
        double f = v.freq;
        // The glide moves by equal ratios and holds its end value through the release. From 130 to
        // 45 Hz, the halfway point is about 76 Hz, not 87.5.
        if (v.freqEnd > 0) f = v.freq * std::pow(v.freqEnd / v.freq, std::min(1.0, t / length));
        if (v.vibrato > 0) f *= std::pow(2.0, v.vibrato * std::sin(2 * M_PI * 5.5 * t) / 12);
        // Adding up the phase keeps the wave continuous while the frequency changes; computing it
        // as f * t would make it jump.
        phase += f / SAMPLE_RATE;
        double x = oscillate(v.wave, phase, noise);
        lp += lpCoef * (x - lp);
        double y = lp * env;
        size_t at = s0 + i;
        if (at >= out.size()) {
            if (!wrap) break;
            // The modulo also folds notes longer than the whole buffer. It needs a buffer that is
            // not empty.
            at %= out.size();
        }
        out.left[at] += float(y * gl);
        out.right[at] += float(y * gr);
    }
}

// Each comb outputs what entered its line one delay ago and feeds 0.78 of it back, so a sound
// returns after about 32 to 36 ms and then keeps repeating more quietly.
void Synth::reverb(Buffer& buf, double wet, bool wrap) {
    // Four combs at prime-ish delays per channel, fed by the dry signal; for
    // loops the buffer is processed twice so the tail of the end reaches the start.
    const int DELAYS[4] = {1557, 1617, 1491, 1422};
    for (std::vector<float>* ch : {&buf.left, &buf.right}) {
        std::vector<float> dry = *ch, acc(ch->size(), 0);
        // The right channel's delays are 23 samples longer, so the two tails differ and the reverb
        // sounds wider.
        int offset = ch == &buf.left ? 0 : 23;
        for (int d : DELAYS) {
            size_t delay = size_t(d + offset);
            std::vector<float> line(delay, 0);
            size_t idx = 0;
            int passes = wrap ? 2 : 1;
            for (int pass = 0; pass < passes; ++pass) {
                for (size_t i = 0; i < dry.size(); ++i) {
                    float y = line[idx];
                    line[idx] = dry[i] + y * 0.78f;
                    idx = (idx + 1) % delay;
                    // With wrap, the first pass only charges the delay line; its output is
                    // dropped, or the echoes would be counted twice.
                    if (pass == passes - 1) acc[i] += y;
                }
            }
        }
        for (size_t i = 0; i < ch->size(); ++i) (*ch)[i] = float(dry[i] + wet * acc[i] / 4);
    }
}

void Synth::normalise(Buffer& buf, double peakDb) {
    // One peak is taken over both channels and one gain applied to both, which keeps the stereo
    // balance. Silence is left alone, as it has no peak to divide by.
    float peak = 0;
    for (size_t i = 0; i < buf.size(); ++i)
        peak = std::max({peak, std::fabs(buf.left[i]), std::fabs(buf.right[i])});
    if (peak <= 0) return;
    float g = float(std::pow(10.0, peakDb / 20) / peak);
    for (size_t i = 0; i < buf.size(); ++i) {
        buf.left[i] *= g;
        buf.right[i] *= g;
    }
}

void Synth::loudness(Buffer& buf, double rmsDb, double ceilingDb) {
    double sum = 0;
    for (size_t i = 0; i < buf.size(); ++i)
        sum += double(buf.left[i]) * buf.left[i] + double(buf.right[i]) * buf.right[i];
    double rms = std::sqrt(sum / (2.0 * std::max<size_t>(1, buf.size())));
    if (rms <= 0) return;
    float g = float(std::pow(10.0, rmsDb / 20) / rms);
    // Up to 70% of the ceiling the scaling is linear; above that, tanh bends the level towards the
    // ceiling. With a ceiling of -2 dB (0.794) the knee is 0.556, and a sample scaled to 1.0 comes
    // out near 0.783. Bending peaks lowers the final RMS slightly below the target.
    const float ceiling = float(std::pow(10.0, ceilingDb / 20)), knee = ceiling * 0.7f;
    auto shape = [&](float x) {
        float a = std::fabs(x * g);
        if (a > knee) a = knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
        return std::copysign(a, x);
    };
    for (size_t i = 0; i < buf.size(); ++i) {
        buf.left[i] = shape(buf.left[i]);
        buf.right[i] = shape(buf.right[i]);
    }
}

void Synth::fadeEnds(Buffer& buf, double seconds) {
    // Limiting each fade to half the buffer keeps the two from overlapping in very short sounds.
    size_t n = std::min(buf.size() / 2, size_t(seconds * SAMPLE_RATE));
    for (size_t i = 0; i < n; ++i) {
        float g = float(i) / n;
        buf.left[i] *= g;
        buf.right[i] *= g;
        buf.left[buf.size() - 1 - i] *= g;
        buf.right[buf.size() - 1 - i] *= g;
    }
}

std::vector<uint8_t> encodeMp3(const Buffer& buf, bool stereo, int kbps) {
    lame_global_flags* gf = lame_init();
    if (!gf) {
        std::fprintf(stderr, "artgen: LAME did not start\n");
        std::exit(1);
    }
    lame_set_in_samplerate(gf, SAMPLE_RATE);
    lame_set_out_samplerate(gf, SAMPLE_RATE);
    lame_set_num_channels(gf, stereo ? 2 : 1);
    lame_set_mode(gf, stereo ? JOINT_STEREO : MONO);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 5);
    lame_set_bWriteVbrTag(gf, 1);
    if (lame_init_params(gf) < 0) {
        std::fprintf(stderr, "artgen: LAME rejected the settings\n");
        std::exit(1);
    }
    std::vector<uint8_t> out;
    // This is LAME's documented worst case for one block, 1.25 times the samples plus 7200 bytes.
    // Raising BLOCK means raising this too.
    std::vector<uint8_t> chunk(size_t(1.25 * 4096 + 7200));
    const size_t BLOCK = 4096;
    std::vector<float> l(BLOCK), r(BLOCK);
    for (size_t i = 0; i < buf.size(); i += BLOCK) {
        size_t n = std::min(BLOCK, buf.size() - i);
        for (size_t k = 0; k < n; ++k) {
            l[k] = std::clamp(buf.left[i + k], -1.0f, 1.0f);
            // Mono takes the left channel alone, not a mix, so anything panned right is quieter in
            // a mono file.
            r[k] = std::clamp(stereo ? buf.right[i + k] : buf.left[i + k], -1.0f, 1.0f);
        }
        int got = lame_encode_buffer_ieee_float(gf, l.data(), r.data(), int(n), chunk.data(),
                                                int(chunk.size()));
        if (got < 0) {
            std::fprintf(stderr, "artgen: LAME encoding failed (%d)\n", got);
            std::exit(1);
        }
        out.insert(out.end(), chunk.begin(), chunk.begin() + got);
    }
    int got = lame_encode_flush(gf, chunk.data(), int(chunk.size()));
    if (got > 0) out.insert(out.end(), chunk.begin(), chunk.begin() + got);
    // The first frame was reserved for the tag that carries the encoder delay
    // and padding; fill it in now that they are known.
    std::vector<uint8_t> tag(8192);
    // The tag can be read only after the flush, when the totals are final, and before lame_close
    // frees the encoder.
    size_t tagSize = lame_get_lametag_frame(gf, tag.data(), tag.size());
    if (tagSize > 0 && tagSize <= out.size())
        std::copy(tag.begin(), tag.begin() + tagSize, out.begin());
    lame_close(gf);
    return out;
}

}  // namespace art
