#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"

class EventArgs;
class Listener;

// What the window host made of its input, one line per happening, flushed at
// once so that a test driving the window from outside can follow it:
//   ready|size|fullscreen on|fullscreen off window WxH frame WxH
//   touch began|moved|ended|cancelled X Y      design coordinates, y up
//   pad move_dir X Y | pad move_stop | pad attack | pad skill1..3
//   back | background | foreground | demo taps N
//   screen NAME                                 the named screen now runs
//   shown NAME | gone NAME                      a named panel or dialog came or went
//   tip TEXT                                    a centre tip was posted
//   faded                                       a fade between screens has ended
//   settled                                     the first frame shown after any of
//                                               the above with nothing on its way
//                                               (no fade, no action that will end)
// The pad and tip lines are the game events as they arrive on the bus, so they
// show exactly what a battle or the lobby would receive.
class InputTrace : public engine::RefCounted {
public:
    // Null (and logged) when the file cannot be written.
    static InputTrace* open(const std::string& path);
    ~InputTrace() override;

    void touch(const char* phase, engine::Vec2 design);
    void note(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Lines noted so far.
    std::size_t lines() const { return lines_; }

private:
    explicit InputTrace(std::FILE* file);
    void listen(bool on);
    void moveDirEvt(EventArgs* args);
    void moveStopEvt(EventArgs* args);
    void attackEvt(EventArgs* args);
    void skill1Evt(EventArgs* args);
    void skill2Evt(EventArgs* args);
    void skill3Evt(EventArgs* args);
    void midTipEvt(EventArgs* args);

    static constexpr std::size_t LISTENER_COUNT = 7;
    std::FILE* file_;
    std::size_t lines_ = 0;
    std::array<std::unique_ptr<Listener>, LISTENER_COUNT> listeners_;
};
