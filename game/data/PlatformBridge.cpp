/*
 * Carries game requests out to the Java host and turns the host's callbacks into changes of the
 * AppCenter profile. Outgoing commands pass through callIntMethod(), which looks up a static
 * method taking one int. reportEvent() tracks a token for attribution and, if the token has a
 * social code, sends that code to the host as well. Ad callbacks are dispatched through a table
 * indexed by code, while purchase results add to a pending total and announce it with an event.
 */
#include "game/data/PlatformBridge.h"

#include <climits>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/host/Attribution.h"
#include "engine/host/JavaBridge.h"
#include "game/app/AppEvent.h"
#include "game/data/AppCenter.h"

#ifndef BRAWLER_TOKEN_BATTLE_START
// This default applies only when the build has not defined the macro; the settings below work the
// same way.
#define BRAWLER_TOKEN_BATTLE_START "qa7m2x"
#endif
#ifndef BRAWLER_TOKEN_SKILL_BOUGHT
#define BRAWLER_TOKEN_SKILL_BOUGHT "bx4kw9"
#endif
#ifndef BRAWLER_TOKEN_TALENT_RAISED
#define BRAWLER_TOKEN_TALENT_RAISED "tn3vr8"
#endif
#ifndef BRAWLER_TOKEN_PACKS
// Expands to the whole initializer of PACK_TOKENS, so a replacement must also be four
// comma-separated strings in pack order. With fewer, the remaining tokens would be null and
// socialCode() would stop its search there.
#define BRAWLER_TOKEN_PACKS "hc2pd6", "wy8ze3", "gu5ob1", "lv6sc4"
#endif
#ifndef BRAWLER_TOKEN_INTERSTITIAL_OPENED
#define BRAWLER_TOKEN_INTERSTITIAL_OPENED "ma9fy2"
#endif
#ifndef BRAWLER_TOKEN_VIDEO_OPENED
#define BRAWLER_TOKEN_VIDEO_OPENED "ox1tq7"
#endif
#ifndef BRAWLER_TOKEN_VIDEO_FINISHED
#define BRAWLER_TOKEN_VIDEO_FINISHED "kd4nu5"
#endif
#ifndef BRAWLER_PRODUCT_180
// Compared as text in buySuccess(), where this id is worth 180 diamonds.
#define BRAWLER_PRODUCT_180 "002"
#endif
#ifndef BRAWLER_PRODUCT_200
#define BRAWLER_PRODUCT_200 "003"
#endif

// Shares its index with PACK_TOKENS. purchaseResult() finds the pack by its amount, so 680 selects
// index 2; two packs with equal amounts would both be reported for one purchase.
const int PlatformBridge::DIAMOND_PACKS[PACK_COUNT] = {60, 300, 680, 1280};

