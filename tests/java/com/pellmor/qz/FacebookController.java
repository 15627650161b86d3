package com.pellmor.qz;

import java.util.ArrayList;
import java.util.List;

/** Test stand-in of the host's social-network controller. */
public final class FacebookController {
    public static final List<Integer> events = new ArrayList<>();

    private FacebookController() {}

    public static synchronized void sendFBEvent(int code) {
        events.add(code);
    }
}
