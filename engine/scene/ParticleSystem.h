#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/ParticleConfig.h"

namespace engine {

class Texture;

// A particle emitter read from a particle file (format in ParticleConfig.h).
// Particles live in the system's own space, so they move with the node; each
// is one quad of the file's texture, centred on the particle, tinted by its
// colour ramp and the node colour, in order of birth (one run of one
// texture). The node schedules its own update and follows its scheduler.
//
// Variances are drawn from a generator private to the system (the 48-bit
// generator of the C library with its own state, seeded by setSeed), so
// particles never disturb the game's random sequence and a seed replays them.
//
// A missing or malformed file logs one line and gives a system that emits
// nothing.
class ParticleSystem : public Node {
public:
    static ParticleSystem* create(const std::string& file);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    ~ParticleSystem() override;

    const ParticleConfig& config() const { return config_; }
    bool isActive() const { return active_; }  // still emitting
    std::size_t particleCount() const { return particles_.size(); }
    void stopSystem();   // stops emitting; live particles finish their lives
    void resetSystem();  // clears the particles and emits from the start
    void setSeed(unsigned seed);

    struct Particle {
        Vec2 position, velocity;
        float age = 0, life = 1;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    // Schedules the update on entering, so a node removed with clean-up and
    // added again still plays.
    void onEnter() override;
    void update(float dt) override;
    void draw(DrawList& list, const Affine& transform, uint8_t opacity) override;

protected:
    ParticleSystem() = default;
    bool initWithConfig(const ParticleConfig& config, bool usable);

private:
    float spread(float variance);  // uniform in [-variance, variance]
    void emit();

    ParticleConfig config_;
    Texture* texture_ = nullptr;  // retained
    std::vector<Particle> particles_;
    bool active_ = false;
    float elapsed_ = 0;
    double pending_ = 0;  // particles owed by the rate, not yet emitted
    unsigned short random_[3] = {0x330e, 0, 0};
};

}  // namespace engine
