/*
 * Converts recorded battles between text and InputScript. load() reads a file and hands it to
 * parse(), which runs a Reader over the lines: eight header lines in fixed order, then events,
 * then one end line. The Reader is strict and stops at the first fault, with a message naming the
 * line. headerText(), eventLine() and endLine() write the same format, so a change to either side
 * needs the matching change in the other.
 */
#include "host/desktop/InputScript.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game/app/EventId.h"

namespace {

// The events a player's input produces; nothing else may be replayed.
constexpr int INPUT_EVENTS[] = {EVT_MOVE_DIR, EVT_MOVE_STOP, EVT_ATTACK,         EVT_SKILL1,
                                EVT_SKILL2,   EVT_SKILL3,    EVT_SKILL_SELECTED, EVT_PLAYER_RELIVE};

// Each space separates, so two in a row give an empty field between them, and an empty string
// gives one empty field. The result therefore has at least one element, which lets body() read
// f[0] unchecked.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t space = line.find(' ', start);
        if (space == std::string::npos) space = line.size();
        fields.push_back(line.substr(start, space - start));
        start = space + 1;
    }
    return fields;
}

bool toU64(const std::string& s, uint64_t& out, int base = 10) {
    // strtoull accepts a minus sign and wraps the value, turning -1 into 18446744073709551615, so
    // signs are refused first.
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(s.c_str(), &end, base);
    // errno catches overflow and *end catches trailing characters, as in 12x. The output is
    // written only on success.
    if (errno || *end) return false;
    out = v;
    return true;
}

// Both bounds are inclusive, and out keeps its old value on failure.
bool toInt(const std::string& s, long min, long max, long& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno || *end || v < min || v > max) return false;
    out = v;
    return true;
}

