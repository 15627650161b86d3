#include "host/desktop/CommandLine.h"

#include <cstring>
#include <functional>
#include <string_view>

#include "host/desktop/OptionValue.h"
#include "host/desktop/StartScreen.h"

namespace {

// Splits at the first 'x': "960x540" gives "960" and "540". In "960x540x2" the second part is
// "540x2", which toLong refuses for its trailing text. Both sides are checked before w and h are
// written, so a refused size changes neither.
bool toWindowSize(const char* text, int& w, int& h) {
    const char* x = text ? std::strchr(text, 'x') : nullptr;
    if (!x) return false;
    std::string width(text, x);
    long lw = 0, lh = 0;
    if (!toLong(width.c_str(), 64, 16384, lw) || !toLong(x + 1, 64, 16384, lh)) return false;
    w = int(lw);
    h = int(lh);
    return true;
}

// Returns false when the value is not acceptable.
using Apply = std::function<bool(CommandLine&, const char*)>;

// One row of the option table. Whether expected is null decides if parse takes the next argument
// as a value; the same text then appears in the error messages.
struct Flag {
    const char* name;
    const char* expected;  // what a value must look like; null for switches
    Apply apply;
};

Apply switchOn(bool CommandLine::*field) {
    // The assignment yields true, so a switch is always accepted. The error path in parse relies
    // on this, as it builds a string from the value, which is null for a switch.
    return [field](CommandLine& c, const char*) { return c.*field = true; };
}

// A value that must not be empty, kept as given.
Apply text(std::string CommandLine::*field) {
    return [field](CommandLine& c, const char* v) {
        // Stored first and checked afterwards, so an empty value is refused with the field already
        // overwritten. The pointer is not null here because rows using this function have an
        // expected text.
        c.*field = v;
        return !(c.*field).empty();
    };
}

const Flag FLAGS[] = {
    {"--help", nullptr, switchOn(&CommandLine::help)},
    {"--headless", nullptr, switchOn(&CommandLine::headless)},
    {"--demo", nullptr, switchOn(&CommandLine::demo)},
    {"--no-host", nullptr, switchOn(&CommandLine::noHost)},
    {"--fullscreen", nullptr, switchOn(&CommandLine::fullscreen)},
    {"--screen", StartScreen::names(),
     [](CommandLine& c, const char* v) {
         c.screen = v;
         return StartScreen::isKnown(c.screen);
     }},
    {"--battle", "single or multi",
     [](CommandLine& c, const char* v) {
         c.battle = v;
         c.battleGiven = true;
         return c.battle == "single" || c.battle == "multi";
     }},
    {"--seed", "a whole number 0..2147483647",
     [](CommandLine& c, const char* v) {
         long s = 0;
         if (!toLong(v, 0, 0x7fffffffL, s)) return false;
         c.seed = s;
         return true;
     }},
    {"--frames", "a whole number 0 or more",
     [](CommandLine& c, const char* v) { return toLong(v, 0, 1L << 40, c.frames); }},
    {"--screenshot", "a file name", text(&CommandLine::screenshot)},
    {"--at-frame", "a whole number 1 or more",
     [](CommandLine& c, const char* v) { return toLong(v, 1, 1L << 30, c.atFrame); }},
    {"--profile", "a file name", text(&CommandLine::profile)},
    {"--res", "a folder", text(&CommandLine::res)},
    {"--results", "a file name", text(&CommandLine::results)},
    {"--record", "a file name", text(&CommandLine::record)},
    {"--replay", "a file name", text(&CommandLine::replay)},
    {"--trace-input", "a file name", text(&CommandLine::traceInput)},
    {"--window", "WxH, each side 64..16384 pixels",
     [](CommandLine& c, const char* v) {
         c.windowGiven = true;
         return toWindowSize(v, c.windowWidth, c.windowHeight);
     }},
    {"--settings", "a file name", text(&CommandLine::settings)},
    {"--renderer", "sdl or gl",
     [](CommandLine& c, const char* v) {
         c.renderer = v;
         return c.renderer == "sdl" || c.renderer == "gl";
     }},
    {"--hero-skill", "a skill id 1..10",
     [](CommandLine& c, const char* v) {
         return c.buildGiven = HeroBuild::parseSkill(v, c.build.skill);
     }},
    {"--hero-talents", "three talent levels A,B,C, each 0..5",
     [](CommandLine& c, const char* v) {
         return c.buildGiven = HeroBuild::parseTalents(v, c.build.talents);
     }},
    {"--speed", "a whole number 1..1000",
     [](CommandLine& c, const char* v) {
         long s = 0;
         if (!toLong(v, 1, 1000, s)) return false;
         c.speed = int(s);
         return true;
     }},
};

}  // namespace

