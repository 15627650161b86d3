#pragma once

#include <chrono>
#include <cstdio>
#include <string>

// How far a lab run is: on a terminal one bar redrawn in place (matches done,
// matches per second, time left); otherwise (a log, a batch scheduler's output
// file) one line each time another tenth of the matches is done.
class LabProgress {
public:
    using Clock = std::chrono::steady_clock;

    // `total` matches to play in this run; `terminal`: draw the bar.
    LabProgress(std::FILE* out, long total, bool terminal);

    // One more match done, at `now`.
    void matchDone(Clock::time_point now = Clock::now());
    // Ends the bar's line on a terminal.
    void finish();

    // The text of the bar or line for `done` of `total` after `seconds`.
    static std::string barText(long done, long total, double seconds);
    static std::string lineText(long done, long total, double seconds);

private:
    std::FILE* out_;
    long total_;
    bool terminal_;
    long done_ = 0;
    int tenthsShown_ = 0;
    Clock::time_point start_;
    Clock::time_point lastDraw_{};
};
