#include "host/desktop/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CommandLine parse(std::vector<const char*> args) {
    // Puts a program name in front, in the place of argv[0], so the tests list only real
    // arguments.
    args.insert(args.begin(), "brawler");
    return CommandLine::parse(int(args.size()), args.data());
}

TEST(CommandLineTest, AcceptsTheDocumentedOptions) {
    CommandLine c =
        parse({"--headless", "--battle",      "multi",        "--seed",     "42",
               "--frames",   "900",           "--screenshot", "a.png",      "--at-frame",
               "30",         "--profile",     "p.db",         "--res",      "/r",
               "--window",   "1280x720",      "--fullscreen", "--speed",    "4",
               "--demo",     "--trace-input", "t.txt",        "--renderer", "gl"});
    EXPECT_EQ(c.error, "");
    EXPECT_TRUE(c.headless && c.fullscreen && c.demo);
    EXPECT_EQ(c.battle, "multi");
    EXPECT_EQ(c.seed, 42);
    EXPECT_EQ(c.frames, 900);
    EXPECT_EQ(c.screenshot, "a.png");
    EXPECT_EQ(c.atFrame, 30);
    EXPECT_EQ(c.profile, "p.db");
    EXPECT_EQ(c.res, "/r");
    EXPECT_EQ(c.windowWidth, 1280);
    EXPECT_EQ(c.windowHeight, 720);
    EXPECT_EQ(c.speed, 4);
    EXPECT_EQ(c.traceInput, "t.txt");
    EXPECT_EQ(c.renderer, "gl");
}

TEST(CommandLineTest, DefaultsWithoutArguments) {
    CommandLine c = parse({});
    EXPECT_EQ(c.error, "");
    EXPECT_FALSE(c.seed.has_value());
    EXPECT_EQ(c.windowWidth, 960);
    EXPECT_EQ(c.windowHeight, 540);
    EXPECT_EQ(c.atFrame, 1);
    EXPECT_EQ(c.speed, 1);
    EXPECT_EQ(c.renderer, "sdl");
}

TEST(CommandLineTest, RefusesBadArguments) {
    const std::vector<std::vector<const char*>> cases = {
        {"--nope"},
        {"--seed"},
        {"--seed", "x1"},
        {"--battle", "team"},
        {"--window", "960"},
        {"--window", "0x0"},
        {"--at-frame", "0"},
        {"--speed", "-2"},
        {"--frames", "-1"},
        {"--screenshot", ""},
        {"--frames", "abc"},
        {"--trace-input"},
        {"--renderer", "vulkan"},
        {"--renderer", "GL"},
        {"--renderer"},
    };
    for (const auto& args : cases) EXPECT_NE(parse(args).error, "") << args[0];
}

}  // namespace
