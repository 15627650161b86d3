#pragma once

namespace engine {

// The program's entry object; one exists at a time. The host constructs the
// game's subclass, calls run() once, and forwards background / foreground
// changes. Overrides must not call run() themselves.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance() { return instance_; }

    // Sets up the view and runs the first scene; false aborts start-up.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    // Calls applicationDidFinishLaunching(); 0 on success, 1 when it failed.
    int run();

private:
    static Application* instance_;
};

}  // namespace engine
