// Synthesises the game's music and sound effects and encodes them as MP3.
//
// usage: soundgen OUT_DIR
// Writes sound/bg.mp3 (lobby loop), sound/battle_bg.mp3 (battle loop) and the
// effects. Both loops are composed on a circular timeline (notes and reverb
// that run past the end continue at the start), so they repeat without a seam.
// Output is deterministic; unchanged files are not rewritten.

#include <cstdio>
#include <string>
#include <vector>

#include "tools/art/Output.h"
#include "tools/art/Synth.h"

namespace {

using art::Buffer;
using art::Synth;
using art::Voice;
using art::Wave;

double hz(double midi) {
    return Synth::midiToHz(midi);
}

struct Chord {
    int root;                // MIDI note of the root
    std::vector<int> tones;  // semitones above the root
};

void kick(Buffer& b, double t, double gain, bool wrap) {
    Voice v{Wave::SINE, 130, 45, 0.002, 0.12, 0.0, 0.05, gain, 0, 0, 0};
    Synth::note(b, v, t, 0.14, wrap);
}

void snare(Buffer& b, double t, double gain, bool wrap) {
    Synth::note(b, {Wave::NOISE, 1, 0, 0.001, 0.12, 0.0, 0.04, gain, 0.1, 6000, 0}, t, 0.12, wrap);
    Synth::note(b, {Wave::TRIANGLE, 210, 160, 0.001, 0.08, 0.0, 0.03, gain * 0.6, 0, 0, 0}, t, 0.08,
                wrap);
}

void hat(Buffer& b, double t, double gain, double pan, bool wrap) {
    Synth::note(b, {Wave::NOISE, 1, 0, 0.001, 0.03, 0.0, 0.02, gain, pan, 12000, 0}, t, 0.03, wrap);
}

// Lobby: calm, C major, 120 beats a minute, 16 bars (32 s).
Buffer lobbyMusic() {
    const double BEAT = 0.5, BAR = 4 * BEAT;
    const Chord CHORDS[4] = {{60, {0, 4, 7}}, {57, {0, 3, 7}}, {53, {0, 4, 7}}, {55, {0, 4, 7}}};
    const int BARS = 16;
    Buffer b(BARS * BAR);
    for (int bar = 0; bar < BARS; ++bar) {
        const Chord& c = CHORDS[bar % 4];
        double t0 = bar * BAR;
        for (int tone : c.tones) {
            Voice pad{Wave::TRIANGLE,
                      hz(c.root + tone),
                      0,
                      0.35,
                      0.5,
                      0.6,
                      0.5,
                      0.07,
                      tone == 4 || tone == 3 ? -0.3 : 0.3,
                      1800,
                      0.08};
            Synth::note(b, pad, t0, BAR - 0.1, true);
        }
        for (int beat = 0; beat < 4; beat += 2) {
            Voice bass{Wave::TRIANGLE, hz(c.root - 24), 0, 0.01, 0.3, 0.5, 0.15, 0.22, 0, 900, 0};
            Synth::note(b, bass, t0 + beat * BEAT, 2 * BEAT - 0.1, true);
            kick(b, t0 + beat * BEAT, 0.35, true);
        }
        // A plucked arpeggio in eighths over the chord.
        const int PATTERN[8] = {0, 1, 2, 1, 2, 3, 2, 1};
        for (int step = 0; step < 8; ++step) {
            int idx = PATTERN[(step + bar) % 8];
            int note = c.root + 12 + (idx < 3 ? c.tones[idx] : 12);
            Voice pluck{Wave::TRIANGLE,          hz(note), 0, 0.004, 0.22, 0.0, 0.08, 0.12,
                        step % 2 ? 0.35 : -0.35, 3500,     0};
            Synth::note(b, pluck, t0 + step * BEAT / 2, 0.22, true);
            hat(b, t0 + step * BEAT / 2, step % 2 ? 0.03 : 0.05, 0.2, true);
        }
        // A slow tune every other bar: the chord's top tone, then a step up.
        if (bar % 2 == 0) {
            int top = c.root + 24 + c.tones[2];
            Voice lead{Wave::SINE, hz(top), 0, 0.03, 0.3, 0.6, 0.4, 0.12, 0, 0, 0.15};
            Synth::note(b, lead, t0 + BEAT, 1.5 * BEAT, true);
            lead.freq = hz(top + 2);
            Synth::note(b, lead, t0 + 2.5 * BEAT, 1.5 * BEAT, true);
        }
    }
    Synth::reverb(b, 0.35, true);
    Synth::loudness(b, -17, -2);
    return b;
}

// Battle: driving, A minor, 144 beats a minute, 20 bars (33.3 s).
Buffer battleMusic() {
    const double BEAT = 60.0 / 144, BAR = 4 * BEAT;
    const Chord CHORDS[4] = {{57, {0, 3, 7}}, {53, {0, 4, 7}}, {60, {0, 4, 7}}, {55, {0, 4, 7}}};
    const int BARS = 20;
    Buffer b(BARS * BAR);
    for (int bar = 0; bar < BARS; ++bar) {
        const Chord& c = CHORDS[bar % 4];
        double t0 = bar * BAR;
        for (int beat = 0; beat < 4; ++beat) {
            kick(b, t0 + beat * BEAT, 0.55, true);
            if (beat % 2) snare(b, t0 + beat * BEAT, 0.32, true);
        }
        for (int e = 0; e < 8; ++e) {
            double t = t0 + e * BEAT / 2;
            hat(b, t, e % 2 ? 0.07 : 0.04, e % 2 ? 0.3 : -0.3, true);
            int note = c.root - 24 + (e == 3 || e == 7 ? 12 : 0);
            Voice bass{Wave::SAW, hz(note), 0, 0.003, 0.12, 0.5, 0.04, 0.2, 0, 700, 0};
            Synth::note(b, bass, t, BEAT / 2 - 0.03, true);
        }
        // Sixteenth arpeggio, louder in the second half of each four-bar phrase.
        for (int s = 0; s < 16; ++s) {
            int idx = (s * 5 + bar) % 4;
            int note = c.root + 12 + (idx < 3 ? c.tones[idx] : 12);
            double g = (bar % 4) >= 2 ? 0.08 : 0.05;
            Voice arp{Wave::SQUARE,       hz(note), 0, 0.002, 0.08, 0.2, 0.03, g,
                      s % 2 ? 0.4 : -0.4, 2600,     0};
            Synth::note(b, arp, t0 + s * BEAT / 4, BEAT / 4 - 0.02, true);
        }
        for (int tone : c.tones) {
            Voice stab{Wave::SAW, hz(c.root + tone), 0, 0.01, 0.25, 0.3, 0.2, 0.045, 0, 1500, 0};
            Synth::note(b, stab, t0, BAR - 0.2, true);
        }
    }
    Synth::reverb(b, 0.18, true);
    Synth::loudness(b, -16, -1.5);
    return b;
}

// A punch: an air whoosh and a body thump. `weight` 0..2 for the three hits.
Buffer punch(int weight) {
    Buffer b(0.32 + 0.05 * weight);
    double pitch = 1.0 + 0.12 * (1 - weight);
    Synth::note(b, {Wave::NOISE, 1, 0, 0.03, 0.1, 0.2, 0.06, 0.5, 0, 1800 * pitch, 0}, 0,
                0.1 + 0.02 * weight, false);
    Synth::note(b, {Wave::NOISE, 1, 0, 0.01, 0.05, 0.1, 0.03, 0.35, 0, 5000, 0}, 0.02, 0.06, false);
    Synth::note(b, {Wave::SINE, 170 * pitch, 55, 0.002, 0.12, 0.0, 0.05, 0.9, 0, 0, 0},
                0.1 + 0.01 * weight, 0.13 + 0.03 * weight, false);
    if (weight == 2)
        Synth::note(b, {Wave::NOISE, 1, 0, 0.001, 0.05, 0.0, 0.04, 0.5, 0, 3000, 0}, 0.11, 0.05,
                    false);
    Synth::fadeEnds(b, 0.004);
    Synth::normalise(b, -3);
    return b;
}

// Parry: a short metal clank of inharmonic partials over a click.
Buffer clank() {
    Buffer b(0.55);
    const double PARTIALS[5] = {820, 1234, 1967, 2891, 3630};
    for (int i = 0; i < 5; ++i)
        Synth::note(b,
                    {Wave::SINE, PARTIALS[i], PARTIALS[i] * 0.985, 0.001, 0.35 - i * 0.05, 0.0,
                     0.05, 0.5 / (1 + i * 0.6), 0, 0, 0},
                    0, 0.4, false);
    Synth::note(b, {Wave::NOISE, 1, 0, 0.0005, 0.02, 0.0, 0.01, 0.6, 0, 8000, 0}, 0, 0.02, false);
    Synth::reverb(b, 0.15, false);
    Synth::fadeEnds(b, 0.004);
    Synth::normalise(b, -3);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUT_DIR\n");
        return 2;
    }
    art::Output out(argv[1], "soundgen");
    out.write("sound/bg.mp3", art::encodeMp3(lobbyMusic(), true, 128));
    out.write("sound/battle_bg.mp3", art::encodeMp3(battleMusic(), true, 128));
    for (int i = 0; i < 3; ++i)
        out.write("sound/attack_start_0" + std::to_string(i + 1) + ".mp3",
                  art::encodeMp3(punch(i), false, 96));
    out.write("sound/gedang.mp3", art::encodeMp3(clank(), false, 96));
    int stale = out.finish();
    std::printf("soundgen: %d files, %d rewritten, %d stale removed\n", out.files() - 1,
                out.written(), stale);
    return 0;
}
