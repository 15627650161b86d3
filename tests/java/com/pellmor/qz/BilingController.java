package com.pellmor.qz;

import java.util.ArrayList;
import java.util.List;

/** Test stand-in of the host's billing controller. */
public final class BilingController {
    public static final List<Integer> purchases = new ArrayList<>();

    private BilingController() {}

    public static native void cppCall(int diamonds);

    public static synchronized void startPurchase(int pack) {
        purchases.add(pack);
    }
}
