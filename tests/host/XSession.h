#pragma once

// A private virtual X display (Xvfb) for end-to-end tests of the real brawler
// executable, driven by real pointer and keyboard events (XTEST, through
// xdotool) and followed through its --trace-input log.

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace xsession {

using Lines = std::vector<std::string>;

inline Lines readLines(const std::string& path) {
    std::ifstream in(path);
    Lines lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

inline std::string joined(const Lines& lines) {
    std::string out;
    for (const std::string& l : lines) out += "  " + l + "\n";
    return out;
}

inline bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// The lines of what happened, without the window's own "settled" and "faded".
inline Lines happenings(const Lines& lines) {
    Lines out;
    for (const std::string& l : lines)
        if (l != "settled" && l != "faded") out.push_back(l);
    return out;
}

inline std::size_t countOf(const Lines& lines, const std::string& line) {
    return std::size_t(std::count(lines.begin(), lines.end(), line));
}

// One Xvfb per test suite; each test gets a temporary folder for its files.
class XSessionTest : public ::testing::Test {
protected:
    static constexpr double STEP_SECONDS = 10.0;        // any single step
    static constexpr const char* SCREEN = "1280x1024";  // the virtual display

    static void SetUpTestSuite() {
        for (const char* tool : {"Xvfb", "xdotool", "xwd"}) {
            if (!ChildProcess::onPath(tool)) {
                skipReason_ = std::string(tool) + " is not installed (scripts/setup installs it)";
                return;
            }
        }
        startDisplay();
    }
    static void TearDownTestSuite() {
        if (xvfb_) xvfb_->stop(2.0);
        xvfb_.reset();
    }

    // Xvfb picks a free display number itself and writes it to the pipe.
    static void startDisplay() {
        int fds[2];
        ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
        xvfb_ = std::make_unique<ChildProcess>();
        ChildProcess::Launch launch;
        launch.args = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                       "-screen",   "0",          std::string(SCREEN) + "x24",
                       "-nolisten", "tcp",        "-noreset"};
        launch.inheritFd = fds[1];
        bool started = xvfb_->start(launch);
        close(fds[1]);
        std::string number;
        pollfd readable{fds[0], POLLIN, 0};
        while (started && number.find('\n') == std::string::npos && poll(&readable, 1, 10000) > 0) {
            char buffer[16];
            ssize_t got = read(fds[0], buffer, sizeof buffer);
            if (got <= 0) break;
            number.append(buffer, std::size_t(got));
        }
        close(fds[0]);
        if (number.find('\n') == std::string::npos) {
            ADD_FAILURE() << "Xvfb did not report a display";
            return;
        }
        display_ = ":" + number.substr(0, number.find('\n'));
    }

    void SetUp() override {
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
        ASSERT_FALSE(display_.empty()) << "no virtual display";
        ASSERT_FALSE(dir_.empty()) << "no temporary folder";
    }

    void TearDown() override {
        if (host_.running()) {
            host_.stop(3.0);
            EXPECT_EQ(host_.exitCode(), 0) << "brawler did not end cleanly:\n"
                                           << joined(readLines(output()));
        }
        if (HasFailure())
            std::printf("trace:\n%soutput:\n%s", joined(trace()).c_str(),
                        joined(readLines(output())).c_str());
    }

    // X11 and D-Bus client libraries leak a few blocks at exit under the
    // sanitizer build, partly from modules already unloaded.
    static std::string sanitizerOptions() {
        const char* inherited = std::getenv("ASAN_OPTIONS");
        return std::string(inherited && *inherited ? inherited + std::string(":") : "") +
               "detect_leaks=0";
    }

    std::map<std::string, std::string> displayEnv() const {
        return {{"DISPLAY", display_},
                {"SDL_VIDEODRIVER", "x11"},
                {"SDL_AUDIODRIVER", "dummy"},
                {"XDG_DATA_HOME", dir_},
                {"XDG_CONFIG_HOME", dir_ + "/config"},
                {"ASAN_OPTIONS", sanitizerOptions()}};
    }

    // xdotool with a time limit; its output.
    std::string xdo(const std::vector<std::string>& args) {
        ChildProcess::Launch launch;
        launch.args = {"xdotool"};
        launch.args.insert(launch.args.end(), args.begin(), args.end());
        launch.env = displayEnv();
        int code = -1;
        std::string out = ChildProcess::run(launch, STEP_SECONDS, code);
        EXPECT_EQ(code, 0) << "xdotool " << args[0] << " failed or timed out: " << out;
        return out;
    }

    std::string output() const { return dir_ + "/output" + std::to_string(launches_) + ".txt"; }
    std::string tracePath() const { return dir_ + "/trace" + std::to_string(launches_) + ".txt"; }
    Lines trace() const { return readLines(tracePath()); }

    // The trace once `done` holds for it, or what it was when time ran out.
    Lines waitFor(const std::function<bool(const Lines&)>& done, const std::string& what,
                  double seconds = STEP_SECONDS) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        Lines lines = trace();
        while (!done(lines)) {
            if (std::chrono::steady_clock::now() > deadline || !host_.running() || host_.wait(0)) {
                ADD_FAILURE() << "waited in vain for " << what << "; trace:\n" << joined(lines);
                return lines;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            lines = trace();
        }
        return lines;
    }
    Lines waitForLine(const std::string& line, double seconds = STEP_SECONDS) {
        return waitFor([&](const Lines& l) { return countOf(l, line) > 0; }, "'" + line + "'",
                       seconds);
    }
    // The index of the first line at or after `from` that starts with `prefix`, or npos.
    static std::size_t findFrom(const Lines& lines, std::size_t from, const std::string& prefix) {
        for (std::size_t i = from; i < lines.size(); ++i)
            if (startsWith(lines[i], prefix)) return i;
        return std::string::npos;
    }
    // Waits until a line starting with `prefix` is noted at or after line
    // `from`, and then "settled": the window shows all it brought, with
    // nothing still on its way.
    Lines waitForSettled(const std::string& prefix, std::size_t from,
                         double seconds = STEP_SECONDS) {
        return waitFor(
            [&](const Lines& l) {
                std::size_t at = findFrom(l, from, prefix);
                return at != std::string::npos &&
                       findFrom(l, at + 1, "settled") != std::string::npos;
            },
            "'" + prefix + "' then 'settled'", seconds);
    }

    // Starts brawler with `args` (the trace and the resources are added), finds
    // its window and gives it the keyboard focus once it drew its first frame.
    void launch(std::vector<std::string> args) {
        ++launches_;
        ChildProcess::Launch launch;
        launch.args = {BRAWLER_EXECUTABLE, "--trace-input", tracePath(), "--res", BRAWLER_RES_DIR};
        launch.args.insert(launch.args.end(), args.begin(), args.end());
        launch.env = displayEnv();
        launch.outputFile = output();
        ASSERT_TRUE(host_.start(launch));
        waitFor([](const Lines& l) { return !l.empty() && startsWith(l[0], "ready "); },
                "the first frame");
        // Looked up only once a frame is drawn: SDL replaces the window it
        // first made when its renderer needs another kind of window.
        std::string id = xdo({"search", "--sync", "--name", "^Brawler$"});
        window_ = id.substr(0, id.find('\n'));
        ASSERT_FALSE(window_.empty());
        xdo({"windowfocus", "--sync", window_});
    }

    // A click at a design point of a 960 x 540 window (design y grows upwards).
    void clickDesign(float x, float y) {
        xdo({"mousemove", "--window", window_, std::to_string(int(x)), std::to_string(int(540 - y)),
             "click", "1"});
    }
    // A click, once the window shows what it did.
    void tapDesign(float x, float y) {
        std::size_t from = trace().size();
        clickDesign(x, y);
        waitForSettled("touch ended", from);
    }
    // A drag, once the window shows where it led.
    void dragDesign(float x0, float y0, float x1, float y1) {
        std::size_t from = trace().size();
        xdo({"mousemove", "--window", window_, std::to_string(int(x0)),
             std::to_string(int(540 - y0)), "mousedown", "1"});
        for (int i = 1; i <= 6; ++i) {
            float t = i / 6.0f;
            xdo({"mousemove", "--window", window_, std::to_string(int(x0 + (x1 - x0) * t)),
                 std::to_string(int(540 - (y0 + (y1 - y0) * t)))});
        }
        xdo({"mouseup", "1"});
        waitForSettled("touch ended", from);
    }

    static inline std::unique_ptr<ChildProcess> xvfb_;
    static inline std::string display_;
    static inline std::string skipReason_;
    testutil::TempDir tmp_;
    std::string dir_ = tmp_.path();
    ChildProcess host_;  // after tmp_: stopped before its folder goes
    std::string window_;
    int launches_ = 0;
};

}  // namespace xsession
