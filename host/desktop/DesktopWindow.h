#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputMapper.h"
#include "engine/input/VirtualPad.h"

struct SDL_Window;
union SDL_Event;
namespace engine {
class Application;
class Node;
class Renderer;
}  // namespace engine
class PresentGate;
class InputTrace;

// The desktop window: draws the Director's frames through the window backend,
// paces game frames at the Director's interval, turns the mouse into the
// single touch and keys / gamepads into the virtual pad, toggles desktop
// fullscreen and reports minimise / restore to the application.
class DesktopWindow {
public:
    struct Settings {
        int width = 960, height = 540;
        bool fullscreen = false;
        int speed = 1;
        long frames = -1;  // stop after this many game frames; -1 = until closed
        bool gl = false;   // draw with the GLES 2.0 renderer instead of SDL's
    };

    DesktopWindow();
    ~DesktopWindow();

    // False when no window can be opened; openError() then says why.
    bool open(const Settings& settings);
    const std::string& openError() const { return openError_; }
    // Makes the window's renderer the active one.
    void activateRenderer();
    engine::VirtualPad& pad() { return pad_; }
    // Where touches and window changes are logged; may be null. Not owned.
    void setTrace(InputTrace* trace) { trace_ = trace; }
    // Runs until the window is closed, the frame limit is reached or the
    // before-frame hook says stop.
    void run(engine::Application* app);

    enum TouchPhase { TOUCH_BEGAN, TOUCH_MOVED, TOUCH_ENDED, TOUCH_CANCELLED };
    using TouchSink = std::function<void(TouchPhase phase, engine::Vec2 design)>;
    // Hooks of a host that watches the game (battles, recordings, replays):
    // runs before each game frame, false ends the run; after each game frame.
    void setFrameHooks(std::function<bool()> before, std::function<void()> after) {
        beforeFrame_ = std::move(before);
        afterFrame_ = std::move(after);
    }
    // Receives the mouse's touches instead of the touch dispatcher, which the
    // sink then feeds itself (or not).
    void setTouchSink(TouchSink sink) { touchSink_ = std::move(sink); }
    // Sees every event first; true keeps it from the game (the settings screen).
    void setEventFilter(std::function<bool(const SDL_Event&)> filter) {
        eventFilter_ = std::move(filter);
    }
    // Runs once per turn of the loop, after its frames.
    void setEachLoop(std::function<void()> hook) { eachLoop_ = std::move(hook); }

    void setBindings(const engine::InputBindings& bindings) { mapper_.setBindings(bindings); }
    // Lets go of every held key and button.
    void releaseInput() { mapper_.releaseAll(); }
    void setFullscreen(bool fullscreen);
    bool isFullscreen() const;
    // The window's size outside fullscreen, in points.
    void setWindowSize(int width, int height);

    // A mouse position in window points to design coordinates. The frame is in
    // drawable pixels, which outnumber the points on HiDPI screens.
    static engine::Vec2 pointToDesign(int x, int y, engine::Size windowPoints,
                                      engine::Size drawablePixels);

private:
    void handle(const SDL_Event& event, engine::Application* app);
    void handleWindowEvent(const SDL_Event& event, engine::Application* app);
    void handleMouse(const SDL_Event& event);
    void toggleFullscreen();
    void setIcon();
    // Hides the mouse cursor while keys or a gamepad play; motion brings it back.
    void showCursor(bool shown);
    // Minimised with the frame loop stopped: sleeps until an event comes.
    void waitWhileStopped(engine::Application* app);
    void updateFrameSize();
    void traceFrameSize(const char* what);
    void giveTouch(TouchPhase phase, engine::Vec2 design);
    // Notes "screen NAME" in the trace when the running screen's name changes,
    // and "shown NAME" / "gone NAME" as named layers join or leave the running
    // scene or its screen.
    void traceScreen();
    // Notes "faded" on the first presented frame after a fade, and "settled" on
    // the first presented frame after anything was noted in which no fade and no
    // action that will end is running.
    void traceSettled(bool presented);

    Settings settings_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<PresentGate> gate_;
    engine::VirtualPad pad_;
    engine::InputMapper mapper_{pad_};
    InputTrace* trace_ = nullptr;
    std::function<bool()> beforeFrame_;
    std::function<void()> afterFrame_;
    TouchSink touchSink_;
    std::function<bool(const SDL_Event&)> eventFilter_;
    std::function<void()> eachLoop_;
    bool cursorShown_ = true;
    bool idle_ = false;  // minimised with the frame loop stopped
    std::string openError_;
    std::string screen_;
    std::vector<const engine::Node*> shownNodes_;  // named layers of the last frame
    std::vector<std::string> shownNames_;
    std::size_t settledAt_ = 0;  // the trace's line count when it last settled
    bool settling_ = false;
    bool fading_ = false;
    bool quit_ = false;
    bool touching_ = false;
    bool minimised_ = false;
    bool restartPacing_ = false;
};