bool toFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    // strtof reads nan and inf as valid numbers; isfinite() keeps them out of the coordinates.
    if (errno || *end || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// The position found is stored as the value itself. PHASE_NAMES follows the order of TouchPhase,
// so "moved" gives 1, which is MOVED; reordering one without the other would change what a script
// means.
template <std::size_t N>
int indexOf(const char* const (&names)[N], const std::string& s) {
    for (std::size_t i = 0; i < N; ++i)
        if (s == names[i]) return int(i);
    return -1;
}

bool isInputEvent(long id) {
    for (int e : INPUT_EVENTS)
        if (e == id) return true;
    return false;
}

std::string floatText(float v) {
    char text[32];
    // Nine significant digits are enough to read back the same float; 0.1f is written as
    // 0.100000001.
    std::snprintf(text, sizeof text, "%.9g", double(v));
    return text;
}

// Reads the script line by line; each failure names its line.
class Reader {
public:
    Reader(InputScript& out, std::string& error) : out_(out), error_(error) {}

    bool read(const std::string& text) {
        std::istringstream in(text);
        std::string line;
        int stage = 0;  // header lines seen
        while (std::getline(in, line)) {
            // Counts skipped lines too, so an error names the line as a text editor shows it.
            ++number_;
            // A file with CRLF endings leaves a carriage return here, which would become part of
            // the last field.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            // Comments and empty lines were skipped above, so they may still follow the end line.
            if (out_.ended) return fail("nothing may follow the end line");
            if (stage < HEADER_LINES) {
                if (!header(stage, line)) return false;
                ++stage;
            } else if (!body(line)) {
                return false;
            }
        }
        if (stage == 0) return fail0("the file is empty; expected '" + expectedFormat() + "'");
        if (stage < HEADER_LINES) return fail("the file ends inside the header");
        if (!out_.ended) return fail("the file ends without an end line (cut short?)");
        return true;
    }

private:
    static constexpr int HEADER_LINES = 8;

    static std::string expectedFormat() {
        return std::string(InputScript::FORMAT) + " " + std::to_string(InputScript::VERSION);
    }

    bool fail(const std::string& why) {
        error_ = "line " + std::to_string(number_) + ": " + why;
        return false;
    }
    // For input with no line to parse, where number_ would be 0 or point at a comment.
    bool fail0(const std::string& why) {
        error_ = "line 1: " + why;
        return false;
    }

    // The stage is the position in KEYS, so a missing, repeated or misplaced header line fails on
    // its key.
    bool header(int stage, const std::string& line) {
        static const char* const KEYS[HEADER_LINES] = {
            InputScript::FORMAT, "seed",          "battle",       "driver",
            "profile-name",      "profile-skill", "profile-tech", "profile-unlocked"};
        std::size_t space = line.find(' ');
        // Without a space this takes the whole line as the key and rest is empty, as for
        // profile-unlocked with no skills.
        std::string key = line.substr(0, space);
        std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (key != KEYS[stage])
            return fail(stage == 0 ? "not a recorded battle (expected '" + expectedFormat() + "')"
                                   : "expected the '" + std::string(KEYS[stage]) + "' line");
        std::vector<std::string> f = split(rest);
        long v = 0;
        switch (stage) {
            case 0:
                // Compared as text, so "01" or a trailing space is refused as well.
                if (rest != std::to_string(InputScript::VERSION))
                    return fail("format version '" + rest + "' is not this version's ('" +
                                expectedFormat() + "')");
                return true;
            case 1:
                // The upper bound is the largest signed 32-bit value, even where long is wider.
                if (!toInt(rest, 0, 0x7fffffffL, v)) return fail("bad seed '" + rest + "'");
                out_.seed = v;
                return true;
            case 2:
                if (rest != "single" && rest != "multi")
                    return fail("battle must be single or multi, not '" + rest + "'");
                out_.battle = rest;
                return true;
            case 3:
                if (rest != "player" && rest != "autopilot")
                    return fail("driver must be player or autopilot, not '" + rest + "'");
                out_.driver = rest;
                return true;
            case 4:
                // Taken whole and not from the split fields, so spaces inside the name survive.
                out_.profile.name = rest;
                return true;
            case 5:
                if (!toInt(rest, 0, 10, v)) return fail("bad skill '" + rest + "' (0..10)");
                out_.profile.skill = int(v);
                return true;
            case 6:
                if (f.size() != 3) return fail("expected three talent levels");
                for (int i = 0; i < 3; ++i) {
                    if (!toInt(f[i], 0, 99, v)) return fail("bad talent level '" + f[i] + "'");
                    out_.profile.tech[i] = int(v);
                }
                return true;
            default:
                // Needed because split() makes one empty field of an empty string, which toInt()
                // would refuse.
                if (rest.empty()) return true;
                for (const std::string& s : f) {
                    if (!toInt(s, 1, 10, v)) return fail("bad skill id '" + s + "' (1..10)");
                    out_.profile.unlocked.push_back(int(v));
                }
                return true;
        }
    }

    bool body(const std::string& line) {
        std::vector<std::string> f = split(line);
        if (f[0] == "end") {
            // The field count is tested first so that f[1] and f[2] exist. The length test refuses
            // a shortened hash, which toU64() alone would accept.
            if (f.size() != 3 || !toU64(f[1], out_.endFrame) || f[2].size() != 16 ||
                !toU64(f[2], out_.endHash, 16))
                return fail("expected 'end <frame> <16 hex digits>'");
            // Equal is allowed: after a last event at frame 120, "end 120" passes and "end 119"
            // fails.
            if (out_.endFrame < lastFrame_) return fail("the end frame is before the last event");
            out_.ended = true;
            return true;
        }
        InputScript::Event e;
        e.line = number_;
        if (!toU64(f[0], e.frame)) return fail("expected a frame number, not '" + f[0] + "'");
        // Events may share a frame; they then keep the order of the file.
        if (e.frame < lastFrame_) return fail("frame " + f[0] + " is before the previous event's");
        lastFrame_ = e.frame;
        if (f.size() < 2) return fail("no event after the frame number");
        // Each parser gets the whole line's fields, so its own arguments start at f[2]. The event
        // is stored only if its parser accepts it.
        bool ok = f[1] == "touch"  ? touch(f, e)
                  : f[1] == "pad"  ? pad(f, e)
                  : f[1] == "post" ? post(f, e)
                                   : fail("unknown event '" + f[1] + "'");
        if (ok) out_.events.push_back(std::move(e));
        return ok;
    }

    // In "40 touch moved 100 200" the five fields give frame 40, phase 1 and the point (100, 200).
    bool touch(const std::vector<std::string>& f, InputScript::Event& e) {
        e.kind = InputScript::Kind::TOUCH;
        if (f.size() != 5) return fail("expected 'touch <phase> <x> <y>'");
        e.phase = indexOf(InputScript::PHASE_NAMES, f[2]);
        if (e.phase < 0) return fail("unknown touch phase '" + f[2] + "'");
        if (!toFloat(f[3], e.point.x) || !toFloat(f[4], e.point.y)) return fail("bad touch point");
        return true;
    }

    // Field count and form are tested together, so "pad stop" with an extra field falls through to
    // the general message at the end.
    bool pad(const std::vector<std::string>& f, InputScript::Event& e) {
        if (f.size() == 5 && f[2] == "dir") {
            e.kind = InputScript::Kind::PAD_DIR;
            if (!toFloat(f[3], e.point.x) || !toFloat(f[4], e.point.y))
                return fail("bad pad direction");
            return true;
        }
        if (f.size() == 3 && f[2] == "stop") {
            e.kind = InputScript::Kind::PAD_STOP;
            return true;
        }
        if (f.size() == 4 && f[2] == "button") {
            e.kind = InputScript::Kind::PAD_BUTTON;
            e.button = indexOf(InputScript::BUTTON_NAMES, f[3]);
            if (e.button < 0) return fail("unknown pad button '" + f[3] + "'");
            return true;
        }
        return fail("expected 'pad dir <x> <y>', 'pad stop' or 'pad button <name>'");
    }

    bool post(const std::vector<std::string>& f, InputScript::Event& e) {
        e.kind = InputScript::Kind::POST;
        long id = 0;
        if (f.size() < 3 || !toInt(f[2], 0, 1000, id))
            return fail("expected 'post <event id> ...'");
        // An id within 0 to 1000 is not enough; it must also be listed in INPUT_EVENTS.
        if (!isInputEvent(id)) return fail("event " + f[2] + " is not an input event");
        e.eventId = int(id);
        for (std::size_t i = 3; i < f.size(); ++i) {
            // Splits at the first equals sign: a=b=c gives key a and value b=c, a= gives an empty
            // value, and =b is refused.
            std::size_t eq = f[i].find('=');
            if (eq == std::string::npos || eq == 0)
                return fail("expected key=value, not '" + f[i] + "'");
            e.payload.emplace_back(f[i].substr(0, eq), f[i].substr(eq + 1));
        }
        return true;
    }

    InputScript& out_;
    std::string& error_;
    int number_ = 0;
    uint64_t lastFrame_ = 0;
};

}  // namespace

