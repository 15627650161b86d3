package com.quillfen.cpp;

import java.util.ArrayList;
import java.util.List;

/**
 * Test stand-in of the host's audio: a real host writes the PCM to its audio track; this one
 * records what arrives.
 */
public final class AppAudio {
    /** One call: its sample rate, channel count, frames and whether any sample was not 0. */
    public record Chunk(int sampleRate, int channels, int frames, boolean audible) {}

    public static final List<Chunk> chunks = new ArrayList<>();

    private AppAudio() {}

    /** Interleaved 16-bit samples, called on the GL thread once per frame while sound plays. */
    public static synchronized void writePcm(short[] samples, int sampleRate, int channels) {
        boolean audible = false;
        for (short s : samples) audible |= s != 0;
        chunks.add(new Chunk(sampleRate, channels, samples.length / channels, audible));
    }

    public static synchronized List<Chunk> received() {
        return List.copyOf(chunks);
    }
}
