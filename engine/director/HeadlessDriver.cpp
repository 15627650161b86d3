/*
 * Plays the host's part for the Director singleton: each call steps frames or feeds touches
 * directly, with no waiting on a clock. Touches are dispatched immediately, so their effects on
 * schedules or scenes show once frames are advanced.
 */
#include "engine/director/HeadlessDriver.h"

#include <cmath>

#include "engine/director/Director.h"
#include "engine/director/TouchDispatcher.h"

namespace engine {

HeadlessDriver::HeadlessDriver() {
    Director& d = Director::instance();
    d.setAnimationInterval(FRAME_SECONDS);
    d.startAnimation();
}

void HeadlessDriver::runScene(Scene* scene) {
    Director& d = Director::instance();
    if (!d.getRunningScene() && !d.isInTransition()) {
        d.runWithScene(scene);
    } else {
        d.replaceScene(scene);
        // replaceScene() only queues the request; a frame has to run to process it.
        advanceFrames(1);
    }
}

void HeadlessDriver::advanceFrames(int frames) {
    Director& d = Director::instance();
    for (int i = 0; i < frames; ++i) d.drawFrame();
}

void HeadlessDriver::advanceSeconds(double seconds) {
    // Rounds instead of truncating: 0.11 s is 3.3 frames and runs 3, 0.12 s is 3.6 and runs 4.
    advanceFrames(int(std::lround(seconds / FRAME_SECONDS)));
}

void HeadlessDriver::touchBegan(Vec2 p) {
    Director::instance().touchDispatcher().touchBegan(p);
}
void HeadlessDriver::touchMoved(Vec2 p) {
    Director::instance().touchDispatcher().touchMoved(p);
}
void HeadlessDriver::touchEnded(Vec2 p) {
    Director::instance().touchDispatcher().touchEnded(p);
}
void HeadlessDriver::touchCancelled(Vec2 p) {
    Director::instance().touchDispatcher().touchCancelled(p);
}

void HeadlessDriver::tap(Vec2 p) {
    touchBegan(p);
    touchEnded(p);
}

}  // namespace engine