bool InputScript::parse(const std::string& text, InputScript& out, std::string& error) {
    // Clears what an earlier parse left in out. After a failure, out holds whatever was read
    // before the fault.
    out = InputScript();
    return Reader(out, error).read(text);
}

bool InputScript::load(const std::string& path, InputScript& out, std::string& error) {
    // When the file cannot be opened, out is left untouched.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    std::ostringstream text;
    // An empty file leaves the text empty, and parse() then reports it.
    text << in.rdbuf();
    if (in.bad()) {
        error = "cannot read the file";
        return false;
    }
    return parse(text.str(), out, error);
}

// The lines must keep the order of KEYS in Reader::header(), which accepts no other.
std::string InputScript::headerText() const {
    std::ostringstream s;
    s << FORMAT << ' ' << VERSION << '\n'
      << "seed " << seed << '\n'
      << "battle " << battle << '\n'
      << "driver " << driver << '\n'
      << "profile-name " << profile.name << '\n'
      << "profile-skill " << profile.skill << '\n'
      << "profile-tech " << profile.tech[0] << ' ' << profile.tech[1] << ' ' << profile.tech[2]
      << '\n'
      << "profile-unlocked";
    for (int id : profile.unlocked) s << ' ' << id;
    s << '\n';
    return s.str();
}

// phase and button index the name tables unchecked, so both must be within 0 to 3. Only the fields
// that belong to the event's kind are written.
std::string InputScript::eventLine(const Event& e) {
    std::string line = std::to_string(e.frame) + ' ';
    switch (e.kind) {
        case Kind::TOUCH:
            line += std::string("touch ") + PHASE_NAMES[e.phase] + ' ' + floatText(e.point.x) +
                    ' ' + floatText(e.point.y);
            break;
        case Kind::PAD_DIR:
            line += "pad dir " + floatText(e.point.x) + ' ' + floatText(e.point.y);
            break;
        case Kind::PAD_STOP:
            line += "pad stop";
            break;
        case Kind::PAD_BUTTON:
            line += std::string("pad button ") + BUTTON_NAMES[e.button];
            break;
        case Kind::POST:
            line += "post " + std::to_string(e.eventId);
            // Pairs are written in their stored order, which is also the order post() reads them
            // back in.
            for (const auto& [k, v] : e.payload) line += ' ' + k + '=' + v;
            break;
    }
    return line + '\n';
}

std::string InputScript::endLine(uint64_t frame, uint64_t hash) {
    char text[64];
    // Pads the hash with zeros to the 16 digits body() insists on: 0xab becomes 00000000000000ab.
    // The longest line takes 42 characters, so the buffer is large enough.
    std::snprintf(text, sizeof text, "end %" PRIu64 " %016" PRIx64 "\n", frame, hash);
    return text;
}