namespace {

const char* const PACK_TOKENS[PlatformBridge::PACK_COUNT] = {BRAWLER_TOKEN_PACKS};

// Social event codes 0..6, in code order.
const char* socialToken(int code) {
    switch (code) {
        case 0:
        case 1:
        case 2:
        case 3:
            return PACK_TOKENS[code];
        case 4:
            return BRAWLER_TOKEN_INTERSTITIAL_OPENED;
        case 5:
            return BRAWLER_TOKEN_VIDEO_OPENED;
        case 6:
            return BRAWLER_TOKEN_VIDEO_FINISHED;
        default:
            // The null ends the loop in socialCode(), so the codes must run from 0 without a gap.
            return nullptr;
    }
}

// One host callback: the line to log and the change to make to the profile.
struct AdCallback {
    const char* logLine;
    void (*apply)(AppCenter& profile);
};

void onInterstitialLoaded(AppCenter& p) {
    p.interstitialReady = 1;
}
// Opening uses up the loaded ad, so the ready flag drops until the next loaded callback.
void onInterstitialOpened(AppCenter& p) {
    PlatformBridge::reportEvent(PlatformBridge::interstitialOpenedToken(), nullptr, nullptr);
    p.interstitialReady = 0;
    p.adShowing = 1;
}
// Keeps the runTime at which the ad closed.
void onInterstitialClosed(AppCenter& p) {
    p.lastInterstitialClose = p.runTime;
    p.adShowing = 0;
}
void onVideoLoaded(AppCenter& p) {
    p.videoReady = 1;
}
void onVideoOpened(AppCenter& p) {
    PlatformBridge::reportEvent(PlatformBridge::videoOpenedToken(), nullptr, nullptr);
    p.videoReady = 0;
    p.adShowing = 1;
}
// Changes nothing, but its table entry keeps the codes after it in place.
void onVideoStart(AppCenter&) {}
void onVideoFinished(AppCenter& p) {
    PlatformBridge::reportEvent(PlatformBridge::videoFinishedToken(), nullptr, nullptr);
    p.videoFinished = 1;
}
// videoFinished, set by onVideoFinished(), separates a video watched to the end from one closed
// early. The first puts the loading overlay up and dispatches the event; the second only takes an
// overlay down.
void onVideoClosed(AppCenter& p) {
    p.adShowing = 0;
    if (p.videoFinished) {
        AppCenter::promptLoadingUI();
        // Cleared before the dispatch, so listeners see it reset and the next video starts from 0.
        p.videoFinished = 0;
        AppEvent::GetInstance()->DispatchEvent(EVT_VIDEO_FINISHED, nullptr);
    } else {
        AppCenter::dissmissLoadingUI();
    }
}

// Indexed by the host's callback code.
const AdCallback AD_CALLBACKS[] = {
    {"===========================BLOCK_INTERSTITIAL_LOADED", onInterstitialLoaded},
    {"===========================BLOCK_INTERSTITIAL_OPENED", onInterstitialOpened},
    {"===========================BLOCK_INTERSTITIAL_CLOSED", onInterstitialClosed},
    {"===========================BLOCK_REWARDED_VIDEO_LOADED", onVideoLoaded},
    {"===========================BLOCK_REWARDED_VIDEO_OPENED", onVideoOpened},
    {"===========================BLOCK_REWARDED_VIDEO_START", onVideoStart},
    {"===========================BLOCK_REWARDED_VIDEO_FINISHED", onVideoFinished},
    {"===========================BLOCK_REWARDED_VIDEO_CLOSED", onVideoClosed},
};
// Follows the table's size: eight entries accept codes 0 to 7.
constexpr int AD_CALLBACK_COUNT = sizeof(AD_CALLBACKS) / sizeof(AD_CALLBACKS[0]);

}  // namespace

const char* PlatformBridge::battleStartToken() {
    return BRAWLER_TOKEN_BATTLE_START;
}
const char* PlatformBridge::skillBoughtToken() {
    return BRAWLER_TOKEN_SKILL_BOUGHT;
}
const char* PlatformBridge::talentRaisedToken() {
    return BRAWLER_TOKEN_TALENT_RAISED;
}
// An index out of range gives null, which reportEvent() ignores.
const char* PlatformBridge::packToken(int pack) {
    return pack >= 0 && pack < PACK_COUNT ? PACK_TOKENS[pack] : nullptr;
}
const char* PlatformBridge::interstitialOpenedToken() {
    return BRAWLER_TOKEN_INTERSTITIAL_OPENED;
}
const char* PlatformBridge::videoOpenedToken() {
    return BRAWLER_TOKEN_VIDEO_OPENED;
}
const char* PlatformBridge::videoFinishedToken() {
    return BRAWLER_TOKEN_VIDEO_FINISHED;
}

// Linear search in which the lowest code wins if tokens repeat. The token of pack 2 gives 2; one
// that is in no case of socialToken() gives -1.
int PlatformBridge::socialCode(const std::string& token) {
    for (int code = 0; socialToken(code); ++code)
        if (token == socialToken(code)) return code;
    return -1;
}

// True means only that the method was found and called; a void method returns no result to check.
bool PlatformBridge::callIntMethod(const char* classPath, const char* method, int value) {
    engine::JavaBridge& bridge = engine::JavaBridge::instance();
    engine::JavaBridge::MethodInfo info;
    if (!bridge.getStaticMethodInfo(info, classPath, method, INT_VOID)) return false;
    bridge.callStaticVoidMethod(info, {value});
    return true;
}

void PlatformBridge::sendAdEvent(int code) {
    bool found = callIntMethod(AD_CONTROLLER, "sendAdEvent", code);
    engine::log(found ? "===============sendAdEvent func is exited..."
                      : "===============sendAdEvent func is not exited...");
}

void PlatformBridge::sendFbEvent(int code) {
    bool found = callIntMethod(SOCIAL_CONTROLLER, "sendFBEvent", code);
    engine::log(found ? "===============sendAdEvent func is exited..."
                      : "===============sendAdEvent func is not exited...");
}

