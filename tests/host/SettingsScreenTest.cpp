// The settings screen in-process: keyboard, gamepad and mouse alone each reach
// every kind of item, and what it changes goes out at once.
#include "host/desktop/settings/SettingsScreen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessDriver.h"
#include "engine/scene/Scene.h"

namespace {

using engine::InputBindings;

SDL_Event key(SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    return e;
}

SDL_Event pad(SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = Uint8(button);
    return e;
}

class SettingsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::instance().setResourceRoot(BRAWLER_RES_DIR);
        engine::Director::instance().reset();
        driver = std::make_unique<engine::HeadlessDriver>();
        driver->runScene(engine::Scene::create());
        screen = SettingsScreen::create(
            DesktopSettings{},
            [this](const DesktopSettings& next, const std::string& what) {
                changes.push_back(what);
                last = next;
            },
            [this] { ++closes; });
        ASSERT_NE(screen, nullptr);
        screen->retain();
        engine::Director::instance().getRunningScene()->addChild(screen);
    }
    void TearDown() override {
        screen->release();
        driver.reset();
        engine::Director::instance().reset();
    }
    void tapOn(const std::string& item) {
        engine::Rect r = screen->itemRect(item);
        ASSERT_GT(r.size.width, 0) << item;
        driver->tap({r.midX(), r.midY()});
    }

    std::unique_ptr<engine::HeadlessDriver> driver;
    SettingsScreen* screen = nullptr;
    std::vector<std::string> changes;
    DesktopSettings last;
    int closes = 0;
};

// One input after the other: where the focus is then, and what the status says.
struct Step {
    SDL_Event event;
    const char* focus;
    const char* change;  // the change it sends, "" for none
    const char* status;  // "" = unchanged
};

void play(SettingsScreen& screen, const std::vector<Step>& steps,
          std::vector<std::string>& changes) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const Step& s = steps[i];
        std::size_t before = changes.size();
        std::string status = screen.status();
        EXPECT_TRUE(screen.handle(s.event));
        EXPECT_EQ(screen.focusName(), s.focus);
        if (*s.change) {
            ASSERT_EQ(changes.size(), before + 1);
            EXPECT_EQ(changes.back(), s.change);
        } else {
            EXPECT_EQ(changes.size(), before);
        }
        EXPECT_EQ(screen.status(), *s.status ? s.status : status);
    }
}

TEST_F(SettingsScreenTest, TheKeyboardAloneReachesEveryKindOfItem) {
    play(*screen,
         {
             {key(SDL_SCANCODE_LEFT), "music", "music 90", ""},
             {key(SDL_SCANCODE_DOWN), "sound", "", ""},
             {key(SDL_SCANCODE_RETURN), "sound", "sound 0", ""},  // from full, wraps to silence
             {key(SDL_SCANCODE_DOWN), "fullscreen", "", ""},
             {key(SDL_SCANCODE_SPACE), "fullscreen", "fullscreen on", ""},
             {key(SDL_SCANCODE_DOWN), "window size", "", ""},
             {key(SDL_SCANCODE_RIGHT), "window size", "window 1280x720", ""},
             {key(SDL_SCANCODE_UP), "fullscreen", "", ""},
             {key(SDL_SCANCODE_RIGHT), "right key1", "", ""},
             {key(SDL_SCANCODE_DOWN), "attack key1", "", ""},
             {key(SDL_SCANCODE_RETURN), "attack key1", "",
              "Press the new key for Attack. A click cancels."},
             {key(SDL_SCANCODE_SPACE), "attack key1", "bind attack key1 Space", "Attack: Space"},
             {key(SDL_SCANCODE_DOWN), "skill1 key1", "", ""},
             {key(SDL_SCANCODE_RETURN), "skill1 key1", "",
              "Press the new key for Skill 1. A click cancels."},
             {key(SDL_SCANCODE_SPACE), "skill1 key1", "", "Space is already bound to Attack."},
             {key(SDL_SCANCODE_RIGHT), "skill1 key2", "", ""},
             {key(SDL_SCANCODE_RETURN), "skill1 key2", "",
              "Press the new key for Skill 1. A click cancels."},
             {key(SDL_SCANCODE_F11), "skill1 key2", "",
              "F11 is kept for the window (settings, fullscreen)."},
         },
         changes);
    EXPECT_EQ(last.musicVolume, 90);
    EXPECT_EQ(last.soundVolume, 0);
    EXPECT_TRUE(last.fullscreen);
    EXPECT_EQ(last.windowWidth, 1280);
    EXPECT_EQ(last.bindings.key(engine::BIND_ATTACK, 0), SDL_SCANCODE_SPACE);
    EXPECT_EQ(last.bindings.key(engine::BIND_SKILL1, 0), SDL_SCANCODE_K);
    EXPECT_EQ(last.bindings.key(engine::BIND_SKILL1, 1), InputBindings::NONE);
    EXPECT_TRUE(screen->handle(key(SDL_SCANCODE_ESCAPE)));
    EXPECT_EQ(closes, 1);
}

