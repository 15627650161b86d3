/*
 * Routes three static Java calls to handlers that play the advertising and billing services with a
 * HostDialog, and logs social codes. Each answer goes back through later(), which queues it on the
 * Director's scheduler. The file-level dialog pointer is the shared state: show() sets it, each
 * dialog's choice handler clears it, and while it is set no second dialog opens.
 */
#include "host/desktop/HostStandIn.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/host/JavaRegistry.h"
#include "engine/scene/Scene.h"
#include "game/data/PlatformBridge.h"
#include "host/desktop/HostDialog.h"

namespace {

HostStandIn::Options options;
HostDialog* dialog = nullptr;  // the one on screen; cleared when it closes
int scheduled = 0;             // makes each deferred callback's key unique
const char scheduleTarget = 0;

// The host answers on a later frame, never inside the game's call.
void later(float seconds, std::function<void()> task) {
    std::string key = "host-stand-in-" + std::to_string(++scheduled);
    engine::Director::instance().scheduler().scheduleOnce(
        [task](float) { task(); }, const_cast<char*>(&scheduleTarget), seconds, key);
}

void callback(int code) {
    later(0, [code] { PlatformBridge::adListener(code); });
}

// Fails on a null dialog or when no scene is running, and then leaves the shared pointer alone.
// Callers report an advertisement as opened only after this succeeds.
bool show(HostDialog* made) {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!made || !scene) return false;
    scene->addChild(made, HostDialog::Z_ORDER);
    dialog = made;
    return true;
}

void showInterstitial() {
    HostDialog* made = HostDialog::create(HostStandIn::VIDEO_TITLE, "A word from our sponsors.",
                                          "Close", "", [](int) {
                                              // Also reached through onExit(), so replacing the
                                              // scene frees the slot for the next dialog and
                                              // leaves no pointer to the old one.
                                              dialog = nullptr;
                                              callback(2);
                                          });
    if (show(made)) callback(1);
}

void showVideo() {
    HostDialog* made = HostDialog::create(HostStandIn::VIDEO_TITLE, "", "Close", "", [](int) {
        dialog = nullptr;
        callback(7);
    });
    if (!show(made)) return;
    callback(4);
    callback(5);
    // Replaces the empty message at once. Watched to the end, the codes sent are 4, 5, 6 and, on
    // closing, 7; closed early they are 4, 5, 7.
    made->startCountdown(options.adSeconds, "Watch for %d more seconds to earn the reward.", [] {
        if (dialog) dialog->setMessage("Reward earned. Close to collect it.");
        callback(6);
    });
}

void onAdCommand(int code) {
    engine::log("host: advertising command %d", code);
    switch (code) {
        case PlatformBridge::AD_LOAD_VIDEO:
            later(options.loadSeconds, [] { PlatformBridge::adListener(3); });
            break;
        case PlatformBridge::AD_LOAD_INTERSTITIAL:
            later(options.loadSeconds, [] { PlatformBridge::adListener(0); });
            break;
        case PlatformBridge::AD_SHOW_INTERSTITIAL:
            // A show request while a dialog is up is dropped without a callback.
            if (!dialog) showInterstitial();
            break;
        case PlatformBridge::AD_SHOW_VIDEO:
            if (!dialog) showVideo();
            break;
        default:
            break;
    }
}

void onPurchase(int pack) {
    // The range test must come before DIAMOND_PACKS is indexed. A purchase refused here, or
    // because a dialog is up, is still answered, with 0 diamonds.
    if (pack < 0 || pack >= PlatformBridge::PACK_COUNT || dialog) {
        later(0, [] { PlatformBridge::purchaseResult(0); });
        return;
    }
    int diamonds = PlatformBridge::DIAMOND_PACKS[pack];
    char message[128];
    std::snprintf(message, sizeof message, "Buy %d diamonds? (a desktop test purchase)", diamonds);
    HostDialog* made = HostDialog::create(
        HostStandIn::PURCHASE_TITLE, message, "Buy", "Cancel", [diamonds](int button) {
            dialog = nullptr;
            // Button 0 is Buy. The back key and a replaced scene answer with button 1, so they
            // count as Cancel and give 0.
            int bought = button == 0 ? diamonds : 0;
            later(0, [bought] { PlatformBridge::purchaseResult(bought); });
        });
    if (!show(made)) later(0, [] { PlatformBridge::purchaseResult(0); });
}

// Calls the handler only for exactly one int argument; other argument lists are ignored.
void withInt(const std::vector<engine::JavaArg>& args, void (*handler)(int)) {
    if (args.size() == 1 && std::holds_alternative<int>(args[0])) handler(std::get<int>(args[0]));
}

}  // namespace

void HostStandIn::install(engine::JavaRegistry& registry, Options chosen) {
    options = chosen;
    // Only forgets the pointer; a dialog still on screen is not removed.
    dialog = nullptr;
    registry.registerStatic(PlatformBridge::AD_CONTROLLER, "sendAdEvent", PlatformBridge::INT_VOID,
                            [](const std::vector<engine::JavaArg>& a) { withInt(a, onAdCommand); });
    registry.registerStatic(PlatformBridge::BILLING_CONTROLLER, "startPurchase",
                            PlatformBridge::INT_VOID,
                            [](const std::vector<engine::JavaArg>& a) { withInt(a, onPurchase); });
    registry.registerStatic(
        PlatformBridge::SOCIAL_CONTROLLER, "sendFBEvent", PlatformBridge::INT_VOID,
        [](const std::vector<engine::JavaArg>& a) {
            withInt(a, [](int code) { engine::log("host: social event %d", code); });
        });
}

HostDialog* HostStandIn::currentDialog() {
    return dialog;
}
