#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/armature/ArmatureNode.h"
#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/SpriteBatch.h"
#include "game/battle/fighters/Player.h"
#include "game/battle/fighters/PlayerBase.h"
#include "tests/game/battle/fighters/FighterArmatures.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"

namespace {

constexpr float DT = 1.0f / 30;

struct BodyNames {
    std::string up, down, all;
    bool operator==(const BodyNames&) const = default;
};

BodyNames bodyOf(const PlayerBase* f) {
    return {f->upArmature->getArmatureName(), f->downArmature->getArmatureName(),
            f->allArmature->getArmatureName()};
}

BodyNames looks(const std::string& tag) {
    return {"man" + tag, "man_down" + tag, "man_all" + tag};
}

void PrintTo(const BodyNames& b, std::ostream* os) {
    *os << b.up << " / " << b.down << " / " << b.all;
}

// Looks of the three teams and the hero; no fourth team.
class FighterLookTest : public FighterTest {
protected:
    void SetUp() override {
        FighterTest::SetUp();
        ASSERT_TRUE(armatures_.registered());
        engine::FileUtils::instance().clearReports();
        engine::setLogSink([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(nullptr);
        engine::FileUtils::instance().clearReports();
        FighterTest::TearDown();
    }

    // The lines logged about fighters' looks.
    std::vector<std::string> lookLogs() const {
        std::vector<std::string> out;
        for (const std::string& line : logs)
            if (line.rfind("fighter:", 0) == 0) out.push_back(line);
        return out;
    }

    std::vector<std::string> logs;

private:
    FighterArmatures armatures_{{"_g0", "_g1", "_g2", "_hero"}};
};

TEST_F(FighterLookTest, EachFighterWearsTheLookOfItsGroupAndTheHeroItsOwn) {
    struct Case {
        const char* name;
        bool hero;
        int group;
        BodyNames body;
    };
    const Case cases[] = {
        {"fighter of team 0", false, 0, looks("_g0")},
        {"fighter of team 1", false, 1, looks("_g1")},
        {"fighter of team 2", false, 2, looks("_g2")},
        {"hero in team 0", true, 0, looks("_hero")},
        // The star is drawn on team 0's colours: elsewhere the team's look.
        {"hero in team 1", true, 1, looks("_g1")},
        {"fighter of a team without a look", false, 3, looks("")},
    };
    for (const Case& c : cases) {
        PlayerBase* f = c.hero ? make<Player>(c.group) : make<PlayerBase>(c.group);
        EXPECT_EQ(f->isHero(), c.hero) << c.name;
        EXPECT_EQ(bodyOf(f), c.body) << c.name;
    }
}

TEST_F(FighterLookTest, MissingLookFallsBackToThePlainArmatureLoggedOncePerName) {
    make<PlayerBase>(3);
    make<PlayerBase>(3);
    const std::vector<std::string> lines = lookLogs();
    ASSERT_EQ(lines.size(), 3u);  // one per body armature, not per fighter
    EXPECT_NE(lines[0].find("\"man_g3\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"man_down_g3\""), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("\"man_all_g3\""), std::string::npos) << lines[2];
    // The fallback still animates.
    PlayerBase* f = make<PlayerBase>(3);
    f->step3(DT);
    EXPECT_EQ(f->upArmature->player().currentAnimation(), "daiji_up6");
}

// A fighter put in another team after it was built: the same nodes in the
// same places take the new look, keep what they play, and walk on mirrored.
TEST_F(FighterLookTest, ChangingGroupRedressesTheSameNodesAndKeepsAnimating) {
    PlayerBase* f = make<PlayerBase>(0);
    f->setMoveDir(engine::Vec2(1, 0));  // right: mirrored art
    f->playerMove();
    for (int i = 0; i < 5; ++i) {
        f->upArmature->player().advance(DT);
        f->downArmature->player().advance(DT);
    }
    engine::ArmatureNode* up = f->upArmature;
    engine::ArmatureNode* down = f->downArmature;
    engine::ArmatureNode* all = f->allArmature;
    const std::vector<engine::Node*> before = f->getChildren();
    auto placeOf = [f](engine::Node* n) {
        const auto& kids = f->getChildren();
        return std::find(kids.begin(), kids.end(), n) - kids.begin();
    };
    const long upPlace = placeOf(up), downPlace = placeOf(down), allPlace = placeOf(all);

    f->setGroup(2);
    EXPECT_EQ(bodyOf(f), looks("_g2"));
    EXPECT_EQ(f->upArmature, up);
    EXPECT_EQ(f->downArmature, down);
    EXPECT_EQ(f->allArmature, all);
    EXPECT_EQ(placeOf(up), upPlace);
    EXPECT_EQ(placeOf(down), downPlace);
    EXPECT_EQ(placeOf(all), allPlace);
    for (engine::Node* n : before)  // nothing of the body was dropped or doubled
        EXPECT_EQ(std::count(f->getChildren().begin(), f->getChildren().end(), n), 1);
    // The regroup revives: the new look shows the revive's pose at once
    // (walking down, unmirrored); walking right again restarts the walk,
    // mirrored, and it plays on.
    EXPECT_EQ(up->player().currentAnimation(), "walk_up6");
    EXPECT_EQ(up->player().currentFrame(), 0);
    EXPECT_EQ(down->player().currentAnimation(), "walk_down6");
    EXPECT_FLOAT_EQ(up->getScaleX(), f->bodyScale);
    f->setMoveDir(engine::Vec2(1, 0));
    f->playerMove();
    EXPECT_EQ(up->player().currentAnimation(), "walk_up3");
    EXPECT_EQ(up->player().currentFrame(), 0);
    EXPECT_FLOAT_EQ(up->getScaleX(), -f->bodyScale);
    EXPECT_FLOAT_EQ(down->getScaleX(), -f->bodyScale);
    EXPECT_FLOAT_EQ(f->dirBatch->getScaleX(), -f->bodyScale);
    up->player().advance(DT);
    down->player().advance(DT);
    EXPECT_EQ(up->player().currentFrame(), 1);
    EXPECT_EQ(down->player().currentFrame(), 1);
    EXPECT_TRUE(up->player().isPlaying());

    // Whole-body moves play on the new look too.
    f->changeAllBeatBackAnimate();
    EXPECT_EQ(all->getArmatureName(), "man_all_g2");
    EXPECT_EQ(all->player().currentAnimation(), "shouji6");
    EXPECT_TRUE(all->isVisible());
}

}  // namespace
