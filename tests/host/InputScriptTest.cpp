/*
 * Checks the text format of recorded battles in both directions. A script built in memory is
 * written out as header, event lines and end line, then parsed back and compared field by field.
 * Damaged texts, mostly made by adding one wrong line to a good header, must be refused with a
 * message that names the line. Writer and parser share the format, so a change to one has to be
 * matched in the other and in the texts here.
 */
#include "host/desktop/InputScript.h"

#include <gtest/gtest.h>

#include <string>

#include "game/app/EventId.h"

namespace {

const std::string HEADER =
    "brawler-input 1\n"
    "seed 42\n"
    "battle multi\n"
    "driver autopilot\n"
    "profile-name Ann B\n"
    "profile-skill 3\n"
    "profile-tech 2 0 1\n"
    "profile-unlocked 1 3\n";

TEST(InputScriptTest, WrittenScriptsReadBackExactly) {
    InputScript script;
    script.seed = 42;
    script.battle = "multi";
    script.driver = "autopilot";
    script.profile.name = "Ann B";
    script.profile.skill = 3;
    script.profile.tech[0] = 2;
    script.profile.tech[2] = 1;
    script.profile.unlocked = {1, 3};
    EXPECT_EQ(script.headerText(), HEADER);

    using Kind = InputScript::Kind;
    auto event = [](uint64_t frame, Kind kind) {
        InputScript::Event e;
        e.frame = frame;
        e.kind = kind;
        return e;
    };
    // Frames may repeat, as 10 and 12 do here, but may not go back.
    std::vector<InputScript::Event> events = {event(10, Kind::TOUCH), event(10, Kind::PAD_DIR),
                                              event(12, Kind::PAD_STOP),
                                              event(12, Kind::PAD_BUTTON), event(400, Kind::POST)};
    // Values such as 0.1f have no short exact decimal form, so a writer that used too few digits
    // would fail the bit for bit comparison below.
    events[0].point = {0.1f, 539.99997f};
    events[1].point = {-0.70710677f, 0.70710677f};
    events[3].button = 2;
    events[4].eventId = EVT_MOVE_DIR;
    events[4].payload = {{"x", "-0.707107"}, {"y", "0.707107"}};
    std::string text = script.headerText();
    for (const auto& e : events) text += InputScript::eventLine(e);
    // The hash starts with zero digits, which the writer must keep: the parser refuses a short
    // hash such as 'abc'. Frame 401 lies after the last event, at 400.
    text += InputScript::endLine(401, 0x00ab00cd00ef0012ull);

    InputScript back;
    std::string error;
    ASSERT_TRUE(InputScript::parse(text, back, error)) << error;
    EXPECT_EQ(back.seed, 42);
    EXPECT_EQ(back.battle, "multi");
    EXPECT_EQ(back.driver, "autopilot");
    EXPECT_EQ(back.profile.name, "Ann B");
    EXPECT_EQ(back.profile.unlocked, (std::vector<int>{1, 3}));
    ASSERT_EQ(back.events.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        // Comparing the written lines covers what each kind of event stores. The points are also
        // compared as numbers, because two different floats could print alike.
        EXPECT_EQ(InputScript::eventLine(back.events[i]), InputScript::eventLine(events[i]));
        EXPECT_EQ(back.events[i].point.x, events[i].point.x) << i;  // bit for bit
        EXPECT_EQ(back.events[i].point.y, events[i].point.y) << i;
    }
    EXPECT_TRUE(back.ended);
    EXPECT_EQ(back.endFrame, 401u);
    EXPECT_EQ(back.endHash, 0x00ab00cd00ef0012ull);
}

TEST(InputScriptTest, EmptyNameAndNoUnlockedSkillsAreAllowed) {
    InputScript script;
    // A default script must already have a header that parses, and a recording without events may
    // end at frame 0.
    std::string text = script.headerText() + "end 0 0000000000000000\n";
    InputScript back;
    std::string error;
    ASSERT_TRUE(InputScript::parse(text, back, error)) << error;
    EXPECT_EQ(back.profile.name, "");
    EXPECT_TRUE(back.profile.unlocked.empty());
}

struct BadCase {
    const char* what;
    std::string text;
    std::string error;  // the start of the message
};

class InputScriptRefusal : public ::testing::TestWithParam<BadCase> {};

TEST_P(InputScriptRefusal, NamesTheLineAtFault) {
    InputScript out;
    std::string error;
    EXPECT_FALSE(InputScript::parse(GetParam().text, out, error));
    // Only the start of the message is compared, so its tail can be reworded freely. A message
    // shorter than expected fails too.
    EXPECT_EQ(error.substr(0, GetParam().error.size()), GetParam().error) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

// A valid end line, later than the events placed before it, so that the damaged line is the only
// thing wrong in the cases using it.
const std::string END = "end 500 0123456789abcdef\n";

INSTANTIATE_TEST_SUITE_P(
    Damaged, InputScriptRefusal,
    ::testing::Values(
        BadCase{"empty", "", "line 1: the file is empty"},
        BadCase{"other file", "hello\n", "line 1: not a recorded battle"},
        BadCase{"other version", "brawler-input 2\n", "line 1: format version '2'"},
        BadCase{"header order", "brawler-input 1\nbattle single\n", "line 2: expected the 'seed'"},
        BadCase{"bad seed", "brawler-input 1\nseed -4\n", "line 2: bad seed"},
        BadCase{"bad battle", "brawler-input 1\nseed 4\nbattle duo\n", "line 3: battle must be"},
        BadCase{"bad driver", "brawler-input 1\nseed 4\nbattle single\ndriver ghost\n",
                "line 4: driver must be"},
        BadCase{"tech count", HEADER.substr(0, HEADER.find("profile-tech")) + "profile-tech 1 2\n",
                "line 7: expected three talent levels"},
        BadCase{"cut short header", "brawler-input 1\nseed 4\n", "line 2: the file ends inside"},
        BadCase{"cut short body", HEADER + "5 pad stop\n", "line 9: the file ends without an end"},
        BadCase{"frame goes back", HEADER + "5 pad stop\n4 pad stop\n" + END, "line 10: frame 4"},
        BadCase{"unknown event", HEADER + "5 jump\n" + END, "line 9: unknown event 'jump'"},
        BadCase{"bad phase", HEADER + "5 touch pressed 1 2\n" + END, "line 9: unknown touch phase"},
        BadCase{"bad number", HEADER + "5 touch began 1 nan\n" + END, "line 9: bad touch point"},
        BadCase{"bad button", HEADER + "5 pad button kick\n" + END, "line 9: unknown pad button"},
        BadCase{"not input", HEADER + "5 post 15 time=3\n" + END,
                "line 9: event 15 is not an input"},
        BadCase{"bad payload", HEADER + "5 post 0 x\n" + END, "line 9: expected key=value"},
        BadCase{"short hash", HEADER + "end 5 abc\n", "line 9: expected 'end <frame>"},
        BadCase{"end before events", HEADER + "9 pad stop\nend 5 0123456789abcdef\n",
                "line 10: the end frame is before"},
        BadCase{"after the end", HEADER + END + "600 pad stop\n", "line 10: nothing may follow"}),
    [](const auto& info) {
        // Test names may not contain spaces, so 'bad seed' becomes 'bad_seed'. Each case therefore
        // needs its own description, made of letters, digits and spaces.
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

}  // namespace
