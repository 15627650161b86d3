#pragma once

#include <cstdint>
#include <map>

#include "engine/input/InputBindings.h"
#include "engine/input/VirtualPad.h"

// SDL's types, declared here so that this header does not pull SDL in.
union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_ControllerButtonEvent;
struct SDL_ControllerAxisEvent;
struct _SDL_GameController;

namespace engine {

// Translates SDL keyboard and game-controller events through its InputBindings
// (and the host's fixed keys) into VirtualPad input and host commands, and opens / closes
// controllers as they are plugged in and out. Key repeats are ignored.
class InputMapper {
public:
    explicit InputMapper(VirtualPad& pad) : pad_(pad) {}
    ~InputMapper();

    // A host command the event asked for, or HOST_NONE.
    HostCommand handle(const SDL_Event& event);
    // New bindings apply at once; what the old ones held is let go.
    void setBindings(const InputBindings& bindings);
    const InputBindings& bindings() const { return bindings_; }
    // Lost focus: nothing stays held.
    void releaseAll() { pad_.releaseAll(); }
    std::size_t openControllers() const { return controllers_.size(); }

    // Input ids: keys use their scancode; controller inputs get a block each.
    // `scancode` is an SDL_Scancode, `id` an SDL_JoystickID.
    static int keyInputId(int scancode) { return scancode; }
    static int buttonInputId(std::int32_t id, int button) {
        return CONTROLLER_BASE + int(id) * CONTROLLER_BLOCK + button;
    }

private:
    static constexpr int CONTROLLER_BASE = 1 << 16;
    static constexpr int CONTROLLER_BLOCK = 64;

    HostCommand handleKey(const SDL_KeyboardEvent& key, bool down);
    HostCommand handleButton(const SDL_ControllerButtonEvent& button, bool down);
    void handleAxis(const SDL_ControllerAxisEvent& axis);
    void addController(int deviceIndex);
    void removeController(std::int32_t id);

    VirtualPad& pad_;
    InputBindings bindings_;
    std::map<std::int32_t, _SDL_GameController*> controllers_;
    std::map<std::int32_t, Vec2> sticks_;
};

}  // namespace engine
