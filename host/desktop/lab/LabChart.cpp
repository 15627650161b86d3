#include "host/desktop/lab/LabChart.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "game/data/AppCenter.h"
#include "host/desktop/lab/LabReport.h"

namespace {

constexpr double LEFT = 330, RIGHT = 1200, TOP = 110, BOTTOM = 650;
constexpr double MAX_ROW = 44;
constexpr const char* FONT = "DejaVu Sans";

struct Row {
    std::string label;
    double rate, low, high;
    long matches;
};

void text(cairo_t* cr, double x, double y, double size, const std::string& s, double alignX = 0,
          bool bold = false) {
    cairo_select_font_face(cr, FONT, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_move_to(cr, x - alignX * e.x_advance, y);
    cairo_show_text(cr, s.c_str());
}

std::string percent(double v, const char* fmt = "%.1f %%") {
    char t[32];
    std::snprintf(t, sizeof t, fmt, 100 * v);
    return t;
}

std::vector<Row> rowsOf(const LabReport& report) {
    std::vector<Row> rows;
    for (const LabReport::BuildRow& b : report.builds) {
        LabReport::Interval ci = LabReport::wilson(b.group.wins, b.group.matches);
        std::string label = b.battle + "  " + std::to_string(b.build.skill) + " " +
                            _SKILL_NAMES[b.build.skill - 1] + "  (" + b.build.talentText() + ")";
        rows.push_back({label, b.group.winRate(), ci.low, ci.high, b.group.matches});
    }
    // Best first; ties keep the report's order, so the picture is always the same.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.rate > b.rate; });
    return rows;
}

// The axis: from 0 (bar lengths are rates) to the whole tenth above every
// interval and the 1-in-3 line.
double axisEnd(const std::vector<Row>& rows) {
    double high = 1.0 / 3;
    for (const Row& r : rows) high = std::max(high, r.high);
    return std::min(1.0, std::ceil(high * 10 + 1e-9) / 10);
}

void dashedLine(cairo_t* cr, double x) {
    double dash = 6;
    cairo_set_source_rgb(cr, 0.75, 0.2, 0.15);
    cairo_set_line_width(cr, 1.5);
    cairo_set_dash(cr, &dash, 1, 0);
    cairo_move_to(cr, x, TOP - 8);
    cairo_line_to(cr, x, BOTTOM);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

}  // namespace

bool LabChart::write(const std::string& path, const LabReport& report, std::string& error) {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, WIDTH, HEIGHT), cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()),
                                                               cairo_destroy);
    cairo_t* cr = context.get();
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    std::vector<Row> rows = rowsOf(report);
    long fewest = rows.empty() ? 0 : rows.front().matches, most = fewest;
    for (const Row& r : rows) {
        fewest = std::min(fewest, r.matches);
        most = std::max(most, r.matches);
    }
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    text(cr, 40, 48, 26, "Hero's team win rate per build", 0, true);
    std::string sub = "95 % Wilson interval; " +
                      (fewest == most ? std::to_string(most)
                                      : std::to_string(fewest) + " to " + std::to_string(most)) +
                      " matches per build; the dashed line is 1 in 3 (three equal teams)";
    text(cr, 40, 80, 16, rows.empty() ? "no results" : sub);

    const double from = 0, to = axisEnd(rows);
    auto xOf = [&](double v) { return LEFT + (v - from) / (to - from) * (RIGHT - LEFT); };
    double step = to > 0.6 ? 0.1 : 0.05;
    // Grid and axis labels.
    cairo_set_line_width(cr, 1);
    for (double v = from; v <= to + 1e-9; v += step) {
        double x = std::round(xOf(v)) + 0.5;
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
        cairo_move_to(cr, x, TOP - 8);
        cairo_line_to(cr, x, BOTTOM);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
        text(cr, x, BOTTOM + 26, 15, percent(v, "%.0f %%"), 0.5);
    }
    text(cr, (LEFT + RIGHT) / 2, BOTTOM + 56, 15, "win rate (the hero's team ranks first)", 0.5);

    double rowHeight = rows.empty() ? MAX_ROW : std::min(MAX_ROW, (BOTTOM - TOP) / rows.size());
    double labelSize = std::clamp(rowHeight * 0.42, 9.0, 17.0);
    for (std::size_t i = 0; i < rows.size(); i += 2) {
        cairo_set_source_rgb(cr, 0.96, 0.97, 0.99);
        cairo_rectangle(cr, 20, TOP + rowHeight * double(i), WIDTH - 40, rowHeight);
        cairo_fill(cr);
    }
    // Chance level of three equal teams, under the bars and their labels.
    dashedLine(cr, xOf(1.0 / 3));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        double y = TOP + rowHeight * (double(i) + 0.5);
        cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
        text(cr, LEFT - 16, y + labelSize * 0.35, labelSize, r.label, 1);
        // Bar to the rate, the interval as a whisker over it.
        double bar = rowHeight * 0.5;
        cairo_set_source_rgb(cr, 0.55, 0.71, 0.89);
        cairo_rectangle(cr, LEFT, y - bar / 2, xOf(r.rate) - LEFT, bar);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.08, 0.2, 0.45);
        cairo_set_line_width(cr, 2);
        double cap = bar * 0.45;
        cairo_move_to(cr, xOf(r.low), y);
        cairo_line_to(cr, xOf(r.high), y);
        cairo_move_to(cr, xOf(r.low), y - cap);
        cairo_line_to(cr, xOf(r.low), y + cap);
        cairo_move_to(cr, xOf(r.high), y - cap);
        cairo_line_to(cr, xOf(r.high), y + cap);
        cairo_stroke(cr);
        cairo_arc(cr, xOf(r.rate), y, 4, 0, 2 * M_PI);
        cairo_fill(cr);
        // On white, so that the dashed line does not run through the figure.
        double at = std::max(xOf(r.high), xOf(r.rate)) + 8;
        std::string value = percent(r.rate);
        cairo_text_extents_t e;
        cairo_set_font_size(cr, labelSize);
        cairo_text_extents(cr, value.c_str(), &e);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, at, y - labelSize * 0.6, e.x_advance + 4, labelSize * 1.2);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
        text(cr, at + 2, y + labelSize * 0.35, labelSize, value);
    }
    cairo_surface_flush(surface.get());
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot draw the chart: ") + cairo_status_to_string(cairo_status(cr));
        return false;
    }
    cairo_status_t written = cairo_surface_write_to_png(surface.get(), path.c_str());
    if (written != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + path + ": " + cairo_status_to_string(written);
        return false;
    }
    return true;
}
