/**
 * Test-only native helper: gives the calling thread a GLES 2.0 context on Mesa through EGL
 * (no display), as a phone's GL surface view does before it calls the renderer's entries,
 * and reads back what was drawn into it.
 */
public final class EglHelper {
    private EglHelper() {}

    /** Makes a new context of this size current on this thread; null, or why it failed. */
    public static native String create(int width, int height);

    /** Destroys the context: everything made in it is gone, as when a phone loses it. */
    public static native void destroy();

    /** The framebuffer's pixels as RGBA bytes, rows from the top. */
    public static native byte[] readPixels(int width, int height);
}
