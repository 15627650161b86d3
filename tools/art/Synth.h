#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace art {

// A little synthesiser for the game's sounds: oscillators, envelopes, noise,
// a one-pole filter and a short feedback reverb, mixing into float buffers.
// Everything is deterministic: noise comes from a fixed-seed generator.
constexpr int SAMPLE_RATE = 44100;

struct Buffer {
    std::vector<float> left, right;
    explicit Buffer(double seconds)
        : left(std::size_t(seconds * SAMPLE_RATE)), right(std::size_t(seconds * SAMPLE_RATE)) {}
    std::size_t size() const { return left.size(); }
};

enum class Wave { SINE, TRIANGLE, SQUARE, SAW, NOISE };

struct Voice {
    Wave wave = Wave::SINE;
    double freq = 440;   // Hz at the start
    double freqEnd = 0;  // Hz at the end (0: constant); glides exponentially
    double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.1;  // seconds, level
    double gain = 0.5;
    double pan = 0;      // -1 left .. 1 right
    double lowpass = 0;  // cut-off Hz, 0 for none
    double vibrato = 0;  // depth in semitones at 5.5 Hz
};

class Synth {
public:
    // Adds a note of `length` seconds (plus its release) at `start` seconds.
    // Writes past the end wrap to the start when `wrap` is set (loops).
    static void note(Buffer& out, const Voice& v, double start, double length, bool wrap);
    // Feedback comb reverb, mixed in at `wet`; wraps for loops.
    static void reverb(Buffer& buf, double wet, bool wrap);
    // Scales so that the peak is at `peakDb` dBFS.
    static void normalise(Buffer& buf, double peakDb);
    // Scales to `rmsDb` dBFS of RMS, then rounds off the peaks above
    // `ceilingDb` with a soft knee, so music sits at a steady loudness.
    static void loudness(Buffer& buf, double rmsDb, double ceilingDb);
    // Short fades at both ends so that one-shot sounds start and stop without clicks.
    static void fadeEnds(Buffer& buf, double seconds);
    static double midiToHz(double note);
};

// Encodes to MP3 with LAME (with the encoder-delay tag that gapless decoders
// use, so loops stay seamless). Mono when `stereo` is false.
std::vector<uint8_t> encodeMp3(const Buffer& buf, bool stereo, int kbps);

}  // namespace art
