#pragma once

#include <string>

namespace engine {
class JavaRegistry;
}

class HostDialog;

// The desktop's stand-in for the Java host's advertising, billing and social
// controllers, registered in the Java bridge under the class paths, method
// names and signatures the game calls. It answers as a real host would, later
// and through the game's callbacks:
//  - "load" requests report the ad ready after `loadSeconds`;
//  - an interstitial shows as an on-screen advertisement (opened, closed);
//  - a rewarded video shows for `adSeconds` (opened, start); watched to the end
//    it reports finished, and closing reports closed, so closing early earns
//    nothing;
//  - a purchase asks for confirmation and answers with the pack's diamonds, or
//    0 when cancelled;
//  - social events are logged.
class HostStandIn {
public:
    struct Options {
        float adSeconds = 5;
        float loadSeconds = 0.5f;
    };

    static void install(engine::JavaRegistry& registry, Options options);

    // The dialog on screen (advertisement or purchase), or null.
    static HostDialog* currentDialog();

    static constexpr const char* VIDEO_TITLE = "Advertisement";
    static constexpr const char* PURCHASE_TITLE = "Confirm purchase";
};
