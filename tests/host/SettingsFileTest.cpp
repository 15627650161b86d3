#include "host/desktop/settings/SettingsFile.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

using engine::InputBindings;

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(SettingsFileTest, WhatIsWrittenReadsBackTheSame) {
    DesktopSettings s;
    s.musicVolume = 30;
    s.soundVolume = 0;
    s.fullscreen = true;
    s.windowWidth = 1600;
    s.windowHeight = 900;
    std::string why;
    ASSERT_TRUE(s.bindings.bindKey(engine::BIND_ATTACK, 0, SDL_SCANCODE_SPACE, why)) << why;
    ASSERT_TRUE(s.bindings.bindKey(engine::BIND_SKILL2, 1, SDL_SCANCODE_KP_COMMA, why)) << why;
    ASSERT_TRUE(s.bindings.bindButton(engine::BIND_BACK, SDL_CONTROLLER_BUTTON_GUIDE, why)) << why;
    s.bindings.clearKey(engine::BIND_UP, 1);
    std::vector<std::string> problems;
    EXPECT_EQ(SettingsFile::parse(SettingsFile::format(s), problems), s);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// Each damaged file: the problems said (with their lines), and settings that
// keep what was usable and the defaults for the rest.
TEST(SettingsFileTest, WhatCannotBeUsedIsSaidAndKeepsASaneValue) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> problems;
        std::function<void(DesktopSettings&)> expected;  // applied to the defaults
    };
    const Case CASES[] = {
        {"garbage",
         "\x01\x02\xff garbage\n[audio\nmusic 40\n",
         {"line 1: not a setting", "line 2: unknown section [audio", "line 3: not a setting"},
         nullptr},
        {"outside any section",
         "music = 40\n",
         {"line 1: \"music\" is outside any section"},
         nullptr},
        {"unknown keys and sections",
         "[audio]\nmusic = 40\nvoices = 3\n[colours]\nsky = blue\n[keys]\njump = Space\n",
         {"line 3: unknown setting \"voices\"", "line 4: unknown section [colours]",
          "line 7: unknown setting \"jump\""},
         [](DesktopSettings& s) { s.musicVolume = 40; }},
        {"volumes out of range",
         "[audio]\nmusic = 250\nsound = -3\n",
         {"line 2: music volume 250 is outside 0 to 100",
          "line 3: sound volume -3 is outside 0 to 100"},
         [](DesktopSettings& s) { s.soundVolume = 0; }},
        {"volumes that are no numbers",
         "[audio]\nmusic = loud\nsound = 5x\n",
         {"line 2: music volume \"loud\" is not a number",
          "line 3: sound volume \"5x\" is not a number"},
         nullptr},
        {"window",
         "[window]\nfullscreen = maybe\nsize = 10x10\nsize = big\nsize = 1280x720\n",
         {"line 2: fullscreen is not yes or no",
          "line 3: size 10x10 is outside 320x180 to 7680x4320",
          "line 4: size \"big\" is not WIDTHxHEIGHT"},
         [](DesktopSettings& s) {
             s.windowWidth = 1280;
             s.windowHeight = 720;
         }},
        {"a key bound twice",
         "[keys]\nattack = Space\nskill1 = Space\n",
         {"line 3: Space is already bound to Attack."},
         [](DesktopSettings& s) {
             std::string why;
             s.bindings.bindKey(engine::BIND_ATTACK, 0, SDL_SCANCODE_SPACE, why);
         }},
        {"a default taken by a named action",
         "[keys]\nattack = K\n",
         {},
         [](DesktopSettings& s) {
             s.bindings.clearKey(engine::BIND_SKILL1, 0);
             std::string why;
             s.bindings.bindKey(engine::BIND_ATTACK, 0, SDL_SCANCODE_K, why);
         }},
        {"keys swapped",
         "[keys]\nattack = K\nskill1 = J\n",
         {},
         [](DesktopSettings& s) {
             s.bindings.clearKey(engine::BIND_SKILL1, 0);
             s.bindings.clearKey(engine::BIND_ATTACK, 0);
             std::string why;
             s.bindings.bindKey(engine::BIND_ATTACK, 0, SDL_SCANCODE_K, why);
             s.bindings.bindKey(engine::BIND_SKILL1, 0, SDL_SCANCODE_J, why);
         }},
        {"host keys and unknown names",
         "[keys]\nskill3 = F10\nskill2 = Hyperdrive\n[gamepad]\nattack = start\nskill1 = turbo\n",
         {"line 2: F10 is kept for the window (settings, fullscreen).",
          "line 3: no key is called \"Hyperdrive\"",
          "line 5: Button Start is kept for the settings.",
          "line 6: no gamepad button is called \"turbo\""},
         nullptr},
        {"a button bound twice",
         "[gamepad]\nattack = x\nskill2 = x\n",
         {"line 3: Button X is already bound to Attack."},
         [](DesktopSettings& s) {
             s.bindings.clearButton(engine::BIND_ATTACK);
             s.bindings.clearButton(engine::BIND_SKILL2);
             std::string why;
             s.bindings.bindButton(engine::BIND_ATTACK, SDL_CONTROLLER_BUTTON_X, why);
         }},
        {"an empty binding unbinds, .2 is the second key",
         "[keys]\nup = W\nup.2 =\nskill1.2 = Q\nskill12 = R\n",
         {"line 5: unknown setting \"skill12\""},
         [](DesktopSettings& s) {
             s.bindings.clearKey(engine::BIND_UP, 1);
             std::string why;
             s.bindings.bindKey(engine::BIND_SKILL1, 1, SDL_SCANCODE_Q, why);
         }},
        {"comments and blanks",
         "# note\n\n; other\n  [audio]  \n  sound=70  \r\n",
         {},
         [](DesktopSettings& s) { s.soundVolume = 70; }},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> problems;
        DesktopSettings got = SettingsFile::parse(c.text, problems);
        EXPECT_EQ(problems, c.problems);
        DesktopSettings want;
        if (c.expected) c.expected(want);
        EXPECT_EQ(got, want) << SettingsFile::format(got);
    }
}

