#pragma once

#include <string>

// The boundary to the host's advertising, billing and social controllers and to
// the install-attribution service. Outgoing calls go through the engine's Java
// bridge by class path, method name and signature; a failed lookup makes them
// no-ops. The three host callbacks (ad listener, purchase result, purchase
// success) land here on the game's thread.
//
// Event tokens and product ids are build settings; the defaults below are
// stand-ins for the values supplied with the build.
class PlatformBridge {
public:
    static constexpr const char* AD_CONTROLLER = "com/pellmor/qz/AdController";
    static constexpr const char* SOCIAL_CONTROLLER = "com/pellmor/qz/FacebookController";
    static constexpr const char* BILLING_CONTROLLER = "com/pellmor/qz/BilingController";
    static constexpr const char* INT_VOID = "(I)V";

    // Advertising command codes sent with "sendAdEvent".
    enum AdCommand {
        AD_LOAD_VIDEO = 0,
        AD_SHOW_INTERSTITIAL = 1,
        AD_LOAD_INTERSTITIAL = 2,
        AD_SHOW_VIDEO = 3
    };
    static constexpr int PACK_COUNT = 4;
    static const int DIAMOND_PACKS[PACK_COUNT];

    // Analytics event tokens (6 characters each).
    static const char* battleStartToken();
    static const char* skillBoughtToken();
    static const char* talentRaisedToken();
    static const char* packToken(int pack);  // null outside 0..3
    static const char* interstitialOpenedToken();
    static const char* videoOpenedToken();
    static const char* videoFinishedToken();
    // Social event code of a token, or -1.
    static int socialCode(const std::string& token);

    static void sendAdEvent(int code);
    static void sendFbEvent(int code);
    // "startPurchase" with the pack index; false when the host has no such method
    // (the caller then must not wait for an answer).
    static bool startPurchase(int pack);

    static void loadInterstitialAd();
    static void showInterstitialAd();
    static void loadRewardVideoAd();
    static void showRewardVideoAd();
    static void showAd(int kind);
    // Tracks an analytics event; first and second may be null.
    static void reportEvent(const char* token, const char* first, const char* second);

    // Host callbacks, on the game's thread.
    static void adListener(int code);
    static void purchaseResult(int diamonds);
    static void buySuccess(const char* productId);

private:
    static bool callIntMethod(const char* classPath, const char* method, int value);
};
