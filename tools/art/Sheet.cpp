/*
 * Frames stay in the order they were added, each with its own canvas, and nothing is laid out
 * until write runs. It sorts pointers to the frames, gives each a position row by row, pastes them
 * into one canvas, and emits that canvas as a PNG and the same positions as JSON text. Looking up
 * a missing name or adding one twice ends the process with status 1, so callers have no error
 * value to check.
 */
#include "tools/art/Sheet.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace art {

Canvas& Sheet::add(const std::string& frameName, int width, int height) {
    if (has(frameName)) {
        std::fprintf(stderr, "artgen: %s: frame %s twice\n", path_.c_str(), frameName.c_str());
        std::exit(1);
    }
    // The canvas lives behind a unique_ptr, so references handed out earlier stay valid when the
    // vector grows and moves its entries.
    frames_.push_back({frameName, std::make_unique<Canvas>(width, height)});
    return *frames_.back().canvas;
}

bool Sheet::has(const std::string& frameName) const {
    for (const Entry& e : frames_)
        if (e.name == frameName) return true;
    return false;
}

const Canvas& Sheet::frame(const std::string& frameName) const {
    for (const Entry& e : frames_)
        if (e.name == frameName) return *e.canvas;
    std::fprintf(stderr, "artgen: %s: no frame %s\n", path_.c_str(), frameName.c_str());
    std::exit(1);
}

void Sheet::write(Output& out) const {
    constexpr int PAD = 2;
    std::vector<const Entry*> order;
    int area = 0, widest = 0;
    for (const Entry& e : frames_) {
        order.push_back(&e);
        area += (e.canvas->width() + PAD) * (e.canvas->height() + PAD);
        widest = std::max(widest, e.canvas->width() + PAD);
    }
    // Names are unique because add rejects repeats, so this is a total order and the unstable
    // std::sort can give only one result.
    std::sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) {
        if (a->canvas->height() != b->canvas->height())
            return a->canvas->height() > b->canvas->height();
        return a->name < b->name;
    });
    // The width doubles until a square holds the padded area plus 15% for row waste, and until the
    // widest frame fits. One 100x100 frame has a padded area of 102 * 102 = 10404, or about 11965
    // with the margin, so 64 is too small and 128 is chosen.
    int atlasW = 64;
    while (atlasW * atlasW < area * 1.15 || atlasW < widest) atlasW *= 2;

    struct Placed {
        const Entry* e;
        int x, y;
    };
    std::vector<Placed> placed;
    int x = 0, y = 0, rowH = 0;
    for (const Entry* e : order) {
        int w = e->canvas->width() + PAD, h = e->canvas->height() + PAD;
        // Since atlasW is at least the widest padded frame, a frame always fits at the start of a
        // row.
        if (x + w > atlasW) {
            x = 0;
            y += rowH;
            rowH = 0;
        }
        placed.push_back({e, x, y});
        x += w;
        rowH = std::max(rowH, h);
    }
    // A sheet without frames still gets a canvas one pixel high.
    int atlasH = std::max(1, y + rowH);

    Canvas atlas(atlasW, atlasH);
    for (const Placed& p : placed) atlas.paste(*p.e->canvas, p.x, p.y);
    out.write(path_ + ".png", atlas.png());

    rapidjson::StringBuffer buf;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buf);
    w.SetIndent(' ', 1);
    w.StartObject();
    // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
    // used.
    std::string texture = path_.substr(path_.find_last_of('/') + 1) + ".png";
    w.Key("texture");
    w.String(texture.c_str());
    w.Key("frames");
    w.StartObject();
    std::vector<Placed> byName = placed;
    std::sort(byName.begin(), byName.end(),
              [](const Placed& a, const Placed& b) { return a.e->name < b.e->name; });
    for (const Placed& p : byName) {
        w.Key(p.e->name.c_str());
        w.SetFormatOptions(rapidjson::kFormatSingleLineArray);
        w.StartObject();
        w.Key("x");
        w.Int(p.x);
        w.Key("y");
        w.Int(p.y);
        w.Key("w");
        // The size is written without PAD, which only spaces the frames apart.
        w.Int(p.e->canvas->width());
        w.Key("h");
        w.Int(p.e->canvas->height());
        w.EndObject();
    }
    w.EndObject();
    w.EndObject();
    out.write(path_ + ".plist", std::string(buf.GetString()) + "\n");
}

}  // namespace art
