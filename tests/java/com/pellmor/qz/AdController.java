package com.pellmor.qz;

import java.util.ArrayList;
import java.util.List;

/** Test stand-in of the host's advertising controller. */
public final class AdController {
    public static final List<Integer> commands = new ArrayList<>();

    private AdController() {}

    public static native void adListener(int code);

    public static synchronized void sendAdEvent(int code) {
        commands.add(code);
    }
}
