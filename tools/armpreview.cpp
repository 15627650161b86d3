// Renders armature animations through the engine, for reviewing the art.
//
// usage: armpreview RES_DIR OUT.png FILE.ExportJson ARMATURE FRAME [SCALE] ANIMATION...
// Each animation is drawn in its own cell at the given frame (counted from
// its start) and scale; a small red cross marks the node's position, which is
// where the fighter's feet belong.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/armature/ArmatureLibrary.h"
#include "engine/armature/ArmatureNode.h"
#include "engine/assets/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/OffscreenRenderer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextLabel.h"
#include "game/battle/fighters/AnimationTables.h"

namespace {

// The anchor the game sets for an animation of the fighter tables; the
// centre for the others.
engine::Vec2 anchorOf(const std::string& name) {
    // Scans one table from front to back and writes out only on a hit, so a miss leaves the
    // caller's value alone. The bool result lets several searches be chained.
    auto find = [&](const auto& entries, engine::Vec2& out) {
        for (const AnimEntry& e : entries)
            if (name == e.name) {
                out = engine::Vec2(e.anchorX, e.anchorY);
                return true;
            }
        return false;
    };
    engine::Vec2 a(0.5f, 0.5f);
    // The || chain stops at the first table that knows the name, so table order decides when a
    // name is in several. With no hit, a keeps 0.5, 0.5.
    find(MAN_DOWN, a) || find(MAN_UP, a) || find(MAN_ALL, a) || find(MAN_EFFECT, a);
    if (name == "tx_ljf") a = engine::Vec2(0.46f, 0.22f);
    return a;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr,
                     "usage: armpreview RES_DIR OUT.png FILE.ExportJson ARMATURE FRAME [SCALE] "
                     "ANIMATION...\n");
        return 2;
    }
    std::string res = argv[1], outPath = argv[2], file = argv[3], armature = argv[4];
    int frame = std::atoi(argv[5]);
    int first = 6;
    float scale = 1;
    // SCALE is told from an animation by its characters: "1.5" holds only digits and dots and is
    // taken as the scale, while "run" starts the list. A first animation named only with digits
    // therefore needs a scale before it.
    if (std::string(argv[6]).find_first_not_of("0123456789.") == std::string::npos) {
        scale = float(std::atof(argv[6]));
        first = 7;
    }
    std::vector<std::string> anims(argv + first, argv + argc);
    const int COLS = 6;
    const float CELL = 170 * std::max(1.0f, scale);
    // Rounds up to whole rows: 7 animations give (7 + 5) / 6 = 2. An empty list gives 0, which the
    // height below raises to 1.
    int rows = int((anims.size() + COLS - 1) / COLS);
    int W = int(CELL * COLS), H = int(CELL * std::max(rows, 1));

    engine::FileUtils::instance().setResourceRoot(res);
    engine::OffscreenRenderer offscreen(W, H);
    engine::setActiveRenderer(&offscreen);
    engine::Director& director = engine::Director::instance();
    director.setFrameSize(engine::Size(float(W), float(H)));
    director.setDesignResolution(engine::Size(float(W), float(H)), engine::FitPolicy::ExactFit);
    // FILE may be a comma-separated list. At the last item comma becomes file.size(), so start
    // ends up one past it and the loop stops.
    for (size_t start = 0; start <= file.size();) {
        size_t comma = file.find(',', start);
        if (comma == std::string::npos) comma = file.size();
        std::string one = file.substr(start, comma - start);
        if (!engine::ArmatureLibrary::instance().addArmatureFile(one)) {
            std::fprintf(stderr, "armpreview: %s: cannot load\n", one.c_str());
            return 1;
        }
        start = comma + 1;
    }
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::ColorLayer::create(engine::Color4B{150, 212, 104, 255}));
    std::vector<engine::ArmatureNode*> nodes;
    std::vector<std::string> cells;
    for (size_t i = 0; i < anims.size(); ++i) {
        // At scale 1 with two rows, H is 340: index 0 lands at x 85, y 212.5 and index 6 at x 85,
        // y 42.5.
        float x = CELL * (i % COLS) + CELL / 2, y = H - CELL * (i / COLS + 1) + CELL * 0.25f;
        // A cell is "anim" or "armature:anim" pairs joined by '+', drawn in order.
        for (size_t start = 0; start <= anims[i].size();) {
            size_t plus = anims[i].find('+', start);
            if (plus == std::string::npos) plus = anims[i].size();
            std::string cellSpec = anims[i].substr(start, plus - start);
            size_t colon = cellSpec.find(':');
            std::string arm = colon == std::string::npos ? armature : cellSpec.substr(0, colon);
            engine::ArmatureNode* node = engine::ArmatureNode::create(arm);
            node->setPosition(x, y);
            node->setScale(scale);
            scene->addChild(node);
            // nodes and cells grow together, so one index serves both later. It is not the index
            // of anims, since a joined cell adds several entries.
            nodes.push_back(node);
            cells.push_back(colon == std::string::npos ? cellSpec : cellSpec.substr(colon + 1));
            start = plus + 1;
        }
        auto* h = engine::ColorLayer::create(engine::Color4B{255, 0, 0, 255}, 9, 1);
        h->setPosition(x - 4, y);
        scene->addChild(h, 5);
        auto* v = engine::ColorLayer::create(engine::Color4B{255, 0, 0, 255}, 1, 9);
        v->setPosition(x, y - 4);
        scene->addChild(v, 5);
        // Without a colon rfind gives npos, and npos + 1 wraps to 0, so the whole text is the
        // title. "a:x+b:y" is titled "y".
        std::string title = anims[i].substr(anims[i].rfind(':') + 1);
        auto* label = engine::TextLabel::create(title, "Arial", 12);
        label->setPosition(x, y - 20);
        scene->addChild(label, 5);
    }
    director.runWithScene(scene);
    director.drawFrame();
    for (size_t i = 0; i < nodes.size(); ++i) {
        // An unknown animation is only reported; the other nodes still play and the exit status is
        // unaffected.
        if (!nodes[i]->player().play(cells[i], 0, -1))
            std::fprintf(stderr, "armpreview: no animation %s\n", cells[i].c_str());
        nodes[i]->setAnchorPoint(anchorOf(cells[i]));
    }
    // Draws frame + 1 times, so FRAME 0 still draws once after play().
    for (int f = 0; f <= frame; ++f) director.drawFrame();
    bool ok = offscreen.savePng(outPath);
    // The renderer is a local of main, so the engine's pointer to it is cleared before it is
    // destroyed.
    engine::setActiveRenderer(nullptr);
    return ok ? 0 : 1;
}
