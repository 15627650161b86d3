/*
 * Exercises particle effects from the JSON description through emission and motion to the quads
 * that are drawn. Most tests start from the plain config of still(), change the few fields they
 * are about, build a system and step it by hand in frames of 1/30 s, so that at rate 30 one
 * particle is born per frame and counts can be worked out exactly. The fixture collects log lines
 * and puts a blank texture in the shared cache under the name that still() uses.
 */
#include "engine/scene/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace {

using engine::ParticleConfig;
using engine::ParticleSystem;

constexpr float FRAME = 1.0f / 30;

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        engine::setLogSink([this](const std::string& line) { logs_.push_back(line); });
        engine::TextureCache::instance().addTexture("fx/spark.png",
                                                    engine::Texture::createBlank("spark", 8, 8));
    }
    void TearDown() override {
        engine::setLogSink(nullptr);
        engine::Director::instance().reset();
        engine::TextureCache::instance().removeAllTextures();
    }
    // A still emitter: no variance, rate 30 per second, particles of 1 s.
    ParticleConfig still() {
        ParticleConfig c;
        c.texture = "fx/spark.png";
        c.rate = 30;
        c.life = 1;
        c.maxParticles = 100;
        return c;
    }
    void run(ParticleSystem* s, int frames) {
        for (int i = 0; i < frames; ++i) s->update(FRAME);
    }
    std::vector<std::string> logs_;
};

TEST_F(ParticleSystemTest, ReadsTheDocumentedFields) {
    ParticleConfig c;
    std::string error;
    ASSERT_TRUE(ParticleConfig::read(R"({"texture": "spark.png", "maxParticles": 120, "rate": 30,
        "duration": 2.5, "life": 2, "lifeVariance": 0.5, "speed": 60, "speedVariance": 20,
        "angle": 90, "angleVariance": 25, "gravity": [0, -30], "positionVariance": [40, 4],
        "startSize": 24, "endSize": 6, "colors": [{"at": 1, "color": [255, 120, 0, 0]},
        {"at": 0, "color": [255, 255, 255, 255]}]})",
                                     "fx/", c, error))
        << error;
    EXPECT_EQ(c.texture, "fx/spark.png");
    EXPECT_EQ(c.maxParticles, 120);
    EXPECT_FLOAT_EQ(c.duration, 2.5f);
    EXPECT_EQ(c.gravity, engine::Vec2(0, -30));
    EXPECT_EQ(c.positionVariance, engine::Vec2(40, 4));
    ASSERT_EQ(c.colors.size(), 2u);
    EXPECT_FLOAT_EQ(c.colors[0].at, 0);  // sorted
    // Halfway between the stops green is (255 + 120) / 2 = 187.5, rounded to 188, and blue and
    // alpha are 127.5, rounded to 128.
    EXPECT_EQ(c.colorAt(0.5f), (engine::Color4B{255, 188, 128, 128}));
    // Past the last stop the colour stays at that stop.
    EXPECT_EQ(c.colorAt(1.5f), (engine::Color4B{255, 120, 0, 0}));
}