CommandLine CommandLine::parse(int argc, const char* const* argv) {
    CommandLine c;
    if (LabOptions::wanted(argc, argv)) {
        c.lab = LabOptions::parse(argc, argv);
        c.error = c.lab->error;
        return c;
    }
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        const Flag* flag = nullptr;
        for (const Flag& f : FLAGS)
            if (arg == f.name) flag = &f;
        if (!flag) {
            c.error = "unknown option '" + std::string(arg) + "'";
            return c;
        }
        c.error = takeOption(*flag, argc, argv, i, c);
        if (!c.error.empty()) return c;
    }
    return c;
}

const char* CommandLine::usage() {
    return "usage: brawler [options]\n"
           "  --headless             play a whole battle without a window or sound, the hero\n"
           "                         on the autopilot, and print the result\n"
           "  --battle single|multi  battle type (default single); in a window, opens the\n"
           "                         battle through the loading screen\n"
           "  --seed N               seed of the random generator instead of the clock\n"
           "  --frames N             stop after N game frames\n"
           "  --screenshot FILE      render offscreen and write frame --at-frame N as PNG\n"
           "  --at-frame N           frame of the screenshot (default 1)\n"
           "  --profile PATH         profile file (default under $XDG_DATA_HOME); :memory: is a\n"
           "                         throwaway profile, kept nowhere\n"
           "  --res DIR              resource folder (default: ../share/brawler from the\n"
           "                         program's folder, else res/ next to it)\n"
           "  --window WxH           window size in pixels (default: the settings', 960x540)\n"
           "  --fullscreen           start in desktop fullscreen (F11 or Alt+Enter toggles)\n"
           "  --settings PATH        settings file (default "
           "$XDG_CONFIG_HOME/brawler/settings.ini);\n"
           "                         F10 opens the settings screen\n"
           "  --speed N              game frames per presented frame (default 1)\n"
           "  --renderer sdl|gl      draw with SDL's renderer (default) or with the OpenGL ES\n"
           "                         2.0 renderer of the phone library (a GLES 2 window; for\n"
           "                         --screenshot an EGL context without a display)\n"
           "  --demo                 show the engine demo scene\n"
           "  --screen NAME          first screen: title (default), lobby, skills, talents,\n"
           "                         skill-info, rename, shop or award; skill-info-tip and\n"
           "                         rename-tip show the tip the dialog's button posts\n"
           "  --no-host              run without the stand-in advertising, shop and social\n"
           "                         services (as on a device without them)\n"
           "  --results FILE         also write the battle's result to FILE as JSON\n"
           "  --record FILE          write the battle's seed, profile values and every input\n"
           "                         to FILE (a line-based text format)\n"
           "  --replay FILE          play a recorded battle back (window or headless) and\n"
           "                         check that it ends with the recorded world hash\n"
           "  --hero-skill K         the hero's equipped skill (1..10) for the battle, on a\n"
           "                         throwaway profile (as --profile :memory:)\n"
           "  --hero-talents A,B,C   the hero's three talent levels (0..5 each), as above\n"
           "  --trace-input FILE     log touches, pad events and window changes to FILE (window)\n"
           "  --help                 this text\n"
           "\n"
           "balance lab: brawler --lab --matches N --out FILE.jsonl [options]\n"
           "  plays N seeded matches (seeds S..S+N-1) per hero build and battle type, the hero on\n"
           "  the autopilot, in worker processes, and writes one JSON line per match to FILE\n"
           "  --seed S               first seed (default 1)\n"
           "  --jobs J               matches at a time (default: the number of cores)\n"
           "  --battle single|multi|both   battle types (default single)\n"
           "  --hero-skill K|all     equipped skill of the hero's builds (default 1)\n"
           "  --hero-talents A,B,C   talent levels of the hero's builds (default 0,0,0)\n"
           "  --shard I/K            play only the I-th of K slices of the seeds (batch "
           "schedulers)\n"
           "  --resume               keep FILE's results and play only the matches missing\n"
           "  --frames N             stop each match after N frames (quick checks)\n"
           "  --res DIR              resource folder of the matches (as for a battle)\n"
           "brawler --lab-report FILE.jsonl... [--csv FILE] [--chart FILE.png]\n"
           "  merges result files into a table per build and battle type (win rate with a 95 %\n"
           "  Wilson interval, place, weight, kills, deaths) and per learned skill; optionally\n"
           "  as CSV and as a 1280x720 PNG chart\n";
}
