#include "engine/input/InputMapper.h"

#include <SDL.h>

#include <type_traits>

#include "engine/base/Log.h"

namespace engine {

namespace {
// Sint16 runs from -32768 to 32767, so each sign has its own divisor and both ends reach exactly
// -1 and 1.
float axisValue(Sint16 raw) {
    return raw < 0 ? float(raw) / 32768.0f : float(raw) / 32767.0f;
}
}  // namespace

InputMapper::~InputMapper() {
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

HostCommand InputMapper::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            return handleKey(event.key, true);
        case SDL_KEYUP:
            return handleKey(event.key, false);
        case SDL_CONTROLLERBUTTONDOWN:
            return handleButton(event.cbutton, true);
        case SDL_CONTROLLERBUTTONUP:
            return handleButton(event.cbutton, false);
        case SDL_CONTROLLERAXISMOTION:
            handleAxis(event.caxis);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            addController(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            removeController(event.cdevice.which);
            break;
        default:
            break;
    }
    return HOST_NONE;
}

void InputMapper::setBindings(const InputBindings& bindings) {
    pad_.releaseAll();
    bindings_ = bindings;
}

HostCommand InputMapper::handleKey(const SDL_KeyboardEvent& key, bool down) {
    const int code = key.keysym.scancode;
    HostCommand host = InputBindings::hostKey(code, (key.keysym.mod & KMOD_ALT) != 0);
    if (host != HOST_NONE) return down && !key.repeat ? host : HOST_NONE;
    BindAction action = bindings_.actionOfKey(code);
    if (action == BIND_ACTION_COUNT) return HOST_NONE;
    if (action == BIND_BACK) return down && !key.repeat ? HOST_BACK : HOST_NONE;
    if (down && !key.repeat) pad_.press(PadAction(action), keyInputId(code));
    if (!down) pad_.release(PadAction(action), keyInputId(code));
    return HOST_NONE;
}

HostCommand InputMapper::handleButton(const SDL_ControllerButtonEvent& button, bool down) {
    HostCommand host = InputBindings::hostButton(button.button);
    if (host != HOST_NONE) return down ? host : HOST_NONE;
    BindAction action = bindings_.actionOfButton(button.button);
    if (action == BIND_ACTION_COUNT) return HOST_NONE;
    if (action == BIND_BACK) return down ? HOST_BACK : HOST_NONE;
    int id = buttonInputId(button.which, button.button);
    if (down)
        pad_.press(PadAction(action), id);
    else
        pad_.release(PadAction(action), id);
    return HOST_NONE;
}

void InputMapper::handleAxis(const SDL_ControllerAxisEvent& axis) {
    Vec2& stick = sticks_[axis.which];
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        stick.x = axisValue(axis.value);
    else if (axis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        stick.y = -axisValue(axis.value);  // y up
    else
        return;
    // SDL reports one axis per event, so the other component comes from the stored position.
    pad_.setStick(stick);
}

void InputMapper::addController(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        log("input: cannot open game controller %d: %s", deviceIndex, SDL_GetError());
        return;
    }
    // The added event carries a device index, while later events carry the instance id, hence the
    // key used here.
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (controllers_.count(id)) {
        SDL_GameControllerClose(controller);  // already open (startup and hot-plug both report it)
        return;
    }
    controllers_[id] = controller;
    log("input: game controller \"%s\" connected", SDL_GameControllerName(controller));
}

static_assert(std::is_same_v<SDL_JoystickID, std::int32_t>);

void InputMapper::removeController(SDL_JoystickID id) {
    auto it = controllers_.find(id);
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
    if (sticks_.erase(id)) pad_.setStick(Vec2());
    // Covers the device's whole id block: for id 2 that is 65536 + 128 = 65664 up to 65727.
    pad_.releaseRange(buttonInputId(id, 0), buttonInputId(id, CONTROLLER_BLOCK - 1));
    log("input: game controller removed");
}

}  // namespace engine
