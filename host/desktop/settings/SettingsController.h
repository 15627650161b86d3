#pragma once

#include <string>

#include "host/desktop/settings/DesktopSettings.h"

union SDL_Event;
class DesktopWindow;
class InputTrace;
class SettingsScreen;

// Keeps the desktop settings: reads them at start-up, applies them to the
// window, the input mapping and the sound, opens the settings screen (F10,
// the gamepad's Start, or the button it adds to the title screen) and, on
// every change made there, applies it and writes the file. The file is
// written only after a change, so a damaged one stays as it is until then.
class SettingsController {
public:
    static constexpr const char* TITLE_BUTTON = "settingsBtn";

    // `path`: the file ("" = kept nowhere). `trace` may be null; not owned.
    SettingsController(std::string path, InputTrace* trace);
    ~SettingsController();
    SettingsController(const SettingsController&) = delete;
    SettingsController& operator=(const SettingsController&) = delete;

    // Reads the file; one line on stderr when it was unreadable or partly
    // unusable. The settings are then those to open the window with.
    const DesktopSettings& load();
    const DesktopSettings& settings() const { return settings_; }

    // Applies the settings to the window's input and the sound, and hooks into
    // the window's loop (events first, the title button each frame).
    void attach(DesktopWindow& window);

    void open();
    void close();
    bool isOpen() const { return screen_ != nullptr; }
    SettingsScreen* screen() const { return screen_; }

private:
    bool filter(const SDL_Event& event);
    void eachLoop();
    void addTitleButton();
    void changed(const DesktopSettings& next, const std::string& what);
    void applyInputAndSound();
    void dropClosedScreen();

    std::string path_;
    InputTrace* trace_;
    DesktopWindow* window_ = nullptr;
    DesktopSettings settings_;
    SettingsScreen* screen_ = nullptr;  // retained while open
    bool screenClosed_ = false;
    std::string lastSaveError_;
};