TEST_F(ParticleSystemTest, RefusesMalformedFilesWithAReason) {
    // The first text is empty and the second lacks a texture. The rest name a texture and break
    // one rule each, so a refusal can only come from the value under test.
    const char* cases[] = {
        "",
        R"({"rate": 3})",
        R"({"texture": "a.png", "maxParticles": 0})",
        R"({"texture": "a.png", "maxParticles": 2.5})",
        R"({"texture": "a.png", "life": 0})",
        R"({"texture": "a.png", "rate": -1})",
        R"({"texture": "a.png", "endSize": -2})",
        R"({"texture": "a.png", "gravity": [1]})",
        R"({"texture": "a.png", "positionVariance": [-1, 0]})",
        R"({"texture": "a.png", "colors": []})",
        R"({"texture": "a.png", "colors": [{"at": 2, "color": [0, 0, 0, 0]}]})",
        R"({"texture": "a.png", "colors": [{"at": 0, "color": [0, 0, 256, 0]}]})",
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        // Config and error are new for each case, so a message left by an earlier one cannot pass
        // for this one's.
        ParticleConfig c;
        std::string error;
        EXPECT_FALSE(ParticleConfig::read(json, "", c, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(ParticleSystemTest, EmitsAtItsRateUpToTheCapAndParticlesDie) {
    ParticleConfig c = still();
    c.maxParticles = 20;
    ParticleSystem* s = ParticleSystem::createWithConfig(c);
    run(s, 10);
    EXPECT_EQ(s->particleCount(), 10u);  // one per frame at 30 per second
    run(s, 15);
    EXPECT_EQ(s->particleCount(), 20u);  // capped
    // Stopping ends emission but lets living particles run out. Without it new ones would fill the
    // places of the dead and the count would not reach 0.
    s->stopSystem();
    run(s, 30);  // every life (1 s) has ended
    EXPECT_EQ(s->particleCount(), 0u);

    // 0.5 s at 30 per second gives 15 particles, below the cap of 20 still set in c, so it is the
    // duration that limits the count here.
    c.duration = 0.5f;
    ParticleSystem* brief = ParticleSystem::createWithConfig(c);
    run(brief, 30);
    EXPECT_FALSE(brief->isActive());
    EXPECT_EQ(brief->particleCount(), 15u);  // 0.5 s of emission, still alive
}

TEST_F(ParticleSystemTest, ParticlesMoveWithSpeedAndGravity) {
    ParticleConfig c = still();
    c.rate = 1;  // the first particle appears after 1 s
    c.life = 10;
    c.speed = 30;
    c.angle = 90;
    c.gravity = engine::Vec2(60, 0);
    ParticleSystem* s = ParticleSystem::createWithConfig(c);
    run(s, 30);
    ASSERT_EQ(s->particleCount(), 1u);
    // The particle is born in the 30th update and is not moved in that same update.
    EXPECT_EQ(s->particles()[0].position, engine::Vec2(0, 0));  // drawn where born
    run(s, 30);  // one more second: 30 up; sideways 60 * (1 + ... ) / 900 per frame
    const auto& p = s->particles()[0];
    EXPECT_NEAR(p.position.y, 30, 1e-3f);
    // Each frame adds 60 / 30 = 2 to the sideways speed and then moves the particle by speed / 30.
    // Over 30 frames that is 2 * 465 / 30 = 31, not the 30 of the exact integral, so the order of
    // the two steps matters.
    EXPECT_NEAR(p.position.x, 60.0f * (30 * 31 / 2) / 900, 1e-3f);
}

TEST_F(ParticleSystemTest, DrawsOneQuadPerParticleWithSizeAndColourOverItsLife) {
    ParticleConfig c = still();
    c.rate = 30;
    c.startSize = 10;
    c.endSize = 0;
    c.colors = {{0, {255, 255, 255, 255}}, {1, {0, 0, 255, 0}}};
    ParticleSystem* s = ParticleSystem::createWithConfig(c);
    run(s, 16);  // ages 0 .. 15 frames
    s->setOpacity(128);
    engine::DrawList list;
    s->visit(list, engine::Affine::identity(), 255);
    ASSERT_EQ(list.size(), 16u);
    const engine::DrawQuad& oldest = list.quads()[0];  // age 0.5 s: side 5
    // Corners 0 and 2 are diagonally opposite, so their distance in x is the side of the quad. At
    // half its life the side is halfway from 10 to 0.
    EXPECT_NEAR(oldest.corners[2].x - oldest.corners[0].x, 5, 1e-3f);
    EXPECT_EQ(oldest.color.r, 128);  // halfway down the ramp (red fades out)
    // 128 * 128 / 255 is 64.25, which becomes 64.
    EXPECT_EQ(oldest.color.a, 64);   // ramp alpha 128 times the node's 128
    const engine::DrawQuad& newest = list.quads()[15];
    EXPECT_NEAR(newest.corners[2].x - newest.corners[0].x, 10, 1e-3f);
}

TEST_F(ParticleSystemTest, VariancesReplayBySeedAndLeaveTheGameSequenceAlone) {
    ParticleConfig c = still();
    c.positionVariance = engine::Vec2(50, 50);
    c.angleVariance = 180;
    c.speed = 20;
    auto positions = [&](unsigned seed) {
        ParticleSystem* s = ParticleSystem::createWithConfig(c);
        // The seed has to be set before the first update, because the variances are drawn as
        // particles are born.
        s->setSeed(seed);
        run(s, 20);
        std::vector<float> out;
        for (const auto& p : s->particles()) {
            out.push_back(p.position.x);
            out.push_back(p.position.y);
            // A start at most 50 from the centre plus less than one second at speed 20 stays
            // within 70.
            EXPECT_LE(std::abs(p.position.x), 50 + 20);
        }
        return out;
    };
    srand48(7);
    // Takes the first number after seed 7 as the reference. The generator is then seeded again, so
    // a single draw from it by the particles would make the later lrand48() return a different
    // number.
    long expected = (srand48(7), lrand48());
    srand48(7);
    std::vector<float> a = positions(1);
    EXPECT_EQ(lrand48(), expected);  // the game's generator did not move
    EXPECT_EQ(positions(1), a);
    EXPECT_NE(positions(2), a);
}

TEST_F(ParticleSystemTest, MissingFileLogsOnceAndEmitsNothing) {
    // A missing file still yields a node, one that is inactive, so the caller gets no null
    // pointer.
    ParticleSystem* s = ParticleSystem::create("particle/none.plist");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(logs_.size(), 1u);
    EXPECT_FALSE(s->isActive());
    run(s, 30);
    EXPECT_EQ(s->particleCount(), 0u);
}

}  // namespace
