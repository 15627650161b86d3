// Every text the game draws reads where it stands: on each screen, rendered
// offscreen with the shipped resources, each label's text against the pixels
// around its glyphs has at least the WCAG contrast for body text (4.5 : 1),
// and no other node covers it. Each label's figures are printed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/OffscreenRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/AppEvent.h"
#include "game/app/EventId.h"
#include "game/app/GameApplication.h"
#include "game/battle/arena/GameLayer.h"
#include "game/battle/fighters/Player.h"
#include "game/battle/fighters/PlayerBase.h"
#include "game/data/AppCenter.h"
#include "game/ui/battle/GameLoading.h"
#include "game/ui/battle/GameScene.h"
#include "game/ui/battle/MidTip.h"
#include "game/ui/battle/OverPanel.h"
#include "game/ui/battle/RelivePanel.h"
#include "game/ui/battle/SkillSelect.h"
#include "game/ui/battle/TimeOverPanel.h"
#include "game/ui/lobby/AwardPannel.h"
#include "game/ui/lobby/PurchasePannel.h"
#include "game/ui/lobby/Rename.h"
#include "game/ui/lobby/ScreenFlow.h"
#include "game/ui/lobby/SkillInfoPanel.h"
#include "host/desktop/StartScreen.h"
#include "tests/host/LabelContrast.h"

namespace {

constexpr int W = 960, H = 540;
constexpr double MIN_VISIBLE = 0.97;
constexpr int BATTLE_FRAMES = 150;

// What one check draws and measures.
struct Measured {
    engine::Node* canvas = nullptr;   // drawn whole
    engine::Node* subject = nullptr;  // whose labels are measured
    int width = W, height = H;        // canvas size
    bool mayBeCovered = false;        // labels of the moving world: others pass over them
};

template <class T>
T* find(engine::Node* node) {
    if (auto* t = dynamic_cast<T*>(node)) return t;
    for (engine::Node* child : node->getChildren())
        if (T* t = find<T>(child)) return t;
    return nullptr;
}

engine::Node* running() {
    return engine::Director::instance().getRunningScene();
}

void frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::instance().drawFrame();
}

// The battle screen after a few seconds of play, so that the fighters have
// spread out and grown; null if the loading screen never led to it.
GameScene* battle() {
    for (int i = 0; i < 300 && !find<GameScene>(running()); ++i) frames(1);
    GameScene* screen = find<GameScene>(running());
    if (screen) frames(BATTLE_FRAMES);
    return screen;
}

struct Screen {
    const char* name;
    const char* first;  // the first screen's name (StartScreen), or "battle"
    std::function<Measured()> open;
    // False where every text is part of a picture (drawn with its outline by
    // the art generator): the screen must then hold no label at all.
    bool hasLabels = true;
};

// Test names carry the screen's name; so do gtest's messages.
void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

Measured whole() {
    return Measured{running(), running()};
}

template <class T>
Measured dialog() {
    return Measured{running(), find<T>(running())};
}

template <class Panel>
Measured battlePanel(const std::function<void(Panel*)>& dress = nullptr) {
    GameScene* screen = battle();
    if (!screen) return {};
    Panel* panel = Panel::create();
    screen->addChild(panel);
    if (dress) dress(panel);
    frames(2);
    return Measured{running(), panel};
}

const Screen SCREENS[] = {
    {"Title", "title", [] { return whole(); }, false},
    {"LobbyBattlePage", "lobby", [] { return whole(); }},
    {"LobbySkillPage", "skills", [] { return whole(); }},
    {"LobbyTalentPage", "talents", [] { return whole(); }},
    {"SkillPanel", "skill-info", [] { return dialog<SkillInfoPanel>(); }},
    {"RenameDialog", "rename", [] { return dialog<Rename>(); }},
    {"ShopDialog", "shop", [] { return dialog<PurchasePannel>(); }},
    {"AwardDialog", "award", [] { return dialog<AwardPannel>(); }},
    {"LobbyTip", "lobby",
     [] {
         EventArgs args;
         args.setString("tip", "Insufficient Diamonds");
         AppEvent::GetInstance()->DispatchEvent(EVT_MID_TIP, &args);
         frames(int(MidTip::FADE_IN_SECONDS * 30) + 5);
         return dialog<MidTip>();
     }},
    {"BattleHud", "battle",
     [] {
         GameScene* screen = battle();
         return screen ? Measured{running(), screen} : Measured{};
     }},
    {"BattleArenaPlates", "battle",
     [] {
         GameScene* screen = battle();
         if (!screen) return Measured{};
         // The others stand in a ring around the hero, so that every team's
         // plates are on screen; the hero's sight shows them within half a second.
         GameLayer* arena = screen->getArena();
         engine::Vec2 centre = arena->hero->getPosition();
         for (int i = 1; i < FIGHTER_COUNT; ++i) {
             float angle = float(i) * 2 * 3.14159265f / float(FIGHTER_COUNT - 1);
             arena->fighters[i]->setPosition(
                 centre + engine::Vec2(330 * std::cos(angle), 190 * std::sin(angle)));
         }
         frames(15);
         // Each name is drawn once into a texture shown 1:1 on its plate: the
         // label itself stands in for that picture, in its place.
         for (PlayerBase* fighter : arena->fighters) {
             const StatusPlate& plate = fighter->getStatusPlate();
             engine::Sprite* picture = plate.nameSprite();
             engine::TextLabel* name = plate.nameLabel();
             if (!picture || !name) continue;
             engine::Size size = name->getContentSize();
             name->setPosition(picture->getPosition() -
                               engine::Vec2(size.width / 2, size.height / 2));
             name->setVisible(true);
             picture->setVisible(false);
         }
         Measured m{running(), arena};
         m.mayBeCovered = true;
         return m;
     }},
    {"RankingBoard", "battle",
     [] {
         GameScene* screen = battle();
         if (!screen) return Measured{};
         // The board is drawn into a texture shown 1:1: measured as that picture.
         engine::Node* board = screen->getRankName(0)->getParent();
         board->setVisible(true);
         return Measured{board, board, GameScene::BOARD_WIDTH, GameScene::BOARD_HEIGHT};
     }},
    {"SkillOffer", "battle",
     [] { return battlePanel<SkillSelect>([](SkillSelect* p) {
              p->setSkills({0, 4, 8});
          }); }},
    {"RevivePanel", "battle", [] { return battlePanel<RelivePanel>(); }, false},
    {"QuitPanel", "battle", [] { return battlePanel<OverPanel>(); }, false},
    {"ResultPanel", "battle",
     [] { return battlePanel<TimeOverPanel>([](TimeOverPanel* p) { p->setRanking(1); }); }, false},
};

