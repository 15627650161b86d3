#include "host/desktop/lab/LabProgress.h"

#include <cmath>

namespace {

constexpr int BAR_WIDTH = 30;
constexpr auto REDRAW = std::chrono::milliseconds(200);

std::string duration(double seconds) {
    long s = long(std::lround(seconds));
    char text[32];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%ldh%02ldm", s / 3600, s / 60 % 60);
    else if (s >= 60)
        std::snprintf(text, sizeof text, "%ldm%02lds", s / 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%lds", s);
    return text;
}

// "4.21 matches/s, 3m05s left" (the time left once there is a rate).
std::string rateText(long done, long total, double seconds) {
    double rate = seconds > 0 ? double(done) / seconds : 0;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f matches/s", rate);
    std::string s = text;
    if (rate > 0 && done < total) s += ", " + duration(double(total - done) / rate) + " left";
    return s;
}

}  // namespace

LabProgress::LabProgress(std::FILE* out, long total, bool terminal)
    : out_(out), total_(total), terminal_(terminal), start_(Clock::now()) {}

std::string LabProgress::barText(long done, long total, double seconds) {
    int filled = total > 0 ? int(done * BAR_WIDTH / total) : BAR_WIDTH;
    std::string bar = "[" + std::string(size_t(filled), '#') +
                      std::string(size_t(BAR_WIDTH - filled), '.') + "] ";
    return bar + std::to_string(done) + "/" + std::to_string(total) + " matches, " +
           rateText(done, total, seconds);
}

std::string LabProgress::lineText(long done, long total, double seconds) {
    long percent = total > 0 ? done * 100 / total : 100;
    return "lab: " + std::to_string(percent) + "% (" + std::to_string(done) + "/" +
           std::to_string(total) + " matches), " + rateText(done, total, seconds);
}

void LabProgress::matchDone(Clock::time_point now) {
    ++done_;
    double seconds = std::chrono::duration<double>(now - start_).count();
    if (terminal_) {
        if (done_ < total_ && now - lastDraw_ < REDRAW) return;
        lastDraw_ = now;
        // \r and clear-to-end: the line is redrawn in place.
        std::fprintf(out_, "\r%s\033[K", barText(done_, total_, seconds).c_str());
        std::fflush(out_);
        return;
    }
    int tenths = total_ > 0 ? int(done_ * 10 / total_) : 10;
    if (tenths <= tenthsShown_) return;
    tenthsShown_ = tenths;
    std::fprintf(out_, "%s\n", lineText(done_, total_, seconds).c_str());
    std::fflush(out_);
}

void LabProgress::finish() {
    if (terminal_ && done_ > 0) {
        std::fputc('\n', out_);
        std::fflush(out_);
    }
}