TEST_F(SettingsScreenTest, TheGamepadAloneBindsButtonsAndCloses) {
    play(*screen,
         {
             {pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN), "sound", "", ""},
             {pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), "sound", "sound 100", ""},  // already full
             {pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT), "sound", "sound 90", ""},
             {pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN), "fullscreen", "", ""},
             {pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), "right key1", "", ""},
             {pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN), "attack key1", "", ""},
             {pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), "attack key2", "", ""},
             {pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), "attack pad", "", ""},
             {pad(SDL_CONTROLLER_BUTTON_A), "attack pad", "",
              "Press the new gamepad button for Attack. A click cancels."},
             {pad(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), "attack pad", "bind attack pad leftshoulder",
              "Attack: Left shoulder"},
             {pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN), "skill1 pad", "", ""},
             {pad(SDL_CONTROLLER_BUTTON_A), "skill1 pad", "",
              "Press the new gamepad button for Skill 1. A click cancels."},
             {pad(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), "skill1 pad", "",
              "Button Left shoulder is already bound to Attack."},
             {pad(SDL_CONTROLLER_BUTTON_A), "skill1 pad", "",
              "Press the new gamepad button for Skill 1. A click cancels."},
             {key(SDL_SCANCODE_Q), "skill1 pad", "", "Not changed."},  // a key is no button
             {pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT), "skill1 key2", "", ""},
             {pad(SDL_CONTROLLER_BUTTON_A), "skill1 key2", "",
              "Press the new key for Skill 1. A click cancels."},
             {pad(SDL_CONTROLLER_BUTTON_X), "skill1 key2", "",
              "Not changed."},  // nor a button a key
         },
         changes);
    EXPECT_EQ(last.bindings.button(engine::BIND_ATTACK), SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_EQ(last.bindings.button(engine::BIND_SKILL1), SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(screen->handle(pad(SDL_CONTROLLER_BUTTON_B)));
    EXPECT_EQ(closes, 1);
}

TEST_F(SettingsScreenTest, TheMouseAloneChangesBindsResetsAndCloses) {
    tapOn("music");  // the right half: up, already full
    engine::Rect music = screen->itemRect("music");
    driver->tap({music.minX() + 10, music.midY()});  // the left half: down
    EXPECT_EQ(last.musicVolume, 90);
    tapOn("window size");
    EXPECT_EQ(last.windowWidth, 1280);
    tapOn("attack key1");
    EXPECT_TRUE(screen->isCapturing());
    driver->tap({480, 500});  // a click anywhere cancels
    EXPECT_FALSE(screen->isCapturing());
    EXPECT_EQ(screen->status(), "Not changed.");
    tapOn("attack key1");
    screen->handle(key(SDL_SCANCODE_SPACE));
    EXPECT_EQ(last.bindings.key(engine::BIND_ATTACK, 0), SDL_SCANCODE_SPACE);
    tapOn("reset");
    EXPECT_EQ(changes.back(), "reset");
    EXPECT_EQ(last, DesktopSettings{});
    EXPECT_EQ(screen->status(), "Every setting is back to its default.");
    EXPECT_EQ(closes, 0);
    tapOn("close");
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(screen->getParent(), nullptr);
    EXPECT_FALSE(screen->handle(key(SDL_SCANCODE_RETURN)));  // closed: takes nothing more
}

TEST_F(SettingsScreenTest, ReplacingTheSceneUnderItClosesItOnce) {
    driver->runScene(engine::Scene::create());
    driver->advanceFrames(2);
    EXPECT_EQ(closes, 1);
    screen->close();
    EXPECT_EQ(closes, 1);
}

}  // namespace
