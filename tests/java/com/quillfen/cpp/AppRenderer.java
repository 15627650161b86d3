package com.quillfen.cpp;

/** The renderer's native entries: surface creation, one frame, pause and resume. */
public final class AppRenderer {
    private AppRenderer() {}

    public static native void nativeInit(int width, int height);

    public static native void nativeRender();

    public static native void nativeOnPause();

    public static native void nativeOnResume();

    /** The single touch, in surface pixels from the top-left corner. */
    public static native void nativeTouchesBegin(int id, float x, float y);

    public static native void nativeTouchesMove(int id, float x, float y);

    public static native void nativeTouchesEnd(int id, float x, float y);

    public static native void nativeTouchesCancel(int id, float x, float y);
}
