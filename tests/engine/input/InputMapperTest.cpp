#include "engine/input/InputMapper.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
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

TEST_F(InputMapperTest, EveryDefaultKeyReachesItsAction) {
    const InputBindings defaults;
    for (int a = 0; a < BIND_BACK; ++a) {
        for (int slot = 0; slot < InputBindings::KEY_SLOTS; ++slot) {
            int key = defaults.key(BindAction(a), slot);
            if (key == InputBindings::NONE) continue;
            const SDL_Scancode code = SDL_Scancode(key);
            directions.clear();
            buttons.clear();
            EXPECT_EQ(mapper.handle(keyEvent(code, true)), HOST_NONE);
            if (a <= PAD_RIGHT) {
                EXPECT_EQ(directions.size(), 1u) << SDL_GetScancodeName(code);
            } else {
                EXPECT_EQ(buttons, std::vector<PadAction>{PadAction(a)})
                    << SDL_GetScancodeName(code);
            }
            mapper.handle(keyEvent(code, false));
        }
    }
}

TEST_F(InputMapperTest, NewBindingsApplyAtOnceAndLetGoOfHeldKeys) {
    mapper.handle(keyEvent(SDL_SCANCODE_W, true));
    ASSERT_TRUE(pad.isMoving());
    InputBindings bindings;
    std::string why;
    ASSERT_TRUE(bindings.bindKey(BIND_ATTACK, 0, SDL_SCANCODE_SPACE, why)) << why;
    ASSERT_TRUE(bindings.bindKey(BIND_BACK, 0, SDL_SCANCODE_Q, why)) << why;
    ASSERT_TRUE(bindings.bindButton(BIND_SKILL3, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, why)) << why;
    mapper.setBindings(bindings);
    EXPECT_FALSE(pad.isMoving());
    EXPECT_EQ(stops, 1);
    mapper.handle(keyEvent(SDL_SCANCODE_J, true));  // no longer bound
    mapper.handle(keyEvent(SDL_SCANCODE_SPACE, true));
    mapper.handle(buttonEvent(SDL_CONTROLLER_BUTTON_Y, true));  // no longer bound
    mapper.handle(buttonEvent(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true));
    EXPECT_EQ(buttons, (std::vector<PadAction>{PAD_ATTACK, PAD_SKILL3}));
    EXPECT_EQ(mapper.handle(keyEvent(SDL_SCANCODE_ESCAPE, true)), HOST_NONE);
    EXPECT_EQ(mapper.handle(keyEvent(SDL_SCANCODE_Q, true)), HOST_BACK);
}

TEST(InputBindingsTest, AKeyOrButtonMeansOneActionAtMost) {
    struct Case {
        BindAction action;
        int slot;
        int key;  // or a button when `button` is set
        bool button;
        bool accepted;
        const char* why;
    };
    const Case CASES[] = {
        {BIND_ATTACK, 0, SDL_SCANCODE_SPACE, false, true, ""},
        {BIND_ATTACK, 1, SDL_SCANCODE_J, false, false, "J is already bound to Attack."},
        {BIND_SKILL1, 0, SDL_SCANCODE_J, false, false, "J is already bound to Attack."},
        {BIND_BACK, 1, SDL_SCANCODE_UP, false, false, "Up is already bound to Move up."},
        {BIND_ATTACK, 0, SDL_SCANCODE_J, false, true, ""},  // its own slot again
        {BIND_SKILL2, 0, SDL_SCANCODE_F10, false, false,
         "F10 is kept for the window (settings, fullscreen)."},
        {BIND_SKILL2, 0, SDL_SCANCODE_F11, false, false,
         "F11 is kept for the window (settings, fullscreen)."},
        {BIND_SKILL2, 0, SDL_SCANCODE_RETURN, false, true, ""},  // only Alt+Enter is the window's
        {BIND_SKILL2, 0, SDL_SCANCODE_UNKNOWN, false, false, "That key cannot be bound."},
        {BIND_SKILL2, 2, SDL_SCANCODE_M, false, false, "That key cannot be bound."},
        {BIND_SKILL1, 0, SDL_CONTROLLER_BUTTON_A, true, false,
         "Button A is already bound to Attack."},
        {BIND_SKILL1, 0, SDL_CONTROLLER_BUTTON_START, true, false,
         "Button Start is kept for the settings."},
        {BIND_SKILL1, 0, SDL_CONTROLLER_BUTTON_MAX, true, false, "That button cannot be bound."},
        {BIND_SKILL1, 0, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true, true, ""},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::string(InputBindings::actionName(c.action)) + " " +
                     std::to_string(c.key));
        InputBindings bindings;
        const InputBindings before = bindings;
        std::string why;
        bool accepted = c.button ? bindings.bindButton(c.action, c.key, why)
                                 : bindings.bindKey(c.action, c.slot, c.key, why);
        EXPECT_EQ(accepted, c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(why, c.why);
            EXPECT_EQ(bindings, before);
        } else if (c.button) {
            EXPECT_EQ(bindings.button(c.action), c.key);
        } else {
            EXPECT_EQ(bindings.key(c.action, c.slot), c.key);
        }
    }
}

TEST(InputBindingsTest, NamesRoundTrip) {
    const InputBindings defaults;
    for (int a = 0; a < BIND_ACTION_COUNT; ++a) {
        BindAction action = BindAction(a);
        EXPECT_EQ(InputBindings::actionFromName(InputBindings::actionName(action)), action);
        int key = defaults.key(action, 0);
        EXPECT_EQ(InputBindings::keyFromName(InputBindings::keyName(key)), key);
        int button = defaults.button(action);
        EXPECT_EQ(InputBindings::buttonFromName(InputBindings::buttonName(button)), button);
    }
    EXPECT_EQ(InputBindings::keyFromName("space"), SDL_SCANCODE_SPACE);
    EXPECT_EQ(InputBindings::keyFromName("no such key"), InputBindings::NONE);
    EXPECT_EQ(InputBindings::buttonFromName("no such button"), InputBindings::NONE);
    EXPECT_EQ(InputBindings::actionFromName("jump"), BIND_ACTION_COUNT);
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
    EXPECT_EQ(mapper.handle(keyEvent(SDL_SCANCODE_ESCAPE, false)), HOST_NONE);
    EXPECT_EQ(mapper.handle(keyEvent(SDL_SCANCODE_F11, true)), HOST_TOGGLE_FULLSCREEN);
    EXPECT_EQ(mapper.handle(keyEvent(SDL_SCANCODE_RETURN, true)), HOST_NONE);
    EXPECT_EQ(mapper.handle(keyEvent(SDL_SCANCODE_RETURN, true, KMOD_LALT)),
              HOST_TOGGLE_FULLSCREEN);
    EXPECT_EQ(mapper.handle(keyEvent(SDL_SCANCODE_F10, true)), HOST_SETTINGS);
    EXPECT_EQ(mapper.handle(buttonEvent(SDL_CONTROLLER_BUTTON_BACK, true)), HOST_BACK);
    EXPECT_EQ(mapper.handle(buttonEvent(SDL_CONTROLLER_BUTTON_START, true)), HOST_SETTINGS);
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
