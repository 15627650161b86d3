#pragma once

// The one way the desktop host ends, whatever mode ran. The scene tree is torn
// down first, while everything its nodes call on their way out (the event bus,
// the profile) still exists; only then go audio and SDL. Left to process exit,
// the Director would be destroyed after the event bus it unregisters from.
class HostShutdown {
public:
    static void run();
};