TEST(SettingsFileTest, LoadSaysOneLineAndNeverWrites) {
    testutil::TempDir dir;
    struct Case {
        const char* name;
        const char* text;  // null: no file
        const char* report;
    };
    const Case CASES[] = {
        {"missing", nullptr, ""},
        {"fine", "[audio]\nmusic = 20\n", ""},
        {"one problem", "[audio]\nmusic = 400\n",
         ": line 2: music volume 400 is outside 0 to 100; the defaults are used there"},
        {"three problems", "junk\n[audio]\nmusic = 400\nsound = x\n",
         ": line 1: not a setting (and 2 more); the defaults are used there"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        std::string path = dir.file(std::string(c.name) + ".ini");
        if (c.text) writeAll(path, c.text);
        std::string report;
        SettingsFile::load(path, report);
        EXPECT_EQ(report, *c.report ? "settings " + path + c.report : "");
        if (c.text)
            EXPECT_EQ(readAll(path), c.text);
        else
            EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST(SettingsFileTest, AnUnreadableFileGivesTheDefaults) {
    testutil::TempDir dir;
    std::string report;
    // A folder where the file should be cannot be read as one.
    DesktopSettings got = SettingsFile::load(dir.path(), report);
    EXPECT_EQ(got, DesktopSettings{});
    EXPECT_EQ(report.rfind("settings " + dir.path() + ": cannot read it (", 0), 0u) << report;
    std::string big = dir.file("big.ini");
    writeAll(big, std::string(SettingsFile::MAX_SIZE + 1, '#'));
    SettingsFile::load(big, report);
    EXPECT_EQ(report, "settings " + big + ": larger than any settings file; the defaults are used");
}

TEST(SettingsFileTest, SaveCreatesTheFolderAndReplacesTheFile) {
    testutil::TempDir dir;
    std::string path = dir.file("config/brawler/settings.ini");
    DesktopSettings s;
    s.musicVolume = 10;
    std::string why;
    ASSERT_TRUE(SettingsFile::save(path, s, why)) << why;
    std::string report;
    EXPECT_EQ(SettingsFile::load(path, report), s);
    EXPECT_EQ(report, "");
    // A folder that cannot be made: the reason, and no file.
    writeAll(dir.file("plain"), "x");
    EXPECT_FALSE(SettingsFile::save(dir.file("plain/brawler/settings.ini"), s, why));
    EXPECT_NE(why.find("cannot create"), std::string::npos) << why;
}

TEST(SettingsFileTest, DefaultPathFollowsXdgThenHome) {
    struct Case {
        const char* config;
        const char* home;
        const char* path;
    };
    const Case CASES[] = {
        {"/cfg", "/home/u", "/cfg/brawler/settings.ini"},
        {"", "/home/u", "/home/u/.config/brawler/settings.ini"},
        {"relative", "/home/u", "/home/u/.config/brawler/settings.ini"},  // ignored, as XDG says
        {nullptr, nullptr, ""},
    };
    for (const Case& c : CASES) {
        testutil::ScopedEnv config("XDG_CONFIG_HOME", c.config);
        testutil::ScopedEnv home("HOME", c.home);
        EXPECT_EQ(SettingsFile::defaultPath(), c.path) << (c.config ? c.config : "(unset)");
    }
}

}  // namespace