// A true result says the request was handed to the host, not that anything was bought.
bool PlatformBridge::startPurchase(int pack) {
    bool found = callIntMethod(BILLING_CONTROLLER, "startPurchase", pack);
    engine::log(found ? "===============func is exited..."
                      : "===============func is not exited...");
    return found;
}

void PlatformBridge::loadInterstitialAd() {
    engine::log("+++++++++++loadInterstitialAd");
    sendAdEvent(AD_LOAD_INTERSTITIAL);
}

void PlatformBridge::showInterstitialAd() {
    engine::log("+++++++++++showInterstitialAd");
    sendAdEvent(AD_SHOW_INTERSTITIAL);
}

void PlatformBridge::loadRewardVideoAd() {
    engine::log("+++++++++++loadRewardVideoAd");
    sendAdEvent(AD_LOAD_VIDEO);
}

void PlatformBridge::showRewardVideoAd() {
    engine::log("+++++++++++showRewardVideoAd");
    sendAdEvent(AD_SHOW_VIDEO);
}

// kind has its own numbering, not that of AdCommand: kind 2 sends AD_SHOW_INTERSTITIAL, which is
// 1. Values other than 2 and 3 do nothing.
void PlatformBridge::showAd(int kind) {
    if (kind == 2) showInterstitialAd();
    if (kind == 3) showRewardVideoAd();
}

// Parameters are attached for three tokens only. Skill and talent events need both values; if one
// is null the event is still tracked, just without parameters.
void PlatformBridge::reportEvent(const char* token, const char* first, const char* second) {
    if (!token) return;
    engine::AttributionEvent event{token, {}};
    // A std::string makes the comparisons below compare characters rather than pointers.
    std::string name = token;
    if (name == battleStartToken()) {
        if (first) event.partnerParameters["game_lvl"] = first;
    } else if (name == skillBoughtToken()) {
        if (first && second) {
            event.partnerParameters["skill"] = first;
            event.partnerParameters["skill_lvl"] = second;
        }
    } else if (name == talentRaisedToken()) {
        if (first && second) {
            event.partnerParameters["talent"] = first;
            event.partnerParameters["talent_lvl"] = second;
        }
    }
    engine::Attribution::instance().trackEvent(event);
    int code = socialCode(name);
    if (code >= 0) sendFbEvent(code);
}

// Codes outside the table are dropped without a log line.
void PlatformBridge::adListener(int code) {
    if (code < 0 || code >= AD_CALLBACK_COUNT) return;
    engine::log("%s", AD_CALLBACKS[code].logLine);
    AD_CALLBACKS[code].apply(*AppCenter::GetInstance());
}

void PlatformBridge::purchaseResult(int diamonds) {
    engine::log("================c++ call from java:%d", diamonds);
    // Done before any check, so a refused or empty result also takes the overlay down.
    AppCenter::dissmissLoadingUI();
    // Nothing bought, or a value no purchase can give: no credit, no dialog.
    if (diamonds <= 0) return;
    AppCenter* profile = AppCenter::GetInstance();
    // Results are added up until the lobby credits them, so one arriving while the
    // lobby is away is not lost.
    if (profile->pendingDiamonds > INT_MAX - diamonds) {
        // Subtracting from INT_MAX keeps the test itself from overflowing. With INT_MAX - 50
        // pending, a result of 60 is refused and the total stays as it was.
        engine::log("purchase: %d diamonds refused, the pending total would overflow", diamonds);
        return;
    }
    profile->pendingDiamonds += diamonds;
    // An amount that matches no pack is still added to the total but reports no token.
    for (int pack = 0; pack < PACK_COUNT; ++pack)
        if (diamonds == DIAMOND_PACKS[pack]) reportEvent(PACK_TOKENS[pack], nullptr, nullptr);
    // Sent after the addition, so listeners read the new total.
    AppEvent::GetInstance()->DispatchEvent(EVT_DIAMOND_AWARD, nullptr);
}

// Credits through addDiamondCnt() at once instead of adding to pendingDiamonds; an unknown id
// changes nothing.
void PlatformBridge::buySuccess(const char* productId) {
    if (!productId) {
        engine::log("purchase: success reported without a product id");
        return;
    }
    if (std::strcmp(productId, BRAWLER_PRODUCT_180) == 0)
        AppCenter::GetInstance()->addDiamondCnt(180);
    else if (std::strcmp(productId, BRAWLER_PRODUCT_200) == 0)
        AppCenter::GetInstance()->addDiamondCnt(200);
}
