#pragma once

#include <map>

#include "engine/input/InputBindings.h"
#include "engine/input/VirtualPad.h"

namespace engine {

// Translates SDL keyboard and game-controller events through KEY_BINDINGS and
// GAMEPAD_BINDINGS into VirtualPad input, and opens / closes controllers as
// they are plugged in and out. Key repeats are ignored.
class InputMapper {
public:
    explicit InputMapper(VirtualPad& pad) : pad_(pad) {}
    ~InputMapper();

    // A host command the event asked for, or HOST_NONE.
    HostCommand handle(const SDL_Event& event);
    // Lost focus: nothing stays held.
    void releaseAll() { pad_.releaseAll(); }
    std::size_t openControllers() const { return controllers_.size(); }

    // Input ids: keys use their scancode; controller inputs get a block each.
    static int keyInputId(SDL_Scancode code) { return int(code); }
    static int buttonInputId(SDL_JoystickID id, int button) {
        return CONTROLLER_BASE + int(id) * CONTROLLER_BLOCK + button;
    }

private:
    static constexpr int CONTROLLER_BASE = 1 << 16;
    static constexpr int CONTROLLER_BLOCK = 64;

    HostCommand handleKey(const SDL_KeyboardEvent& key, bool down);
    HostCommand handleButton(const SDL_ControllerButtonEvent& button, bool down);
    void handleAxis(const SDL_ControllerAxisEvent& axis);
    void addController(int deviceIndex);
    void removeController(SDL_JoystickID id);

    VirtualPad& pad_;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    std::map<SDL_JoystickID, Vec2> sticks_;
};

}  // namespace engine
