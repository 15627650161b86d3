#pragma once

#include <string>

class LabReport;

// The report's chart: the hero's team win rate per hero build and battle type,
// each with its 95 % interval, sorted from the best build down, as a PNG of
// 1280 x 720 pixels (cairo).
class LabChart {
public:
    static constexpr int WIDTH = 1280, HEIGHT = 720;

    // False with `error` when the picture cannot be made or written.
    static bool write(const std::string& path, const LabReport& report, std::string& error);
};
