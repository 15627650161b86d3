package com.quillfen.cpp;

/** The host activity's native entries. */
public final class AppActivity {
    private AppActivity() {}

    public static native void nativeSetDataDir(String dir);

    public static native void BuySuccess(String productId);
}
