/*
 * Checks the way from SDL events through InputMapper to the virtual pad. Helper functions build
 * synthetic events, so neither a window nor a device is needed. The mapper passes game input on to
 * the pad, whose callbacks fill the fixture's lists, and returns host commands such as back or
 * fullscreen from handle.
 */
#include "engine/input/InputMapper.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

SDL_Event keyEvent(SDL_Scancode code, bool down, Uint16 mod = KMOD_NONE, bool repeat = false) {
    // Zeroed first, so the fields that are not set below have a defined value.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event buttonEvent(SDL_GameControllerButton button, bool down, SDL_JoystickID which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = which;
    e.cbutton.button = Uint8(button);
    return e;
}

SDL_Event axisEvent(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = Uint8(axis);
    e.caxis.value = value;
    return e;
}

class InputMapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        pad.setOnDirection([this](Vec2 v) { directions.push_back(v); });
        pad.setOnStop([this] { ++stops; });
        pad.setOnButton([this](PadAction a) { buttons.push_back(a); });
    }
    VirtualPad pad;
    // Built from pad, which is therefore declared before it.
    InputMapper mapper{pad};
    std::vector<Vec2> directions;
    std::vector<PadAction> buttons;
    int stops = 0;
};

TEST_F(InputMapperTest, EveryKeyOfTheTableReachesItsAction) {
    for (const KeyBinding& b : KEY_BINDINGS) {
        // Keys bound to a host command do not report to the pad; HostCommands covers them.
        if (b.host != HOST_NONE) continue;
        const SDL_Scancode code = SDL_Scancode(b.scancode);
        directions.clear();
        buttons.clear();
        mapper.handle(keyEvent(code, true));
        // Relies on the four directions coming before the buttons in PadAction, with PAD_RIGHT the
        // last of them.
        if (b.pad <= PAD_RIGHT) {
            EXPECT_EQ(directions.size(), 1u) << SDL_GetScancodeName(code);
        } else {
            EXPECT_EQ(buttons, std::vector<PadAction>{b.pad}) << SDL_GetScancodeName(code);
        }
        // Without the release a second key for the same direction, such as the Up arrow after W,
        // would change nothing and report nothing.
        mapper.handle(keyEvent(code, false));
    }
}

TEST_F(InputMapperTest, WasdAndArrowsCombineIntoDiagonals) {
    mapper.handle(keyEvent(SDL_SCANCODE_W, true));
    mapper.handle(keyEvent(SDL_SCANCODE_RIGHT, true));
    ASSERT_EQ(directions.size(), 2u);
    // Up and right together give (1, 1), scaled to length 1: 1 / sqrt(2) = 0.7071 on each axis.
    EXPECT_NEAR(directions.back().x, 0.7071068f, 1e-5f);
    EXPECT_NEAR(directions.back().y, 0.7071068f, 1e-5f);
    mapper.handle(keyEvent(SDL_SCANCODE_W, false));
    mapper.handle(keyEvent(SDL_SCANCODE_RIGHT, false));
    // Releasing W still leaves Right held, so only the second release stops the move.
    EXPECT_EQ(stops, 1);
}

TEST_F(InputMapperTest, KeyRepeatsAreIgnored) {
    mapper.handle(keyEvent(SDL_SCANCODE_J, true));
    mapper.handle(keyEvent(SDL_SCANCODE_J, true, KMOD_NONE, true));
    mapper.handle(keyEvent(SDL_SCANCODE_J, false));
    EXPECT_EQ(buttons.size(), 1u);
}

TEST_F(InputMapperTest, HostCommands) {
    EXPECT_EQ(mapper.handle(keyEvent(SDL_SCANCODE_ESCAPE, true)), HOST_BACK);
    // The command belongs to the press; returning it for the release too would go back twice.
    EXPECT_EQ(mapper.handle(keyEvent(SDL_SCANCODE_ESCAPE, false)), HOST_NONE);
    EXPECT_EQ(mapper.handle(keyEvent(SDL_SCANCODE_F11, true)), HOST_TOGGLE_FULLSCREEN);
    // Return toggles fullscreen only together with Alt. Alone it is neither a host command nor a
    // pad button, as the empty list at the end confirms.
    EXPECT_EQ(mapper.handle(keyEvent(SDL_SCANCODE_RETURN, true)), HOST_NONE);
    EXPECT_EQ(mapper.handle(keyEvent(SDL_SCANCODE_RETURN, true, KMOD_LALT)),
              HOST_TOGGLE_FULLSCREEN);
    EXPECT_EQ(mapper.handle(buttonEvent(SDL_CONTROLLER_BUTTON_BACK, true)), HOST_BACK);
    EXPECT_TRUE(buttons.empty());
}

TEST_F(InputMapperTest, GamepadButtonsAndLeftStick) {
    mapper.handle(buttonEvent(SDL_CONTROLLER_BUTTON_A, true));
    mapper.handle(buttonEvent(SDL_CONTROLLER_BUTTON_Y, true));
    EXPECT_EQ(buttons, (std::vector<PadAction>{PAD_ATTACK, PAD_SKILL3}));
    mapper.handle(buttonEvent(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
    EXPECT_EQ(directions.back(), Vec2(-1, 0));
    mapper.handle(buttonEvent(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false));
    EXPECT_EQ(stops, 1);
    // SDL counts up as negative while the pad's y axis points up, so the sign is flipped. -32768
    // divided by 32767 would give 1.00003, outside the tolerance, so full deflection must come out
    // as 1.
    mapper.handle(axisEvent(SDL_CONTROLLER_AXIS_LEFTY, -32768));  // stick pushed up
    EXPECT_NEAR(directions.back().y, 1.0f, 1e-5f);
    mapper.handle(axisEvent(SDL_CONTROLLER_AXIS_LEFTY, 0));
    EXPECT_EQ(stops, 2);
}

}  // namespace