class ReadabilityTest : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        engine::Director::instance().reset();
        engine::KeyValueStore::setSharedPath(engine::KeyValueStore::IN_MEMORY);
        engine::FileUtils::instance().setResourceRoot(BRAWLER_RES_DIR);
        engine::setActiveRenderer(&screen_);
        engine::Director::instance().setFrameSize(engine::Size(W, H));
        AppCenter::setLaunchSeed(5);
        ScreenFlow::install(app_);
        const std::string first = GetParam().first;
        if (first == "battle")
            app_.setTitleSceneCreator([] { return GameLoading::scene(); });
        else if (StartScreen::Creator creator = StartScreen::creator(first))
            app_.setTitleSceneCreator(creator);
        ASSERT_EQ(app_.run(), 0);
        srand48(5);
        frames(first == "battle" ? 1 : 30);
    }
    void TearDown() override {
        engine::Director::instance().reset();
        engine::setActiveRenderer(nullptr);
    }

    engine::OffscreenRenderer screen_{W, H};
    GameApplication app_;
};

TEST_P(ReadabilityTest, EveryLabelReadsAndShows) {
    Measured m = GetParam().open();
    ASSERT_NE(m.canvas, nullptr);
    ASSERT_NE(m.subject, nullptr);
    std::unique_ptr<engine::OffscreenRenderer> own;
    engine::OffscreenRenderer* renderer = &screen_;
    if (m.width != W || m.height != H) {
        own = std::make_unique<engine::OffscreenRenderer>(m.width, m.height);
        renderer = own.get();
    }
    std::vector<LabelContrast::Reading> readings =
        LabelContrast::measure(*renderer, m.canvas, m.subject);
    // To look at what was measured: READABILITY_SHOTS=DIR writes DIR/<screen>.png.
    if (const char* dir = std::getenv("READABILITY_SHOTS")) {
        engine::DrawList list;
        m.canvas->visit(list, engine::Affine::identity(), 255);
        renderer->draw(list, renderer->outputSize(), engine::Color4B{0, 0, 0, 255});
        EXPECT_TRUE(renderer->savePng(std::string(dir) + "/" + GetParam().name + ".png"));
    }
    int measured = 0;
    for (const LabelContrast::Reading& r : readings) {
        if (!r.onCanvas) continue;
        ++measured;
        bool readable = r.contrast >= LabelContrast::MIN_CONTRAST;
        bool shows = m.mayBeCovered || r.visible >= MIN_VISIBLE;
        std::printf(
            "%-18s %-26s contrast %5.2f:1  text #%02x%02x%02x on #%02x%02x%02x  shown %3.0f%%%s\n",
            GetParam().name, ("\"" + r.text + "\"").c_str(), r.contrast, r.fill.r, r.fill.g,
            r.fill.b, r.backdrop.r, r.backdrop.g, r.backdrop.b, 100 * r.visible,
            readable && shows ? "" : "  <- FAILS");
        EXPECT_GE(r.contrast, LabelContrast::MIN_CONTRAST) << '"' << r.text << '"';
        if (!m.mayBeCovered) {
            EXPECT_GE(r.visible, MIN_VISIBLE) << '"' << r.text << "\" is covered";
        }
    }
    if (GetParam().hasLabels) {
        EXPECT_GT(measured, 0) << "no label drawn on this screen";
    } else {
        EXPECT_EQ(measured, 0) << "labels on a screen thought to have none: measure them";
        std::printf("%-18s no text labels: its texts are part of its pictures\n", GetParam().name);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ReadabilityTest, ::testing::ValuesIn(SCREENS),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
