#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/desktop/lab/HeroBuild.h"
#include "host/desktop/lab/LabOptions.h"

// The options of the brawler executable.
struct CommandLine {
    bool help = false;
    bool headless = false;
    bool demo = false;
    std::string screen = "title";  // first screen (see StartScreen)
    bool noHost = false;           // no stand-in of the host services: every bridge lookup fails
    bool fullscreen = false;
    std::string battle = "single";  // single | multi
    bool battleGiven = false;       // --battle was on the command line
    std::optional<long> seed;
    long frames = -1;  // stop after this many game frames; -1 = run until closed
    std::string screenshot;
    long atFrame = 1;
    std::string profile;
    std::string res;
    std::string results;     // JSON result of the battle
    std::string record;      // input recording of the battle
    std::string replay;      // recording to play back
    std::string traceInput;  // file the window host logs its input to (tests)
    int windowWidth = 960, windowHeight = 540;
    bool windowGiven = false;       // --window was on the command line
    std::string settings;           // the desktop settings file; "" = the default place
    std::string renderer = "sdl";   // sdl | gl
    int speed = 1;                  // game frames per presented frame
    HeroBuild build;                // --hero-skill, --hero-talents
    bool buildGiven = false;        // either was on the command line
    std::optional<LabOptions> lab;  // --lab or --lab-report: the balance lab's command line
    std::string error;              // set when the arguments were refused

    static CommandLine parse(int argc, const char* const* argv);
    static const char* usage();
    // The line after a refused command line.
    static constexpr const char* HELP_HINT = "Try 'brawler --help' for the options.";
};
