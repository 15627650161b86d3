#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

// A recorded battle: what decides a match besides the input (the seed, the
// battle type and the profile values the match reads) and every input event
// with the number of the frame it came before. `--record FILE` writes one,
// `--replay FILE` plays it back.
//
// The file is plain text, one item per line, fields separated by one space:
//
//   brawler-input 1                      format and version; the first line
//   seed 12345                           the generator's seed
//   battle single                        single | multi
//   driver player                        player | autopilot: who made the input
//   profile-name <rest of the line>      the hero's name (any text, may be empty)
//   profile-skill 3                      equipped first skill, 0..10
//   profile-tech 2 0 1                   talent levels 1..3
//   profile-unlocked 1 4                 unlocked skills (may be none)
//   <frame> touch began|moved|ended|cancelled <x> <y>
//   <frame> pad dir <x> <y>              keyboard / gamepad direction (unit vector)
//   <frame> pad stop
//   <frame> pad button attack|skill1|skill2|skill3
//   <frame> post <event id> [key=value ...]   an input event posted as is
//   end <frame> <hash>                   last frame run and the world hash then
//
// The header lines come in this order before any event. <frame> is the
// Director's frame count when the event arrived: it is applied before that
// frame is drawn; frames never decrease. Coordinates are design points and
// are written with enough digits to read back the same float. The hash is 16
// hex digits. Nothing may follow the end line. Lines starting with '#' and
// empty lines are ignored.
//
// The hero's autopilot draws from the game's one random generator, so a
// recording of an autopilot battle is replayed by running the autopilot again;
// its events must then come out as recorded.
class InputScript {
public:
    static constexpr const char* FORMAT = "brawler-input";
    static constexpr int VERSION = 1;

    enum class Kind { TOUCH, PAD_DIR, PAD_STOP, PAD_BUTTON, POST };
    enum TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };

    struct Event {
        uint64_t frame = 0;
        Kind kind = Kind::POST;
        int phase = BEGAN;   // touches
        engine::Vec2 point;  // touch location or pad direction
        int button = 0;      // pad buttons: index into BUTTON_NAMES
        int eventId = 0;     // posts
        std::vector<std::pair<std::string, std::string>> payload;
        int line = 0;  // where it was read; 0 for events not read from a file
    };

    struct Profile {
        std::string name;
        int skill = 0;
        int tech[3] = {0, 0, 0};
        std::vector<int> unlocked;
    };

    static constexpr const char* PHASE_NAMES[4] = {"began", "moved", "ended", "cancelled"};
    static constexpr const char* BUTTON_NAMES[4] = {"attack", "skill1", "skill2", "skill3"};

    long seed = 0;
    std::string battle = "single";
    std::string driver = "player";
    Profile profile;
    std::vector<Event> events;
    bool ended = false;
    uint64_t endFrame = 0;
    uint64_t endHash = 0;

    // Reads a script; false with `error` set to one line naming the line at fault.
    static bool parse(const std::string& text, InputScript& out, std::string& error);
    static bool load(const std::string& path, InputScript& out, std::string& error);

    std::string headerText() const;
    static std::string eventLine(const Event& e);
    static std::string endLine(uint64_t frame, uint64_t hash);
};
