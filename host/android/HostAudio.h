#pragma once

#include <cstdint>

struct JavaVM_;

// The game's sound on a phone: the engine mixes it (engine::PcmMixer) and
// hands each game frame's PCM to the host, which plays it on its audio track.
// The host implements one static Java method:
//
//   package com.quillfen.cpp;
//   public final class AppAudio {
//       /** Interleaved 16-bit samples, `channels` per frame, at `sampleRate` Hz;
//        *  called on the GL thread once per drawn frame while anything plays. */
//       public static void writePcm(short[] samples, int sampleRate, int channels);
//   }
//
// Without that method the game is silent (said once in the log).
class HostAudio {
public:
    // Installs the mixer as the engine's audio backend, its PCM going to the
    // host through `vm`.
    static void install(JavaVM_* vm);
    // Mixes one game frame's sound and hands it to the host; on the game's thread.
    static void pump(double seconds);
};
